// Every request of the feature screens against its bytes worked out by hand
// from its field table: id, framing, reply timer and the body's fields in
// tag order with their wire types; the test server reads each with the
// generated reader, and answers each over loopback with a reply the client
// decodes. The friend-service requests travel in the HTTP envelope over TLS.
#include "server/RequestCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/wyz/WyzTestBytes.h"
#include "ZEL_Framework/framework/http/CHttpTransfer.h"
#include "ZEL_Framework/framework/net/CNetTransfer.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgDecoder.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/HttpProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Tickets/TicketsProtocol.h"
#include "server/GameTestServer.h"
#include "support/gameserver/HttpsServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"

namespace {

using namespace zelframe;
using namespace wyztest;
using zeltest::GamePacket;
using zeltest::ProtocolState;

// uin 3000000000 at tag 0: the 64-bit writer keeps it positive, the 32-bit
// writer sends its bit pattern as a negative int.
#define U64 "03 00 00 00 00 B2 D0 5E 00 "
#define U32 "02 B2 D0 5E 00 "
// 3000000001 as a 64-bit field, for the other player of a request.
#define OTHER "00 00 00 00 B2 D0 5E 01 "
// The zone 7 and the account strings "oid" and "tok".
const char* const kOpenId = "oid";
const char* const kToken = "tok";
const int kZone = 7;
const int kOtherUin = int(3000000001u);

struct Account : TicketsAccountSource {
  std::string getOpenId() override { return kOpenId; }
  std::string getAccessToke() override { return kToken; }
  std::string getPayToken() override { return ""; }
  std::string getPf() override { return ""; }
  std::string getPfKey() override { return ""; }
};

struct Case {
  const char* name;
  std::function<void(MsgEncoder&)> build;
  int id;
  bool timer;
  const char* payload;
};

namespace G = GameSvrClientProto;
namespace BC = BloodyBattleComm;

G::TUserBattle cell() {
  G::TUserBattle b;
  b.stPos.nRow = 1;
  b.stPos.nCol = 2;
  b.iUserHeroID = 3;
  b.iUserArmyID = 4;
  b.iUserDefenceID = 5;
  b.iUserSkillID = 6;
  b.iUserSpecialID = 7;
  return b;
}

const std::vector<Case>& gameCases() {
  static const std::vector<Case> cases = {
      // Heroes, skills, equipment, formations and the lord.
      {"formation",
       [](MsgEncoder& e) {
         std::vector<G::TUserBattle> f{cell()};
         e.encodeUpdateBattle(f);
       },
       msg::UpdateBattle::kId, true, U64 "19 00 01 0A 0A 00 01 10 02 0B 10 03 20 04 30 05 40 06 50 07 0B"},
      {"equipment evolution",
       [](MsgEncoder& e) {
         int id = 20001;
         std::vector<int> m{20002, 20003};
         e.encodeEquipEvolutionMsg(id, m);
       },
       msg::EquipEvolution::kId, true, U64 "11 4E 21 29 00 02 01 4E 22 01 4E 23"},
      {"hero evolution without material", [](MsgEncoder& e) { e.encodeHeroEvolve(5, {}); },
       msg::HeroEvolution::kId, true, U64 "10 05 29 0C"},
      {"skill evolution",
       [](MsgEncoder& e) {
         int id = 40001;
         std::vector<int> m{7};
         e.encodeSkillEvolutionMsg(id, m);
       },
       msg::SkillEvolution::kId, true, U64 "12 00 00 9C 41 29 00 01 00 07"},
      {"equipment upgrade, one piece",
       [](MsgEncoder& e) {
         int id = 20001;
         e.encodeEquipUpLevelMsg(id, 5);
       },
       msg::EquipUpgrade::kId, true, U64 "18 00 01 01 4E 21 10 05 2C"},
      {"equipment upgrade, a batch in key order",
       [](MsgEncoder& e) {
         std::map<int, int> m{{3, 9999}, {1, 9999}};
         e.encodeEquipUpLevelMsg(m);
       },
       msg::EquipUpgrade::kId, true, U64 "18 00 02 00 01 11 27 0F 00 03 11 27 0F 20 01"},
      {"offering",
       [](MsgEncoder& e) {
         std::vector<int> o{1, 2};
         e.encodeHeavenMsg(o);
       },
       msg::Offering::kId, true, U32 "19 00 02 00 01 00 02"},
      {"wash", [](MsgEncoder& e) { e.encodeWashMsg(G::E_WASH_INGOT); }, msg::WashProp::kId, true,
       U64 "10 01"},
      {"teach", [](MsgEncoder& e) { e.encodeTeach(11, 12, GameEnum::E_TEACH_TYPE_ADVANCED); },
       msg::Teach::kId, true, U64 "10 0B 20 0C 30 02"},
      {"lord skill", [](MsgEncoder& e) { e.encodeSetLordSkill(300); }, msg::SetLordSkill::kId, true,
       U32 "11 01 2C"},
      {"lord skill upgrade",
       [](MsgEncoder& e) {
         G::TUserHeroSoul soul;
         soul.iSoulID = 10001;
         soul.iCount = 2;
         std::vector<G::TUserHeroSoul> souls{soul};
         e.encodeUpgradeLordSkill(3, souls);
       },
       msg::UpgradeLordSkill::kId, true, U32 "10 03 29 00 01 0A 01 27 11 10 02 0B"},
      {"recruit", [](MsgEncoder& e) { e.encodeSoulRecruit(10001); }, msg::HeroRecruit::kId, true,
       U32 "11 27 11"},
      {"train", [](MsgEncoder& e) { e.encodeTrain(5, 2, 1); }, msg::GeneralTrain::kId, true,
       U32 "10 05 20 02 30 01"},
      {"lord creation", [](MsgEncoder& e) { e.encodeCustomHeroInitReq(4, 1, "ab"); }, msg::LordCreation::kId,
       true, U64 "10 04 20 01 36 02 61 62"},
      {"hero chart", [](MsgEncoder& e) { e.encodeHeroChartReq(); }, msg::GeneralChart::kId, true, U32},
      {"debris compose", [](MsgEncoder& e) { e.encodeEquipDebirsComposeMsg(90001); },
       msg::EquipDebrisCompose::kId, true, U64 "12 00 01 5F 91"},
      {"fate unlock", [](MsgEncoder& e) { e.encodeFateLockMsg(GameEnum::E_OPERATE_FATE_UNLOCK, 9); },
       msg::OperateFate::kId, true, U64 "10 02 20 09"},
      {"positions", [](MsgEncoder& e) { e.encodeOfficialPositionShowMsgReq(); }, msg::OfficialPositions::kId,
       true, U64},
      {"clear a position", [](MsgEncoder& e) { e.encodeOfficialPositionDesignatedReq(3, -1); },
       msg::OfficialPositionDesignate::kId, true, U64 "10 03 20 FF"},
      {"harem", [](MsgEncoder& e) { e.encodeHaremReq(); }, msg::GetHarems::kId, true, U64},
      {"pick a beauty", [](MsgEncoder& e) { e.encodePickBeautyReq(); }, msg::ChangeHarem::kId, true,
       U64 "1C"},
      {"change a beauty", [](MsgEncoder& e) { e.encodeChangeBeautyReq(); }, msg::ChangeHarem::kId, true,
       U64 "10 01"},
      {"jewels",
       [](MsgEncoder& e) {
         G::TUserItemInfo item;
         item.iItemID = 60001;
         item.iCount = 3;
         e.encodePresentJewelryReq(2, {item});
       },
       msg::PresentJewelry::kId, true, U64 "10 02 29 00 01 0A 02 00 00 EA 61 10 03 0B"},

      // Campaigns, the ladder and dragon defence.
      {"campaign progress", [](MsgEncoder& e) { e.encodePVEProgressMsg(); }, msg::PveProgress::kId, true,
       U32 "1C"},
      {"campaign fight", [](MsgEncoder& e) { e.encodePVEFightMsg(101); }, msg::PveFight::kId, true,
       U64 "10 65"},
      {"ladder rank", [](MsgEncoder& e) { e.encodePVPRankReq(); }, msg::PvpRank::kId, true, U64},
      {"friend fight carries the friend, not the player",
       [](MsgEncoder& e) { e.encodePVPBattleReq(kOtherUin, 3, 1); }, msg::PvpBattle::kId, true,
       "03 " OTHER "10 03 20 01"},
      {"opponent formation", [](MsgEncoder& e) { e.encodePVPPlayerInfoReq(3000000001u, 0); },
       msg::PvpBattleInfo::kId, true, "03 " OTHER "1C"},
      {"ladder reward sends goods and time only",
       [](MsgEncoder& e) {
         G::TMiniPVPPeriodReward r;
         r.iGoodsType = 1;
         r.iGoodsID = 60002;
         r.iNum = 5;
         r.sDesc = "x";
         r.iTimeStamp = 1700000000;
         e.encodeReceivePvpReward(r);
       },
       msg::ReceivePvpReward::kId, true, U32 "12 00 00 EA 62 22 65 53 F1 00"},
      {"ladder period rewards", [](MsgEncoder& e) { e.encodePVPPeriodRewardReq(); },
       msg::PvpPeriodReward::kId, true, U64},
      {"dragon defence", [](MsgEncoder& e) { e.encodeBloodyBattleInitReq(); }, msg::BloodyBattleInit::kId,
       true, U64},
      {"yesterday's reward", [](MsgEncoder& e) { e.encodeBloodyBattleGetYDSpecialRewardReq(); },
       msg::BloodyBattleYesterdayReward::kId, true, U64},
      {"yesterday's reward chosen",
       [](MsgEncoder& e) {
         BC::TAttrAdd a;
         a.iAttrType = 2;
         a.fAttrValue = 1.5f;
         a.iPos = 3;
         std::vector<BC::TAttrAdd> attrs{a};
         e.encodeBloodyBattleYDRewardReq(attrs);
       },
       msg::BloodyBattleYesterdayRewardChosen::kId, true, U64 "19 00 01 0A 00 02 14 3F C0 00 00 20 03 0B"},
      {"today's reward chosen",
       [](MsgEncoder& e) {
         BC::TGoodsInfo g;
         g.iGoodsType = 1;
         g.iGoodsID = 60001;
         g.iCount = 2;
         g.iPos = 4;
         BC::TBloodyBattleSpecialReward r;
         r.vecGoodsInfo.push_back(g);
         e.encodeBloodyBattleTodaySpecialRewardSelectedReq(r);
       },
       msg::BloodyBattleTodayRewardChosen::kId, true,
       U64 "1A 09 0C 19 00 01 0A 00 01 12 00 00 EA 61 20 02 30 04 0B 0B"},
      {"dragon fight", [](MsgEncoder& e) { e.encodeBloodyBattleFightReq(2, 3); }, msg::BloodyBattleFight::kId,
       true, U32 "10 02 20 03"},

      // Territory.
      {"territory", [](MsgEncoder& e) { e.encodeGetTerritoryProgressMsg(); }, msg::TerritoryProgress::kId,
       true, U64 "10 07 26 03 6F 69 64 36 03 74 6F 6B"},
      {"territory fight", [](MsgEncoder& e) { e.encodeTerritoryFightMsg(5); }, msg::TerritoryFight::kId, true,
       U32 "10 05"},
      {"city upgrade", [](MsgEncoder& e) { e.encodeCastleUpgradeReq(1, {3}); }, msg::UpgradeCity::kId, true,
       U64 "10 01 29 00 01 00 03"},
      {"city upgrade without cities", [](MsgEncoder& e) { e.encodeCastleUpgradeReq(2, {}); },
       msg::UpgradeCity::kId, true, U64 "10 02 29 0C"},
      {"territory feed", [](MsgEncoder& e) { e.encodeGetTerritoryFeedInfoReq(); }, msg::ExpeditionFeed::kId,
       true, U32},
      {"matcher", [](MsgEncoder& e) { e.encodeGetMatcherReq(2); }, msg::GetMatcher::kId, true,
       U64 "10 07 20 02"},
      {"matcher fight", [](MsgEncoder& e) { e.encodeTMatcherTerritoryFightReq(kOtherUin, 4); },
       msg::MatcherTerritoryFight::kId, true, U64 "13 " OTHER "20 04"},
      {"taxes", [](MsgEncoder& e) { e.encodePayTaxesReq(1); }, msg::PayTaxes::kId, true, U64 "10 01"},
      {"open a city to friends",
       [](MsgEncoder& e) { e.encodeAskGarrisonReq(6, TerritoryClient::E_CITY_OP_OPEN); },
       msg::AskFriendsGarrison::kId, true, U64 "10 06 20 02"},
      {"garrison a friend", [](MsgEncoder& e) { e.encodeGarrisonReq(3000000001u); },
       msg::GarrisonFriendCity::kId, true, U64 "13 " OTHER "20 07 36 03 6F 69 64 46 03 74 6F 6B"},
      {"taxable cities", [](MsgEncoder& e) { e.encodeGetNowCityCanTaxesReq(); }, msg::NowCityCanTaxes::kId,
       true, U64},
      {"upgrade confirmation, untimed", [](MsgEncoder& e) { e.encodeUpgradeCityConfirmReq(6); },
       msg::UpgradeCityConfirm::kId, false, U64 "10 06"},
      {"honour list, flag true", [](MsgEncoder& e) { e.encodeTerriShopGoodsListReq(true); },
       msg::TerriShopGoodsList::kId, true, U64 "1C"},
      {"honour list, flag false", [](MsgEncoder& e) { e.encodeTerriShopGoodsListReq(false); },
       msg::TerriShopGoodsList::kId, true, U64 "10 01"},

      // Shop, goods, gifts, activities, affairs and daily tasks.
      {"items", [](MsgEncoder& e) { e.encodeItemListReq(); }, msg::ItemBriefInfoList::kId, true, U32},
      {"consumption activity", [](MsgEncoder& e) { e.encodeGetAccumulateInfoReq(8); },
       msg::AccumulateInfo::kId, true, U32 "10 08"},
      {"consumption reward", [](MsgEncoder& e) { e.encodeGetAccumulateInfoDoReq(8, 9); },
       msg::AccumulateReceive::kId, true, U32 "10 08 20 09"},
      {"gift bags", [](MsgEncoder& e) { e.encodeGiftBagInfoReq(); }, msg::GiftPacksShow::kId, true, U64},
      {"gift bag claim", [](MsgEncoder& e) { e.encodeGiftBagGetReq(GameEnum::E_GIFT_PACKS_LEVEL, 20); },
       msg::GiftPacksGetReward::kId, true, U64 "10 03 20 14"},
      {"affairs", [](MsgEncoder& e) { e.encodeGetGovAffairDispatchReq(1); }, msg::GovAffairInfo::kId, true,
       U64 "10 01"},
      {"affair dispatch moves the first argument last",
       [](MsgEncoder& e) { e.encodeSendGeneralToGovAffairDispatchReq(1, 2, 3, 4); },
       msg::GovAffairSetGeneral::kId, true, U64 "10 02 20 03 30 04 40 01"},
      {"affair slot unlock", [](MsgEncoder& e) { e.encodeGovAffairDispatchUnlockReq(1, 2); },
       msg::GovAffairUnlock::kId, true, U64 "10 02 20 01"},
      {"affair gain", [](MsgEncoder& e) { e.encodeGovAffairDispatchGainReq(1, 2, 3, 4); },
       msg::GovAffairReward::kId, true, U64 "10 02 20 03 30 04 40 01"},
      {"daily tasks", [](MsgEncoder& e) { e.encodeDailyQuestGetMsgReq(); }, msg::DailyQuestList::kId, true,
       U64},
      {"daily task reward", [](MsgEncoder& e) { e.encodeDailyQuestGetRewardReq(12); },
       msg::DailyQuestReward::kId, true, U64 "10 0C"},
      {"coins", [](MsgEncoder& e) { e.encodeQueryUserCoin(); }, msg::QueryUserCoin::kId, true, U64},
      {"all shops", [](MsgEncoder& e) { e.encodeShopGoodsList(-1); }, msg::ShopGoodsList::kId, true,
       U64 "10 FF"},
      {"goods detail", [](MsgEncoder& e) { e.encodeShopGoodsDetail(1001); }, msg::ShopGoodsDetail::kId, true,
       U64 "11 03 E9"},
      {"buy VIP goods", [](MsgEncoder& e) { e.encodeBuyShopGoods(1001, 2, 1); }, msg::ShopGoodsBuy::kId, true,
       U64 "11 03 E9 20 02 30 01"},
      {"recruits", [](MsgEncoder& e) { e.encodeShopGainSageList(0); }, msg::ShopGainSageList::kId, true,
       U64 "1C"},
      {"hire", [](MsgEncoder& e) { e.encodeShopGainSageDo(7); }, msg::ShopGainSageDo::kId, true, U64 "10 07"},
      {"warehouse detail from the inbox", [](MsgEncoder& e) { e.encodeWhGoodsDetail(60001, 1); },
       msg::WarehouseGoodsDetail::kId, true, U64 "12 00 00 EA 61 20 01"},
      {"use an item", [](MsgEncoder& e) { e.encodeWhGoodsUse(60001); }, msg::WarehouseGoodsUse::kId, true,
       U64 "12 00 00 EA 61"},
      {"sell equipment",
       [](MsgEncoder& e) {
         std::vector<int> ids{20001};
         e.encodeShopEquipSellReq(ids);
       },
       msg::EquipSell::kId, true, U64 "19 00 01 01 4E 21"},
      {"buy military orders", [](MsgEncoder& e) { e.encodeBuyHiddenItem(70004, 0); }, msg::CommonBuy::kId,
       true, U64 "12 00 01 11 74 2C"},
      {"inbox", [](MsgEncoder& e) { e.encodeGiftInboxListInfo(); }, msg::GiftInboxList::kId, true, U64},
  };
  return cases;
}

const std::vector<Case>& httpCases() {
  static const std::vector<Case> cases = {
      {"friends", [](MsgEncoder& e) { e.encodeGetFriendReq(); }, msg::GetFriend::kId, true,
       U64 "10 07 2C 36 03 6F 69 64 46 03 74 6F 6B"},
      {"add a friend", [](MsgEncoder& e) { e.encodeAddFriendReq("ab"); }, msg::AddFriend::kId, true,
       U64 "16 02 61 62 20 07"},
      {"delete a friend", [](MsgEncoder& e) { e.encodeDeleteFriendReq(kOtherUin); }, msg::DeleteFriend::kId,
       true, U64 "13 " OTHER "20 07"},
      {"friend notices", [](MsgEncoder& e) { e.encodeFriendNotifyReq(); }, msg::FriendNotify::kId, true,
       U64 "10 07"},
      {"feed flag", [](MsgEncoder& e) { e.encodeGetPVPFeedFlagReq(); }, msg::GetPvpFeedFlag::kId, true,
       U64 "10 07"},
      {"feed", [](MsgEncoder& e) { e.encodeGetPVPFeedInfoReq(); }, msg::GetPvpFeedInfo::kId, true,
       U64 "10 07"},
      {"feed flag cancel", [](MsgEncoder& e) { e.encodeCancelTopPVPFeedFlagReq(); },
       msg::CancelTopPvpFeedFlag::kId, true, U64 "10 07"},
      {"gift code with no data",
       [](MsgEncoder& e) {
         std::string key = "k1";
         std::vector<char> data;
         e.encodeCDKeyExchange(0, key, data);
       },
       msg::GiftByCdKey::kId, true, U64 "10 07 2C 36 02 6B 31 4D 00 0C"},
  };
  return cases;
}

class RequestCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.login("3000000000", kZone);
    TicketsProtocol::getInstance()->setAccountSource(&account_);
  }
  void TearDown() override { TicketsProtocol::getInstance()->setAccountSource(nullptr); }

  ProtocolState state_;
  Account account_;
};

