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
    row<VKFriendBean::TGetPVPFeedInfoRsp>(10005),
    row<VKFriendBean::TCancelTopPVPFeedFlagRsp>(10006),
    row<G::TUserLoginRsp>(18001),
    row<G::TRenameRsp>(18003),
    row<G::TPVEProgressRsp>(18004),
    row<G::TNotifySvrMsg>(18005),
    row<G::TUpdateBattleRsp>(18006),
    row<G::TEquipEvolutionRsp>(18007),
    row<G::THeroEvolutionRsp>(18008),
    row<G::TSkillEvolutionRsp>(18009),
    row<G::TPVERsp>(18010),
    row<G::TEquipUpLevelRsp>(18011),
    row<G::TOfferingRsp>(18012),
    row<G::TWashPropRsp>(18013),
    row<G::TGeneralTeachRsp>(18014),
    row<G::TSetCustHeroSkillRsp>(18015),
    row<G::TCustHeroSkillUpLevelRsp>(18016),
    row<G::THeroRecruitRsp>(18017),
    row<G::TGoodsAutoIncreaseRsp>(18018),
    row<G::TGeneralTrainedRsp>(18019),
    row<G::TMsgPushSpeedTestAck>(18020),
    row<G::TCustomHeroInitRsp>(18023),
    row<G::TGetPVPRankRsp>(18024),
    row<G::TPVPBattleRsp>(18025),
    row<G::TGetPlayerBattlesRsp>(18026),
    row<G::TReceivePVPRewardRsp>(18027),
    row<G::TPVPPeriodRewardRsp>(18028),
    row<G::TClientDataSaveRsp>(18029),
    row<G::TClientDataQueryRsp>(18030),
    row<G::TGetLoginRewardRsp>(18031),
    row<G::TNotifyBroadCast>(18032),
    row<G::TLuaUniversalRsp>(18033),
    row<BloodyBattle::TBloodyBattleInitRsp>(18034),
    row<BloodyBattle::TBloodyBattleGetYDSpecialRewardRsp>(18035),
    row<BloodyBattle::TBloodyBattleYDSpecialRewardSelectedRsp>(18036),
    row<BloodyBattle::TBloodyBattleTDSpecialRewardSelectedRsp>(18037),
    row<G::TBloodyBattleFightRsp>(18038),
    row<G::TGetItemBriefInfoListRsp>(18039),
    row<G::TGetAccumulateInfoRsp>(18040),
    row<G::TGetAccumulateInfoDoRsp>(18041),
    row<G::TGiftPacksShowMsgRsp>(18042),
    row<G::TGiftPacksGetRewardRsp>(18043),
    row<G::TGetGovAffairDispatchRsp>(18045),
    row<G::TSendGeneralToGovAffairDispatchRsp>(18046),
    row<G::TGovAffairDispatchUnlockRsp>(18047),
    row<G::TGovAffairDispatchGainRsp>(18048),
    row<G::TActionStatRsp>(18050),
    row<G::TGetGeneralChartRsp>(18051),
    row<G::TEquipDebrisComposeRsp>(18052),
    row<G::TDailyQuestGetMsgRsp>(18055),
    row<G::TDailyQuestFinishTaskRsp>(18056),
    row<G::TDailyQuestGetRewardRsp>(18057),
    row<G::TFriendFightNotify>(18060),
    row<G::TPVPNotifyInfo>(18061),
    row<G::TOperateFateRsp>(18062),
    row<G::TOfficialPositionShowMsgRsp>(18064),
    row<G::TOfficialPositionDesignatedRsp>(18065),
    row<T::TGetTerritoryProgressRsp>(18066),
    row<G::TTerritoryFightRsp>(18067),
    row<T::TUpgradeCityRsp>(18068),
    row<T::TInspectRsp>(18069),
    row<T::TGarrisonFriendCityPushRsp>(18070),
    row<T::TCancelGarrisonCityPushRsp>(18071),
    row<T::TGetExpeditionFeedRsp>(18073),
    row<T::TGetMatcherRsp>(18074),
    row<G::TMatcherTerritoryFightRsp>(18075),
    row<T::TPayTaxesRsp>(18076),
    row<T::TAskFriendsGarrisonRsp>(18077),
    row<T::TGarrisonFriendCityRsp>(18078),
    row<T::TGetNowCityCanTaxesRsp>(18079),
    row<T::TUpgradeCityConfirmRsp>(18080),
    row<G::TGoodsFullWarning>(18081),
    row<S::TTerriShopGoodsListRsp>(18082),
    row<G::TTwentyFourRefreshInfoRsp>(18084),
    row<S::TQueryeUserCoinAcountRsp>(18085),
    row<S::TShopGoodsListRsp>(18086),
    row<S::TQueryGoodsDetailRsp>(18087),
    row<S::TBuyShopGoodsRsp>(18088),
    row<S::TShopGainSageListRsp>(18089),
    row<S::TShopGainSageDoRsp>(18090),
    row<S::TShopWhGoodsDetailRsp>(18091),
    row<S::TShopWhGoodsUseRsp>(18092),
    row<S::TShopEquipSellRsp>(18093),
    row<S::TCommonBuyRsp>(18095),
    row<S::TGiftInboxListInfoRsp>(18096),
    row<S::TUserNewSkeyInfoRsp>(18097),
    row<DirSvrClientProto::TGetZoneListRsp>(18101),
    row<DirSvrClientProto::TGetCfgFileRsp>(18102),
    row<Harem::TGetHaremsRsp>(19001),
    row<Harem::TChangeHaremRsp>(19002),
    row<Harem::TPresentJewelryRsp>(19003),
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
  const int unknown[] = {18002, 18021, 18022, 18044, 18049, 18053, 18054, 18058, 18059, 18063,
                         18072, 18083, 18094, 18098, 18099, 18100, 0,     -1,    7600,  7602,
                         10004, 10007, 18000, 18103, 19000, 19004, 32767, -32768};
  GameSvrClientProto::TRenameRsp rename;
  rename.iReturn = 21;
  const Bytes good = packet(18003, writtenTop(rename));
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
    ASSERT_EQ(r.first, 18003);
    EXPECT_EQ(static_cast<GameSvrClientProto::TRenameRsp*>(r.second)->iReturn, 21);
  }
}

// A reply of the table whose body breaks is dropped alone.
TEST_F(ReplyTable, BrokenBodyOfAKnownIdIsDroppedAlone) {
  GameSvrClientProto::TTwentyFourRefreshInfoRsp refresh =
      sample<GameSvrClientProto::TTwentyFourRefreshInfoRsp>();
  Bytes noLoginReward = fieldsOf(refresh, [](int tag) { return tag != 1; });
  Harem::TGetHaremsRsp harems = sample<Harem::TGetHaremsRsp>();
  Bytes stream = packet(19001, writtenTop(harems));
  Bytes bad = packet(18084, noLoginReward, true);
  stream.insert(stream.end(), bad.begin(), bad.end());
  Bytes after = packet(19001, writtenTop(harems), true);
  stream.insert(stream.end(), after.begin(), after.end());
  MsgDecoder d;
  d.input(stream.data(), int(stream.size()));
  d.decode(out_);
  ASSERT_EQ(out_.size(), 2u);
  for (const DecodedReply& r : out_) {
    EXPECT_EQ(r.first, 19001);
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
