// The enemy territory's requests against the local server's enemy
// territory: matches by mode and their cost in military orders, fights on
// guarded and unguarded cities, the capture sums, the troops counted down
// to 0, and the refusals.
#include "client/Protocol/ServerResult.h"
#include "server/EnemyTerritoryService.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "server/PlayerWorld.h"
#include "server/TerritoryService.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"

namespace zelframe {
namespace {

namespace G = GameSvrClientProto;
using zeltest::EnemyTerritoryService;
using zeltest::TerritoryService;

struct EnemyServerWorld {
  EnemyServerWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~EnemyServerWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

struct EnemyReplies : CommunicationListener {
  EnemyReplies() { LumoGameSystem::getSystemInstance()->registerMsgListener(this); }
  ~EnemyReplies() override { LumoGameSystem::getSystemInstance()->unregisterMsgListener(this); }
  bool execute(int msgId, void* msg) override {
    ++count;
    if (msg && msgId == msg::GetMatcher::kId) match = *static_cast<TerritoryClient::TGetMatcherRsp*>(msg);
    if (msg && msgId == msg::MatcherTerritoryFight::kId)
      fight = *static_cast<G::TMatcherTerritoryFightRsp*>(msg);
    if (msg && msgId == msg::TerritoryProgress::kId)
      progress = *static_cast<TerritoryClient::TGetTerritoryProgressRsp*>(msg);
    return false;
  }
  int count = 0;
  TerritoryClient::TGetTerritoryProgressRsp progress;
  TerritoryClient::TGetMatcherRsp match;
  G::TMatcherTerritoryFightRsp fight;
};

class EnemyServerTest : public zeltest::RequestFixture<EnemyServerWorld> {
 protected:
  void start(int orders = 10) {
    G::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iLevel = 12;
    u.iSilverBalance = 5000;
    u.stAutoIncreaseGoods.iMilitaryOrders = orders;
    run.reset(new zeltest::RunServices(
        u, zeltest::RunPart()
               .add<TerritoryService>("", false, TerritoryService::Clock([this] { return seconds; }))
               .add<EnemyTerritoryService>()));
    player = &run->world();
    territory = &run->territory();
    enemy = &run->get<EnemyTerritoryService>();
    ASSERT_TRUE(run->install(server, ""));
    connect();
  }
  template <typename F>
  bool round(F send) {
    const int before = replies.count;
    send();
    return pumpUntil([&] { return replies.count > before; });
  }
  bool match(int mode) {
    return round([mode] { EnemyTerritoryController::sendGetMatcherReq(mode); });
  }
  bool fight(int cityId) {
    const uint32_t uin = replies.match.stMatcherInfo.iParam0;
    return round([uin, cityId] { EnemyTerritoryController::sendMatcherTerritoryFightReq(uin, cityId); });
  }
  int orders() const { return player->player().stAutoIncreaseGoods.iMilitaryOrders; }

  int64_t seconds = 1700000000;  // a server day begins at 1699920000

  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  TerritoryService* territory = nullptr;
  EnemyTerritoryService* enemy = nullptr;
  EnemyReplies replies;
};

// Enemy 0 holds rows 1 to 4 but the ids divisible by 5: 1007 and 1008
// border row 0, outside; 1008 is guarded (1008 % 7 == 0), 1013 is not and
// borders only the enemy's cities.
TEST_F(EnemyServerTest, AMatchCostsOrdersAndGivesAGeneratedEnemyAboveTwoToTheThirtyFirst) {
  start();
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  ASSERT_EQ(replies.match.iReturn, 0);
  EXPECT_EQ(replies.match.stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(0));
  EXPECT_GT(replies.match.stMatcherInfo.iParam0, 0x80000000u);
  EXPECT_EQ(replies.match.iParam2,
            player->change([&](G::TGameLoginUserInfo& u) { return territory->troopsLeft(u); }));
  size_t cities = 0;
  for (const auto& g : replies.match.stMatcherInfo.mapCityGroup) cities += g.second.mapCity.size();
  EXPECT_EQ(cities, EnemyTerritoryService::citiesOf(0).size());
  EXPECT_EQ(orders(), 10 - EnemyTerritoryService::kMatchOrders);
  // The current one costs nothing; another one costs again.
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchRefresh));
  EXPECT_EQ(replies.match.stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(0));
  EXPECT_EQ(orders(), 10 - EnemyTerritoryService::kMatchOrders);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchOther));
  EXPECT_EQ(replies.match.stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(1));
  EXPECT_EQ(orders(), 10 - 2 * EnemyTerritoryService::kMatchOrders);
}