TEST_F(RequestCatalogueTest, GameRequestsCarryTheirFieldsFramedAsTheServerReadsThem) {
  for (const Case& c : gameCases()) {
    MsgEncoder e;
    c.build(e);
    GamePacket p;
    std::string why;
    ASSERT_TRUE(zeltest::parseGamePacket(e.bytes(), ProtocolState::kSessionKey, p, &why))
        << c.name << ": " << why;
    EXPECT_EQ(p.msgId, c.id) << c.name;
    EXPECT_EQ(p.flags & 1, 1) << c.name;  // enciphered
    EXPECT_EQ(p.service, kServiceGame) << c.name;
    EXPECT_EQ(p.svrMsgType, SVR_MSG_TYPE_NORMAL) << c.name;
    EXPECT_EQ(p.uin, 3000000000u) << c.name;
    EXPECT_EQ(toHex(p.payload), toHex(hex(c.payload))) << c.name;
    EXPECT_EQ(e.startsReplyTimer(), c.timer) << c.name;
    const zeltest::CatalogueEntry* entry = zeltest::findCatalogueEntry(c.id, false);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_TRUE(entry->read(p.payload, &why)) << c.name << ": " << why;
  }
}

TEST_F(RequestCatalogueTest, FriendServiceRequestsTravelInTheEnvelopeUnciphered) {
  for (const Case& c : httpCases()) {
    MsgEncoder e;
    c.build(e);
    HttpProto::THttpComm env;
    readHttpEnvelope(e.bytes().data(), e.bytes().size(), env);
    EXPECT_EQ(env.stHead.iCmd, c.id) << c.name;
    EXPECT_EQ(env.stHead.iUin, 3000000000u) << c.name;
    EXPECT_EQ(env.stHead.sTicket, ProtocolState::kHttpTicket) << c.name;
    Bytes body(env.stBody.vecBytes.begin(), env.stBody.vecBytes.end());
    EXPECT_EQ(toHex(body), toHex(hex(c.payload))) << c.name;
    const zeltest::CatalogueEntry* entry = zeltest::findCatalogueEntry(c.id, true);
    ASSERT_NE(entry, nullptr) << c.name;
    std::string why;
    EXPECT_TRUE(entry->read(body, &why)) << c.name << ": " << why;
  }
}

