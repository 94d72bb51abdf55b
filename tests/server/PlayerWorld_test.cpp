// The run's one player through the local server's wire: the campaign fight
// of a default run changes the lord only by its rewards, one wallet is seen
// by every service, and a request no service answers is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/EquipmentService.h"
#include "server/FightFixtures.h"
#include "server/ForageService.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

constexpr uint32_t kWorldAccount = 10001;

// A small lord, none of whose figures the fixture's own: level 7, 3000
// experience, 1000 silver, 200 ingots, 10 forage and 6 orders; two pieces
// (2001 worn, 2002 loose), souls 101 x 12.
G::TUserLoginRsp lord() {
  G::TUserLoginRsp r;
  G::TGameLoginUserInfo& u = r.stUserInfo;
  u.iUin = kWorldAccount;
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
  explicit Wire(GameTestServer& server) : LocalWire(server, kWorldAccount) {}
  G::TGameLoginUserInfo login() {
    G::TUserLoginReq req;
    req.iUin = kWorldAccount;
    G::TUserLoginRsp rsp;
    EXPECT_TRUE(ask(msg::GameLogin::kId, req, rsp));
    return rsp.stUserInfo;
  }
  G::TPVERsp fight() {
    G::TPVEReq req;
    req.iUin = kWorldAccount;
    req.iStageID = 1;
    G::TPVERsp rsp;
    EXPECT_TRUE(ask(msg::PveFight::kId, req, rsp));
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
  // The server goes first: its thread may still be in a service's handler.
  RunServices services;
  GameTestServer server;
};

using DefaultRun = Run;

// The demo's first stage brings what its dialog lists (500 coins, 100
// experience, piece 20001, three souls 10101 and two items 60001), not the
// basic fixture's rewards; it costs one forage. Worked by hand from the lord.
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
  EXPECT_EQ(r.iExperienceValue, 3100);
  EXPECT_EQ(r.iSilverBalance, 1500);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForage, 9);
  EXPECT_EQ(r.stAutoIncreaseGoods.iMilitaryOrders, 6);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForageUpdateTime, 1767607200);
  EXPECT_TRUE(r.vecGameHerosInfo.empty());
  // The new piece under a fresh instance id, loose.
  ASSERT_EQ(r.stRewardBag.vecEquip.size(), 1u);
  EXPECT_EQ(r.stRewardBag.vecEquip[0].iID, 2003);
  EXPECT_EQ(r.stRewardBag.vecEquip[0].iEquipId, 20001);
  EXPECT_EQ(r.stRewardBag.vecEquip[0].stBattlePos.nRow, -1);

  // The next login shows the same lord, and nothing else changed.
  const G::TGameLoginUserInfo after = wire.login();
  EXPECT_EQ(after.iLevel, 7);
  EXPECT_EQ(after.iExperienceValue, 3100);
  EXPECT_EQ(after.iSilverBalance, 1500);
  EXPECT_EQ(after.iIngotLeftAmount, 200);
  EXPECT_EQ(after.iVIPLevel, 3);
  EXPECT_EQ(after.iPrestigeCount, 860u);
  EXPECT_EQ(after.stAutoIncreaseGoods.iForage, 9);
  ASSERT_EQ(after.vecEquipmentInfo.size(), 3u);
  EXPECT_EQ(after.vecEquipmentInfo[2].iID, 2003);
  ASSERT_EQ(after.vecSoul.size(), 2u);
  EXPECT_EQ(after.vecSoul[0].iCount, 12);
  EXPECT_EQ(after.vecSoul[1].iSoulID, 10101);
  EXPECT_EQ(after.vecSoul[1].iCount, 3);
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
  ASSERT_TRUE(wire.ask(msg::CommonBuy::kId, buy, bought));
  ASSERT_EQ(bought.iReturn, 0);
  EXPECT_EQ(bought.stItem.iCount, 30);
  // Military orders from the same ingots: 50 for 10 of them.
  S::TCommonBuyReq orders;
  orders.iBuyType = ForageService::kBuyOrders;
  orders.iGoodsID = ForageService::kOrdersGoodsId;
  S::TCommonBuyRsp ordered;
  ASSERT_TRUE(wire.ask(msg::CommonBuy::kId, orders, ordered));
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
  ASSERT_TRUE(wire.ask(msg::EquipSell::kId, sale, sold));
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
  ASSERT_TRUE(wire.ask(msg::UpdateBattle::kId, save, saved));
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
  // 2002 sold: the fight's piece follows 2001 under its id.
  ASSERT_EQ(after.vecEquipmentInfo.size(), 2u);
  EXPECT_EQ(after.vecEquipmentInfo[1].iID, 2002);
  EXPECT_EQ(after.vecEquipmentInfo[1].iEquipId, 20001);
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
  EXPECT_EQ(r.iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_FORAGE);
  const G::TGameLoginUserInfo after = wire.login();
  EXPECT_EQ(after.iSilverBalance, 1000);
  EXPECT_EQ(after.iExperienceValue, 3000);
  EXPECT_EQ(after.vecEquipmentInfo.size(), 2u);
  EXPECT_EQ(after.vecSoul[0].iCount, 12);
}

