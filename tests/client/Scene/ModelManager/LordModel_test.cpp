#include "client/Scene/ModelManager/LordModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "support/table/LordTables.h"
#include "support/table/TableWriter.h"

namespace zelframe {

// The heroes' records the lord holds pointers to; this area links no
// heroes' library, so the test stands in for them.
struct _TEquipmentPara {
  int equipAttack = 0;
  int equipDefense = 0;
  int equipHP = 0;
  int iClass = -1;
};
struct _TSkillPara {
  int iType = 0;
  int iBuffID = 0;
  int iClass = -1;
};

namespace {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;
using ClientDataTable::TDBuff;
using ClientDataTable::TDDestiny;
using ClientDataTable::TDLevel;

const int kLevel = 10;

// The equipment and skill models as the lord sees them: records by
// instance id, owned type ids.
struct Worn {
  static Worn* current;
  std::map<int, _TEquipmentPara> equips;
  std::map<int, _TSkillPara> skills;
  std::vector<int> ownedEquipTypes;
  std::vector<int> ownedSkillTypes;

  static LordWornLookup::Equip equip(int id) {
    LordWornLookup::Equip e;
    auto it = current->equips.find(id);
    if (it == current->equips.end()) return e;
    e.record = &it->second;
    e.equipAttack = it->second.equipAttack;
    e.equipDefense = it->second.equipDefense;
    e.equipHP = it->second.equipHP;
    return e;
  }
  static LordWornLookup::Skill skill(int id) {
    LordWornLookup::Skill s;
    auto it = current->skills.find(id);
    if (it == current->skills.end()) return s;
    s.record = &it->second;
    s.iType = it->second.iType;
    s.iBuffID = it->second.iBuffID;
    return s;
  }
  static bool has(const std::vector<int>& list, int id) {
    for (int x : list)
      if (x == id) return true;
    return false;
  }
  static int itemClass(int id, int kind) {
    if (kind == LordModel::kWornSkill) {
      auto it = current->skills.find(id);
      return it == current->skills.end() ? -1 : it->second.iClass;
    }
    auto it = current->equips.find(id);
    return it == current->equips.end() ? -1 : it->second.iClass;
  }
};
Worn* Worn::current = nullptr;

db::TDestiny destiny(int id, int type, const char* generals, int needed, int equip, int skill, int buff) {
  db::TDestiny d;
  d.iID = id;
  d.iType = type;
  d.sName = "fate" + std::to_string(id);
  d.sDesc = "about" + std::to_string(id);
  d.sGeneral = generals;
  d.iGeneralNum = needed;
  d.iEquip = equip;
  d.iSkill = skill;
  d.iBuffID = buff;
  return d;
}

db::TBuff buff(int id, int property, float value) {
  db::TBuff b;
  b.iID = id;
  b.iProperty = property;
  b.fValue = value;
  return b;
}

gs::TUserBattle entry(int heroId, int row, int col) {
  gs::TUserBattle b;
  b.iUserHeroID = heroId;
  b.stPos.nRow = int16_t(row);
  b.stPos.nCol = int16_t(col);
  return b;
}

gs::TGameHeroInfo lordHero(int id, int type) {
  gs::TGameHeroInfo h;
  h.iID = id;
  h.iHeroID = type;
  return h;
}

class LordModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Worn::current = &worn;
    DBSearcher::destroyInstance();
    zeltest::writeLordTables(tables);
    // Level 10: class 0 minimums with a fraction, class 1 round ones.
    zeltest::TableRows<TDLevel> levels;
    db::TLevel& l = levels[kLevel];
    l.iLvl = kLevel;
    l.fClass0AttackMin = 120.9f;
    l.fClass0DefenseMin = 50.5f;
    l.fClass0HPMin = 600.0f;
    l.fClass1AttackMin = 10.0f;
    tables.writeFile<TDLevel>("level.d", levels);
    tables.writeRangeFile<TDDestiny>(
        "destiny/", 1, 999,
        {{7, destiny(7, 0, "3|5|7", 2, 0, 0, 901)},  // two of three hero types: attack +10%
         {8, destiny(8, 1, "", 0, 600, 0, 902)},     // equipment 600: a property the lord ignores
         {9, destiny(9, 2, "", 0, 0, 700, 903)},     // skill 700: defence +50%
         {10, destiny(10, 5, "", 0, 0, 0, 901)}});   // a kind nobody has
    tables.writeRangeFile<TDBuff>("buff/", 1, 999,
                                  {{901, buff(901, 1040001, 0.1f)},
                                   {902, buff(902, 1040101, 1.0f)},
                                   {903, buff(903, 1040002, 0.5f)},
                                   {904, buff(904, 1, 0.25f)},
                                   {905, buff(905, 7, 1.0f)}});
    dc = DataCenter::sharedDataCenter();
    MainData main;
    main.sName = "lord";
    main.iLevel = kLevel;
    main.iPopularityCount = 345;
    dc->mainCityDataSource.setData(main);
    gs::TCustomHeroInfo& lord = dc->lordDataSource.getData().customHeroInfo;
    zeltest::giveLordCustomSkill(lord);
    lord.iProfession = 0;
    dc->groupDataSource.getData().vecGroupInfo = {entry(kLordHeroId, 1, 0)};
    LordWornLookup lookup;
    lookup.equipByInstance = &Worn::equip;
    lookup.skillByInstance = &Worn::skill;
    lookup.containEquip = [](int id) { return Worn::has(Worn::current->ownedEquipTypes, id); };
    lookup.containSkill = [](int id) { return Worn::has(Worn::current->ownedSkillTypes, id); };
    LordModel::setWornLookup(lookup);
    LordModel::setItemClassLookup(&Worn::itemClass);
  }
  void TearDown() override {
    ModelManager::destroyInstance();
    LordModel::setWornLookup(LordWornLookup());
    LordModel::setItemClassLookup(nullptr);
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }

  LordModel* lord() { return ModelManager::sharedInstance()->getLordModel(); }
  gs::TCustomHeroInfo& record() { return dc->lordDataSource.getData().customHeroInfo; }
  // Wears equipment instance ids on the lord's entry (0: nothing).
  void wear(int weapon, int armor, int special, int skill) {
    gs::TUserBattle& b = dc->groupDataSource.getData().vecGroupInfo[0];
    b.iUserArmyID = weapon;
    b.iUserDefenceID = armor;
    b.iUserSpecialID = special;
    b.iUserSkillID = skill;
  }
  void ownEquip(int instance, int type) {
    gs::TEquipmentInfo e;
    e.iID = instance;
    e.iEquipId = type;
    dc->equipDataSource.getData().vecEquipSimpleInfo.push_back(e);
  }
  void ownSkill(int instance, int type) {
    gs::TGameSkill s;
    s.iID = instance;
    s.iSkillID = type;
    dc->skillDataSource.getData().vecSkillSimpleInfo.push_back(s);
  }

  zeltest::TableRoot tables;
  Worn worn;
  DataCenter* dc = nullptr;
};

TEST_F(LordModelTest, TheRecordStartsUncomputedWithEveryFieldSet) {
  const TLordParam p;
  EXPECT_FALSE(p.isInitialized());
  EXPECT_EQ(p.iIconID, -1);
  EXPECT_EQ(p.iProfession, -1);
  EXPECT_EQ(p.iRank, 0);
  EXPECT_EQ(p.iNowLeftIngotWashTimes, 0);
  EXPECT_EQ(p.iNowIngotWashAmount, 0);
  EXPECT_EQ(p.iCurPrestige, 0);
  EXPECT_EQ(p.getSkill(), nullptr);
  EXPECT_EQ(p.getEquip(), nullptr);
  EXPECT_FALSE(p.hasBattlePos());
}

