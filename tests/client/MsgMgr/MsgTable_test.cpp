// The reply message table: every id the client understands decodes into its
// own structure through the decoder; every other id is dropped and the
// stream goes on.
#include "client/MsgMgr/MsgTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ReplyPackets.h"
#include "client/MsgMgr/MsgDecoder.h"
#include "client/Protocol/BloodyBattle_samples.h"
#include "client/Protocol/DirSvrClientProto_samples.h"
#include "client/Protocol/GameSvrClientProto_samples.h"
#include "client/Protocol/Harem_samples.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto_samples.h"
#include "client/Protocol/TerritoryClient_samples.h"
#include "client/Protocol/VKFriendBean_samples.h"
#include "client/Tickets/TicketsProtocol.h"
#include "support/wyz/WyzSamples.h"

namespace zelframe {
namespace {

using namespace wyztest;

// One reply of the id, its body the filled sample written by its writer;
// checks that exactly that structure comes back, equal to the sample.
template <typename T>
void decodesAs(int id) {
  const T expected = sample<T>();
  const Bytes p = packet(id, writtenTop(expected), id % 2 == 0);
  MsgDecoder decoder;
  std::vector<DecodedReply> out;
  EXPECT_EQ(decoder.decode(p.data(), int(p.size()), out), int(p.size())) << id;
  ASSERT_EQ(out.size(), 1u) << id;
  std::unique_ptr<oyb::WyzStructBase> got(out[0].second);
  EXPECT_EQ(out[0].first, id);
  const T* reply = dynamic_cast<const T*>(got.get());
  ASSERT_NE(reply, nullptr) << id << " decoded into another structure";
  EXPECT_TRUE(*reply == expected) << id;
}

template <typename T>
Bytes sampleBody() {
  return writtenTop(sample<T>());
}

struct Row {
  int id;
  void (*check)(int);
  Bytes (*body)();
};

template <typename T>
Row row(int id) {
  return {id, &decodesAs<T>, &sampleBody<T>};
}

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace T = TerritoryClient;

// The reply table of the protocol, row by row (7601 carries no structure).
const Row kTable[] = {
    row<VKFriendBean::TGetPVPFeedInfoRsp>(msg::GetPvpFeedInfo::kId),
    row<VKFriendBean::TCancelTopPVPFeedFlagRsp>(msg::CancelTopPvpFeedFlag::kId),
    row<G::TUserLoginRsp>(msg::GameLogin::kId),
    row<G::TRenameRsp>(msg::Rename::kId),
    row<G::TPVEProgressRsp>(msg::PveProgress::kId),
    row<G::TNotifySvrMsg>(msg::ServerNotice::kId),
    row<G::TUpdateBattleRsp>(msg::UpdateBattle::kId),
    row<G::TEquipEvolutionRsp>(msg::EquipEvolution::kId),
    row<G::THeroEvolutionRsp>(msg::HeroEvolution::kId),
    row<G::TSkillEvolutionRsp>(msg::SkillEvolution::kId),
    row<G::TPVERsp>(msg::PveFight::kId),
    row<G::TEquipUpLevelRsp>(msg::EquipUpgrade::kId),
    row<G::TOfferingRsp>(msg::Offering::kId),
    row<G::TWashPropRsp>(msg::WashProp::kId),
    row<G::TGeneralTeachRsp>(msg::Teach::kId),
    row<G::TSetCustHeroSkillRsp>(msg::SetLordSkill::kId),
    row<G::TCustHeroSkillUpLevelRsp>(msg::UpgradeLordSkill::kId),
    row<G::THeroRecruitRsp>(msg::HeroRecruit::kId),
    row<G::TGoodsAutoIncreaseRsp>(msg::GoodsAutoIncrease::kId),
    row<G::TGeneralTrainedRsp>(msg::GeneralTrain::kId),
    row<G::TMsgPushSpeedTestAck>(msg::SpeedTest::kId),
    row<G::TCustomHeroInitRsp>(msg::LordCreation::kId),
    row<G::TGetPVPRankRsp>(msg::PvpRank::kId),
    row<G::TPVPBattleRsp>(msg::PvpBattle::kId),
    row<G::TGetPlayerBattlesRsp>(msg::PvpBattleInfo::kId),
    row<G::TReceivePVPRewardRsp>(msg::ReceivePvpReward::kId),
    row<G::TPVPPeriodRewardRsp>(msg::PvpPeriodReward::kId),
    row<G::TClientDataSaveRsp>(msg::ClientDataSave::kId),
    row<G::TClientDataQueryRsp>(msg::ClientDataQuery::kId),
    row<G::TGetLoginRewardRsp>(msg::LoginReward::kId),
    row<G::TNotifyBroadCast>(msg::Broadcast::kId),
    row<G::TLuaUniversalRsp>(msg::LuaUniversal::kId),
    row<BloodyBattle::TBloodyBattleInitRsp>(msg::BloodyBattleInit::kId),
    row<BloodyBattle::TBloodyBattleGetYDSpecialRewardRsp>(msg::BloodyBattleYesterdayReward::kId),
    row<BloodyBattle::TBloodyBattleYDSpecialRewardSelectedRsp>(msg::BloodyBattleYesterdayRewardChosen::kId),
    row<BloodyBattle::TBloodyBattleTDSpecialRewardSelectedRsp>(msg::BloodyBattleTodayRewardChosen::kId),
    row<G::TBloodyBattleFightRsp>(msg::BloodyBattleFight::kId),
    row<G::TGetItemBriefInfoListRsp>(msg::ItemBriefInfoList::kId),
    row<G::TGetAccumulateInfoRsp>(msg::AccumulateInfo::kId),
    row<G::TGetAccumulateInfoDoRsp>(msg::AccumulateReceive::kId),
    row<G::TGiftPacksShowMsgRsp>(msg::GiftPacksShow::kId),
    row<G::TGiftPacksGetRewardRsp>(msg::GiftPacksGetReward::kId),
    row<G::TGetGovAffairDispatchRsp>(msg::GovAffairInfo::kId),
    row<G::TSendGeneralToGovAffairDispatchRsp>(msg::GovAffairSetGeneral::kId),
    row<G::TGovAffairDispatchUnlockRsp>(msg::GovAffairUnlock::kId),
    row<G::TGovAffairDispatchGainRsp>(msg::GovAffairReward::kId),
    row<G::TActionStatRsp>(msg::ActionStat::kId),
    row<G::TGetGeneralChartRsp>(msg::GeneralChart::kId),
    row<G::TEquipDebrisComposeRsp>(msg::EquipDebrisCompose::kId),
    row<G::TDailyQuestGetMsgRsp>(msg::DailyQuestList::kId),
    row<G::TDailyQuestFinishTaskRsp>(msg::DailyQuestFinished::kId),
    row<G::TDailyQuestGetRewardRsp>(msg::DailyQuestReward::kId),
    row<G::TFriendFightNotify>(msg::FriendFight::kId),
    row<G::TPVPNotifyInfo>(msg::PvpNotice::kId),
    row<G::TOperateFateRsp>(msg::OperateFate::kId),
    row<G::TOfficialPositionShowMsgRsp>(msg::OfficialPositions::kId),
    row<G::TOfficialPositionDesignatedRsp>(msg::OfficialPositionDesignate::kId),
    row<T::TGetTerritoryProgressRsp>(msg::TerritoryProgress::kId),
    row<G::TTerritoryFightRsp>(msg::TerritoryFight::kId),
    row<T::TUpgradeCityRsp>(msg::UpgradeCity::kId),
    row<T::TInspectRsp>(msg::Inspect::kId),
    row<T::TGarrisonFriendCityPushRsp>(msg::GarrisonFriendCityPush::kId),
    row<T::TCancelGarrisonCityPushRsp>(msg::CancelGarrisonCityPush::kId),
    row<T::TGetExpeditionFeedRsp>(msg::ExpeditionFeed::kId),
    row<T::TGetMatcherRsp>(msg::GetMatcher::kId),
    row<G::TMatcherTerritoryFightRsp>(msg::MatcherTerritoryFight::kId),
    row<T::TPayTaxesRsp>(msg::PayTaxes::kId),
    row<T::TAskFriendsGarrisonRsp>(msg::AskFriendsGarrison::kId),
    row<T::TGarrisonFriendCityRsp>(msg::GarrisonFriendCity::kId),
    row<T::TGetNowCityCanTaxesRsp>(msg::NowCityCanTaxes::kId),
    row<T::TUpgradeCityConfirmRsp>(msg::UpgradeCityConfirm::kId),
    row<G::TGoodsFullWarning>(msg::GoodsFullWarning::kId),
    row<S::TTerriShopGoodsListRsp>(msg::TerriShopGoodsList::kId),
    row<G::TTwentyFourRefreshInfoRsp>(msg::TwentyFourRefresh::kId),
    row<S::TQueryeUserCoinAcountRsp>(msg::QueryUserCoin::kId),
    row<S::TShopGoodsListRsp>(msg::ShopGoodsList::kId),
    row<S::TQueryGoodsDetailRsp>(msg::ShopGoodsDetail::kId),
    row<S::TBuyShopGoodsRsp>(msg::ShopGoodsBuy::kId),
    row<S::TShopGainSageListRsp>(msg::ShopGainSageList::kId),
    row<S::TShopGainSageDoRsp>(msg::ShopGainSageDo::kId),
    row<S::TShopWhGoodsDetailRsp>(msg::WarehouseGoodsDetail::kId),
    row<S::TShopWhGoodsUseRsp>(msg::WarehouseGoodsUse::kId),
    row<S::TShopEquipSellRsp>(msg::EquipSell::kId),
    row<S::TCommonBuyRsp>(msg::CommonBuy::kId),
    row<S::TGiftInboxListInfoRsp>(msg::GiftInboxList::kId),
    row<S::TUserNewSkeyInfoRsp>(msg::UserNewSkey::kId),
    row<DirSvrClientProto::TGetZoneListRsp>(msg::ZoneList::kId),
    row<DirSvrClientProto::TGetCfgFileRsp>(msg::ConfigFile::kId),
    row<Harem::TGetHaremsRsp>(msg::GetHarems::kId),
    row<Harem::TChangeHaremRsp>(msg::ChangeHarem::kId),
    row<Harem::TPresentJewelryRsp>(msg::PresentJewelry::kId),
};

class ReplyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TicketsProtocol::tickets.sessionKey;
    TicketsProtocol::tickets.sessionKey = kKey;
  }
  void TearDown() override {
    for (auto& r : out_) delete r.second;
    TicketsProtocol::tickets.sessionKey = saved_;
  }
  std::vector<DecodedReply> out_;
  std::string saved_;
};

