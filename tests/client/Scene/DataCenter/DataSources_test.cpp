#include "client/Scene/DataCenter/DataSources.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DataCenterTestUtil.h"
#include "client/Protocol/DataCenterTestProto.h"

namespace zelframe {
namespace {

using namespace GameSvrClientProto;
using zeltest::CountingObserver;
using zeltest::throughWire;

// Every source of one case, so an operation can be run on any of them.
struct Sources {
  EquipDataSource<EquipData> equip;
  SkillDataSource<SkillData> skill;
  SoulDataSource<SoulData> soul;
  HeroDataSource<HeroData> hero;
  PVEDataSource<PVEData> pve;
  MainDataSource<MainData> main;
  ItemsDataSource<ItemsData> items;
  TerritoryDataSource<TerritoryData> territory;
  EnemyTerritoryDataSource<EnemyTerritoryData> enemy;
  EquipDebrisDataSource debris;
  ShopDataSource<ShopData> shop;
  HireDataSource<HireData> hire;
  EquipSellDataSource<EquipSellData> equipSell;
  DefendDragonDataSource<BloodBattleInitData> dragon;
};

TEquipmentInfo equip(int id) {
  TEquipmentInfo e;
  e.iID = id;
  return e;
}
TGameSkill skill(int id) {
  TGameSkill s;
  s.iID = id;
  return s;
}
TUserHeroSoul soul(int id, int n) {
  TUserHeroSoul s;
  s.iSoulID = id;
  s.iCount = n;
  return s;
}
TGameHeroInfo heroAt(int id, int level) {
  TGameHeroInfo h;
  h.iID = id;
  h.iLevel = level;
  return h;
}
TUserEquipDebris debris(int id, int n) {
  TUserEquipDebris d;
  d.iDebrisID = id;
  d.iCount = n;
  return d;
}

enum Carries { kNoData, kAdd, kUpdate, kDelete };

struct OpCase {
  const char* name;
  std::function<Observable&(Sources&)> source;
  std::function<void(Sources&)> setUp;
  std::function<int(Sources&)> run;  // the operation's result, 0 where it has none
  int result;
  // The notifications: -1 is one without a parameter.
  std::vector<int> codes;
  Carries carries;
  std::function<void(Sources&)> check;
};

void none(Sources&) {}

const std::vector<OpCase>& opCases() {
  static const std::vector<OpCase> cases = {
      {"equipment addData skips held pieces and refreshes all",
       [](Sources& s) -> Observable& { return s.equip; },
       [](Sources& s) { s.equip.getData().vecEquipSimpleInfo = {equip(1)}; },
       [](Sources& s) {
         s.equip.addData({equip(1), equip(2), equip(2)}, true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.equip.getData().vecEquipSimpleInfo.size(), 2u); }},
      {"equipment addData of held pieces still notifies",
       [](Sources& s) -> Observable& { return s.equip; },
       [](Sources& s) { s.equip.getData().vecEquipSimpleInfo = {equip(1)}; },
       [](Sources& s) {
         s.equip.addData({equip(1)}, true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.equip.getData().vecEquipSimpleInfo.size(), 1u); }},
      {"equipment addData silent",
       [](Sources& s) -> Observable& { return s.equip; },
       none,
       [](Sources& s) {
         s.equip.addData({equip(3)}, false);
         return 0;
       },
       0,
       {},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.equip.getData().vecEquipSimpleInfo.size(), 1u); }},
      {"equipment lord level notice",
       [](Sources& s) -> Observable& { return s.equip; },
       none,
       [](Sources& s) {
         s.equip.notifyLordLvlUpgrade(true);
         return 0;
       },
       0,
       {UPDATE_LORD_LEVEL},
       kNoData,
       none},
      {"equipment lord level notice held back",
       [](Sources& s) -> Observable& { return s.equip; },
       none,
       [](Sources& s) {
         s.equip.notifyLordLvlUpgrade(false);
         return 0;
       },
       0,
       {},
       kNoData,
       none},
      {"skill addData keyed by id",
       [](Sources& s) -> Observable& { return s.skill; },
       [](Sources& s) { s.skill.getData().vecSkillSimpleInfo = {skill(7)}; },
       [](Sources& s) {
         s.skill.addData({skill(7), skill(8)}, true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.skill.getData().vecSkillSimpleInfo.size(), 2u); }},
      {"souls of one new id: appended, then counted",
       [](Sources& s) -> Observable& { return s.soul; },
       none,
       [](Sources& s) {
         s.soul.addData({soul(5, 2), soul(5, 3)});
         return 0;
       },
       0,
       {0},
       kAdd,
       [](Sources& s) {
         ASSERT_EQ(s.soul.getData().vecSoul.size(), 1u);
         EXPECT_EQ(s.soul.getData().vecSoul[0].iCount, 5);
       }},
      {"heroes addData appends duplicates",
       [](Sources& s) -> Observable& { return s.hero; },
       [](Sources& s) { s.hero.getData().vecGameHerosInfo = {heroAt(1, 1)}; },
       [](Sources& s) {
         s.hero.addData({heroAt(1, 1)}, HERODATASOURCE_NOTIFY_NONE);
         return 0;
       },
       0,
       {HERODATASOURCE_NOTIFY_NONE},
       kAdd,
       [](Sources& s) { EXPECT_EQ(s.hero.getData().vecGameHerosInfo.size(), 2u); }},
      {"heroes recruited from souls",
       [](Sources& s) -> Observable& { return s.hero; },
       none,
       [](Sources& s) {
         s.hero.addData({heroAt(2, 1)}, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
         return 0;
       },
       0,
       {HERODATASOURCE_NOTIFY_SOUL_RECRUIT},
       kAdd,
       none},
      {"heroes updateData ignores heroes not held",
       [](Sources& s) -> Observable& { return s.hero; },
       [](Sources& s) { s.hero.getData().vecGameHerosInfo = {heroAt(1, 1)}; },
       [](Sources& s) {
         s.hero.updateData({heroAt(1, 9), heroAt(4, 4)});
         return 0;
       },
       0,
       {0},
       kUpdate,
       [](Sources& s) {
         ASSERT_EQ(s.hero.getData().vecGameHerosInfo.size(), 1u);
         EXPECT_EQ(s.hero.getData().vecGameHerosInfo[0].iLevel, 9);
       }},
      {"campaign progress creates chapter and stage",
       [](Sources& s) -> Observable& { return s.pve; },
       none,
       [](Sources& s) {
         TPVEMonsterInfo m;
         m.iChapterID = 3;
         m.iStageID = 4;
         m.iWinResultValue = 2;
         s.pve.updateData(m, 11);
         return 0;
       },
       0,
       {0},
       kUpdate,
       [](Sources& s) {
         EXPECT_EQ(s.pve.getData().pveProgress.at(3).mapPVEMonsterInfo.at(4).iWinResultValue, 2);
         EXPECT_EQ(s.pve.getData().iLastUpdateValue, 11);
       }},
      {"main popularity",
       [](Sources& s) -> Observable& { return s.main; },
       none,
       [](Sources& s) {
         s.main.updatePopularityCount(33);
         return 0;
       },
       0,
       {2},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.main.getData().iPopularityCount, 33); }},
      {"items addData counts held items",
       [](Sources& s) -> Observable& { return s.items; },
       [](Sources& s) {
         s.items.getData().vecItems = {TUserItemInfo()};
         s.items.getData().vecItems[0].iItemID = 60001;
         s.items.getData().vecItems[0].iCount = 1;
       },
       [](Sources& s) {
         TUserItemInfo i;
         i.iItemID = 60001;
         i.iCount = 2;
         s.items.addData({i}, true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.items.getData().vecItems[0].iCount, 3); }},
      {"territory fight won: city kept",
       [](Sources& s) -> Observable& { return s.territory; },
       none,
       [](Sources& s) {
         TTerritoryFightRsp r;
         r.stCity.iGroupID = 2;
         r.stCity.iCityID = 21;
         s.territory.updateData(&r);
         return 0;
       },
       0,
       {3},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.territory.getData().mapCityGroup.at(2).mapCity.count(21), 1u); }},
      {"territory fight lost: reply kept, city not",
       [](Sources& s) -> Observable& { return s.territory; },
       none,
       [](Sources& s) {
         TTerritoryFightRsp r;
         r.stFightSequence.iWin = 1;
         r.iParam4 = 5;
         s.territory.updateData(&r);
         return 0;
       },
       0,
       {3},
       kNoData,
       [](Sources& s) {
         EXPECT_TRUE(s.territory.getData().mapCityGroup.empty());
         EXPECT_EQ(s.territory.getData().tLastFightRsp.iParam4, 5);
       }},
      {"territory honour",
       [](Sources& s) -> Observable& { return s.territory; },
       none,
       [](Sources& s) {
         s.territory.updateHornor(40);
         return 0;
       },
       0,
       {9},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.territory.getData().iHonor, 40); }},
      {"territory troops",
       [](Sources& s) -> Observable& { return s.territory; },
       none,
       [](Sources& s) {
         s.territory.updateTroops(41);
         return 0;
       },
       0,
       {12},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.territory.getData().iTroops, 41); }},
      {"enemy territory lost: no city taken",
       [](Sources& s) -> Observable& { return s.enemy; },
       none,
       [](Sources& s) {
         TMatcherTerritoryFightRsp r;
         r.stFightSequence.iWin = 1;
         r.iParam6 = 6;
         r = throughWire<TMatcherTerritoryFightRsp>(r);
         s.enemy.updateData(&r);
         return 0;
       },
       0,
       {2},
       kNoData,
       [](Sources& s) {
         EXPECT_TRUE(s.enemy.getData().vecTakenCityIds.empty());
         EXPECT_EQ(s.enemy.getData().iParam6, 6);
       }},
      {"debris update replaces a held count",
       [](Sources& s) -> Observable& { return s.debris; },
       [](Sources& s) { s.debris.getData() = {debris(9, 4)}; },
       [](Sources& s) { return s.debris.updateEquipDebris(debris(9, 1), DEBRIS_NOTIFY_UPDATE); },
       0,
       {DEBRIS_NOTIFY_UPDATE},
       kUpdate,
       [](Sources& s) { EXPECT_EQ(s.debris.getData()[0].iCount, 1); }},
      {"debris update with 0 removes a held entry",
       [](Sources& s) -> Observable& { return s.debris; },
       [](Sources& s) { s.debris.getData() = {debris(9, 4)}; },
       [](Sources& s) { return s.debris.updateEquipDebris(debris(9, 0), DEBRIS_NOTIFY_UPDATE); },
       0,
       {DEBRIS_NOTIFY_UPDATE},
       kUpdate,
       [](Sources& s) { EXPECT_TRUE(s.debris.getData().empty()); }},
      {"debris update with 0 appends an unheld id",
       [](Sources& s) -> Observable& { return s.debris; },
       none,
       [](Sources& s) { return s.debris.updateEquipDebris(debris(9, 0), DEBRIS_NOTIFY_NONE); },
       0,
       {},
       kNoData,
       [](Sources& s) {
         ASSERT_EQ(s.debris.getData().size(), 1u);
         EXPECT_EQ(s.debris.getData()[0].iCount, 0);
       }},
      {"debris add counts up",
       [](Sources& s) -> Observable& { return s.debris; },
       [](Sources& s) { s.debris.getData() = {debris(9, 4)}; },
       [](Sources& s) { return s.debris.addEquipDebris(debris(9, 2), DEBRIS_NOTIFY_ADD); },
       0,
       {DEBRIS_NOTIFY_ADD},
       kAdd,
       [](Sources& s) { EXPECT_EQ(s.debris.getData()[0].iCount, 6); }},
      {"debris add on a held 0 refuses",
       [](Sources& s) -> Observable& { return s.debris; },
       [](Sources& s) { s.debris.getData() = {debris(9, 0)}; },
       [](Sources& s) { return s.debris.addEquipDebris(debris(9, 2), DEBRIS_NOTIFY_ADD); },
       -1,
       {},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.debris.getData()[0].iCount, 0); }},
      {"debris notice of another kind sends nothing",
       [](Sources& s) -> Observable& { return s.debris; },
       none,
       [](Sources& s) { return s.debris.sendDebrisNotify(nullptr, DEBRIS_NOTIFY_NONE, false); },
       -1,
       {},
       kNoData,
       none},
      // A reward with an entry of count 0 keeps every other entry, also the
      // later ones of the same debris.
      {"debris reward with a zero entry keeps the others",
       [](Sources& s) -> Observable& { return s.debris; },
       [](Sources& s) { s.debris.getData() = {debris(1, 1)}; },
       [](Sources& s) {
         return s.debris.addData({debris(7, 0), debris(2, 3), debris(7, 5), debris(1, 1)}, true);
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) {
         const auto& d = s.debris.getData();
         ASSERT_EQ(d.size(), 3u);
         EXPECT_EQ(d[0].iCount, 2);
         EXPECT_EQ(d[1].iDebrisID, 2);
         EXPECT_EQ(d[1].iCount, 3);
         EXPECT_EQ(d[2].iDebrisID, 7);
         EXPECT_EQ(d[2].iCount, 5);
       }},
      {"hero removeData drops the first hero of each id",
       [](Sources& s) -> Observable& { return s.hero; },
       [](Sources& s) {
         s.hero.getData().vecGameHerosInfo = {heroAt(1, 1), heroAt(2, 1), heroAt(2, 5)};
       },
       [](Sources& s) {
         s.hero.removeData({heroAt(2, 0)});
         return 0;
       },
       0,
       {0},
       kDelete,
       [](Sources& s) {
         const auto& h = s.hero.getData().vecGameHerosInfo;
         ASSERT_EQ(h.size(), 2u);
         EXPECT_EQ(h[1].iLevel, 5);
       }},
      {"hero removeData of heroes not held still tells the list",
       [](Sources& s) -> Observable& { return s.hero; },
       [](Sources& s) { s.hero.getData().vecGameHerosInfo = {heroAt(1, 1)}; },
       [](Sources& s) {
         s.hero.removeData({heroAt(9, 0)});
         return 0;
       },
       0,
       {0},
       kDelete,
       [](Sources& s) { EXPECT_EQ(s.hero.getData().vecGameHerosInfo.size(), 1u); }},
      {"soul removeData drops the first soul of each kind",
       [](Sources& s) -> Observable& { return s.soul; },
       [](Sources& s) {
         s.soul.getData().vecSoul = {soul(4, 1), soul(4, 2)};
       },
       [](Sources& s) {
         s.soul.removeData({soul(4, 0), soul(5, 0)});
         return 0;
       },
       0,
       {0},
       kDelete,
       [](Sources& s) {
         ASSERT_EQ(s.soul.getData().vecSoul.size(), 1u);
         EXPECT_EQ(s.soul.getData().vecSoul[0].iCount, 2);
       }},
      {"hire updateData changes the offer and tells it with its mall id",
       [](Sources& s) -> Observable& { return s.hire; },
       [](Sources& s) {
         ShopSvrClientProto::TShopGainSageInfo a, b;
         a.iMallID = 11;
         b.iMallID = 12;
         s.hire.getData().vecShopGainSageInfo = {a, b};
       },
       [](Sources& s) {
         TGainShowedHeroInfo shown;
         shown.vecGoldGainedHeroIds = {1002};
         s.hire.updateData(12, 3, 600, 77, shown);
         return 0;
       },
       0,
       {12},
       kUpdate,
       [](Sources& s) {
         const HireData& d = s.hire.getData();
         EXPECT_EQ(d.iHireValue, 77);
         EXPECT_EQ(d.tShowedHeroInfo.vecGoldGainedHeroIds, std::vector<int>{1002});
         EXPECT_EQ(d.vecShopGainSageInfo[0].iNowUsedFreeTimes, 0);
         EXPECT_EQ(d.vecShopGainSageInfo[1].iNowUsedFreeTimes, 3);
         EXPECT_EQ(d.vecShopGainSageInfo[1].iLeftFreeDoSageSecs, 600);
       }},
      {"hire updateData of an unknown offer stores the result and tells nobody",
       [](Sources& s) -> Observable& { return s.hire; },
       none,
       [](Sources& s) {
         s.hire.updateData(99, 3, 600, 77, TGainShowedHeroInfo());
         return 0;
       },
       0,
       {},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.hire.getData().iHireValue, 77); }},
      {"shop updateShopInfo replaces both lists",
       [](Sources& s) -> Observable& { return s.shop; },
       [](Sources& s) { s.shop.getData().vecShopVipGiftsInfo.resize(4); },
       [](Sources& s) {
         s.shop.updateShopInfo(std::vector<TShopGoodsInfo>(2), std::vector<TShopGoodsInfo>(1), true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       [](Sources& s) {
         EXPECT_EQ(s.shop.getData().vecShopGoodsInfo.size(), 2u);
         EXPECT_EQ(s.shop.getData().vecShopVipGiftsInfo.size(), 1u);
       }},
      {"shop updateShopInfo silent",
       [](Sources& s) -> Observable& { return s.shop; },
       none,
       [](Sources& s) {
         s.shop.updateShopInfo(std::vector<TShopGoodsInfo>(2), {}, false);
         return 0;
       },
       0,
       {},
       kNoData,
       [](Sources& s) { EXPECT_EQ(s.shop.getData().vecShopGoodsInfo.size(), 2u); }},
      {"equipment sale updateData passes the caller's parameter on",
       [](Sources& s) -> Observable& { return s.equipSell; },
       none,
       [](Sources& s) {
         ObserverParam p;
         p.id = UPDATE_UPGRADE_LEVEL;
         s.equipSell.updateData({5, 6}, std::vector<ShopSvrClientProto::TUserCurrencyInfo>(1), true, &p);
         return 0;
       },
       0,
       {UPDATE_UPGRADE_LEVEL},
       kNoData,
       [](Sources& s) {
         EXPECT_EQ(s.equipSell.getData().vecIDs, (std::vector<int>{5, 6}));
         EXPECT_EQ(s.equipSell.getData().vecUserCurrencyInfo.size(), 1u);
       }},
      {"equipment sale updateData without a parameter refreshes all",
       [](Sources& s) -> Observable& { return s.equipSell; },
       none,
       [](Sources& s) {
         s.equipSell.updateData({5}, {}, true);
         return 0;
       },
       0,
       {-1},
       kNoData,
       none},
      {"soul updateData counts the first held soul of the id and tells the list",
       [](Sources& s) -> Observable& { return s.soul; },
       [](Sources& s) {
         s.soul.getData().vecSoul = {soul(1, 2), soul(1, 3), soul(4, 1)};
       },
       [](Sources& s) {
         s.soul.updateData({soul(1, 9), soul(7, 5)});
         return 0;
       },
       0,
       {0},
       kUpdate,
       [](Sources& s) {
         const auto& held = s.soul.getData().vecSoul;
         ASSERT_EQ(held.size(), 3u);
         EXPECT_EQ(held[0].iCount, 9);
         EXPECT_EQ(held[1].iCount, 3);
         EXPECT_EQ(held[2].iCount, 1);
       }},
      {"soul removeData of souls not held still tells the list",
       [](Sources& s) -> Observable& { return s.soul; },
       [](Sources& s) { s.soul.getData().vecSoul = {soul(1, 2)}; },
       [](Sources& s) {
         s.soul.removeData({soul(9, 1)});
         return 0;
       },
       0,
       {0},
       kDelete,
       [](Sources& s) { EXPECT_EQ(s.soul.getData().vecSoul.size(), 1u); }},
      {"dragon opening reply keeps the goods reward stored before",
       [](Sources& s) -> Observable& { return s.dragon; },
       [](Sources& s) { s.dragon.getData().stGoodsReward.vecItem.resize(2); },
       [](Sources& s) {
         BloodyBattle::TBloodyBattleInitRsp reply;
         reply.iClientPageStatus = 4;
         s.dragon.updateData(reply, true);
         return 0;
       },
       0,
       {Blood_Battle_Init_Update},
       kNoData,
       [](Sources& s) {
         EXPECT_EQ(s.dragon.getData().iClientPageStatus, 4);
         EXPECT_EQ(s.dragon.getData().stGoodsReward.vecItem.size(), 2u);
       }},
      {"debris addData of nothing is silent",
       [](Sources& s) -> Observable& { return s.debris; },
       none,
       [](Sources& s) { return s.debris.addData({}, true); },
       0,
       {},
       kNoData,
       none},
  };
  return cases;
}

