// The territory's controller and models: replies handed to the controller
// as the communication manager hands them, and the model's merge of the
// territory record over a six-city table.
#include "client/Scene/TerritoryScene/model/TerritoryModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/TerritoryScene/TerritoryController.h"
#include "support/heros/RequestFixture.h"
#include "support/territory/TerritoryTables.h"

namespace zelframe {
namespace {

namespace T = TerritoryClient;
namespace TC = TerritoryComm;

struct TerritoryWorld {
  TerritoryWorld() {
    DBSearcher::destroyInstance();
    zeltest::writeTerritoryTables(tables);
    ModelManager::sharedInstance();
  }
  ~TerritoryWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  zeltest::TableRoot tables;
};

struct Seen : Observer {
  std::vector<int> ids;
  void updateSelf(void* p) override { ids.push_back(p ? static_cast<ObserverParam*>(p)->id : -1); }
};

TC::TCity city(int group, int id, int level) {
  TC::TCity c;
  c.iGroupID = group;
  c.iCityID = id;
  c.iParam2 = level;
  c.iParam6 = 7;
  return c;
}

TC::TUpgradeCity upgrading(int id, int remaining) {
  TC::TUpgradeCity u;
  u.iCityID = id;
  u.iParam1 = 1;
  u.iParam2 = 1;
  u.iParam3 = 1;
  u.iParam4 = remaining;
  return u;
}

class TerritoryModelTest : public zeltest::RequestFixture<TerritoryWorld> {
 protected:
  void SetUp() override {
    model = TerritoryModel::sharedModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->cities().size(), 6u);
    source().addObserver(&seen);
  }
  void TearDown() override {
    source().removeObserver(&seen);
    RequestFixture::TearDown();
  }
  static TerritoryDataSource<TerritoryData>& source() {
    return DataCenter::sharedDataCenter()->territoryDataSource;
  }
  // A progress reply holding the cities, handed to a controller.
  void progress(const std::vector<TC::TCity>& cities, const std::vector<TC::TUpgradeCity>& upgrades = {}) {
    T::TGetTerritoryProgressRsp rsp;
    for (const auto& c : cities) {
      rsp.mapCityGroup[c.iGroupID].iGroupID = c.iGroupID;
      rsp.mapCityGroup[c.iGroupID].mapCity[c.iCityID] = c;
    }
    rsp.vecUpgradeCity = upgrades;
    rsp.stPayTaxesInfo.iLeftFreePayTaxesCount = 3;
    rsp.stPayTaxesInfo.iParam1 = 2;
    rsp.stPayTaxesInfo.iParam2 = 20;
    rsp.iParam7 = 15;
    rsp.iParam8 = 44;
    rsp.iParam10 = 900;
    rsp.iPopularity = 8;
    TerritoryController c;
    EXPECT_TRUE(c.execute(msg::TerritoryProgress::kId, &rsp));
  }
  std::vector<int> attackable() const {
    std::vector<int> ids;
    for (CityInfo* c : model->cities())
      if (c->attackable) ids.push_back(c->cityId);
    return ids;
  }