TEST_F(RequestCatalogueTest, EveryRequestOfTheServerCatalogueHasACase) {
  std::set<std::pair<int, bool>> covered;
  for (const Case& c : gameCases()) covered.insert({c.id, false});
  for (const Case& c : httpCases()) covered.insert({c.id, true});
  for (const zeltest::CatalogueEntry& e : zeltest::requestCatalogue())
    EXPECT_TRUE(covered.count({e.id, e.http})) << e.request;
  for (const auto& id : covered)
    EXPECT_NE(zeltest::findCatalogueEntry(id.first, id.second), nullptr) << id.first;
}

TEST_F(RequestCatalogueTest, TheServerRefusesABodyThatIsNotItsStructure) {
  const zeltest::CatalogueEntry* entry =
      zeltest::findCatalogueEntry(msg::OfficialPositionDesignate::kId, false);
  ASSERT_NE(entry, nullptr);
  std::string why;
  // The uin written as a plain int, a field missing, a field out of order.
  EXPECT_FALSE(entry->read(hex(U32 "10 03 20 FF"), &why));
  EXPECT_FALSE(entry->read(hex(U64 "10 03"), &why));
  EXPECT_FALSE(entry->read(hex(U64 "20 FF 10 03"), &why));
  EXPECT_TRUE(entry->read(hex(U64 "10 03 20 FF"), &why)) << why;
}