class UpdateOperationTest : public ::testing::TestWithParam<size_t> {};

TEST_P(UpdateOperationTest, ChangesTheRecordAndSendsItsCode) {
  const OpCase& c = opCases()[GetParam()];
  SCOPED_TRACE(c.name);
  Sources s;
  c.setUp(s);
  CountingObserver o;
  c.source(s).addObserver(&o);
  EXPECT_EQ(c.run(s), c.result);
  ASSERT_EQ(o.seen.size(), c.codes.size());
  for (size_t i = 0; i < c.codes.size(); ++i) {
    if (c.codes[i] < 0) {
      EXPECT_TRUE(o.seen[i].updateAll);
      continue;
    }
    EXPECT_FALSE(o.seen[i].updateAll);
    EXPECT_EQ(o.seen[i].id, c.codes[i]);
    EXPECT_EQ(o.seen[i].addData != nullptr, c.carries == kAdd);
    EXPECT_EQ(o.seen[i].updateData != nullptr, c.carries == kUpdate);
    EXPECT_EQ(o.seen[i].deleteData != nullptr, c.carries == kDelete);
  }
  c.check(s);
}

INSTANTIATE_TEST_SUITE_P(Sources, UpdateOperationTest, ::testing::Range<size_t>(0, opCases().size()));