TEST_F(LordModelTest, CopiesTheRecordsAndTakesPrestigeFromThePopularity) {
  gs::TCustomHeroInfo& r = record();
  r.iIconID = 4;
  r.iCategory = 3;
  r.iRank = 2;
  r.iWashCapsCount = 11;
  r.iWashUsedIngotTimes = 5;
  dc->lordDataSource.getData().tExInfo.iNowLeftIngotWashTimes = 6;
  dc->lordDataSource.getData().tExInfo.iNowIngotWashAmount = 40;
  const TLordParam& p = lord()->getLordParam();
  EXPECT_TRUE(p.isInitialized());
  EXPECT_EQ(p.sName, "lord");
  EXPECT_EQ(p.iLevel, kLevel);
  EXPECT_EQ(p.iCurPrestige, 345);
  EXPECT_EQ(p.iIconID, 4);
  EXPECT_EQ(p.iCategory, 3);
  EXPECT_EQ(p.iRank, 2);
  EXPECT_EQ(p.iWashCapsCount, 11);
  EXPECT_EQ(p.iWashUsedIngotTimes, 5);
  EXPECT_EQ(p.iNowLeftIngotWashTimes, 6);
  EXPECT_EQ(p.iNowIngotWashAmount, 40);
  EXPECT_EQ(p.iSkillSlot, zeltest::kLordTestSkillSlot);
  EXPECT_EQ(p.mapCustSkill.size(), 1u);
  EXPECT_TRUE(p.hasBattlePos());
}

TEST_F(LordModelTest, FateListsFollowTheIdsThatHaveRows) {
  struct Case {
    const char* ids;
    std::vector<int> fates;
  } cases[] = {
      {"7|", {7}}, {"", {}}, {"404|9|7", {9, 7}},  // an id without a row is left out
  };
  ModelManager::sharedInstance();
  for (const Case& c : cases) {
    record().sFateId = c.ids;
    dc->lordDataSource.notifyObservers(nullptr);
    std::vector<int> got;
    for (const FateInfo& f : lord()->getLordParam().vecFateInfo) got.push_back(f.fateId);
    EXPECT_EQ(got, c.fates) << c.ids;
  }
}

TEST_F(LordModelTest, AHeroFateIsActiveInTheFormationAndAvailableWhenOwned) {
  record().sFateId = "7";
  record().vecLockedFateId = {7};
  dc->heroDataSource.getData().vecGameHerosInfo = {lordHero(21, 3), lordHero(22, 7)};
  struct Case {
    const char* name;
    std::vector<gs::TUserBattle> formation;
    bool fixed, available;
  } cases[] = {
      {"types 3 and 7 stand", {entry(kLordHeroId, 1, 0), entry(21, 0, 0), entry(22, 0, 1)}, true, false},
      {"only type 3 stands, 7 is owned", {entry(kLordHeroId, 1, 0), entry(21, 0, 0)}, false, true},
  };
  ModelManager::sharedInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dc->updateGroupInfo(c.formation);
    const TLordParam& p = lord()->getLordParam();
    ASSERT_EQ(p.vecFateInfo.size(), 1u);
    EXPECT_EQ(p.vecFateInfo[0].fateFixed, c.fixed);
    EXPECT_EQ(p.vecFateInfo[0].fateAvailable, c.available);
    EXPECT_TRUE(p.vecFateInfo[0].fateLocked);
    EXPECT_EQ(p.vecFateInfo[0].fateName, "fate7");
  }
}

// Level 10, class 0: minimums 120.9 / 50.5 / 600 count as 120 / 50 / 600.
TEST_F(LordModelTest, FinalValuesFromMinimumsPercentagesAndEquipment) {
  struct Case {
    const char* name;
    int profession;
    const char* fates;
    _TEquipmentPara weapon, armor, special;
    int attack, defense, troops;
  } cases[] = {
      {"bare", 0, "", {}, {}, {}, 120, 50, 600},
      {"attack sum 0.1, no equipment", 0, "7", {}, {}, {}, 132, 50, 600},
      {"special: defence only", 0, "", {}, {}, {0, 15, 0}, 120, 65, 600},
      {"special: troops before attack", 0, "", {}, {}, {9, 0, 40}, 120, 50, 640},
      {"special: attack of 1", 0, "", {}, {}, {1, 8, 0}, 121, 50, 600},
      {"weapon attack, armour defence", 0, "", {30, 99, 99}, {99, 20, 99}, {}, 150, 70, 600},
      {"class 4: equipment only", 4, "7", {30, 0, 0}, {0, 20, 0}, {0, 0, 40}, 30, 20, 40},
      {"class 1 takes its own row", 1, "", {}, {}, {}, 10, 0, 0},
  };
  dc->heroDataSource.getData().vecGameHerosInfo = {lordHero(21, 3), lordHero(22, 7)};
  dc->groupDataSource.getData().vecGroupInfo = {entry(kLordHeroId, 1, 0), entry(21, 0, 0), entry(22, 0, 1)};
  ModelManager::sharedInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worn.equips = {{61, c.weapon}, {62, c.armor}, {63, c.special}};
    const bool hasSpecial = c.special.equipAttack || c.special.equipDefense || c.special.equipHP;
    const bool hasWeapon = c.weapon.equipAttack || c.weapon.equipDefense;
    std::vector<gs::TUserBattle> group = dc->groupDataSource.getData().vecGroupInfo;
    group[0].iUserArmyID = hasWeapon ? 61 : 0;
    group[0].iUserDefenceID = hasWeapon ? 62 : 0;
    group[0].iUserSpecialID = hasSpecial ? 63 : 0;
    record().iProfession = c.profession;
    record().sFateId = c.fates;
    dc->updateGroupInfo(group);
    const TLordParam& p = lord()->getLordParam();
    EXPECT_EQ(p.iAttackValue, c.attack);
    EXPECT_EQ(p.iDefenseValue, c.defense);
    EXPECT_EQ(p.iLeadTroopsValue, c.troops);
    EXPECT_EQ(p.getSpecail() != nullptr, hasSpecial);
  }
}

