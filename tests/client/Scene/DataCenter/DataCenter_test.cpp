#include "client/Scene/DataCenter/DataCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DataCenterTestUtil.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/Protocol/DataCenterTestProto.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "support/table/LordTables.h"
#include "client/Scene/ScriptDoubles.h"

namespace zelframe {
namespace {

using namespace GameSvrClientProto;
using zeltest::CountingObserver;
using zeltest::throughWire;

TGameHeroInfo hero(int id, int level) {
  TGameHeroInfo h;
  h.iID = id;
  h.iHeroID = 100 + id;
  h.iLevel = level;
  h.iAttackValue = 10 * id;
  h.mapBuff[1] = {1040001};
  return h;
}

TGameLoginUserInfo fullLogin() {
  TGameLoginUserInfo u;
  u.iUin = 3000000001u;
  u.sName = "lord";
  u.iIngotLeftAmount = 500;
  u.iVIPLevel = 3;
  u.iVIPProgress = 40;
  u.iIdentity = 2;
  u.iLevel = 20;
  u.iExperienceValue = 777;
  u.iSilverBalance = 9000;
  u.stAutoIncreaseGoods.iMilitaryOrders = 12;
  u.stAutoIncreaseGoods.iForage = 30;
  u.stAutoIncreaseGoods.iServerTimeStamp = 1700000000;
  TUserBattle b;
  b.iUserHeroID = 1001;
  u.vecUserBattle.push_back(b);
  u.vecGameHerosInfo = {hero(1001, 10), hero(1002, 15)};
  TGameSkill s;
  s.iID = 3001;
  u.vecGameSkill.push_back(s);
  TEquipmentInfo e;
  e.iID = 5001;
  u.vecEquipmentInfo.push_back(e);
  u.stCustomHeroInfo.iIconID = 7;
  u.stCustomHeroInfo.iAttackValue = 120;
  u.stCustomHeroInfo.iDefenseValue = 80;
  u.stCustomHeroInfo.iLeadTroopsValue = 900;
  u.vecItemInfo.push_back(TUserItemInfo());
  u.vecItemInfo[0].iItemID = 60001;
  u.vecItemInfo[0].iCount = 4;
  TUserHeroSoul soul;
  soul.iSoulID = 10001;
  soul.iCount = 3;
  u.vecSoul.push_back(soul);
  u.stExInfo.iNowLeftIngotBuyPvpTimes = 5;
  u.stExInfo.iNowIngotPvpTimesAmount = 20;
  u.stExInfo.iNowLeftIngotBuyForageTimes = 6;
  u.stExInfo.iNowIngotForageAmount = 21;
  u.stExInfo.iNowLeftIngotBuyMOrdersTimes = 7;
  u.stExInfo.iNowIngotMOrdersAmount = 22;
  u.stLoginReward.iFirstDayReward = 100;
  u.iPrestigeCount = 4321;
  TActivityMsg a;
  a.sTitle = "event";
  u.vecActivityMsg.push_back(a);
  TLuaStatusInfo l1;
  l1.iLuaOperSource = 4;
  l1.sLuaJsonStatusInfo = "{\"a\":1}";
  TLuaStatusInfo l2;
  l2.iLuaOperSource = 9;
  l2.sLuaJsonStatusInfo = "{}";
  u.vecLuaStatusInfo = {l1, l2};
  u.iSkeyRefreshIntervalSecs = 3600;
  u.stLoginOthersReward.iSecondDayRewardIngot = 50;
  u.iParam30 = 66;
  TUserEquipDebris d;
  d.iDebrisID = 90001;
  d.iCount = 2;
  u.vecEquipDebris.push_back(d);
  return u;
}

class DataCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.engine.scripts["AdventureScene_cpp.lua"] = [this] {
      host.state.define("AdventureScene", "execute", [this](const std::vector<zeltest::ScriptValue>& a) {
        replayed.emplace_back(int(a.at(0).n), int(a.at(1).n), a.at(2).s);
        return std::vector<zeltest::ScriptValue>{};
      });
    };
    dc = DataCenter::sharedDataCenter();
  }
  void TearDown() override { DataCenter::destroy(); }