// The hero source's update applies the parameter's lists in the order
// added, deleted, changed, and passes the parameter itself on.
TEST(HeroParamUpdateTest, AppliesTheListsAndPassesTheParameterOn) {
  struct Case {
    const char* name;
    std::vector<TGameHeroInfo> added, deleted, changed;
    std::vector<int> idsAfter;
    std::vector<int> levelsAfter;
  };
  const Case cases[] = {
      {"a hero added and deleted in one notice is gone again", {heroAt(5, 1)}, {heroAt(5, 1)}, {}, {1}, {1}},
      {"an added hero is appended even when held", {heroAt(1, 9)}, {}, {}, {1, 1}, {1, 9}},
      {"a changed hero overwrites the held one; one not held changes nothing",
       {},
       {},
       {heroAt(1, 7), heroAt(8, 2)},
       {1},
       {7}},
      {"no lists: only the notice", {}, {}, {}, {1}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeroDataSource<HeroData> source;
    source.getData().vecGameHerosInfo = {heroAt(1, 1)};
    CountingObserver o;
    source.addObserver(&o);
    std::vector<TGameHeroInfo> added = c.added, deleted = c.deleted, changed = c.changed;
    ObserverParam p;
    p.id = 7;
    p.addData = c.added.empty() ? nullptr : &added;
    p.deleteData = c.deleted.empty() ? nullptr : &deleted;
    p.updateData = c.changed.empty() ? nullptr : &changed;
    source.update(&p);
    std::vector<int> ids, levels;
    for (const TGameHeroInfo& h : source.getData().vecGameHerosInfo) {
      ids.push_back(h.iID);
      levels.push_back(h.iLevel);
    }
    EXPECT_EQ(ids, c.idsAfter);
    EXPECT_EQ(levels, c.levelsAfter);
    ASSERT_EQ(o.seen.size(), 1u);
    EXPECT_FALSE(o.seen[0].updateAll);
    EXPECT_EQ(o.seen[0].id, 7);
    EXPECT_EQ(o.seen[0].addData, p.addData);
    EXPECT_EQ(o.seen[0].deleteData, p.deleteData);
    EXPECT_EQ(o.seen[0].updateData, p.updateData);
  }
  HeroDataSource<HeroData> source;
  CountingObserver o;
  source.addObserver(&o);
  source.update(nullptr);
  ASSERT_EQ(o.seen.size(), 1u);
  EXPECT_TRUE(o.seen[0].updateAll);
}

// A hero's buff ids under a key: a copy, empty for every other case.
TEST(HeroBuffIdsTest, ACopyOfTheKeysIdsOrNothing) {
  HeroDataSource<HeroData> source;
  TGameHeroInfo h = heroAt(7, 1);
  h.mapBuff[1] = {301, 302};
  source.getData().vecGameHerosInfo = {h};
  struct Case {
    int heroId;
    int key;
    std::vector<int> ids;
  };
  const Case cases[] = {{7, 1, {301, 302}}, {7, 2, {}}, {8, 1, {}}, {0, 1, {}}, {-7, 1, {}}};
  for (const Case& c : cases)
    EXPECT_EQ(source.getBuffIds(c.heroId, c.key), c.ids) << c.heroId << "/" << c.key;
  std::vector<int> copy = source.getBuffIds(7, 1);
  copy.push_back(9);
  EXPECT_EQ(source.getData().vecGameHerosInfo[0].mapBuff[1].size(), 2u);
}

// A reply hero without its buff map keeps the held buffs; one with a map
// replaces them.
TEST(HeroUpdateTest, AbsentBuffMapKeepsHeldBuffs) {
  HeroDataSource<HeroData> s;
  TGameHeroInfo held = heroAt(1, 1);
  held.mapBuff[1] = {1040001};
  s.getData().vecGameHerosInfo = {held};
  DataCenterTestProto::TThinHero thin;
  thin.iID = 1;
  thin.iLevel = 5;
  s.updateData({throughWire<TGameHeroInfo>(thin)});
  EXPECT_EQ(s.getData().vecGameHerosInfo[0].iLevel, 5);
  EXPECT_EQ(s.getData().vecGameHerosInfo[0].mapBuff.size(), 1u);
  TGameHeroInfo withMap = heroAt(1, 6);
  withMap.mapBuff[2] = {7};
  s.updateData({throughWire<TGameHeroInfo>(withMap)});
  EXPECT_EQ(s.getData().vecGameHerosInfo[0].mapBuff.count(2), 1u);
  EXPECT_EQ(s.getData().vecGameHerosInfo[0].mapBuff.count(1), 0u);
}

TEST(MainUpdateTest, VipDynamicInfoFillsThePurchaseFields) {
  MainDataSource<MainData> s;
  ShopSvrClientProto::TVipDynamicInfo v;
  v.iNowLeftIngotBuyPvpTimes = 1;
  v.iNowIngotPvpTimesAmount = 2;
  v.iNowLeftIngotBuyForageTimes = 3;
  v.iNowIngotForageAmount = 4;
  v.iNowLeftIngotBuyMOrdersTimes = 5;
  v.iNowIngotMOrdersAmount = 6;
  v.iNowLeftIngotBuyOtherTimes = 7;
  v.iNowIngotOtherAmount = 8;
  s.updateVipDynamicInfo(v);
  const MainData& d = s.getData();
  EXPECT_EQ(
      std::vector<int>({d.iNowLeftIngotBuyPvpTimes, d.iNowIngotPvpTimesAmount, d.iNowLeftIngotBuyForageTimes,
                        d.iNowIngotForageAmount, d.iNowLeftIngotBuyMOrdersTimes, d.iNowIngotMOrdersAmount,
                        d.iNowLeftIngotBuyOtherTimes, d.iNowIngotOtherAmount}),
      std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace zelframe
