// The enemy territory's controller and model over the six-city table:
// match replies and fight replies handed to the controller as the
// communication manager hands them, the attack states they give, the
// delayed store of a fight; and the requests against the local server's
// enemy territory.
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"
#include "support/clock/FakeClock.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"

namespace zelframe {
namespace {

namespace T = TerritoryClient;
namespace TC = TerritoryComm;
namespace G = GameSvrClientProto;

struct EnemyWorld {
  EnemyWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~EnemyWorld() {
    EnemyTerritoryModel::destroyInstance();
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

// The screen's side of the controller: what it was asked.
struct ViewSeen : EnemyMatchView {
  void centreEnemyMap() override { ++centred; }
  void checkCastleIsFriendGuard(G::TFightSequence* sequence, bool isGuarded,
                                G::TGuardFriendInfo& g) override {
    ++fights;
    lastSequence = sequence;
    guarded = isGuarded;
    guardName = g.sName;
  }
  int centred = 0, fights = 0;
  G::TFightSequence* lastSequence = nullptr;
  bool guarded = false;
  std::string guardName;
};

struct ResultSeen : MapEventListener {
  void notifyFightResult(bool won) override { results.push_back(won); }
  std::vector<bool> results;
};

TC::TCity enemyCity(int id, int level) {
  TC::TCity c;
  c.iGroupID = 1;
  c.iCityID = id;
  c.iParam2 = level;
  c.iParam6 = 4;
  c.iCanPayTaxes = 60;
  return c;
}

const uint32_t kHighUin = 3000000123u;  // above 2^31

class EnemyModelTest : public zeltest::RequestFixture<EnemyWorld> {
 protected:
  void SetUp() override {
    model = EnemyTerritoryModel::sharedInstance();
    ASSERT_EQ(model->cities().size(), 6u);
    model->setMapEventListener(&results);
  }
  void TearDown() override {
    controller.reset();
    EnemyTerritoryModel::destroyInstance();
    RequestFixture::TearDown();
  }
  static EnemyTerritoryData& record() {
    return DataCenter::sharedDataCenter()->enemyTerritoryDataSource.getData();
  }
  // A match reply of the enemy holding the cities, with those already taken.
  void match(const std::vector<TC::TCity>& cities, const std::vector<int>& taken = {}, int troops = 3000) {
    T::TGetMatcherRsp rsp;
    rsp.stMatcherInfo.iParam0 = kHighUin;
    rsp.stMatcherInfo.sName = "foe";
    for (const auto& c : cities) {
      rsp.stMatcherInfo.mapCityGroup[c.iGroupID].iGroupID = c.iGroupID;
      rsp.stMatcherInfo.mapCityGroup[c.iGroupID].mapCity[c.iCityID] = c;
    }
    rsp.stMatcherInfo.vecParam4 = taken;
    rsp.iParam2 = troops;
    rsp.stAutoIncreaseGoods.iMilitaryOrders = 17;
    EXPECT_TRUE(controller->execute(msg::GetMatcher::kId, &rsp));
  }
  // A fight reply on the city: won or lost, the troops left, guarded or not.
  G::TMatcherTerritoryFightRsp fightReply(int cityId, bool won, int troops, bool guarded = false) {
    G::TMatcherTerritoryFightRsp rsp;
    rsp.stFightSequence.iWin = won ? 0 : 1;
    rsp.stCity = enemyCity(cityId, 2);
    rsp.iParam3 = 7777;
    rsp.iParam6 = troops;
    rsp.stCaptureSumInfo.iParam0 = 120;
    rsp.stCaptureSumInfo.iParam1 = 9;
    rsp.bFriendGuard = guarded;
    if (guarded) rsp.stGuardFriendInfo.sName = "guard";
    return rsp;
  }
  std::vector<int> inState(int wanted) const {
    std::vector<int> ids;
    for (CityInfo* c : model->cities())
      if (c->owned && c->enemyState == wanted) ids.push_back(c->cityId);
    return ids;
  }
  // The records as they stand against those a fresh model builds from the
  // same record; the model is the fresh one afterwards.
  void expectAsAFreshModel() {
    struct Shown {
      int id, level, state, silver, tag6, defence, troops, cap;
      bool owned;
      std::string levelText, name;
      std::vector<int> neighbours;
    };
    auto shown = [](const EnemyTerritoryModel* m) {
      std::vector<Shown> out;
      for (const CityInfo* c : m->cities())
        out.push_back({c->cityId, c->level, c->enemyState, c->silverNow, c->serverTag6, c->defence,
                       c->troopBonus, c->silverCap, c->owned, c->levelText, c->cityName, c->neighbourIds});
      return out;
    };
    const std::vector<Shown> rebuilt = shown(model);
    model->removeMapEventListener();
    EnemyTerritoryModel::destroyInstance();
    model = EnemyTerritoryModel::sharedInstance();
    model->initFromSrvMsg(nullptr);
    const std::vector<Shown> fresh = shown(model);
    ASSERT_EQ(rebuilt.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      SCOPED_TRACE(fresh[i].id);
      EXPECT_EQ(rebuilt[i].id, fresh[i].id);
      EXPECT_EQ(rebuilt[i].level, fresh[i].level);
      EXPECT_EQ(rebuilt[i].state, fresh[i].state);
      EXPECT_EQ(rebuilt[i].silver, fresh[i].silver);
      EXPECT_EQ(rebuilt[i].tag6, fresh[i].tag6);
      EXPECT_EQ(rebuilt[i].defence, fresh[i].defence);
      EXPECT_EQ(rebuilt[i].troops, fresh[i].troops);
      EXPECT_EQ(rebuilt[i].cap, fresh[i].cap);
      EXPECT_EQ(rebuilt[i].owned, fresh[i].owned);
      EXPECT_EQ(rebuilt[i].levelText, fresh[i].levelText);
      EXPECT_EQ(rebuilt[i].name, fresh[i].name);
      EXPECT_EQ(rebuilt[i].neighbours, fresh[i].neighbours);
    }
  }
  // Engine frames of `ms` each on the set clock.
  void run(zeltest::FakeClock& clock, int ms, int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(ms);
      game->handle(ms / 1000.0f);
    }
  }

  EnemyTerritoryModel* model = nullptr;
  ResultSeen results;
  ViewSeen view;
  std::unique_ptr<EnemyTerritoryController> controller{new EnemyTerritoryController(&view)};
};

// The enemy holds 101 to 104 (105 and 106 outside); 101 borders only 102.
std::vector<TC::TCity> fourCities() {
  return {enemyCity(101, 1), enemyCity(102, 3), enemyCity(103, 2), enemyCity(104, 1)};
}

TEST_F(EnemyModelTest, AFreshMatchOpensOnlyTheCitiesOnTheEnemysBorder) {
  match(fourCities());
  // 102 borders 105, outside; the others border only enemy cities.
  EXPECT_EQ(inState(E_ENEMY_ATTACKABLE), std::vector<int>{102});
  EXPECT_EQ(inState(E_ENEMY_NOT_YET), (std::vector<int>{101, 103, 104}));
  EXPECT_FALSE(model->searchCityInfoById(105)->owned);
  EXPECT_FALSE(model->searchCityInfoById(106)->owned);
  EXPECT_FALSE(EnemyTerritoryModel::hasOccupiedCity());
  CityInfo* c = model->searchCityInfoById(102);
  EXPECT_EQ(c->level, 3);
  EXPECT_EQ(c->levelText, "L3");
  EXPECT_EQ(c->serverTag6, 4);
  EXPECT_EQ(c->silverNow, 60);
  EXPECT_EQ(model->troops(), 3000);
  EXPECT_EQ(model->enemyName(), "foe");
  EXPECT_EQ(record().tMatcherInfo.iParam0, kHighUin);
  EXPECT_EQ(view.centred, 1);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods.iMilitaryOrders,
            17);
  EXPECT_TRUE(results.results.empty()) << "a match tells no fight";
}

// Each notice rebuilds the records in place: after an attack and a new
// match nothing of the old one stays, and the result is what a model built
// fresh from the same record holds.
TEST_F(EnemyModelTest, ARebuildInPlaceHoldsWhatAFreshModelBuilds) {
  CityInfo* held = model->searchCityInfoById(102);
  ASSERT_NE(held, nullptr);
  match({enemyCity(101, 3), enemyCity(102, 2), enemyCity(103, 1), enemyCity(105, 2)}, {101});
  G::TMatcherTerritoryFightRsp won = fightReply(102, true, 2000);
  DataCenter::sharedDataCenter()->updateEnemyTerritoryFightInfo(&won);
  EXPECT_EQ(held->enemyState, E_ENEMY_TAKEN);
  match({enemyCity(103, 3), enemyCity(104, 2), enemyCity(106, 1)});
  EXPECT_EQ(held->cityId, 102);
  EXPECT_FALSE(held->owned);
  EXPECT_EQ(inState(E_ENEMY_TAKEN), std::vector<int>{});
  expectAsAFreshModel();
  // Every id finds its own record, and an id off the table none.
  for (int id = 101; id <= 106; ++id) {
    ASSERT_NE(model->searchCityInfoById(id), nullptr) << id;
    EXPECT_EQ(model->searchCityInfoById(id)->cityId, id);
  }
  for (int id : {-5, 0, 100, 107, 1101}) EXPECT_EQ(model->searchCityInfoById(id), nullptr) << id;
}

// A fight's notice merges the fought city alone when the records already
// hold the other taken cities; whichever way, the records are a rebuild's.
TEST_F(EnemyModelTest, AFightLeavesTheRecordsAFreshModelBuilds) {
  struct Case {
    const char* what;
    std::vector<int> taken;    // at the match
    std::vector<int> swapped;  // the record's taken cities replaced before the fight; empty: kept
    int city, level;
    bool won;
  };
  const Case cases[] = {
      {"a won fight beside a taken city", {101}, {}, 102, 2, true},
      {"the first city taken", {}, {}, 102, 2, true},
      {"a lost fight", {101}, {}, 103, 2, false},
      {"a won fight raising the city's level", {101, 102}, {}, 104, 3, true},
      {"a taken city fought again", {101, 102}, {}, 101, 1, true},
      {"taken cities the records do not hold", {101}, {103}, 102, 2, true},
      {"a city outside the enemy's", {101}, {}, 105, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    match(fourCities(), c.taken);
    if (!c.swapped.empty()) record().vecTakenCityIds = c.swapped;
    G::TMatcherTerritoryFightRsp rsp = fightReply(c.city, c.won, 2000);
    rsp.stCity.iParam2 = c.level;
    DataCenter::sharedDataCenter()->updateEnemyTerritoryFightInfo(&rsp);
    const CityInfo* fought = model->searchCityInfoById(c.city);
    ASSERT_NE(fought, nullptr);
    EXPECT_EQ(fought->enemyState == E_ENEMY_TAKEN, c.won);
    if (c.won) {
      EXPECT_EQ(fought->level, c.level);
    }
    expectAsAFreshModel();
    model->setMapEventListener(&results);
  }
}

TEST_F(EnemyModelTest, ACityWithoutNeighboursIsNeverAttackable) {
  match({enemyCity(106, 1)});
  EXPECT_EQ(inState(E_ENEMY_NOT_YET), std::vector<int>{106});
  EXPECT_TRUE(model->canNotAttack(106));
  match({enemyCity(106, 1), enemyCity(102, 1)}, {102});
  EXPECT_EQ(inState(E_ENEMY_NOT_YET), std::vector<int>{106});
}

TEST_F(EnemyModelTest, OnceACityIsTakenOnlyItsNeighboursMayBeAttacked) {
  // Taken 102: 101 and 103 border it; 104 borders only 103, not taken.
  match(fourCities(), {102});
  EXPECT_TRUE(EnemyTerritoryModel::hasOccupiedCity());
  EXPECT_EQ(EnemyTerritoryModel::getOccupiedCityCount(), 1);
  EXPECT_EQ(inState(E_ENEMY_TAKEN), std::vector<int>{102});
  EXPECT_EQ(inState(E_ENEMY_ATTACKABLE), (std::vector<int>{101, 103}));
  EXPECT_EQ(inState(E_ENEMY_NOT_YET), std::vector<int>{104});
}

// The summary shows the sums of this attack only: a match with nothing
// taken starts one at 0 (the honour too, not the last attack's); a match
// going on with taken cities (a refresh) keeps them.
TEST_F(EnemyModelTest, ANewMatchClearsTheSumsOfTheLastAttackARunningOneKeepsThem) {
  struct Case {
    std::vector<int> taken;
    int silver, honour;
  } cases[] = {
      {{}, 0, 0},
      {{102}, 120, 9},
  };
  for (const Case& c : cases) {
    match(fourCities());
    G::TMatcherTerritoryFightRsp won = fightReply(102, true, 2000);
    controller->execute(msg::MatcherTerritoryFight::kId, &won);
    controller->flushPendingFight();
    ASSERT_EQ(model->capturedSilver(), 120);
    ASSERT_EQ(model->capturedHonour(), 9);
    match(fourCities(), c.taken);
    EXPECT_EQ(model->capturedSilver(), c.silver) << c.taken.size();
    EXPECT_EQ(model->capturedHonour(), c.honour) << c.taken.size();
    EXPECT_EQ(EnemyTerritoryModel::hasOccupiedCity(), !c.taken.empty());
  }
}

TEST_F(EnemyModelTest, AStoredFightGoesOnOnlyWhenWonWithTroopsLeft) {
  struct Case {
    bool won;
    int troops;
    bool goesOn;
  } cases[] = {{true, 1000, true}, {true, 0, false}, {false, 1000, false}, {false, 0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.won << " " << k.troops);
    match(fourCities());
    results.results.clear();
    G::TMatcherTerritoryFightRsp rsp = fightReply(102, k.won, k.troops);
    controller->execute(msg::MatcherTerritoryFight::kId, &rsp);
    EXPECT_TRUE(results.results.empty()) << "stored only after its delay";
    controller->flushPendingFight();
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(results.results[0], k.goesOn);
    EXPECT_EQ(model->troops(), k.troops);
    EXPECT_EQ(model->searchCityInfoById(102)->enemyState, k.won ? E_ENEMY_TAKEN : E_ENEMY_ATTACKABLE);
  }
}

TEST_F(EnemyModelTest, TheFightIsStoredOneSecondAfterItsReplyOrThreeForAGuardedCity) {
  struct Case {
    bool guarded;
    int framesBefore;  // of 0.25 s, still not stored
  } cases[] = {{false, 3}, {true, 11}};
  zeltest::FakeClock clock;
  game->handle(0.0f);  // the engine's frame clock starts on the set time
  for (const Case& k : cases) {
    SCOPED_TRACE(k.guarded);
    match(fourCities());
    G::TMatcherTerritoryFightRsp rsp = fightReply(102, true, 2000, k.guarded);
    controller->execute(msg::MatcherTerritoryFight::kId, &rsp);
    // The replay starts at once, with the controller's own copy.
    EXPECT_EQ(view.guarded, k.guarded);
    EXPECT_EQ(view.lastSequence, &controller->lastFightReply().stFightSequence);
    EXPECT_EQ(view.guardName, k.guarded ? "guard" : "");
    run(clock, 250, k.framesBefore);
    EXPECT_TRUE(controller->fightPending());
    EXPECT_FALSE(EnemyTerritoryModel::hasOccupiedCity());
    run(clock, 250, 2);
    EXPECT_FALSE(controller->fightPending());
    EXPECT_TRUE(EnemyTerritoryModel::hasOccupiedCity());
    EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance, 7777);
  }
}

TEST_F(EnemyModelTest, ARefusedReplyToastsAndChangesNothing) {
  match(fourCities());
  G::TMatcherTerritoryFightRsp refused;
  refused.iReturn = 9002;
  controller->execute(msg::MatcherTerritoryFight::kId, &refused);
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = 9002");
  EXPECT_FALSE(controller->fightPending());
  EXPECT_EQ(view.fights, 0);
  T::TGetMatcherRsp noMatch;
  noMatch.iReturn = 9003;
  controller->execute(msg::GetMatcher::kId, &noMatch);
  EXPECT_EQ(record().tMatcherInfo.iParam0, kHighUin);
  EXPECT_EQ(view.centred, 1);
  EXPECT_FALSE(controller->execute(msg::MatcherTerritoryFight::kId + 1000, nullptr));
}

TEST_F(EnemyModelTest, TheEnemysUinAboveTwoToTheThirtyFirstGoesBackUnchanged) {
  connect();
  match(fourCities());
  EnemyTerritoryController::sendMatcherTerritoryFightReq(record().tMatcherInfo.iParam0, 102);
  const G::TMatcherTerritoryFightReq req =
      lastRequest<G::TMatcherTerritoryFightReq>(msg::MatcherTerritoryFight::kId);
  EXPECT_EQ(req.iMatcherUin, kHighUin);
  EXPECT_EQ(req.iCityID, 102);
}

}  // namespace
}  // namespace zelframe