  // The ten sources a login fills, by name.
  std::vector<std::pair<const char*, Observable*>> loginSources() {
    return {{"main", &dc->mainCityDataSource},     {"items", &dc->itemsDataSource},
            {"group", &dc->groupDataSource},       {"equip", &dc->equipDataSource},
            {"skill", &dc->skillDataSource},       {"hero", &dc->heroDataSource},
            {"soul", &dc->soulDataSource},         {"lord", &dc->lordDataSource},
            {"activity", &dc->activityDataSource}, {"debris", &dc->equipDebrisDataSource}};
  }

  zeltest::ScopedScriptHost host;
  std::vector<std::tuple<int, int, std::string>> replayed;
  DataCenter* dc = nullptr;
};

TEST_F(DataCenterTest, LoginFillsEverySourceAndNotifiesEachOnce) {
  auto sources = loginSources();
  std::vector<CountingObserver> obs(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) sources[i].second->addObserver(&obs[i]);
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);

  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i].first);
    ASSERT_EQ(obs[i].seen.size(), 1u);
    EXPECT_TRUE(obs[i].seen[0].updateAll);
  }
  const MainData& m = dc->mainCityDataSource.getData();
  EXPECT_EQ(m.sName, "lord");
  EXPECT_EQ(m.iLevel, 20);
  EXPECT_EQ(m.iSilverBalance, 9000);
  EXPECT_EQ(m.iNowLeftIngotBuyPvpTimes, 5);
  EXPECT_EQ(m.iNowIngotMOrdersAmount, 22);
  EXPECT_EQ(m.iPrestigeCount, 4321u);
  EXPECT_EQ(m.iSkeyRefreshIntervalSecs, 3600);
  EXPECT_EQ(m.tLoginReward.iFirstDayReward, 100);
  EXPECT_EQ(m.tLoginOthersReward.iSecondDayRewardIngot, 50);
  EXPECT_EQ(m.iPopularityCount, 66);
  EXPECT_EQ(m.tAutoIncreaseGoods.iForage, 30);
  EXPECT_EQ(dc->heroDataSource.getData().vecGameHerosInfo.size(), 2u);
  EXPECT_EQ(dc->itemsDataSource.getData().vecItems[0].iCount, 4);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowIngotForageAmount, 21);
  EXPECT_EQ(dc->equipDebrisDataSource.getData()[0].iDebrisID, 90001);
  ASSERT_NE(dc->getGameLoginUserInfo(), nullptr);
  EXPECT_EQ(dc->getGameLoginUserInfo()->iUin, 3000000001u);
  EXPECT_EQ(dc->modelManager, ModelManager::existingInstance());

  EXPECT_EQ(host.engine.filesRun, std::vector<std::string>{"AdventureScene_cpp.lua"});
  using R = std::tuple<int, int, std::string>;
  EXPECT_EQ(replayed, (std::vector<R>{R(0, 4, "{\"a\":1}"), R(0, 9, "{}")}));
  EXPECT_TRUE(host.state.stack.empty());
}

TEST_F(DataCenterTest, LoginWithEmptyListsStillNotifiesAndRunsTheReplayScript) {
  // Fill first, so the empty login visibly empties every list.
  TGameLoginUserInfo full = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(full);
  auto sources = loginSources();
  std::vector<CountingObserver> obs(sources.size());
  for (size_t i = 0; i < sources.size(); ++i) sources[i].second->addObserver(&obs[i]);
  host.engine.filesRun.clear();
  replayed.clear();

  TGameLoginUserInfo empty = throughWire<TGameLoginUserInfo>(TGameLoginUserInfo());
  dc->initDataCenter(empty);
  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i].first);
    EXPECT_EQ(obs[i].seen.size(), 1u);
  }
  EXPECT_TRUE(dc->itemsDataSource.getData().vecItems.empty());
  EXPECT_TRUE(dc->groupDataSource.getData().vecGroupInfo.empty());
  EXPECT_TRUE(dc->equipDataSource.getData().vecEquipSimpleInfo.empty());
  EXPECT_TRUE(dc->skillDataSource.getData().vecSkillSimpleInfo.empty());
  EXPECT_TRUE(dc->heroDataSource.getData().vecGameHerosInfo.empty());
  EXPECT_TRUE(dc->soulDataSource.getData().vecSoul.empty());
  EXPECT_TRUE(dc->activityDataSource.getData().vecActivityMsg.empty());
  EXPECT_TRUE(dc->equipDebrisDataSource.getData().empty());
  EXPECT_EQ(dc->getGameLoginUserInfo()->iUin, 0u);
  EXPECT_EQ(host.engine.filesRun, std::vector<std::string>{"AdventureScene_cpp.lua"});
  EXPECT_TRUE(replayed.empty());
}