// A request of the catalogue that no service answers gets the bare default
// and is named; one a service answers is not. The main screen's gift inbox
// is the store's four gifts, with the player's server time.
TEST_F(DefaultRun, RequestsAnsweredWithABareDefaultAreNamed) {
  Wire wire(server);
  S::TQueryUserCoinAccountReq coins;
  S::TQueryeUserCoinAcountRsp account;
  ASSERT_TRUE(wire.ask(msg::QueryUserCoin::kId, coins, account));
  wire.fight();
  S::TGiftInboxListInfoReq inbox;
  S::TGiftInboxListInfoRsp gifts;
  ASSERT_TRUE(wire.ask(msg::GiftInboxList::kId, inbox, gifts));
  EXPECT_EQ(gifts.iReturn, 0);
  EXPECT_EQ(gifts.iParam2, 1767607300);
  EXPECT_EQ(gifts.vecGiftInboxInfo.size(), 4u);
  EXPECT_EQ(server.defaultAnswers(), std::vector<int>{msg::QueryUserCoin::kId});
}

// A lord with a company: level 7, 200 silver, 100 ingots, 10 forage (four
// purchases left at 30 ingots), three training pills (60004); hero 5
// (general 102, level 3, 40 experience) loose; pieces 2001 (worn by the lord
// at (0, 0)) and 2002 (loose), both level 1 of equipment 500; skills 10 and
// 12 (level 1) and 11 (level 2), loose; souls 101 x 12.
G::TBattlePos at(int row, int col) {
  G::TBattlePos p;
  p.nRow = row;
  p.nCol = col;
  return p;
}

G::TUserBattle place(int row, int col, int hero, int army, int skill = 0) {
  G::TUserBattle b;
  b.stPos = at(row, col);
  b.iUserHeroID = hero;
  b.iUserArmyID = army;
  b.iUserSkillID = skill;
  return b;
}