TEST_F(ReplyTable, EveryIdDecodesItsOwnStructure) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.id);
    row.check(row.id);
  }
}

// The table holds these rows and no others.
TEST_F(ReplyTable, HoldsExactlyTheRowsOfTheProtocol) {
  std::set<int> expected{msg::BookRouter::kId};
  for (const Row& row : kTable) expected.insert(row.id);
  std::set<int> held;
  for (size_t i = 0; i < replyCount(); ++i) {
    const ReplyEntry& e = replyAt(i);
    held.insert(e.msgId);
    EXPECT_EQ(findReply(e.msgId), &e) << e.msgId;
    EXPECT_EQ(e.parse == nullptr, e.msgId == msg::BookRouter::kId) << e.msgId;
  }
  EXPECT_EQ(held, expected);
}

// The ids inside the game's range that the table leaves out, and ids beyond
// it, yield nothing; the good packets around each still decode.
TEST_F(ReplyTable, UnknownIdsAreDroppedBetweenGoodPackets) {
  const int unknown[] = {msg::GameLogout::kId,
                         msg::Cheer::kId,
                         msg::GetBattles::kId,
                         18044,
                         18049,
                         18053,
                         18054,
                         18058,
                         18059,
                         18063,
                         18072,
                         18083,
                         msg::PriceQuery::kId,
                         18098,
                         18099,
                         18100,
                         0,
                         -1,
                         7600,
                         7602,
                         msg::GetPvpFeedFlag::kId,
                         10007,
                         18000,
                         18103,
                         19000,
                         19004,
                         32767,
                         -32768};
  GameSvrClientProto::TRenameRsp rename;
  rename.iReturn = 21;
  const Bytes good = packet(msg::Rename::kId, writtenTop(rename));
  // A body that would decode as the rename reply, so only the id drops it.
  const Bytes body = writtenTop(rename);
  Bytes stream = good;
  for (int id : unknown) {
    Bytes p = packet(id, body, id % 2 == 0);
    stream.insert(stream.end(), p.begin(), p.end());
    stream.insert(stream.end(), good.begin(), good.end());
  }
  MsgDecoder d;
  ASSERT_TRUE(d.input(stream.data(), int(stream.size())));
  EXPECT_EQ(d.decode(out_), MsgDecoder::kOk);
  EXPECT_EQ(d.buffered(), 0u);
  ASSERT_EQ(out_.size(), sizeof unknown / sizeof unknown[0] + 1);
  for (const DecodedReply& r : out_) {
    ASSERT_EQ(r.first, msg::Rename::kId);
    EXPECT_EQ(static_cast<GameSvrClientProto::TRenameRsp*>(r.second)->iReturn, 21);
  }
}