TEST_F(DataCenterTest, ReplayIsSkippedWhenTheScriptFails) {
  host.engine.scripts.clear();
  host.state.define("AdventureScene", "execute", [this](const std::vector<zeltest::ScriptValue>&) {
    replayed.emplace_back(0, 0, "");
    return std::vector<zeltest::ScriptValue>{};
  });
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  EXPECT_EQ(host.engine.filesRun.size(), 1u);
  EXPECT_TRUE(replayed.empty());
  EXPECT_EQ(dc->mainCityDataSource.getData().iLevel, 20);  // the login went on
}

// A login without the optional purchase, reward, prestige and popularity
// fields keeps what the previous login gave instead of zeroing it.
TEST_F(DataCenterTest, AbsentOptionalLoginFieldsKeepHeldValues) {
  TGameLoginUserInfo full = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(full);
  DataCenterTestProto::TThinLogin thin;
  thin.sName = "lord2";
  thin.iLevel = 21;
  TGameLoginUserInfo second = throughWire<TGameLoginUserInfo>(thin);
  ASSERT_FALSE(second.received(20));
  dc->initDataCenter(second);
  const MainData& m = dc->mainCityDataSource.getData();
  EXPECT_EQ(m.sName, "lord2");
  EXPECT_EQ(m.iLevel, 21);
  EXPECT_EQ(m.iNowLeftIngotBuyPvpTimes, 5);
  EXPECT_EQ(m.iNowIngotForageAmount, 21);
  EXPECT_EQ(m.iPrestigeCount, 4321u);
  EXPECT_EQ(m.iSkeyRefreshIntervalSecs, 3600);
  EXPECT_EQ(m.tLoginReward.iFirstDayReward, 100);
  EXPECT_EQ(m.tLoginOthersReward.iSecondDayRewardIngot, 50);
  EXPECT_EQ(m.iPopularityCount, 66);
  EXPECT_EQ(dc->lordDataSource.getData().tExInfo.iNowLeftIngotBuyMOrdersTimes, 7);
}

TEST_F(DataCenterTest, SecondLoginReplacesCopyAndListsAndKeepsObservers) {
  CountingObserver o;
  dc->registerHeroDataListener(&o);
  TGameLoginUserInfo first = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(first);
  TGameLoginUserInfo next = fullLogin();
  next.iUin = 42;
  next.vecGameHerosInfo = {hero(2001, 1)};
  next = throughWire<TGameLoginUserInfo>(next);
  dc->initDataCenter(next);
  EXPECT_EQ(dc->getGameLoginUserInfo()->iUin, 42u);
  ASSERT_EQ(dc->heroDataSource.getData().vecGameHerosInfo.size(), 1u);
  EXPECT_EQ(dc->heroDataSource.getData().vecGameHerosInfo[0].iID, 2001);
  EXPECT_EQ(o.seen.size(), 2u);
  dc->unRegisterHeroDataListener(&o);
}