TEST_F(LordModelTest, SumsIgnoreBuffsOfOtherProperties) {
  // Equipment fate 8 is active (buff property 1040101), the worn skill of
  // type 3 has buff property 7: neither changes a value. Skill fate 9 is
  // active through the worn skill 700 and adds 50% defence.
  worn.skills[81].iType = 3;
  worn.skills[81].iBuffID = 905;
  worn.equips[61] = _TEquipmentPara();
  ownEquip(61, 600);
  ownSkill(81, 700);
  wear(61, 0, 0, 81);
  record().sFateId = "8|9";
  const TLordParam& p = lord()->getLordParam();
  ASSERT_EQ(p.vecFateInfo.size(), 2u);
  EXPECT_TRUE(p.vecFateInfo[0].fateFixed);
  EXPECT_TRUE(p.vecFateInfo[1].fateFixed);
  EXPECT_EQ(p.iAttackValue, 120);
  EXPECT_EQ(p.iDefenseValue, 75);  // int(50 x 1.5)
  EXPECT_EQ(p.iLeadTroopsValue, 600);
  EXPECT_EQ(p.getSkill(), &worn.skills[81]);
  // A worn skill of type 3 with buff property 1 adds its share to attack.
  worn.skills[81].iBuffID = 904;
  dc->lordDataSource.notifyObservers(nullptr);
  EXPECT_EQ(lord()->getLordParam().iAttackValue, 150);  // int(120 x 1.25)
}

TEST_F(LordModelTest, AnEquipmentFateIsAvailableWhenOwnedElsewhere) {
  record().sFateId = "8|9";
  worn.ownedEquipTypes = {600};
  const TLordParam& p = lord()->getLordParam();
  ASSERT_EQ(p.vecFateInfo.size(), 2u);
  EXPECT_FALSE(p.vecFateInfo[0].fateFixed);
  EXPECT_TRUE(p.vecFateInfo[0].fateAvailable);
  EXPECT_FALSE(p.vecFateInfo[1].fateAvailable);  // skill 700 is owned by nobody
}