// A reply of the table whose body breaks is dropped alone.
TEST_F(ReplyTable, BrokenBodyOfAKnownIdIsDroppedAlone) {
  GameSvrClientProto::TTwentyFourRefreshInfoRsp refresh =
      sample<GameSvrClientProto::TTwentyFourRefreshInfoRsp>();
  Bytes noLoginReward = fieldsOf(refresh, [](int tag) { return tag != 1; });
  Harem::TGetHaremsRsp harems = sample<Harem::TGetHaremsRsp>();
  Bytes stream = packet(msg::GetHarems::kId, writtenTop(harems));
  Bytes bad = packet(msg::TwentyFourRefresh::kId, noLoginReward, true);
  stream.insert(stream.end(), bad.begin(), bad.end());
  Bytes after = packet(msg::GetHarems::kId, writtenTop(harems), true);
  stream.insert(stream.end(), after.begin(), after.end());
  MsgDecoder d;
  d.input(stream.data(), int(stream.size()));
  d.decode(out_);
  ASSERT_EQ(out_.size(), 2u);
  for (const DecodedReply& r : out_) {
    EXPECT_EQ(r.first, msg::GetHarems::kId);
    EXPECT_TRUE(*static_cast<Harem::TGetHaremsRsp*>(r.second) == harems);
  }
}

