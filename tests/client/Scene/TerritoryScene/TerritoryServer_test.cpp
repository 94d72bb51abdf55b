// The territory's requests against the local server's territory, on a
// clock the test sets: upgrades through their countdown to the confirm,
// taxes free and bought, garrisons with the friend's pushes, attacks, and
// the refusals.
#include "client/Protocol/ServerResult.h"
#include "server/TerritoryService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/CastleUpgradeTimeComponent.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "support/clock/FakeClock.h"
#include <atomic>
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"
#include "tools/demores/DemoRes.h"
#include "base/util/TextUtil.h"
#include "base/system/zelSettings.h"

namespace zelframe {
namespace {

namespace T = TerritoryClient;
using zeltest::TerritoryService;

struct ServerWorld {
  ServerWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~ServerWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

// Counts the replies and pushes that reach the client, ahead of the
// controller, keeps the last fight reply (the fight loading scene's) and
// hands the garrison pushes to the territory source as the main screen does.
struct ReplyCounter : CommunicationListener {
  ReplyCounter() { LumoGameSystem::getSystemInstance()->registerMsgListener(this); }
  ~ReplyCounter() override { LumoGameSystem::getSystemInstance()->unregisterMsgListener(this); }
  bool execute(int msgId, void* msg) override {
    ++count;
    if (!msg) return false;
    TerritoryDataSource<TerritoryData>& source = DataCenter::sharedDataCenter()->territoryDataSource;
    if (msgId == msg::TerritoryFight::kId) fight = *static_cast<GameSvrClientProto::TTerritoryFightRsp*>(msg);
    if (msgId == msg::GarrisonFriendCityPush::kId)
      source.updateData(static_cast<TerritoryClient::TGarrisonFriendCityPushRsp*>(msg));
    if (msgId == msg::CancelGarrisonCityPush::kId)
      source.updateData(static_cast<TerritoryClient::TCancelGarrisonCityPushRsp*>(msg));
    return false;
  }
  int count = 0;
  GameSvrClientProto::TTerritoryFightRsp fight;
};

class TerritoryServerTest : public zeltest::RequestFixture<ServerWorld> {
 protected:
  static constexpr int kPrestige = 640;  // the lord's, which the replies' popularity carries

  void start(bool empty = false, const std::string& fight = "") {
    GameSvrClientProto::TGameLoginUserInfo u;
    u.iUin = request::uin();
    u.iLevel = 12;
    u.iSilverBalance = 5000;
    u.iIngotLeftAmount = 30;
    u.stAutoIncreaseGoods.iForage = 3;
    u.iPrestigeCount = kPrestige;
    run.reset(
        new zeltest::RunServices(u, zeltest::RunPart().add<TerritoryService>(
                                        fight, empty, TerritoryService::Clock([this] { return seconds; }))));
    player = &run->world();
    territory = &run->territory();
    ASSERT_TRUE(run->install(server, fight));
    connect();
  }
  TerritoryData& record() { return DataCenter::sharedDataCenter()->territoryDataSource.getData(); }
  MainData& main() { return DataCenter::sharedDataCenter()->mainCityDataSource.getData(); }
  // Sends and pumps until the replies came.
  template <typename F>
  bool round(F send, int replies = 1) {
    const int before = counter.count;
    send();
    return pumpUntil([&] { return counter.count >= before + replies; });
  }
  bool progress() {
    return round([] { TerritoryController::sendGetTerritoryProgressMsg(); });
  }