  TerritoryModel* model = nullptr;
  Seen seen;
};

TEST(CityInfoTest, LevelsOutsideTheListsKeepTheValues) {
  CityInfo c;
  c.defenceValues = {10, 20, 30};
  c.troopValues = {100, 200};
  c.storageCaps = {500, 1000, 1500};
  struct Case {
    int level, defence, troops, cap;
  } cases[] = {
      {1, 10, 100, 500},  {3, 30, 100, 1500},  // beyond the troop list only: troops stay
      {0, 30, 100, 1500}, {4, 30, 100, 1500}, {2, 20, 200, 1000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    c.setCityLevel(k.level);
    EXPECT_EQ(c.level, k.level);
    EXPECT_EQ(c.defence, k.defence);
    EXPECT_EQ(c.troopBonus, k.troops);
    EXPECT_EQ(c.silverCap, k.cap);
  }
}

TEST(CityInfoTest, AnUpgradeRunsWhileItsLastThreeCountersArePositive) {
  struct Case {
    int p1, p2, p3, p4;
    bool running;
  } cases[] = {
      {0, 1, 1, 1, true}, {1, 1, 1, 0, false}, {1, 0, 1, 5, false}, {1, 1, -1, 5, false}, {0, 0, 0, 0, false},
  };
  for (const Case& k : cases) {
    CityInfo c;
    c.upgrade.iParam1 = k.p1;
    c.upgrade.iParam2 = k.p2;
    c.upgrade.iParam3 = k.p3;
    c.upgrade.iParam4 = k.p4;
    EXPECT_EQ(c.isUpgradingCity(), k.running) << k.p1 << k.p2 << k.p3 << k.p4;
  }
}

TEST_F(TerritoryModelTest, TheListFollowsTheTableWithItsLevelValues) {
  CityInfo* c = model->searchCityInfoById(102);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->neighbourIds, (std::vector<int>{101, 103, 105}));
  EXPECT_EQ(c->cityKind, E_CITY_KIND_TROOP);
  EXPECT_EQ(c->troopBonus, 100);
  EXPECT_EQ(c->silverCap, 500);
  EXPECT_EQ(c->silverOutputs, (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(c->serverTag6, -1);
  EXPECT_TRUE(model->searchCityInfoById(106)->neighbourIds.empty());
  EXPECT_EQ(model->searchCityInfoById(99), nullptr);
  EXPECT_FALSE(model->hasInitedFromSrv());
}

TEST_F(TerritoryModelTest, WithoutCitiesOnlyTheFirstCityMayBeAttacked) {
  progress({});
  EXPECT_EQ(attackable(), std::vector<int>{104});
  EXPECT_EQ(model->getMineCityCount(), 0);
  EXPECT_TRUE(model->hasInitedFromSrv());
}

TEST_F(TerritoryModelTest, NeighboursOfOwnedCitiesMayBeAttackedButNeverOwnedOnes) {
  progress({city(1, 101, 2), city(1, 102, 3)});
  // 101 and 102 neighbour each other; both are owned.
  EXPECT_EQ(attackable(), (std::vector<int>{103, 105}));
  EXPECT_EQ(model->getMineCityCount(), 2);
  CityInfo* c = model->searchCityInfoById(102);
  EXPECT_EQ(c->level, 3);
  EXPECT_EQ(c->levelText, "L3");
  EXPECT_EQ(c->troopBonus, 300);
  EXPECT_EQ(c->serverTag6, 7);
  // The record took the reply's counters and the main record its own.
  const TerritoryData& d = source().getData();
  EXPECT_EQ(d.iLeftFreePayTaxesCount, 3);
  EXPECT_EQ(d.iHonorRefreshPrice, 15);
  EXPECT_EQ(d.iHonor, 44);
  EXPECT_EQ(model->troops(), 900);
  const MainData& m = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  EXPECT_EQ(m.iNowLeftIngotBuyOtherTimes, 2);
  EXPECT_EQ(m.iNowIngotOtherAmount, 20);
  EXPECT_EQ(m.iPopularityCount, 8);
  // Cities once owned stay owned, even when a later reply lacks them.
  progress({city(1, 101, 2)});
  EXPECT_EQ(model->getMineCityCount(), 2);
}

TEST_F(TerritoryModelTest, AFailedProgressReplyClearsTheCollectionsAndToasts) {
  source().getData().iLeftFreePayTaxesCount = 3;
  T::TGetTerritoryProgressRsp rsp;
  rsp.iReturn = 9001;
  TerritoryController c;
  c.execute(msg::TerritoryProgress::kId, &rsp);
  EXPECT_EQ(source().getData().iLeftFreePayTaxesCount, 0);
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = 9001");
}

TEST_F(TerritoryModelTest, GarrisonStatesFollowTheEntries) {
  struct Case {
    int entryState;  // -1: no entry
    int before, after;
  } cases[] = {
      {-1, 2, 0}, {0, 2, 0}, {1, 0, 1}, {2, 0, 2}, {7, 1, 1},  // an unknown state leaves it
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entryState);
    std::vector<GameFriendSvrComm::TGarrisonCityInfo>& list = source().getData().vecGarrisonCity;
    list.clear();
    if (k.entryState >= 0) {
      GameFriendSvrComm::TGarrisonCityInfo g;
      g.iParam0 = 101;
      g.iParam1 = k.entryState;
      list.push_back(g);
    }
    model->searchCityInfoById(101)->garrisonState = k.before;
    T::TGetTerritoryProgressRsp rsp;
    rsp.mapCityGroup[1].mapCity[101] = city(1, 101, 1);
    rsp.vecGarrisonCityInfo = list;
    TerritoryController().execute(msg::TerritoryProgress::kId, &rsp);
    EXPECT_EQ(model->searchCityInfoById(101)->garrisonState, k.after);
  }
}

TEST_F(TerritoryModelTest, ATroopNoticeOnlyMovesTheTroops) {
  source().getData().mapCityGroup[1].mapCity[101] = city(1, 101, 1);
  source().updateTroops(321);
  EXPECT_EQ(model->troops(), 321);
  EXPECT_FALSE(model->hasInitedFromSrv());
  EXPECT_FALSE(model->searchCityInfoById(101)->owned);
}

TEST_F(TerritoryModelTest, UpgradeRepliesKeepOneEntryPerCity) {
  progress({city(1, 101, 1), city(1, 102, 1)}, {upgrading(101, 50)});
  EXPECT_TRUE(model->searchCityInfoById(101)->isUpgradingCity());
  EXPECT_EQ(model->getUpgradingCityCount(), 1);
  TerritoryController c;
  T::TUpgradeCityRsp started;
  started.vecUpgradeCity = {upgrading(101, 40), upgrading(102, 60)};
  started.iSilverBalance = 1234;
  c.execute(msg::UpgradeCity::kId, &started);
  const auto& held = source().getData().vecUpgradeCity;
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].iParam4, 40);
  EXPECT_EQ(model->getUpgradingCityCount(), 2);
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance, 1234);
  // A cancel names its cities in tag 4.
  T::TUpgradeCityRsp cancelled;
  cancelled.vecCancelCityID = {102};
  c.execute(msg::UpgradeCity::kId, &cancelled);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].iCityID, 101);
  EXPECT_FALSE(model->searchCityInfoById(102)->isUpgradingCity());
}