// The fuzz corpus of the reply decoder holds one packet per id of the table,
// framed from these samples: each must still reach its id's structure.
// ZEL_WRITE_REPLY_SEEDS=<folder> writes them afresh into that folder.
TEST_F(ReplyTable, FuzzSeedsReachEveryId) {
  const char* source = std::getenv("ZEL_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "ZEL_SOURCE_DIR names the source tree";
  const char* writeTo = std::getenv("ZEL_WRITE_REPLY_SEEDS");
  std::vector<Row> rows(std::begin(kTable), std::end(kTable));
  rows.push_back({msg::BookRouter::kId, nullptr, [] { return Bytes(); }});
  for (const Row& r : rows) {
    const std::string name = "reply-" + std::to_string(r.id);
    if (writeTo) {
      Bytes p = packet(r.id, r.body());
      std::ofstream(std::string(writeTo) + "/" + name, std::ios::binary)
          .write(reinterpret_cast<const char*>(p.data()), std::streamsize(p.size()));
    }
    std::ifstream in(std::string(source) + "/fuzz/corpus/reply_decoder/" + name, std::ios::binary);
    ASSERT_TRUE(in.good()) << name << " is missing";
    Bytes seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MsgDecoder d;
    std::vector<DecodedReply> out;
    EXPECT_EQ(d.decode(seed.data(), int(seed.size()), out), int(seed.size())) << name;
    ASSERT_EQ(out.size(), 1u) << name;
    EXPECT_EQ(out[0].first, r.id);
    EXPECT_EQ(out[0].second == nullptr, r.id == msg::BookRouter::kId) << name;
    delete out[0].second;
  }
}

}  // namespace
}  // namespace zelframe