TEST_F(LordModelTest, AStoppedComputationKeepsValuesAndDropsTheWornPointers) {
  worn.equips[61].equipAttack = 30;
  wear(61, 0, 0, 0);
  LordModel* model = lord();
  ASSERT_EQ(model->getLordParam().iAttackValue, 150);
  ASSERT_NE(model->getLordParam().getEquip(), nullptr);
  struct Case {
    const char* name;
    int level, slot;
  } cases[] = {
      {"no level row", 99, zeltest::kLordTestSkillSlot},
      {"no custom skill", kLevel, 0},
      {"no boss-skill row", kLevel, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainData main = dc->mainCityDataSource.getData();
    main.iLevel = c.level;
    dc->mainCityDataSource.setData(main);
    record().iSkillSlot = c.slot;
    worn.equips.clear();  // the records the pointers named are gone
    dc->lordDataSource.notifyObservers(nullptr);
    const TLordParam& p = model->getLordParam();
    EXPECT_EQ(p.iAttackValue, 150);
    EXPECT_EQ(p.getEquip(), nullptr);
    EXPECT_EQ(p.getSkill(), nullptr);
    EXPECT_TRUE(p.isInitialized());
    record().iSkillSlot = zeltest::kLordTestSkillSlot;
    main.iLevel = kLevel;
    dc->mainCityDataSource.setData(main);
    worn.equips[61].equipAttack = 30;
    dc->lordDataSource.notifyObservers(nullptr);
  }
}

// The place is part of the record a stopped computation keeps: a formation
// that moves the lord while the level row is missing leaves the place as it
// was, and the next whole run takes the new one.
TEST_F(LordModelTest, AStoppedComputationKeepsTheLordsPlaceToo) {
  LordModel* model = lord();
  ASSERT_TRUE(model->getLordParam().hasBattlePos());
  const gs::TBattlePos before = model->getLordParam().battlePos;
  MainData main = dc->mainCityDataSource.getData();
  main.iLevel = 99;  // no level row
  dc->mainCityDataSource.setData(main);
  std::vector<gs::TUserBattle> moved = model->getBattles();
  gs::TBattlePos to;
  to.nRow = static_cast<int16_t>(before.nRow == 0 ? 1 : 0);
  to.nCol = static_cast<int16_t>(before.nCol + 1);
  for (gs::TUserBattle& b : moved)
    if (b.iUserHeroID == kLordHeroId) b.stPos = to;
  model->changeBattlePos(moved);
  EXPECT_EQ(model->getLordParam().battlePos.nRow, before.nRow);
  EXPECT_EQ(model->getLordParam().battlePos.nCol, before.nCol);
  main.iLevel = kLevel;
  dc->mainCityDataSource.setData(main);
  dc->lordDataSource.notifyObservers(nullptr);
  EXPECT_EQ(model->getLordParam().battlePos.nRow, to.nRow);
  EXPECT_EQ(model->getLordParam().battlePos.nCol, to.nCol);
}

TEST_F(LordModelTest, ChangesAreRefusedForAnotherClassOrWithoutAnEntry) {
  worn.skills[81].iClass = 2;  // the lord is class 0
  worn.skills[82].iClass = 0;
  worn.skills[83].iClass = -1;  // fits every class
  LordModel* model = lord();
  const std::vector<gs::TUserBattle> before = model->getBattles();
  EXPECT_EQ(model->changeSkill(kLordHeroId, 81), 0);
  EXPECT_EQ(model->getBattles()[0].iUserSkillID, before[0].iUserSkillID);
  EXPECT_EQ(model->changeSkill(kLordHeroId, 82), 1);
  EXPECT_EQ(model->getBattles()[0].iUserSkillID, 82);
  EXPECT_EQ(model->changeSkill(kLordHeroId, 83), 1);
  EXPECT_EQ(model->getLordParam().getSkill(), &worn.skills[83]);
  model->changeBattlePos({entry(21, 0, 0)});
  EXPECT_EQ(model->changeSkill(kLordHeroId, 82), 0);
  EXPECT_EQ(model->findUserBattle(kLordHeroId), nullptr);
  EXPECT_FALSE(model->getLordParam().hasBattlePos());
}

TEST_F(LordModelTest, NotifiesOnlyOnceComputedAndPassesTheParameterOn) {
  struct Seen : Observer {
    std::vector<int> ids;
    void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
  } seen;
  record().iSkillSlot = 0;  // nothing can be computed
  LordModel* model = lord();
  model->addObserver(&seen);
  dc->lordDataSource.notifyObservers(nullptr);
  EXPECT_TRUE(seen.ids.empty());
  record().iSkillSlot = zeltest::kLordTestSkillSlot;
  ObserverParam washed;
  washed.id = 4242;
  dc->lordDataSource.notifyObservers(&washed);
  EXPECT_EQ(seen.ids, std::vector<int>{4242});
  model->removeObserver(&seen);
}

TEST_F(LordModelTest, DestiniesMatchByKindAndId) {
  record().sFateId = "7|8|9|404";
  ModelManager::sharedInstance();
  EXPECT_TRUE(LordModel::hasDestiny(5, 0));
  EXPECT_FALSE(LordModel::hasDestiny(6, 0));
  EXPECT_TRUE(LordModel::hasDestiny(600, 1));
  EXPECT_FALSE(LordModel::hasDestiny(600, 2));
  EXPECT_TRUE(LordModel::hasDestiny(700, 2));
  EXPECT_FALSE(LordModel::hasDestiny(0, 5));
}

TEST_F(LordModelTest, CustomSkillsUnlockAtTheirLevel) {
  // Boss-skill rows 1 (level 0 in the lord tables) and 2 (level 12).
  db::TBossSkill late;
  late.iID = 2;
  late.iSkillID = 50001;
  late.iLvlValue = 12;
  db::TBossSkill early;
  early.iID = zeltest::kLordTestSkillSlot;
  early.iSkillID = 50001;
  tables.writeFile<ClientDataTable::TDBossSkill>("boss/skill.d", {{1, early}, {2, late}});
  DBSearcher::destroyInstance();
  record().mapCustSkill[2].iCustSkillSlot = 2;
  std::map<int, gs::TCustSkill>& skills = record().mapCustSkill;
  dc->lordDataSource.updateCustSkillFlag(11);
  EXPECT_EQ(skills[1].iCustSkillFlag, kCustSkillUnlocked);
  EXPECT_EQ(skills[2].iCustSkillFlag, 0);
  dc->lordDataSource.updateCustSkillFlag(12);
  EXPECT_EQ(skills[2].iCustSkillFlag, kCustSkillUnlocked);
}

// The slots visited: from 1, no further than the entries (a missing one on
// the way is added and counts), at most nine; an unlocked slot starts at
// level 1, one already unlocked keeps its level.
TEST_F(LordModelTest, CustomSkillSlotsAreVisitedFromOneToTheEntryCount) {
  zeltest::TableRows<ClientDataTable::TDBossSkill> rows;
  for (int k = 1; k <= 10; ++k) {
    rows[k].iID = k;
    rows[k].iSkillID = 50000 + k;
    rows[k].iLvlValue = k == 4 ? 30 : 5;
  }
  tables.writeFile<ClientDataTable::TDBossSkill>("boss/skill.d", rows);
  DBSearcher::destroyInstance();
  struct Case {
    const char* name;
    std::vector<int> keys;            // slots held before
    std::vector<int> unlockedBefore;  // of those, unlocked at level 4
    int level;
    std::vector<int> keysAfter;
    std::vector<int> unlockedAfter;
  };
  const Case cases[] = {
      {"slots 1 and 3: slot 2 is added on the way", {1, 3}, {}, 10, {1, 2, 3}, {1, 2, 3}},
      {"ten slots: the tenth is not visited",
       {1, 2, 3, 5, 6, 7, 8, 9, 10, 11},
       {},
       10,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {1, 2, 3, 5, 6, 7, 8, 9}},
      {"gaps up to the highest slot are filled; slot 4 stays locked below its level",
       {1, 4},
       {},
       10,
       {1, 2, 3, 4},
       {1, 2, 3}},
      {"an unlocked slot keeps its level", {1, 2}, {2}, 10, {1, 2}, {1, 2}},
      {"nothing held: nothing visited", {}, {}, 99, {}, {}},
  };
  std::map<int, gs::TCustSkill>& skills = record().mapCustSkill;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skills.clear();
    for (int k : c.keys) skills[k].iCustSkillSlot = k;
    for (int k : c.unlockedBefore) {
      skills[k].iCustSkillFlag = kCustSkillUnlocked;
      skills[k].iCustSkillLevel = 4;
    }
    dc->lordDataSource.updateCustSkillFlag(c.level);
    std::vector<int> keys, unlocked;
    for (const auto& entry : skills) {
      keys.push_back(entry.first);
      if (entry.second.iCustSkillFlag == kCustSkillUnlocked) unlocked.push_back(entry.first);
    }
    EXPECT_EQ(keys, c.keysAfter);
    EXPECT_EQ(unlocked, c.unlockedAfter);
    for (int k : c.unlockedAfter) {
      bool before = std::find(c.unlockedBefore.begin(), c.unlockedBefore.end(), k) != c.unlockedBefore.end();
      EXPECT_EQ(skills[k].iCustSkillLevel, before ? 4 : 1) << "slot " << k;
    }
  }
}

}  // namespace
}  // namespace zelframe