TEST_F(TerritoryModelTest, ACityNotUpgradingDropsItsEntryAndTakesTheRecordSilently) {
  progress({city(1, 101, 1)}, {upgrading(101, 50)});
  T::TUpgradeCityRsp rsp;
  rsp.iReturn = TerritoryController::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN;
  rsp.stCity = city(1, 101, 2);
  TerritoryController().execute(msg::UpgradeCity::kId, &rsp);
  EXPECT_TRUE(source().getData().vecUpgradeCity.empty());
  EXPECT_EQ(source().searchCityFromMap(101)->iParam2, 2);
  EXPECT_EQ(model->searchCityInfoById(101)->level, 2);  // a full-refresh notice merges it
  EXPECT_EQ(toastText(), "");
}

TEST_F(TerritoryModelTest, ConfirmRepliesFinishUpdateOrAreIgnored) {
  progress({city(1, 101, 1)}, {upgrading(101, 1)});
  CountWaitingAnimation::clearCount();
  TerritoryController c;
  // Unknown in the server's cache: nothing changes, nothing is shown.
  for (int i = 0; i < 2; ++i) TerritoryController::sendTUpgradeCityConfirmReq(101);
  EXPECT_EQ(CountWaitingAnimation::count(), 2);
  T::TUpgradeCityConfirmRsp lost;
  lost.iReturn = TerritoryController::E_SVR_RET_TERRITORY_CACHE_NOT_FIND;
  seen.ids.clear();
  c.execute(msg::UpgradeCityConfirm::kId, &lost);
  EXPECT_TRUE(seen.ids.empty());
  EXPECT_EQ(source().getData().vecUpgradeCity.size(), 1u);
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(CountWaitingAnimation::count(), 1);
  // Not finished: the entry takes tag 3.
  T::TUpgradeCityConfirmRsp later;
  later.bUpgradeFinished = false;
  later.stUpgradeCity = upgrading(101, 30);
  c.execute(msg::UpgradeCityConfirm::kId, &later);
  EXPECT_EQ(source().getData().vecUpgradeCity[0].iParam4, 30);
  EXPECT_EQ(seen.ids, std::vector<int>{0});  // a full refresh
  // Finished: entry gone, city at its new level, notice 1, popularity.
  T::TUpgradeCityConfirmRsp done;
  done.bUpgradeFinished = true;
  done.stCity = city(1, 101, 2);
  done.iPopularity = 12;
  seen.ids.clear();
  c.execute(msg::UpgradeCityConfirm::kId, &done);
  EXPECT_EQ(seen.ids, std::vector<int>{TerritoryDataSource<TerritoryData>::kNotifyUpgradeFinished});
  EXPECT_TRUE(source().getData().vecUpgradeCity.empty());
  EXPECT_EQ(model->searchCityInfoById(101)->level, 2);
  EXPECT_FALSE(model->searchCityInfoById(101)->isUpgradingCity());
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iPopularityCount, 12);
  EXPECT_EQ(CountWaitingAnimation::count(), 0);
}