TEST_F(EnemyServerTest, TooFewOrdersRefuseTheMatch) {
  start(EnemyTerritoryService::kMatchOrders - 1);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  EXPECT_EQ(replies.match.iReturn, GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS);
  EXPECT_EQ(enemy->enemy(), -1);
}

TEST_F(EnemyServerTest, CapturesSumUpTroopsCountDownAndARefreshGivesTheTakenCitiesBack) {
  start();
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  const int troops = replies.match.iParam2;
  ASSERT_TRUE(fight(1007));
  ASSERT_EQ(replies.fight.iReturn, 0);
  EXPECT_EQ(replies.fight.stFightSequence.iWin, 0);
  EXPECT_FALSE(replies.fight.bFriendGuard);
  const int silver = EnemyTerritoryService::kSilverPerLevel * EnemyTerritoryService::levelOf(0, 1007);
  EXPECT_EQ(replies.fight.stRewardBag.mapCurrency[1], silver);
  EXPECT_EQ(replies.fight.stRewardBag.mapCurrency[EnemyTerritoryService::kHonourCurrency],
            EnemyTerritoryService::kHonourPerCity);
  EXPECT_EQ(replies.fight.iParam3, 5000 + silver);
  EXPECT_EQ(replies.fight.iParam4, TerritoryService::kStartHonour + EnemyTerritoryService::kHonourPerCity);
  EXPECT_EQ(replies.fight.iParam6, troops - EnemyTerritoryService::kTroopsPerFight);
  // 1013 borders 1007, now taken; 1008 is guarded.
  ASSERT_TRUE(fight(1013));
  ASSERT_EQ(replies.fight.iReturn, 0);
  ASSERT_TRUE(fight(1008));
  ASSERT_EQ(replies.fight.iReturn, 0);
  EXPECT_TRUE(replies.fight.bFriendGuard);
  EXPECT_FALSE(replies.fight.stGuardFriendInfo.sName.empty());
  EXPECT_EQ(replies.fight.stCaptureSumInfo.iParam1, 3 * EnemyTerritoryService::kHonourPerCity);
  EXPECT_EQ(replies.fight.iParam6, 0) << "counted down to 0, never below";
  ASSERT_TRUE(fight(1009));
  EXPECT_EQ(replies.fight.iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_ENOUGH_TROOPS);
  // No other enemy once a city is taken; a refresh gives the taken cities back.
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchOther));
  EXPECT_EQ(replies.match.iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_REACH_MAX_MATCH);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchRefresh));
  EXPECT_EQ(replies.match.stMatcherInfo.vecParam4, (std::vector<int>{1007, 1008, 1013}));
}