  int64_t seconds = 1700000000;  // a server day begins at 1699920000
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  TerritoryService* territory = nullptr;
  ReplyCounter counter;  // ahead of the controller
  TerritoryController controller;
};

TEST_F(TerritoryServerTest, AnUpgradeCountsDownOnTheServersClockToItsConfirm) {
  start();
  ASSERT_TRUE(progress());
  ASSERT_EQ(record().mapCityGroup.size(), 2u);  // rows 1 and 2 of the grid
  ASSERT_NE(DataCenter::sharedDataCenter()->territoryDataSource.searchCityFromMap(1001), nullptr);
  const int silver = 5000;
  ASSERT_TRUE(
      round([] { TerritoryController::sendTUpgradeCityReq(TerritoryController::kUpgradeStart, {1001}); }));
  ASSERT_EQ(record().vecUpgradeCity.size(), 1u);
  EXPECT_EQ(record().vecUpgradeCity[0].iParam4, TerritoryService::upgradeSeconds(4));
  EXPECT_EQ(main().iSilverBalance, silver - TerritoryService::upgradeSilver(4));
  // Half way: not finished, the entry takes the seconds left.
  seconds += 120;
  ASSERT_TRUE(round([] { TerritoryController::sendTUpgradeCityConfirmReq(1001); }));
  ASSERT_EQ(record().vecUpgradeCity.size(), 1u);
  EXPECT_EQ(record().vecUpgradeCity[0].iParam4, 120);
  seconds += 120;
  ASSERT_TRUE(round([] { TerritoryController::sendTUpgradeCityConfirmReq(1001); }));
  EXPECT_TRUE(record().vecUpgradeCity.empty());
  EXPECT_EQ(DataCenter::sharedDataCenter()->territoryDataSource.searchCityFromMap(1001)->iParam2, 4);
  EXPECT_EQ(territory->cityLevels().at(1001), 4);
  // The popularity is the lord's prestige, which an upgrade leaves alone.
  EXPECT_EQ(main().iPopularityCount, kPrestige);
  // A second confirm finds nothing: ignored, nothing shown.
  ASSERT_TRUE(round([] { TerritoryController::sendTUpgradeCityConfirmReq(1001); }));
  EXPECT_EQ(toastText(), "");
}

TEST_F(TerritoryServerTest, UpgradesAreRefusedOrCancelledByTheRules) {
  start();
  ASSERT_TRUE(progress());
  struct Case {
    const char* name;
    int op;
    std::vector<int> cities;
    int silver;
    std::string toast;
    size_t upgrades;
  } cases[] = {
      {"a city not held",
       1,
       {1003},
       5000,
       "服务器返回未知错误码 = " +
           std::to_string(GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_OWN),
       0},
      {"too little silver",
       1,
       {1007},
       100,
       "服务器返回未知错误码 = " + std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN),
       0},
      {"three at once", 1, {1001, 1002, 1007}, 5000, "", 3},
      {"a fourth",
       1,
       {1008},
       5000,
       "服务器返回未知错误码 = " +
           std::to_string(GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_COUNT_REACH_TOP),
       3},
      {"cancelled", 2, {1002}, 5000, "", 2},
      {"cancelled again: not upgrading", 2, {1002}, 5000, "", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.op == TerritoryController::kUpgradeStart)
      player->change([&](GameSvrClientProto::TGameLoginUserInfo& u) { u.iSilverBalance = k.silver; });
    Toast::destroyInstance();
    ASSERT_TRUE(round([&] { TerritoryController::sendTUpgradeCityReq(k.op, k.cities); }));
    EXPECT_EQ(toastText(), k.toast);
    EXPECT_EQ(record().vecUpgradeCity.size(), k.upgrades);
  }
  // The cancel gave the silver back; its reply carries no balance.
  const int afterThree = 5000 - TerritoryService::upgradeSilver(4) - TerritoryService::upgradeSilver(6) -
                         TerritoryService::upgradeSilver(2);
  EXPECT_EQ(player->player().iSilverBalance,
            5000 + TerritoryService::upgradeSilver(6));  // set before the fourth
  EXPECT_EQ(main().iSilverBalance, afterThree);
}

TEST_F(TerritoryServerTest, TaxesAreFreeForThreeCollectionsThenCostIngots) {
  start();
  ASSERT_TRUE(progress());
  EXPECT_EQ(record().iLeftFreePayTaxesCount, TerritoryService::kFreeCollections);
  EXPECT_EQ(main().iNowLeftIngotBuyOtherTimes, TerritoryService::kIngotCollections);
  // 1008 (silver, level 8) stored two periods at start.
  ASSERT_TRUE(round([] { TerritoryController::sendGetNowCityCanTaxesReq(); }));
  EXPECT_EQ(DataCenter::sharedDataCenter()->territoryDataSource.searchCityFromMap(1008)->iCanPayTaxes, 800);
  const int silver = 5000;
  // The collection asks for the per-city silver again: two replies.
  ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }, 2));
  EXPECT_EQ(record().iCollectedSilver, 800);
  EXPECT_EQ(record().iPaidWithIngots, 0);
  EXPECT_EQ(main().iSilverBalance, silver + 800);
  EXPECT_EQ(DataCenter::sharedDataCenter()->territoryDataSource.searchCityFromMap(1008)->iCanPayTaxes, 0);
  // Nothing stored since: refused with its word, no collection spent.
  ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }));
  EXPECT_EQ(toastText(), "服务器返回未知错误 = " +
                             std::to_string(GameSvrClientProto::E_SVR_RET_TERRITORY_PAYTAXES_NO_SLIVER));
  EXPECT_EQ(record().iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 1);
  EXPECT_EQ(main().iSilverBalance, silver + 800);
  for (int i = 0; i < 2; ++i) {
    seconds += TerritoryService::kPeriodSeconds;
    ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }, 2));
  }
  EXPECT_EQ(record().iLeftFreePayTaxesCount, 0);
  // Bought now: the request says so, ingots go.
  seconds += TerritoryService::kPeriodSeconds;
  ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }, 2));
  EXPECT_EQ(lastRequest<T::TPayTaxesReq>(msg::PayTaxes::kId).iTimesUsedUp, 1);
  EXPECT_EQ(record().iPaidWithIngots, 1);
  EXPECT_EQ(record().iCollectedSilver, 400);
  EXPECT_EQ(main().iIngotLeftAmount, 10);
  // Too few ingots for another.
  ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }));
  EXPECT_EQ(toastText(),
            "服务器返回未知错误 = " + std::to_string(GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT));
  // Midnight brings the free collections back.
  seconds += 86400;
  ASSERT_TRUE(progress());
  EXPECT_EQ(record().iLeftFreePayTaxesCount, TerritoryService::kFreeCollections);
}