G::TUserLoginRsp company() {
  G::TUserLoginRsp r;
  G::TGameLoginUserInfo& u = r.stUserInfo;
  u.iUin = kWorldAccount;
  u.iLevel = 7;
  u.iSilverBalance = 200;
  u.iIngotLeftAmount = 100;
  u.stAutoIncreaseGoods.iForage = 10;
  u.stExInfo.iNowLeftIngotBuyForageTimes = 4;
  u.stExInfo.iNowIngotForageAmount = 30;
  G::TUserItemInfo pills;
  pills.iItemID = 60004;
  pills.iCount = 3;
  u.vecItemInfo.push_back(pills);
  G::TGameHeroInfo hero;
  hero.iID = 5;
  hero.iHeroID = 102;
  hero.iLevel = 3;
  hero.iExperienceValue = 40;
  hero.iAttackValue = 10;
  hero.iDefenseValue = 10;
  hero.iLeadTroopsValue = 100;
  hero.stBattlePos = at(-1, -1);
  u.vecGameHerosInfo.push_back(hero);
  for (int id : {2001, 2002}) {
    G::TEquipmentInfo e;
    e.iID = id;
    e.iEquipId = 500;
    e.iEquipLevel = 1;
    e.stBattlePos = id == 2001 ? at(0, 0) : at(-1, -1);
    u.vecEquipmentInfo.push_back(e);
  }
  for (int id : {10, 11, 12}) {
    G::TGameSkill k;
    k.iID = id;
    k.iSkillID = 40001;
    k.iLevel = id == 11 ? 2 : 1;
    k.stBattlePos = at(-1, -1);
    u.vecGameSkill.push_back(k);
  }
  G::TUserHeroSoul soul;
  soul.iSoulID = 101;
  soul.iCount = 12;
  u.vecSoul.push_back(soul);
  u.vecUserBattle.push_back(place(0, 0, 1, 2001));
  return r;
}

struct CompanyRun : Run {
  CompanyRun() : Run(company()) {}
};