TEST_F(RequestCatalogueTest, WithoutAnAccountTheStringsTravelEmptyAndAnEmptyUinIsZero) {
  TicketsProtocol::getInstance()->setAccountSource(nullptr);
  TicketsProtocol::getInstance()->getLoginInfo().setUin("");
  struct Row {
    std::function<void(MsgEncoder&)> build;
    const char* payload;
  };
  const Row rows[] = {
      {[](MsgEncoder& e) { e.encodeGetTerritoryProgressMsg(); }, "0C 10 07 26 00 36 00"},
      {[](MsgEncoder& e) { e.encodeGarrisonReq(5); }, "0C 10 05 20 07 36 00 46 00"},
      {[](MsgEncoder& e) { e.encodeTerritoryFightMsg(5); }, "0C 10 05"},
  };
  for (const Row& r : rows) {
    MsgEncoder e;
    r.build(e);
    GamePacket p;
    ASSERT_TRUE(zeltest::parseGamePacket(e.bytes(), ProtocolState::kSessionKey, p));
    EXPECT_EQ(toHex(p.payload), toHex(hex(r.payload))) << p.msgId;
  }
}

// A bare connection through the engine's transfer and the client's decoder.
struct CatalogueClient {
  explicit CatalogueClient(uint16_t port) : net(new CNetTransfer(eProtocolType(0))) {
    net->connect(zeltest::kLoopback, port);
  }
  void send(const MsgEncoder& e) { net->send(e.bytes().data(), int(e.bytes().size())); }
  bool waitReplies(std::vector<DecodedReply>& out, size_t count) {
    return zeltest::waitFor(
        [&] {
          unsigned char buf[4096];
          int n;
          while ((n = net->recv(buf, sizeof buf)) > 0) decoder.input(buf, n);
          decoder.decode(out);
          return out.size() >= count;
        },
        10000);
  }
  std::unique_ptr<CNetTransfer> net;
  MsgDecoder decoder;
};