// After a retreat the screen opens again with mode 0: a new enemy, charged,
// nothing taken; the troops are the day's left, as the fight left them.
TEST_F(EnemyServerTest, OpeningAgainAfterAnAttackStartsANewChargedOne) {
  start();
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  const int troops = replies.match.iParam2;
  ASSERT_TRUE(fight(1007));
  ASSERT_EQ(replies.fight.iReturn, 0);
  ASSERT_EQ(replies.fight.stFightSequence.iWin, 0);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  ASSERT_EQ(replies.match.iReturn, 0);
  EXPECT_EQ(replies.match.stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(1));
  EXPECT_TRUE(replies.match.stMatcherInfo.vecParam4.empty());
  EXPECT_EQ(replies.match.iParam2, troops - EnemyTerritoryService::kTroopsPerFight);
  EXPECT_EQ(orders(), 10 - 2 * EnemyTerritoryService::kMatchOrders);
  EXPECT_EQ(replies.match.stAutoIncreaseGoods.iMilitaryOrders, orders());
  // The new attack's first capture sums from 0.
  const int city = EnemyTerritoryService::citiesOf(1).front();
  ASSERT_TRUE(fight(city));
  ASSERT_EQ(replies.fight.iReturn, 0);
  EXPECT_EQ(replies.fight.stCaptureSumInfo.iParam0,
            EnemyTerritoryService::kSilverPerLevel * EnemyTerritoryService::levelOf(1, city));
  EXPECT_EQ(replies.fight.stCaptureSumInfo.iParam1, EnemyTerritoryService::kHonourPerCity);
}

// The troops are one count: the territory's 18066 and the enemy's match
// give the same, a fight lowers both, a new attack does not fill them
// again, and the lord's level row counts as the client's total reads it,
// from the day after it rose: no reply would tell the client before.
TEST_F(EnemyServerTest, TheTerritoryAndTheEnemyTerritoryShowOneCountOfTroops) {
  start();
  auto progress = [&] { return round([] { TerritoryController::sendGetTerritoryProgressMsg(); }); };
  ASSERT_TRUE(progress());
  const int troops = replies.progress.iParam10;
  // Level 12's row: 2200, and 100 a level of the troop cities held.
  int cityTroops = 0;
  for (const auto& c : territory->cityLevels())
    if (TerritoryService::kindOf(c.first) == 2) cityTroops += TerritoryService::kTroopsPerLevel * c.second;
  EXPECT_EQ(troops, 2200 + cityTroops);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  EXPECT_EQ(replies.match.iParam2, troops);
  ASSERT_TRUE(fight(1007));
  ASSERT_EQ(replies.fight.iReturn, 0);
  EXPECT_EQ(replies.fight.iParam6, troops - EnemyTerritoryService::kTroopsPerFight);
  ASSERT_TRUE(progress());
  EXPECT_EQ(replies.progress.iParam10, troops - EnemyTerritoryService::kTroopsPerFight);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  EXPECT_EQ(replies.match.iParam2, troops - EnemyTerritoryService::kTroopsPerFight);
  // A level more: the day's troops stay what the screens read, on every one.
  player->change([](G::TGameLoginUserInfo& u) { u.iLevel = 13; });
  ASSERT_TRUE(progress());
  EXPECT_EQ(replies.progress.iParam10, troops - EnemyTerritoryService::kTroopsPerFight);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchRefresh));
  EXPECT_EQ(replies.match.iParam2, troops - EnemyTerritoryService::kTroopsPerFight);
  // The next day counts its row's 2300, all of them back.
  seconds += 86400;
  ASSERT_TRUE(progress());
  EXPECT_EQ(replies.progress.iParam10, troops + 100);
}

TEST_F(EnemyServerTest, FightsTheStateForbidsAreRefused) {
  start();
  ASSERT_TRUE(fight(1007));
  EXPECT_EQ(replies.fight.iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_CUR_MATCHER);
  ASSERT_TRUE(match(EnemyTerritoryController::kMatchNew));
  struct Case {
    int city, code;
  } cases[] = {
      {1001, GameSvrClientProto::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY},              // row 0, outside
      {1010, GameSvrClientProto::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY},              // a hole
      {1018, GameSvrClientProto::E_SVR_RET_TERRITORY_CITY_NOT_CONNECT_MATCHER_NOT_OWN},  // all its neighbours
                                                                                         // the enemy's
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(fight(k.city));
    EXPECT_EQ(replies.fight.iReturn, k.code) << k.city;
  }
  ASSERT_TRUE(fight(1007));
  ASSERT_TRUE(fight(1007));
  EXPECT_EQ(replies.fight.iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_CITY_ALREADY_OWN);
}

}  // namespace
}  // namespace zelframe