TEST_F(TerritoryServerTest, TheFreeFlagFollowsTheCollectionsLeft) {
  start();
  player->change([](GameSvrClientProto::TGameLoginUserInfo& u) { u.iIngotLeftAmount = 100; });
  struct Case {
    int left, flag;
  } cases[] = {{1, 0}, {0, 1}, {-1, 1}};
  for (const Case& k : cases) {
    record().iLeftFreePayTaxesCount = k.left;
    seconds += TerritoryService::kPeriodSeconds;  // silver to collect
    // The collection and the per-city silver it asks for after.
    ASSERT_TRUE(round([] { TerritoryController::sendPayTaxesReq(); }, 2));
    EXPECT_EQ(lastRequest<T::TPayTaxesReq>(msg::PayTaxes::kId).iTimesUsedUp, k.flag) << k.left;
  }
}

TEST_F(TerritoryServerTest, AFriendGarrisonsAnOpenedCityAndLeavesWithAPush) {
  start();
  ASSERT_TRUE(progress());
  // Four cities hold one place; the friend's push follows the reply.
  ASSERT_TRUE(round(
      [] { TerritoryController::sendAskFriendsGarrisonReq(1002, TerritoryClient::E_CITY_OP_OPEN); }, 2));
  ASSERT_TRUE(pumpUntil(
      [&] { return !record().vecGarrisonCity.empty() && record().vecGarrisonCity[0].iParam1 == 2; }));
  EXPECT_EQ(record().vecGarrisonCity[0].iParam0, 1002);
  ASSERT_TRUE(
      round([] { TerritoryController::sendAskFriendsGarrisonReq(1008, TerritoryClient::E_CITY_OP_OPEN); }));
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = " +
                             std::to_string(GameSvrClientProto::E_SVR_RET_NO_ENOUGH_CITY_FOR_GARRISON));
  ASSERT_TRUE(round(
      [] {
        TerritoryController::sendAskFriendsGarrisonReq(1002, TerritoryClient::E_CITY_OP_DISMISS_GARRISON);
      },
      2));
  ASSERT_TRUE(pumpUntil(
      [&] { return record().vecGarrisonCity.size() == 1 && record().vecGarrisonCity[0].iParam1 == 1; }));
  ASSERT_TRUE(
      round([] { TerritoryController::sendAskFriendsGarrisonReq(1002, TerritoryClient::E_CITY_OP_CLOSE); }));
  EXPECT_TRUE(record().vecGarrisonCity.empty());
}