TEST_F(TerritoryModelTest, GarrisonRepliesResetAddOrDropTheEntry) {
  std::vector<GameFriendSvrComm::TGarrisonCityInfo>& list = source().getData().vecGarrisonCity;
  GameFriendSvrComm::TGarrisonCityInfo friendThere;
  friendThere.iParam0 = 101;
  friendThere.iParam1 = 2;
  friendThere.iParam3 = 5;
  friendThere.sParam5 = "friend";
  list.push_back(friendThere);
  struct Case {
    int city, state;
    size_t entries;
    int firstState;
  } cases[] = {
      {101, 1, 1, 1},  // reset in place, no second entry
      {102, 1, 2, 1},  // appended
      {101, 0, 1, 1},  // dropped: 102's entry is left
      {102, 9, 1, 1},  // unknown state: no change
  };
  TerritoryController c;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.city) + "/" + std::to_string(k.state));
    seen.ids.clear();
    T::TAskFriendsGarrisonRsp rsp;
    rsp.iCityID = k.city;
    rsp.iOpType = k.state;
    c.execute(msg::AskFriendsGarrison::kId, &rsp);
    EXPECT_EQ(seen.ids, std::vector<int>{TerritoryDataSource<TerritoryData>::kNotifyGarrisonState});
    ASSERT_EQ(list.size(), k.entries);
    EXPECT_EQ(list[0].iParam1, k.firstState);
  }
  EXPECT_EQ(list[0].iParam0, 102);
  EXPECT_EQ(model->getGarrisonOpenCityCount(), 1);
}

TEST_F(TerritoryModelTest, TaxRepliesSetTheCountersAndThePerCitySilver) {
  progress({city(1, 101, 1), city(1, 102, 1)});
  MainData& m = DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  m.iIngotLeftAmount = 500;
  TerritoryController c;
  struct Case {
    int payType, ingotsAfter;
  } cases[] = {{0, 500}, {1, 480}};
  for (const Case& k : cases) {
    seen.ids.clear();
    T::TPayTaxesRsp rsp;
    rsp.iParam1 = 300;
    rsp.iSilverBalance = 2300;
    rsp.iPayType = k.payType;
    rsp.stUserPayTaxesInfo.iLeftFreePayTaxesCount = 0;
    rsp.stUserPayTaxesInfo.iParam1 = 1;
    rsp.stUserPayTaxesInfo.iParam2 = 40;
    rsp.iIngotLeftAmount = 480;
    c.execute(msg::PayTaxes::kId, &rsp);
    EXPECT_EQ(seen.ids, (std::vector<int>{6, 8}));
    EXPECT_EQ(source().getData().iCollectedSilver, 300);
    EXPECT_EQ(source().getData().iPaidWithIngots, k.payType);
    EXPECT_EQ(m.iSilverBalance, 2300);
    EXPECT_EQ(m.iIngotLeftAmount, k.ingotsAfter);
    EXPECT_EQ(m.iNowIngotOtherAmount, 40);
  }
  T::TGetNowCityCanTaxesRsp taxes;
  T::TNowCityCanPayTaxesInfo t;
  t.iCityID = 102;
  t.iCanPayTaxes = 70;
  taxes.vecCanPayTaxesInfo = {t};
  source().searchCityFromMap(101)->iCanPayTaxes = 9;
  c.execute(msg::NowCityCanTaxes::kId, &taxes);
  EXPECT_EQ(source().searchCityFromMap(101)->iCanPayTaxes, 0);
  EXPECT_EQ(source().searchCityFromMap(102)->iCanPayTaxes, 70);
  EXPECT_EQ(model->searchCityInfoById(102)->silverNow, 70);
  model->searchCityInfoById(104)->silverNow = 5;  // not owned: cleared by the refresh
  model->refreshNowCanGetSilver();
  EXPECT_EQ(model->searchCityInfoById(104)->silverNow, 0);
  EXPECT_EQ(model->searchCityInfoById(102)->silverNow, 70);
  // Failed tax replies name the code in their own words.
  T::TGetNowCityCanTaxesRsp failed;
  failed.iReturn = 9002;
  c.execute(msg::NowCityCanTaxes::kId, &failed);
  EXPECT_EQ(toastText(), "服务器返回未知错误 = 9002");
}

