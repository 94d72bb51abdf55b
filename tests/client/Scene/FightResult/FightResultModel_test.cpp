// The campaign result model converted from the data centre's record of each
// fixture fight's reply, and its edge cases: rows that are missing, heroes
// the player does not hold, indexes out of range, an unknown stage.
#include <gtest/gtest.h>

#include "client/Scene/FightResult/FightResultModel.h"
#include "tests/client/Scene/FightResult/ResultWorld.h"

using namespace zelframe;

namespace {

using resulttest::ResultTest;
using ModelTest = ResultTest;

struct Entry {
  int id, iconId, type;
  const char* name;  // UTF-8
  int quality, count;
};

struct FixtureCase {
  const char* fixture;
  bool won;
  int coins, exp, stars;
  bool lordRose;
  std::vector<Entry> entries;
};

// Worked from the fixtures' rewards and the demo tables.
TEST_F(ModelTest, EachFixtureFightConvertsToItsEntries) {
  const FixtureCase cases[] = {
      {"basic",
       true,
       500,
       120,
       3,
       false,
       {{500, 500, 0, "青铜剑", 0, -1}, {501, 501, 0, "青铜甲", 0, -1}, {10101, 1101, 1, "关羽魂魄", 0, 3}}},
      // Equipment, skills, generals, souls, items: the bag's order is not theirs.
      {"outcomes",
       true,
       200,
       60,
       1,
       false,
       {{502, 502, 0, "青铜符", 0, -1},
        {7001, 40001, 3, "烈火诀", 0, -1},
        {7002, 1103, 2, "赵云", 0, -1},
        {10104, 1104, 1, "黄忠魂魄", 0, 2},
        {60002, 60002, 4, "经验丹", 2, 1}}},
      {"melee-won", true, 300, 900, 2, true, {{60001, 60001, 4, "银两袋", 1, 2}}},
      {"melee-lost", false, 0, 0, 0, false, {}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    DataCenter::destroy();
    DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel = resulttest::kDemoLordLevel;
    take(c.fixture);
    FightResultModel m;
    m.convertWyz2UiData(nullptr);
    EXPECT_EQ(m.isWin, c.won);
    EXPECT_EQ(m.coinGained, c.coins);
    EXPECT_EQ(m.expGained, c.exp);
    EXPECT_EQ(m.stars, c.stars);
    EXPECT_EQ(m.questId, 10001);  // chapter 1, stage 1 of the demo tables
    EXPECT_EQ(m.lordUpgraded, c.lordRose);
    ASSERT_EQ(m.getDropProps().size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
      SCOPED_TRACE(i);
      const DropPropInfo* p = m.getDropProp(static_cast<int>(i));
      ASSERT_NE(p, nullptr);
      const Entry& e = c.entries[i];
      EXPECT_EQ(p->id, e.id);
      EXPECT_EQ(p->iconId, e.iconId);
      EXPECT_EQ(p->type, e.type);
      EXPECT_EQ(p->name, gbk(e.name));
      EXPECT_EQ(p->quality, e.quality);
      EXPECT_EQ(p->count, e.count);
    }
  }
}

TEST_F(ModelTest, TheLordsLevelsAndAttributesAreTheRecordsOwn) {
  take("melee-won");
  PVEFightData& f = DataCenter::sharedDataCenter()->pveFightDataSource.getData();
  EXPECT_EQ(f.lordLevel, 12);
  EXPECT_EQ(f.lordUpgradeLevel, 13);
  f.lordAttributeArr[0] = 120, f.lordAttributeArr[1] = 100, f.lordAttributeArr[2] = 900;
  f.lordUpgradeAttributeArr[0] = 130, f.lordUpgradeAttributeArr[1] = 108, f.lordUpgradeAttributeArr[2] = 990;
  FightResultModel m;
  m.convertWyz2UiData(nullptr);
  EXPECT_EQ(m.getLordPreUpgradeLvl(), 12);
  EXPECT_EQ(m.getLordUpgradeLvl(), 13);
  EXPECT_EQ(m.getLordAttributeArr()[2], 900);
  EXPECT_EQ(m.getLordUpgradeAttributeArr()[0], 130);
}

TEST_F(ModelTest, RewardsWithoutRowsAreLeftOutAndTheRestMoveUp) {
  gs::TRewardBag bag;
  gs::TEquipmentInfo missing, known;
  missing.iEquipId = 999;
  known.iEquipId = 501;
  bag.vecEquip = {missing, known};
  gs::TUserHeroSoul noSoul;
  noSoul.iSoulID = 9999;
  bag.vecSoul = {noSoul};
  gs::TGameSkill noSkill;
  noSkill.iSkillID = 49999;
  bag.vecSkill = {noSkill};
  gs::TUserEquipDebris noFragment;
  noFragment.iDebrisID = 9;
  bag.vecEquipDebris = {noFragment};
  FightResultModel m;
  m.handleRewardBag(bag);
  ASSERT_EQ(m.getDropProps().size(), 1u);
  EXPECT_EQ(m.getDropProp(0)->id, 501);
  EXPECT_EQ(m.getDropProp(-1), nullptr);
  EXPECT_EQ(m.getDropProp(1), nullptr);
}

TEST_F(ModelTest, LevelUpsNameHeldHeroesAndSkipTheOthers) {
  // The player holds hero 2 (general 102) at level 8; hero 77 is nobody's.
  gs::TGameHeroInfo mine;
  mine.iID = 2;
  mine.iHeroID = 102;
  mine.iLevel = 8;
  DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo = {mine};
  take("melee-won");  // raises hero 2 to 9 and the lord to 13
  FightResultModel m;
  m.convertWyz2UiData(nullptr);
  EXPECT_TRUE(m.lordUpgraded);
  ASSERT_EQ(m.levelUpHeroes.size(), 1u);
  EXPECT_EQ(m.levelUpHeroes[0].heroName, gbk("张飞"));
  EXPECT_EQ(m.levelUpHeroes[0].level, 9);

  FightResultModel other;
  other.handleLvlUpHero({1, 77, 2});
  EXPECT_TRUE(other.lordUpgraded);
  ASSERT_EQ(other.levelUpHeroes.size(), 1u);
  EXPECT_EQ(other.levelUpHeroes[0].level, 9);
}

TEST_F(ModelTest, AStageWithoutARowHasNoQuest) {
  gs::TPVERsp rsp;
  std::string why;
  ASSERT_TRUE(zeltest::fightFixtureReply("basic", rsp, &why)) << why;
  rsp.stPVEMonsterInfo.iChapterID = 7;
  rsp.stPVEMonsterInfo.iStageID = 3;
  DataCenter::sharedDataCenter()->updatePVEFightInfo(rsp);
  FightResultModel m;
  m.convertWyz2UiData(nullptr);
  EXPECT_EQ(m.questId, -1);
}

}  // namespace