TEST_F(TerritoryServerTest, AttacksTakeNeighboursByTheFixture) {
  start();
  struct Case {
    const char* name;
    bool empty;
    const char* fight;
    int city;
    int result;
    bool taken;
  } cases[] = {
      {"a neighbour, won", false, "", 1003, 0, true},
      {"not a neighbour", false, "", 1036, GameSvrClientProto::E_SVR_RET_TERRITORY_CITY_LOCKED, false},
      {"a neighbour, lost", false, "melee-lost", 1003, 0, false},
      {"without cities: the first", true, "", 1001, 0, true},
      {"without cities: another", true, "", 1002, GameSvrClientProto::E_SVR_RET_TERRITORY_CITY_LOCKED, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh player and territory: the running server takes the new handlers
    // of a second territory over the run's world, outside the run.
    player->change([](GameSvrClientProto::TGameLoginUserInfo& u) {
      u.iLevel = 12;
      u.stAutoIncreaseGoods.iForage = 3;
    });
    TerritoryService service(*player, k.fight, k.empty, [this] { return seconds; });
    service.install(server);
    ASSERT_TRUE(round([&] { TerritoryController::sendTerritoryFightMsg(k.city); }));
    EXPECT_EQ(counter.fight.iReturn, k.result);
    EXPECT_EQ(service.cityLevels().count(k.city), k.taken ? 1u : 0u);
    if (k.result != 0) continue;
    EXPECT_EQ(player->player().stAutoIncreaseGoods.iForage, 3 - TerritoryService::kForagePerAttack);
    EXPECT_EQ(counter.fight.iParam8, k.taken ? 13 : 12);  // the first win raises the lord
    EXPECT_EQ(counter.fight.stCity.iParam7, k.taken ? TerritoryService::kWinGrade : 0);
  }
  // Too little forage for an attack.
  player->change([](GameSvrClientProto::TGameLoginUserInfo& u) { u.stAutoIncreaseGoods.iForage = 1; });
  TerritoryService poor(*player, "", false, [this] { return seconds; });
  poor.install(server);
  ASSERT_TRUE(round([] { TerritoryController::sendTerritoryFightMsg(1003); }));
  EXPECT_EQ(counter.fight.iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_FORAGE);
}

TEST(TerritoryGrid, NeighboursAreTheFourSidesAndKindsCycle) {
  EXPECT_EQ(TerritoryService::neighboursOf(1001), (std::vector<int>{1002, 1007}));
  EXPECT_EQ(TerritoryService::neighboursOf(1008), (std::vector<int>{1002, 1007, 1009, 1014}));
  EXPECT_EQ(TerritoryService::neighboursOf(1036), (std::vector<int>{1030, 1035}));
  EXPECT_TRUE(TerritoryService::neighboursOf(1037).empty());
  EXPECT_EQ(TerritoryService::kindOf(1001), 1);
  EXPECT_EQ(TerritoryService::kindOf(1002), 2);
  EXPECT_EQ(TerritoryService::kindOf(1003), 3);
  EXPECT_EQ(TerritoryService::kindOf(1007), 2);
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

// The demo tables describe the territory the local server keeps.
TEST(TerritoryDemoTables, FollowTheServersGrid) {
  zeltest::TableRoot tables;  // a system object with the resource path
  Settings::set("zel.flash_root", demores::flashRoot());
  reloadStorageRoots();
  DBSearcher::destroyInstance();
  DBSearcher* db = DBSearcher::sharedInstance();
  const std::map<int, GameDBConfigProto::TTerritory> cities = db->getTerritoryCityMap();
  ASSERT_EQ(cities.size(), size_t(TerritoryService::kCities));
  for (const auto& c : cities) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> pieces;
    std::vector<int> neighbours;
    for (const auto& p : TextUtil::split(c.second.sNeighbours, '|', pieces))
      neighbours.push_back(TextUtil::strToInt(p));
    EXPECT_EQ(neighbours, TerritoryService::neighboursOf(c.first));
    EXPECT_EQ(c.second.iType, TerritoryService::kindOf(c.first));
    EXPECT_EQ(c.second.iGarrison == 1, TerritoryService::garrisonable(c.first));
    EXPECT_EQ(c.second.iMaxLevel, TerritoryService::kMaxLevel);
  }
  for (int level = 1; level < TerritoryService::kMaxLevel; ++level) {
    const GameDBConfigProto::TCityLvl* row = db->getTerritoryCityLvlInfo(level);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->iSilver, TerritoryService::upgradeSilver(level + 1));
    EXPECT_EQ(row->iUpgradeTime, TerritoryService::upgradeSeconds(level + 1));
  }
  ASSERT_NE(db->searchGlobalVariable(173), nullptr);
  EXPECT_EQ(globalVariableValue(db->searchGlobalVariable(173)->sParam), TerritoryService::kFirstCity);
  // The demo lord (level 12) reaches the page.
  ASSERT_NE(db->searchGlobalVariable(59), nullptr);
  EXPECT_LE(globalVariableValue(db->searchGlobalVariable(59)->sParam), 12);
  ASSERT_NE(db->searchVip(167), nullptr);
  EXPECT_EQ(int(db->searchVip(167)->fVIP0), TerritoryService::kMaxUpgrades);
  ASSERT_NE(db->getTerritoryBonusInfo(6), nullptr);
  EXPECT_EQ(db->getTerritoryBonusInfo(6)->iGarrisonNum, 6 / TerritoryService::kCitiesPerPlace);
  DBSearcher::destroyInstance();
}

}  // namespace
}  // namespace zelframe