TEST_F(TerritoryModelTest, SilverClearsOnOwnedSilverCitiesOnly) {
  progress({city(1, 101, 1), city(1, 102, 1)});
  for (int id : {101, 102, 105}) model->searchCityInfoById(id)->silverNow = 10;
  model->clearCitySilverToZero();
  EXPECT_EQ(model->searchCityInfoById(101)->silverNow, 0);
  EXPECT_EQ(model->searchCityInfoById(102)->silverNow, 10);  // a troop city
  EXPECT_EQ(model->searchCityInfoById(105)->silverNow, 10);  // not owned
}

TEST_F(TerritoryModelTest, TroopsCountTheLordAndEveryOwnedTroopCity) {
  DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = 12;
  struct Case {
    int level102, level104, total;
  } cases[] = {
      {1, 1, 1200},
      {0, 2, 1300},  // level 0 counts the first entry
      {5, 3, 1600},  // beyond the list counts the last
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.total);
    progress({city(1, 101, 1), city(1, 102, k.level102), city(2, 104, k.level104)});
    EXPECT_EQ(model->getTotalTroops(), k.total);
  }
  DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = 13;  // no level row
  EXPECT_EQ(model->getTotalTroops(), 600);
}

TEST_F(TerritoryModelTest, GarrisonPlacesFollowTheBonusRows) {
  struct Case {
    const char* name;
    int firstKey;  // the first key with places; -1: none
    int expected;
  } cases[] = {{"from two cities", 2, 2}, {"from none at all", 0, 0}, {"never", -1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    zeltest::TableRows<ClientDataTable::TDTerritoryBonus> bonus;
    for (int n = 0; n < 200; n += 1) {
      GameDBConfigProto::TTerritoryBonus row;
      row.iCityNum = n;
      row.iGarrisonNum = (k.firstKey >= 0 && n >= k.firstKey) ? 1 : 0;
      bonus[n] = row;
    }
    world.tables.writeFile<ClientDataTable::TDTerritoryBonus>("territorybonus.d", bonus);
    DBSearcher::destroyInstance();
    EXPECT_EQ(model->getGarrisonOpenMiniPassNum(), k.expected);
  }
  progress({city(1, 101, 1)});
  EXPECT_EQ(model->getGarrisonOpenCityMaxCount(), 0);  // "never" holds
  EXPECT_TRUE(model->isCanGarrisonByCityId(101));
  EXPECT_FALSE(model->isCanGarrisonByCityId(103));
  EXPECT_FALSE(model->isCanGarrisonByCityId(99));
}

struct FightListener : MapEventListener {
  std::vector<bool> results;
  void notifyFightResult(bool won) override { results.push_back(won); }
};

TEST_F(TerritoryModelTest, AStoredFightTellsTheMapListener) {
  FightListener listener;
  model->setMapEventListener(&listener);
  GameSvrClientProto::TTerritoryFightRsp won;
  won.stFightSequence.iWin = 0;
  won.stCity = city(1, 104, 1);
  source().updateData(&won);
  GameSvrClientProto::TTerritoryFightRsp lost;
  lost.stFightSequence.iWin = 1;
  lost.stCity = city(1, 103, 1);
  source().updateData(&lost);
  EXPECT_EQ(listener.results, (std::vector<bool>{true, false}));
  EXPECT_TRUE(model->searchCityInfoById(104)->owned);
  EXPECT_FALSE(model->searchCityInfoById(103)->owned);
  model->removeMapEventListener();
  source().updateData(&won);
  EXPECT_EQ(listener.results.size(), 2u);
}

}  // namespace
}  // namespace zelframe