TEST_F(DataCenterTest, RewardBagAppliesEachListAndSendsTheLevelNoticeOnlyWithoutEquipment) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  struct Case {
    const char* name;
    bool withEquip;
    int newLevel;
    bool notice;
  } cases[] = {
      {"equipment, lord rose", true, 25, false},
      {"no equipment, lord rose", false, 25, true},
      {"no equipment, same level", false, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingObserver o;
    dc->registerEquipDataListner(&o);
    TRewardBag bag;
    if (c.withEquip) {
      bag.vecEquip.push_back(TEquipmentInfo());
      bag.vecEquip[0].iID = 5999;
    }
    dc->handleRewardBag(bag, c.newLevel);
    bool sawNotice = false;
    for (auto& s : o.seen) sawNotice |= s.id == UPDATE_LORD_LEVEL;
    EXPECT_EQ(sawNotice, c.notice);
    EXPECT_EQ(o.seen.size(), (c.withEquip || c.notice) ? 1u : 0u);
    dc->unRegisterEquipDataListner(&o);
  }
}

// The washing item is the lord's count wherever items arrive: a reward bag
// carrying it, alone or beside other items, never puts it in the item list.
TEST_F(DataCenterTest, RewardBagWashingItemCountsInTheLordRecord) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  auto item = [](int id, int n) {
    TUserItemInfo i;
    i.iItemID = id;
    i.iCount = n;
    return i;
  };
  struct Case {
    const char* name;
    std::vector<TUserItemInfo> items;
    int washGain;
    size_t itemsNotices, lordNotices;
  } cases[] = {
      {"washing item alone", {item(kWashCapsItem, 3)}, 3, 0, 1},
      {"beside another item", {item(70001, 2), item(kWashCapsItem, 1)}, 1, 1, 1},
      {"no washing item", {item(70001, 2)}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingObserver items, lord;
    dc->itemsDataSource.addObserver(&items);
    dc->lordDataSource.addObserver(&lord);
    const int before = dc->lordDataSource.getData().customHeroInfo.iWashCapsCount;
    TRewardBag bag;
    bag.vecItem = c.items;
    dc->handleRewardBag(bag, 0);
    EXPECT_EQ(dc->lordDataSource.getData().customHeroInfo.iWashCapsCount, before + c.washGain);
    for (const TUserItemInfo& held : dc->itemsDataSource.getData().vecItems)
      EXPECT_NE(held.iItemID, kWashCapsItem);
    EXPECT_EQ(items.seen.size(), c.itemsNotices);
    EXPECT_EQ(lord.seen.size(), c.lordNotices);
    dc->itemsDataSource.removeObserver(&items);
    dc->lordDataSource.removeObserver(&lord);
  }
}

TPVERsp pveReply(int level, std::vector<TGameHeroInfo> heroes) {
  TPVERsp r;
  r.iLevel = level;
  r.iExperienceValue = 888;
  r.iSilverBalance = 9100;
  r.stAutoIncreaseGoods.iForage = 31;
  r.stPVEMonsterInfo.iChapterID = 2;
  r.stPVEMonsterInfo.iStageID = 5;
  r.stPVEMonsterInfo.iPassTimes = 1;
  r.vecGameHerosInfo = std::move(heroes);
  r.iStageExtra = 17;
  return throughWire<TPVERsp>(r);
}

