// The run's one player through the local server's wire: the campaign fight
// of a default run changes the lord only by its rewards, one wallet is seen
// by every service, and a request no service answers is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/FightFixtures.h"
#include "server/ForageService.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

constexpr uint32_t kAccount = 10001;

// A small lord, none of whose figures the fixture's own: level 7, 3000
// experience, 1000 silver, 200 ingots, 10 forage and 6 orders; two pieces
// (2001 worn, 2002 loose), souls 101 x 12.
G::TUserLoginRsp lord() {
  G::TUserLoginRsp r;
  G::TGameLoginUserInfo& u = r.stUserInfo;
  u.iUin = kAccount;
  u.iLevel = 7;
  u.iExperienceValue = 3000;
  u.iSilverBalance = 1000;
  u.iIngotLeftAmount = 200;
  u.iVIPLevel = 3;
  u.iPrestigeCount = 860;
  u.stAutoIncreaseGoods.iForage = 10;
  u.stAutoIncreaseGoods.iMilitaryOrders = 6;
  u.stAutoIncreaseGoods.iForageUpdateTime = 1767607200;
  u.stAutoIncreaseGoods.iServerTimeStamp = 1767607300;
  u.stExInfo.iNowLeftIngotBuyForageTimes = 4;
  u.stExInfo.iNowIngotForageAmount = 30;
  u.stExInfo.iNowLeftIngotBuyMOrdersTimes = 2;
  u.stExInfo.iNowIngotMOrdersAmount = 50;
  for (int id : {2001, 2002}) {
    G::TEquipmentInfo e;
    e.iID = id;
    e.iEquipId = 500;
    e.iEquipLevel = 1;
    e.stBattlePos.nRow = e.stBattlePos.nCol = id == 2001 ? 0 : -1;
    u.vecEquipmentInfo.push_back(e);
  }
  G::TUserHeroSoul soul;
  soul.iSoulID = 101;
  soul.iCount = 12;
  u.vecSoul.push_back(soul);
  return r;
}

struct Wire : LocalWire {
  explicit Wire(GameTestServer& server) : LocalWire(server, kAccount) {}
  G::TGameLoginUserInfo login() {
    G::TUserLoginReq req;
    req.iUin = kAccount;
    G::TUserLoginRsp rsp;
    EXPECT_TRUE(ask(18001, req, rsp));
    return rsp.stUserInfo;
  }
  G::TPVERsp fight() {
    G::TPVEReq req;
    req.iUin = kAccount;
    req.iStageID = 1;
    G::TPVERsp rsp;
    EXPECT_TRUE(ask(18010, req, rsp));
    return rsp;
  }
};

struct Run : ::testing::Test {
  explicit Run(const G::TUserLoginRsp& player = lord()) : services(player, LoginService::Options()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  GameTestServer server;
  RunServices services;
};

using DefaultRun = Run;

// The basic fight brings 500 coins and 120 experience, pieces 500 and 501
// and three souls of 101; it costs one forage. Worked by hand from the lord.
TEST_F(DefaultRun, TheCampaignFightChangesTheLordOnlyByItsRewards) {
  Wire wire(server);
  const G::TGameLoginUserInfo before = wire.login();
  ASSERT_EQ(before.iSilverBalance, 1000);
  const G::TPVERsp r = wire.fight();
  ASSERT_EQ(r.iReturn, 0);
  // The fixture's fight is the one shown.
  G::TPVERsp fixture;
  ASSERT_TRUE(fightFixtureReply("basic", fixture));
  EXPECT_EQ(r.stFightSequence.vecRounds.size(), fixture.stFightSequence.vecRounds.size());
  EXPECT_FALSE(r.stFightSequence.vecMeFightPlayers.empty());
  // The figures the client copies into the lord: the lord's own after the
  // rewards, the goods untouched but the forage spent.
  EXPECT_EQ(r.iLevel, 7);
  EXPECT_EQ(r.iExperienceValue, 3120);
  EXPECT_EQ(r.iSilverBalance, 1500);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForage, 9);
  EXPECT_EQ(r.stAutoIncreaseGoods.iMilitaryOrders, 6);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForageUpdateTime, 1767607200);
  EXPECT_TRUE(r.vecGameHerosInfo.empty());
  // New pieces under fresh instance ids, loose.
  ASSERT_EQ(r.stRewardBag.vecEquip.size(), 2u);
  EXPECT_EQ(r.stRewardBag.vecEquip[0].iID, 2003);
  EXPECT_EQ(r.stRewardBag.vecEquip[0].iEquipId, 500);
  EXPECT_EQ(r.stRewardBag.vecEquip[1].iID, 2004);
  EXPECT_EQ(r.stRewardBag.vecEquip[1].iEquipId, 501);
  EXPECT_EQ(r.stRewardBag.vecEquip[1].stBattlePos.nRow, -1);

  // The next login shows the same lord, and nothing else changed.
  const G::TGameLoginUserInfo after = wire.login();
  EXPECT_EQ(after.iLevel, 7);
  EXPECT_EQ(after.iExperienceValue, 3120);
  EXPECT_EQ(after.iSilverBalance, 1500);
  EXPECT_EQ(after.iIngotLeftAmount, 200);
  EXPECT_EQ(after.iVIPLevel, 3);
  EXPECT_EQ(after.iPrestigeCount, 860u);
  EXPECT_EQ(after.stAutoIncreaseGoods.iForage, 9);
  ASSERT_EQ(after.vecEquipmentInfo.size(), 4u);
  EXPECT_EQ(after.vecEquipmentInfo[3].iID, 2004);
  ASSERT_EQ(after.vecSoul.size(), 1u);
  EXPECT_EQ(after.vecSoul[0].iCount, 15);
  EXPECT_TRUE(server.defaultAnswers().empty());
}