// Every service in turn, each starting where the last left the player, the
// wallet read back from the login after each step. Worked by hand from the
// company: the forage costs 30 ingots; raising 2002 from level 1 costs
// 100 x 2 silver, all there is; kind-2 training costs 2 pills and 20
// ingots and adds 6 attack and 4 defence; the recruit is hero 6 of general
// 101; the common transfer passes half of hero 5's (3 - 1) x 100 + 40, so
// hero 6 stands at level 2 with 20; skill 10 takes (50 + 30) + 50 = 130
// points from skills 11 (level 2) and 12, two levels (30 and 60); the fight
// pays 500 silver for a forage.
TEST_F(CompanyRun, EveryServiceStartsWhereTheLastLeftThePlayer) {
  Wire wire(server);
  struct Wallet {
    int silver, ingots, forage;
  };
  struct Step {
    const char* what;
    std::function<void()> ask;
    Wallet after;
  };
  const Step steps[] = {
      {"forage bought with ingots",
       [&] {
         S::TCommonBuyReq req;
         req.iBuyType = ForageService::kBuyForage;
         req.iGoodsID = ForageService::kForageGoodsId;
         S::TCommonBuyRsp rsp;
         ASSERT_TRUE(wire.ask(msg::CommonBuy::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.stItem.iCount, 30);
         EXPECT_EQ(rsp.iLeftBuyTimes, 3);
       },
       {200, 70, 30}},
      {"a piece raised with the silver there is",
       [&] {
         G::TEquipUpLevelReq req;
         req.mapEquipUpLevel[2002] = 1;
         G::TEquipUpLevelRsp rsp;
         ASSERT_TRUE(wire.ask(msg::EquipUpgrade::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.iSilverBalance, 0);
         ASSERT_EQ(rsp.vecEquipmentInfo.size(), 1u);
         EXPECT_EQ(rsp.vecEquipmentInfo[0].iEquipLevel, 2);
       },
       {0, 70, 30}},
      {"another raise finds the wallet empty",
       [&] {
         G::TEquipUpLevelReq req;
         req.mapEquipUpLevel[2001] = 1;
         G::TEquipUpLevelRsp rsp;
         ASSERT_TRUE(wire.ask(msg::EquipUpgrade::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN);
         EXPECT_EQ(rsp.iSilverBalance, 0);
       },
       {0, 70, 30}},
      {"a hero trained with the ingots the forage left",
       [&] {
         G::TGeneralTrainedReq req;
         req.iHeroID = 5;
         req.iTrainType = 2;
         req.iTrainCount = 1;
         G::TGeneralTrainedRsp rsp;
         ASSERT_TRUE(wire.ask(msg::GeneralTrain::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.iIngotLeftAmount, 50);
         EXPECT_EQ(rsp.stUserItemInfo.iCount, 1);
         EXPECT_EQ(rsp.stGameHeroInfo.iAttackValue, 16);
         EXPECT_EQ(rsp.stGameHeroInfo.iDefenseValue, 14);
       },
       {0, 50, 30}},
      {"a hero recruited from souls",
       [&] {
         G::THeroRecruitReq req;
         req.iSoulID = 101;
         G::THeroRecruitRsp rsp;
         ASSERT_TRUE(wire.ask(msg::HeroRecruit::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.stGameHeroInfo.iID, 6);
         EXPECT_EQ(rsp.stUserHeroSoul.iCount, 2);
       },
       {0, 50, 30}},
      {"the recruit placed with the raised piece and a skill",
       [&] {
         G::TUpdateBattleReq req;
         req.vecUserBattle = {place(0, 0, 1, 2001), place(0, 1, 6, 2002, 10)};
         G::TUpdateBattleRsp rsp;
         ASSERT_TRUE(wire.ask(msg::UpdateBattle::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         ASSERT_EQ(rsp.vecGameHerosInfo.size(), 1u);
         EXPECT_EQ(rsp.vecGameHerosInfo[0].iID, 6);
         ASSERT_EQ(rsp.vecEquipmentInfo.size(), 1u);
         EXPECT_EQ(rsp.vecEquipmentInfo[0].iID, 2002);
         EXPECT_EQ(rsp.vecEquipmentInfo[0].iEquipLevel, 2);
         ASSERT_EQ(rsp.vecGameSkill.size(), 1u);
         EXPECT_EQ(rsp.vecGameSkill[0].iID, 10);
       },
       {0, 50, 30}},
      {"the trained hero's experience passed to the placed recruit",
       [&] {
         G::TGeneralTeachReq req;
         req.iTeacherHeroID = 5;
         req.iStudentHeroID = 6;
         req.iTeachType = 1;
         G::TGeneralTeachRsp rsp;
         ASSERT_TRUE(wire.ask(msg::Teach::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.stGameHeroInfo.iLevel, 2);
         EXPECT_EQ(rsp.stGameHeroInfo.iExperienceValue, 20);
         EXPECT_EQ(rsp.stGameHeroInfo.stBattlePos.nCol, 1);
       },
       {0, 50, 30}},
      {"a carried skill is no material",
       [&] {
         G::TSkillEvolutionReq req;
         req.iSkillID = 11;
         req.vecCostSkillID = {10};
         G::TSkillEvolutionRsp rsp;
         ASSERT_TRUE(wire.ask(msg::SkillEvolution::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, GameSvrClientProto::E_SVR_RET_AT_BATTLES_SKILL);
       },
       {0, 50, 30}},
      {"the carried skill evolves on the loose ones",
       [&] {
         G::TSkillEvolutionReq req;
         req.iSkillID = 10;
         req.vecCostSkillID = {11, 12};
         G::TSkillEvolutionRsp rsp;
         ASSERT_TRUE(wire.ask(msg::SkillEvolution::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.stGameSkill.iLevel, 3);
         EXPECT_EQ(rsp.stGameSkill.stBattlePos.nCol, 1);
       },
       {0, 50, 30}},
      {"another player's view of the formation",
       [&] {
         G::TGetPlayerBattlesReq req;
         req.iTargetUin = 7;
         G::TGetPlayerBattlesRsp rsp;
         ASSERT_TRUE(wire.ask(msg::PvpBattleInfo::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         ASSERT_EQ(rsp.vecGameHeroInfo.size(), 1u);
         EXPECT_EQ(rsp.vecGameHeroInfo[0].iHeroID, 101);
         EXPECT_EQ(rsp.vecGameHeroInfo[0].iLevel, 2);
         ASSERT_EQ(rsp.vecEquipmentInfo.size(), 2u);
         EXPECT_EQ(rsp.vecEquipmentInfo[1].iEquipLevel, 2);
         ASSERT_EQ(rsp.vecGameSkillInfo.size(), 1u);
         EXPECT_EQ(rsp.vecGameSkillInfo[0].iLevel, 3);
       },
       {0, 50, 30}},
      {"the chart without the taught hero",
       [&] {
         G::TGetGeneralChartReq req;
         G::TGetGeneralChartRsp rsp;
         ASSERT_TRUE(wire.ask(msg::GeneralChart::kId, req, rsp));
         ASSERT_EQ(rsp.vecGeneralChartState.size(), 1u);
         EXPECT_EQ(rsp.vecGeneralChartState[0].iGeneralID, 101);
         EXPECT_EQ(rsp.vecGeneralChartState[0].iState, 2);
       },
       {0, 50, 30}},
      {"the campaign fight pays silver for forage",
       [&] {
         const G::TPVERsp rsp = wire.fight();
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.iSilverBalance, 500);
         EXPECT_EQ(rsp.stAutoIncreaseGoods.iForage, 29);
       },
       {500, 50, 29}},
      {"the raise the fight paid for",
       [&] {
         G::TEquipUpLevelReq req;
         req.mapEquipUpLevel[2001] = 1;
         G::TEquipUpLevelRsp rsp;
         ASSERT_TRUE(wire.ask(msg::EquipUpgrade::kId, req, rsp));
         EXPECT_EQ(rsp.iReturn, 0);
         EXPECT_EQ(rsp.iSilverBalance, 300);
       },
       {300, 50, 29}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.ask();
    const G::TGameLoginUserInfo u = wire.login();
    EXPECT_EQ(u.iSilverBalance, step.after.silver);
    EXPECT_EQ(u.iIngotLeftAmount, step.after.ingots);
    EXPECT_EQ(u.stAutoIncreaseGoods.iForage, step.after.forage);
  }
  // The records the steps left: hero 5 taught away, the recruit placed at
  // level 2, one pill and the fight's two items 60001, skills 11 and 12
  // spent, both worn pieces at level 2 and the fight's one behind them,
  // 2 souls of 101 and the fight's three of 10101.
  const G::TGameLoginUserInfo u = wire.login();
  ASSERT_EQ(u.vecGameHerosInfo.size(), 1u);
  EXPECT_EQ(u.vecGameHerosInfo[0].iID, 6);
  EXPECT_EQ(u.vecGameHerosInfo[0].iLevel, 2);
  EXPECT_EQ(u.vecGameHerosInfo[0].stBattlePos.nCol, 1);
  ASSERT_EQ(u.vecItemInfo.size(), 2u);
  EXPECT_EQ(u.vecItemInfo[0].iCount, 1);
  EXPECT_EQ(u.vecItemInfo[1].iItemID, 60001);
  EXPECT_EQ(u.vecItemInfo[1].iCount, 2);
  ASSERT_EQ(u.vecGameSkill.size(), 1u);
  EXPECT_EQ(u.vecGameSkill[0].iLevel, 3);
  ASSERT_EQ(u.vecEquipmentInfo.size(), 3u);
  EXPECT_EQ(u.vecEquipmentInfo[0].iEquipLevel, 2);
  EXPECT_EQ(u.vecEquipmentInfo[1].iEquipLevel, 2);
  EXPECT_EQ(u.vecEquipmentInfo[2].iID, 2003);
  ASSERT_EQ(u.vecUserBattle.size(), 2u);
  ASSERT_EQ(u.vecSoul.size(), 2u);
  EXPECT_EQ(u.vecSoul[0].iCount, 2);
  EXPECT_EQ(u.vecSoul[1].iSoulID, 10101);
  EXPECT_EQ(u.vecSoul[1].iCount, 3);
  EXPECT_EQ(u.stExInfo.iNowLeftIngotBuyForageTimes, 3);
  EXPECT_TRUE(server.errors().empty());
  EXPECT_TRUE(server.defaultAnswers().empty());
}

// Called directly, the services over one world are as one: each call is
// the next one's starting point, whichever service makes it.
TEST(OneWorld, EachServicesCallStartsWhereAnothersLeftThePlayer) {
  RunServices run(company(), RunPart()
                                 .add<ForageService>()
                                 .add<HerosService>()
                                 .add<EquipmentService>()
                                 .add<GroupService>()
                                 .add<SkillService>());
  PlayerWorld& world = run.world();
  ForageService& forage = run.get<ForageService>();
  HerosService& heroes = run.get<HerosService>();
  EquipmentService& equipment = run.get<EquipmentService>();
  GroupService& formations = run.get<GroupService>();
  SkillService& skills = run.get<SkillService>();
  ASSERT_EQ(forage.buy().iReturn, 0);
  // 100 - 30 for the forage, then 20 for the training.
  EXPECT_EQ(heroes.train(5, 2, 1).iIngotLeftAmount, 50);
  ASSERT_EQ(equipment.upgrade({{2002, 1}}).iSilverBalance, 0);
  // Piece 2001 at level 1 costs 100 silver, and none is left.
  EXPECT_EQ(equipment.upgrade({{2001, 1}}).iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN);
  ASSERT_EQ(heroes.recruit(101).stGameHeroInfo.iID, 6);
  EXPECT_EQ(formations.updateBattle({place(0, 0, 1, 2001), place(0, 1, 6, 2002, 10)}).iReturn, 0);
  EXPECT_EQ(skills.evolve(11, {10}).iReturn, GameSvrClientProto::E_SVR_RET_AT_BATTLES_SKILL);
  EXPECT_EQ(equipment.player().equipment[1].stBattlePos.nCol, 1);
  const G::TGameLoginUserInfo u = world.player();
  EXPECT_EQ(u.iIngotLeftAmount, 50);
  EXPECT_EQ(u.iSilverBalance, 0);
  EXPECT_EQ(u.stAutoIncreaseGoods.iForage, 30);
  EXPECT_EQ(u.vecGameHerosInfo.size(), 2u);
  EXPECT_EQ(u.vecItemInfo[0].iCount, 1);
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

// The login's activities: a page address on the local host moves to the
// file server's address once it is known; other texts go out as they are.
G::TUserLoginRsp activityLord() {
  G::TUserLoginRsp r = lord();
  for (const char* expand :
       {"0[http://127.0.0.1/g/activity/notice.html]", "3", "0[https://ev.example/p]", ""}) {
    G::TActivityMsg a;
    a.sTitle = "T";
    a.sExpand = expand;
    a.iWeight = 1;
    r.stUserInfo.vecActivityMsg.push_back(a);
  }
  return r;
}

struct ActivityRun : Run {
  ActivityRun() : Run(activityLord()) {}
};

TEST_F(ActivityRun, TheLoginsActivityPagesPointAtTheFileServer) {
  Wire wire(server);
  const std::vector<std::string> before = {"0[http://127.0.0.1/g/activity/notice.html]", "3",
                                           "0[https://ev.example/p]", ""};
  auto expands = [](const G::TGameLoginUserInfo& u) {
    std::vector<std::string> out;
    for (const G::TActivityMsg& a : u.vecActivityMsg) out.push_back(a.sExpand);
    return out;
  };
  EXPECT_EQ(expands(wire.login()), before);  // no file server named yet
  services.login().setActivityPageBase("http://127.0.0.1:41234/");
  const std::vector<std::string> moved = {"0[http://127.0.0.1:41234/g/activity/notice.html]", "3",
                                          "0[https://ev.example/p]", ""};
  EXPECT_EQ(expands(wire.login()), moved);
  EXPECT_EQ(expands(wire.login()), moved);  // the player itself keeps its own
  EXPECT_EQ(expands(services.world().player()), before);
}

}  // namespace
}  // namespace zeltest