TEST_F(DataCenterTest, CampaignFightLevelBookkeeping) {
  // The lord model computes its values from these rows (no minimums: its
  // values are the lord record's).
  zeltest::TableRoot tables;
  DBSearcher::destroyInstance();
  zeltest::writeLordTables(tables);
  TGameLoginUserInfo full = fullLogin();
  zeltest::giveLordCustomSkill(full.stCustomHeroInfo);
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(full);
  dc->initDataCenter(login);
  struct Case {
    const char* name;
    int newLevel;
    std::vector<TGameHeroInfo> heroes;
    std::vector<int> levelUp;
    int upgradeLevel;
  } cases[] = {
      {"same level, one hero rose", 20, {hero(1001, 11), hero(1002, 15)}, {1001}, 20},
      {"lord rose first", 21, {hero(1001, 12)}, {kLordHeroId, 1001}, 21},
      // A reply hero the player does not hold is passed over.
      {"hero not held", 21, {hero(4242, 99), hero(1002, 16)}, {1002}, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = dc->mainCityDataSource.getData().iLevel;
    TPVERsp rsp = pveReply(c.newLevel, c.heroes);
    dc->updatePVEFightInfo(rsp);
    const PVEFightData& f = dc->pveFightDataSource.getData();
    EXPECT_EQ(f.levelUpHero, c.levelUp);
    EXPECT_EQ(f.lordLevel, before);
    EXPECT_EQ(f.lordUpgradeLevel, c.upgradeLevel);
    EXPECT_EQ(f.lordAttributeArr[ATTACK_ATTRIBUTE], 120);
    EXPECT_EQ(f.lordAttributeArr[BLOOD_ATTRIBUTE], 900);
    EXPECT_EQ(dc->mainCityDataSource.getData().iLevel, c.newLevel);
    EXPECT_EQ(dc->mainCityDataSource.getData().iExperienceValue, 888);
    EXPECT_EQ(dc->pveDataSource.getData().pveProgress[2].mapPVEMonsterInfo[5].iPassTimes, 1);
    EXPECT_EQ(dc->pveDataSource.getData().iLastUpdateValue, 17);
  }
  EXPECT_EQ(dc->heroDataSource.getData().vecGameHerosInfo.size(), 2u);
  EXPECT_EQ(dc->heroDataSource.findHero(1002)->iLevel, 16);
  DataCenter::destroy();
  DBSearcher::destroyInstance();
}

TEST_F(DataCenterTest, FailedCampaignReplyLeavesProgressAndMainRecord) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  TPVERsp ok = pveReply(20, {});
  dc->updatePVEFightInfo(ok);
  CountingObserver o;
  dc->registerPveDataListener(&o);
  TPVERsp failed;
  failed.iReturn = 5;
  failed = throughWire<TPVERsp>(failed);
  dc->updatePVEFightInfo(failed);
  EXPECT_TRUE(o.seen.empty());
  EXPECT_EQ(dc->mainCityDataSource.getData().iLevel, 20);
  EXPECT_EQ(dc->pveDataSource.getData().pveProgress[2].mapPVEMonsterInfo[5].iPassTimes, 1);
  EXPECT_EQ(dc->pveDataSource.getData().pveProgress.count(0), 0u);

  TPVEProgressRsp progressFailed;
  progressFailed.iReturn = 3;
  EXPECT_FALSE(dc->pveDataSource.updateProgress(progressFailed));
  EXPECT_EQ(dc->pveDataSource.getData().pveProgress.size(), 1u);
  TPVEProgressRsp progress;
  progress.mapBigGapPVEInfo[7].iChapterID = 7;
  EXPECT_TRUE(dc->pveDataSource.updateProgress(progress));
  EXPECT_EQ(dc->pveDataSource.getData().pveProgress.count(7), 1u);
  dc->unRegisterPveDataListener(&o);
}

TEST_F(DataCenterTest, CampaignReplyWithoutStageValueKeepsTheHeldOne) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  TPVERsp first = pveReply(20, {});
  dc->updatePVEFightInfo(first);
  DataCenterTestProto::TThinPVERsp thin;
  thin.iLevel = 20;
  thin.stPVEMonsterInfo.iChapterID = 2;
  thin.stPVEMonsterInfo.iStageID = 6;
  TPVERsp second = throughWire<TPVERsp>(thin);
  dc->updatePVEFightInfo(second);
  EXPECT_EQ(dc->pveDataSource.getData().iLastUpdateValue, 17);
}