TEST_F(RequestCatalogueTest, TheServerAnswersEveryGameRequestWithAReplyTheClientDecodes) {
  zeltest::GameTestServer server;
  ASSERT_TRUE(server.start());
  CatalogueClient client(server.port());
  std::vector<DecodedReply> replies;
  for (const Case& c : gameCases()) {
    MsgEncoder e;
    c.build(e);
    client.send(e);
  }
  ASSERT_TRUE(client.waitReplies(replies, gameCases().size()));
  ASSERT_EQ(replies.size(), gameCases().size());
  for (size_t i = 0; i < replies.size(); ++i) {
    EXPECT_EQ(replies[i].first, gameCases()[i].id) << gameCases()[i].name;
    EXPECT_NE(replies[i].second, nullptr) << gameCases()[i].name;
    delete replies[i].second;
  }
  EXPECT_TRUE(server.errors().empty()) << server.errors().front();
  std::vector<GamePacket> seen = server.received();
  ASSERT_EQ(seen.size(), gameCases().size());
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(toHex(seen[i].payload), toHex(hex(gameCases()[i].payload))) << gameCases()[i].name;
}

struct HttpRecorder : HttpCallback {
  void handleMessage(void* reply) override { replies.push_back(*static_cast<HttpProto::THttpComm*>(reply)); }
  std::vector<HttpProto::THttpComm> replies;
};