namespace zelframe {
namespace {

// Countdowns on the client's clock: several reaching zero together each
// confirm once, and the counted indicator stays up to the last reply.
class CountdownTest : public zeltest::RequestFixture<ServerWorld> {
 protected:
  void SetUp() override {
    server.serve<msg::UpgradeCityConfirm>([this](const T::TUpgradeCityConfirmReq& req) {
      T::TUpgradeCityConfirmRsp rsp;
      rsp.bUpgradeFinished = true;
      rsp.stCity.iGroupID = 1;
      rsp.stCity.iCityID = req.iCityID;
      rsp.stCity.iParam2 = 2;
      ++confirms;
      return rsp;
    });
    connect();
    // Two cities upgrading with five seconds left.
    T::TGetTerritoryProgressRsp rsp;
    for (int id : {101, 102}) {
      TerritoryComm::TCity c;
      c.iGroupID = 1;
      c.iCityID = id;
      c.iParam2 = 1;
      rsp.mapCityGroup[1].mapCity[id] = c;
      TerritoryComm::TUpgradeCity u;
      u.iCityID = id;
      u.iParam1 = u.iParam2 = u.iParam3 = 1;
      u.iParam4 = 5;
      rsp.vecUpgradeCity.push_back(u);
    }
    TerritoryController().execute(msg::TerritoryProgress::kId, &rsp);
    CountWaitingAnimation::clearCount();
  }
  unsigned long long now() const { return clock.now() / 1000; }

  zeltest::FakeClock clock;
  std::atomic<int> confirms{0};
  TerritoryController controller;
};

TEST_F(CountdownTest, CountdownsEndingTogetherConfirmOnceEachUnderOneIndicator) {
  CastleUpgradeTimeComponent a(101), b(102);
  EXPECT_EQ(a.text(), "00:00:05");
  // Hidden for three seconds: the next step shows the true time left.
  clock.advance(3000);
  a.updateTime(now());
  EXPECT_EQ(a.text(), "00:00:02");
  EXPECT_EQ(TerritoryModel::sharedModel()->searchCityInfoById(101)->upgrade.iParam4, 2);
  clock.advance(2000);
  for (int i = 0; i < 3; ++i) {
    a.updateTime(now());
    b.updateTime(now());
  }
  EXPECT_EQ(a.text(), "00:00:00");
  EXPECT_TRUE(a.confirmSent() && b.confirmSent());
  EXPECT_EQ(CountWaitingAnimation::count(), 2);
  ASSERT_TRUE(pumpUntil([&] { return CountWaitingAnimation::count() == 0; }));
  EXPECT_EQ(confirms.load(), 2);
  EXPECT_TRUE(DataCenter::sharedDataCenter()->territoryDataSource.getData().vecUpgradeCity.empty());
  EXPECT_EQ(TerritoryModel::sharedModel()->searchCityInfoById(102)->level, 2);
}

TEST_F(CountdownTest, ACountdownWithoutItsCityOnlySaysSo) {
  CastleUpgradeTimeComponent lost(999);
  EXPECT_EQ(toastText(), "升级时间找不到城池信息");
  EXPECT_EQ(lost.text(), "");
  EXPECT_FALSE(lost.confirmSent());
}

}  // namespace
}  // namespace zelframe