// A territory reply without level, experience and goods keeps them; the
// popularity comes with its own notice.
TEST_F(DataCenterTest, TerritoryFightWithoutOptionalFieldsKeepsLevel) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  CountingObserver mainObs, terrObs;
  dc->registerMainCityListener(&mainObs);
  dc->territoryDataSource.addObserver(&terrObs);
  DataCenterTestProto::TThinTerritoryFightRsp thin;
  thin.iParam4 = 9500;
  thin.iParam5 = 70;
  thin.stCity.iGroupID = 3;
  thin.stCity.iCityID = 31;
  TTerritoryFightRsp rsp = throughWire<TTerritoryFightRsp>(thin);
  dc->updateTerritoryFightInfo(&rsp);
  const MainData& m = dc->mainCityDataSource.getData();
  EXPECT_EQ(m.iLevel, 20);
  EXPECT_EQ(m.iExperienceValue, 777);
  EXPECT_EQ(m.tAutoIncreaseGoods.iForage, 30);
  EXPECT_EQ(m.iSilverBalance, 9500);
  EXPECT_EQ(m.iPopularityCount, 70);
  ASSERT_GE(mainObs.seen.size(), 2u);
  EXPECT_EQ(mainObs.seen.back().id, 2);
  EXPECT_TRUE(dc->territoryFightDataSource.getData().levelUpHero.empty());
  ASSERT_EQ(terrObs.seen.size(), 1u);
  EXPECT_EQ(terrObs.seen[0].id, 3);
  EXPECT_EQ(dc->territoryDataSource.getData().mapCityGroup[3].mapCity[31].iCityID, 31);
  dc->unRegisterMainCityDataListener(&mainObs);
  dc->territoryDataSource.removeObserver(&terrObs);
}

TEST_F(DataCenterTest, EnemyTerritoryFightUpdatesSilverHonourTroopsAndTheMatch) {
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  dc->initDataCenter(login);
  CountingObserver terr, enemy;
  dc->territoryDataSource.addObserver(&terr);
  dc->enemyTerritoryDataSource.addObserver(&enemy);
  TMatcherTerritoryFightRsp r;
  r.iParam3 = 9999;
  r.iParam4 = 15;
  r.iParam6 = 300;
  r.iParam11 = 8;
  r.stCity.iGroupID = 1;
  r.stCity.iCityID = 12;
  r = throughWire<TMatcherTerritoryFightRsp>(r);
  dc->updateEnemyTerritoryFightInfo(&r);
  EXPECT_EQ(dc->mainCityDataSource.getData().iSilverBalance, 9999);
  ASSERT_EQ(terr.seen.size(), 2u);
  EXPECT_EQ(terr.seen[0].id, 9);
  EXPECT_EQ(terr.seen[1].id, 12);
  EXPECT_EQ(dc->territoryDataSource.getData().iHonor, 15);
  EXPECT_EQ(dc->territoryDataSource.getData().iTroops, 300);
  ASSERT_EQ(enemy.seen.size(), 1u);
  EXPECT_EQ(enemy.seen[0].id, 2);
  const EnemyTerritoryData& e = dc->enemyTerritoryDataSource.getData();
  EXPECT_EQ(e.vecTakenCityIds, std::vector<int>{12});
  EXPECT_EQ(e.iParam6, 300);
  EXPECT_EQ(e.iParam11, 8);
  dc->territoryDataSource.removeObserver(&terr);
  dc->enemyTerritoryDataSource.removeObserver(&enemy);
}

// After logout the data centre lives to the end of the frame; then models
// are gone and a new, empty data centre answers.
TEST(DataCenterLifeTest, DestroyedAtTheEndOfTheFrame) {
  SystemManager sys;
  DataCenter* old = DataCenter::sharedDataCenter();
  TGameLoginUserInfo login = throughWire<TGameLoginUserInfo>(fullLogin());
  old->initDataCenter(login);
  ASSERT_NE(ModelManager::existingInstance(), nullptr);
  EXPECT_EQ(old->lordDataSource.observers().size(), 1u);  // the lord model
  DataCenter::destroy();
  DataCenter::destroy();  // a second logout in the same frame queues nothing more
  EXPECT_EQ(DataCenter::sharedDataCenter(), old);
  SystemManager::gc();
  EXPECT_EQ(ModelManager::existingInstance(), nullptr);
  DataCenter* fresh = DataCenter::sharedDataCenter();
  EXPECT_EQ(fresh->getGameLoginUserInfo(), nullptr);
  EXPECT_TRUE(fresh->heroDataSource.getData().vecGameHerosInfo.empty());
  EXPECT_TRUE(fresh->lordDataSource.observers().empty());
  DataCenter::destroy();
  SystemManager::gc();
}

}  // namespace
}  // namespace zelframe