// Each service's change is the next one's starting point: forage and
// military orders bought with ingots, a loose piece sold for silver, the formation saved, then the
// fight and the login.
TEST_F(DefaultRun, OneWalletIsSeenByEveryService) {
  Wire wire(server);
  S::TCommonBuyReq buy;
  buy.iBuyType = ForageService::kBuyForage;
  buy.iGoodsID = ForageService::kForageGoodsId;
  S::TCommonBuyRsp bought;
  ASSERT_TRUE(wire.ask(18095, buy, bought));
  ASSERT_EQ(bought.iReturn, 0);
  EXPECT_EQ(bought.stItem.iCount, 30);
  // Military orders from the same ingots: 50 for 10 of them.
  S::TCommonBuyReq orders;
  orders.iBuyType = ForageService::kBuyOrders;
  orders.iGoodsID = ForageService::kOrdersGoodsId;
  S::TCommonBuyRsp ordered;
  ASSERT_TRUE(wire.ask(18095, orders, ordered));
  ASSERT_EQ(ordered.iReturn, 0);
  EXPECT_EQ(ordered.iBuyType, ForageService::kBuyOrders);
  EXPECT_EQ(ordered.stItem.iItemID, ForageService::kOrdersGoodsId);
  EXPECT_EQ(ordered.stItem.iCount, 16);
  EXPECT_EQ(ordered.iLeftBuyTimes, 1);
  EXPECT_EQ(ordered.iNextPrice, 60);
  // Piece 2002 at level 1 pays (1 + 1) x 10 silver.
  S::TShopEquipSellReq sale;
  sale.vecEquipID = {2002};
  S::TShopEquipSellRsp sold;
  ASSERT_TRUE(wire.ask(18093, sale, sold));
  ASSERT_EQ(sold.iReturn, 0);
  // The lord alone at (1, 2), wearing piece 2001.
  G::TUpdateBattleReq save;
  G::TUserBattle place;
  place.stPos.nRow = 1;
  place.stPos.nCol = 2;
  place.iUserHeroID = 1;
  place.iUserArmyID = 2001;
  save.vecUserBattle = {place};
  G::TUpdateBattleRsp saved;
  ASSERT_TRUE(wire.ask(18006, save, saved));
  ASSERT_EQ(saved.iReturn, 0);

  const G::TPVERsp r = wire.fight();
  ASSERT_EQ(r.iReturn, 0);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForage, 29);
  EXPECT_EQ(r.stAutoIncreaseGoods.iMilitaryOrders, 16);
  EXPECT_EQ(r.iSilverBalance, 1520);
  const G::TGameLoginUserInfo after = wire.login();
  EXPECT_EQ(after.iIngotLeftAmount, 120);
  EXPECT_EQ(after.stAutoIncreaseGoods.iMilitaryOrders, 16);
  EXPECT_EQ(after.stAutoIncreaseGoods.iForage, 29);
  EXPECT_EQ(after.stExInfo.iNowLeftIngotBuyForageTimes, 3);
  EXPECT_EQ(after.iSilverBalance, 1520);
  // 2002 sold: the fight's two pieces follow 2001.
  ASSERT_EQ(after.vecEquipmentInfo.size(), 3u);
  EXPECT_EQ(after.vecEquipmentInfo[1].iID, 2002);
  EXPECT_EQ(after.vecEquipmentInfo[1].iEquipId, 500);
  EXPECT_EQ(after.vecEquipmentInfo[2].iEquipId, 501);
  ASSERT_EQ(after.vecUserBattle.size(), 1u);
  EXPECT_EQ(after.vecUserBattle[0].iUserArmyID, 2001);
  EXPECT_EQ(after.vecEquipmentInfo[0].stBattlePos.nRow, 1);
  EXPECT_EQ(after.vecEquipmentInfo[0].stBattlePos.nCol, 2);
}

G::TUserLoginRsp starvedLord() {
  G::TUserLoginRsp r = lord();
  r.stUserInfo.stAutoIncreaseGoods.iForage = 0;
  return r;
}

struct StarvedRun : Run {
  StarvedRun() : Run(starvedLord()) {}
};

TEST_F(StarvedRun, AFightWithoutForageIsRefusedAndChangesNothing) {
  Wire wire(server);
  const G::TPVERsp r = wire.fight();
  EXPECT_EQ(r.iReturn, campaign::kTooLittleForage);
  const G::TGameLoginUserInfo after = wire.login();
  EXPECT_EQ(after.iSilverBalance, 1000);
  EXPECT_EQ(after.iExperienceValue, 3000);
  EXPECT_EQ(after.vecEquipmentInfo.size(), 2u);
  EXPECT_EQ(after.vecSoul[0].iCount, 12);
}

// A request of the catalogue that no service answers gets the bare default
// and is named; one a service answers is not. The main screen's gift inbox
// is answered, with the player's server time.
TEST_F(DefaultRun, RequestsAnsweredWithABareDefaultAreNamed) {
  Wire wire(server);
  S::TQueryUserCoinAccountReq coins;
  S::TQueryeUserCoinAcountRsp account;
  ASSERT_TRUE(wire.ask(18085, coins, account));
  wire.fight();
  S::TGiftInboxListInfoReq inbox;
  S::TGiftInboxListInfoRsp gifts;
  ASSERT_TRUE(wire.ask(18096, inbox, gifts));
  EXPECT_EQ(gifts.iReturn, 0);
  EXPECT_EQ(gifts.iParam2, 1767607300);
  EXPECT_TRUE(gifts.vecGiftInboxInfo.empty());
  EXPECT_EQ(server.defaultAnswers(), std::vector<int>{18085});
}

}  // namespace
}  // namespace zeltest