TEST_F(RequestCatalogueTest, FriendServiceRequestsArriveWholeOverTls) {
  zeltest::TempDir dir;
  zeltest::HttpsServer server(dir.path());
  ASSERT_TRUE(server.start()) << server.error();
  Settings::set(kHttpCaFileSetting, server.caFile());
  // The feed's reply as the server's writer writes it, in the envelope.
  const zeltest::CatalogueEntry* feed = zeltest::findCatalogueEntry(msg::GetPvpFeedInfo::kId, true);
  ASSERT_NE(feed, nullptr);
  std::vector<unsigned char> rsp = feed->reply();
  HttpProto::THttpComm env;
  env.stHead.iCmd = msg::GetPvpFeedInfo::kId;
  env.stBody.vecBytes.assign(rsp.begin(), rsp.end());
  oyb::WyzWriter os;
  env.writeTo(os);
  ASSERT_TRUE(server.setReply(std::vector<unsigned char>(os.getBuffer(), os.getBuffer() + os.getLength())));

  CommunicationMgr mgr;
  HttpRecorder cb;
  MsgEncoder request;
  request.encodeGetPVPFeedInfoReq();
  mgr.sendHttpData(server.tlsUrl().c_str(), request.getBuffer(), request.getLength(), &cb);
  ASSERT_TRUE(zeltest::waitFor(
      [&] {
        mgr.handle();
        return !cb.replies.empty();
      },
      10000));
  EXPECT_EQ(cb.replies[0].stHead.iCmd, msg::GetPvpFeedInfo::kId);
  const std::vector<char>& got = cb.replies[0].stBody.vecBytes;
  VKFriendBean::TGetPVPFeedInfoRsp decoded;
  oyb::WyzReader is(reinterpret_cast<const unsigned char*>(got.data()), got.size());
  decoded.readFrom(is);
  EXPECT_EQ(decoded, VKFriendBean::TGetPVPFeedInfoRsp());
  std::vector<std::vector<unsigned char>> bodies;
  ASSERT_TRUE(zeltest::waitFor([&] { return !(bodies = server.requestBodies()).empty(); }));
  EXPECT_EQ(bodies[0], request.bytes());
  Settings::unset(kHttpCaFileSetting);
}

}  // namespace
