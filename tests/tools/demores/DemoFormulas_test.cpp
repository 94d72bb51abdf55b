// The demo set's formula scripts through the client's own start: the game
// system's start installs the script engine over the set's roots, the
// formula holder's bridges run the shipped scripts, and the figures are the
// ones worked out by hand from the demo rows (tools/demores/README.md,
// "Formula scripts").
#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

// The host's own test scene as the first one: the start shows it instead
// of the logo, whose start-up flow is not what is looked at here.
struct QuietFirstScene {
  QuietFirstScene() { Settings::set("zel.first_scene", "test"); }
  ~QuietFirstScene() { Settings::unset("zel.first_scene"); }
};

class DemoFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    // A holder made before any start holds bridges that never loaded.
    FormularHolder::destroyInstance();
    stage.system().start();
    holder = FormularHolder::shareInstance();
    // The login after the start, as the client has it: the screens' models
    // are built over the loaded formulas.
    ASSERT_TRUE(DataCenter::sharedDataCenter()->initFromLoginFile(demores::replyPath("login")));
  }
  void TearDown() override {
    FormularHolder::destroyInstance();
    // The stage's later users run without an installed engine, as before.
    ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    DBSearcher::destroyInstance();
  }
  QuietFirstScene quiet;
  screens::Stage stage;
  FormularHolder* holder = nullptr;
};

TEST_F(DemoFormulas, EveryShippedScriptRunsFromTheBundle) {
  EXPECT_TRUE(holder->getHeroFormular()->isLoaded());
  EXPECT_TRUE(holder->getHeavenFormular()->isLoaded());
  EXPECT_TRUE(holder->getEquipFormular()->isLoaded());
  EXPECT_TRUE(holder->getSkillFormular()->isLoaded());
}

// 张飞 (hero 1002, general 102): level 8, rank 1; base 100 / 80 / 900,
// growth 10 / 8 / 90 a level, rank 1 adds 10 %.
TEST_F(DemoFormulas, AHerosFiguresGrowWithLevelAndRank) {
  HeroFormular* f = holder->getHeroFormular();
  ASSERT_TRUE(f->init(1002));
  EXPECT_FLOAT_EQ(f->getAttack(), 187.0f);   // (100 + 10 * 7) * 1.1
  EXPECT_FLOAT_EQ(f->getDefence(), 149.6f);  // (80 + 8 * 7) * 1.1
  EXPECT_FLOAT_EQ(f->getHP(), 1683.0f);      // (900 + 90 * 7) * 1.1
  EXPECT_FALSE(f->init(4242));               // not the player's
  EXPECT_FLOAT_EQ(f->getAttack(), 0.0f);

  // On the hero screens: in the line-up with 白银剑 (piece 2004, level 7:
  // 50 + 3 * 6 = 68 attack), plus the trained values 10 / 8 / 30.
  THeroParam* zhang = HeroModel::getHeroParam(1002);
  ASSERT_NE(zhang, nullptr);
  EXPECT_EQ(zhang->getAttack(), 265);
  EXPECT_EQ(zhang->getDefence(), 157);
  EXPECT_EQ(zhang->getHP(), 1713);
}

// 关羽 (hero 1001: level 5, rank 0) consuming the other 关羽 (1017, rank 0):
// 2 points reach rank 1 (rank 0 needs 2).
TEST_F(DemoFormulas, AnEvolutionPreviewClimbsTheRankRows) {
  HeroFormular* f = holder->getHeroFormular();
  ASSERT_TRUE(f->initPreview(1001, {1017}));
  EXPECT_EQ(f->getEvolvedHerosExp(), 2);
  EXPECT_EQ(f->getRankPreview(), 1);
  EXPECT_FLOAT_EQ(f->getAttackForPreview(), 154.0f);   // (100 + 10 * 4) * 1.1
  EXPECT_FLOAT_EQ(f->getDefenceForPreview(), 123.2f);  // (80 + 8 * 4) * 1.1
  EXPECT_FLOAT_EQ(f->getBloodForPreview(), 1386.0f);   // (900 + 90 * 4) * 1.1
  EXPECT_FLOAT_EQ(f->getAttack(), 140.0f);             // its own rank stays
  f->clear();
  EXPECT_EQ(f->getRankPreview(), 0);
  EXPECT_EQ(f->getEvolvedHerosExp(), 0);
}

// 白银剑 (piece 2004, equipment 503: base money 200) at level 7.
TEST_F(DemoFormulas, AnUpgradeCostsTheBaseMoneyTimesTheNextLevel) {
  EquipFormular* f = holder->getEquipFormular();
  ASSERT_TRUE(f->initUpgradeLvlPreview(2004, 8, 0));
  EXPECT_EQ(f->getCostMoneyByUpgrade(7), 1600);  // 200 * 8
  EXPECT_EQ(f->getEquipAttack(), 68);            // 50 + 3 * 6
  EXPECT_EQ(f->getEquipAttackPreview(), 71);     // 50 + 3 * 7
  ASSERT_TRUE(f->initUpgradeLvlPreview(2004, 8, 50));
  EXPECT_EQ(f->getEquipAttackPreview(), 106);  // 71 * 1.5

  // The upgrade screen's walk: one step, then up to the lord's level 12.
  EquipModel* model = EquipModel::sharedModel();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->initUpgradeLvlPreview(2004, 7, 0));
  float cost = 0;
  int reached = 0;
  EXPECT_EQ(model->getEquipUpgradeToTopCostMoney(7, 12, false, cost, reached), 0);
  EXPECT_FLOAT_EQ(cost, 1600.0f);
  EXPECT_EQ(reached, 8);
  cost = 0;
  reached = 0;
  EXPECT_EQ(model->getEquipUpgradeToTopCostMoney(7, 12, true, cost, reached), 0);
  EXPECT_FLOAT_EQ(cost, 12600.0f);  // 200 * (8 + 9 + 10 + 11 + 12 + 13)
  EXPECT_EQ(reached, 13);
}

// 青铜剑 (piece 2001: level 1, rank 0) consuming another (2014): 3 points
// reach rank 1, whose 20 % of the rank growth 30 counts with level 1's
// property bonus 1.05.
TEST_F(DemoFormulas, AnEquipmentEvolutionPreviewAddsTheRankGrowth) {
  EquipFormular* f = holder->getEquipFormular();
  const std::vector<int> materials{2014};
  ASSERT_TRUE(f->initPreview(2001, &materials));
  EXPECT_EQ(f->calcSelectEquipTotalExp(), 3);
  EXPECT_EQ(f->getRankPreview(), 1);
  EXPECT_EQ(f->getEquipAttack(), 30);
  EXPECT_EQ(f->getEquipAttackPreview(), 36);  // 30 + 30 * 0.2 * 1.05
  EXPECT_EQ(f->getEvolutionPreview(), 0);     // all 3 taken by rank 0
  // 2013 (level 2, 1 of 3) consuming 2014: 4, rank 1 with 1 of 6; 33 +6.
  ASSERT_TRUE(f->initPreview(2013, &materials));
  EXPECT_EQ(f->getRankPreview(), 1);
  EXPECT_EQ(f->getEvolutionPreview(), 1);
  EXPECT_EQ(f->getEquipAttack(), 33);
  EXPECT_EQ(f->getEquipAttackPreview(), 39);  // 33 + 30 * 0.2 * 1.1
}

// 烈火诀 (skill 3001, 40001 level 1: power 60); levels need 30, 60, 90, 120.
TEST_F(DemoFormulas, ASkillUpgradePreviewClimbsTheLevelRows) {
  struct Case {
    std::vector<int> materials;
    int points, level, power, left;
  };
  const Case cases[] = {
      {{3006}, 50, 2, 70, 20},          // 寒冰诀 level 1: 50; 30 to level 2
      {{3005}, 350, 5, 100, 50},        // 烈火诀 level 5: 50 + 30 + 60 + 90 + 120; 300 to the last level
      {{3006, 3004}, 280, 4, 90, 100},  // and 疾风诀 level 4: 50 + 30 + 60 + 90; 120 short of 5
      {{}, 0, 1, 60, 0},
  };
  SkillFormular* f = holder->getSkillFormular();
  for (const Case& c : cases) {
    _TSelectSkillInfo selection;
    selection.vecGID = c.materials;
    ASSERT_TRUE(f->initPreview(3001, &selection));
    EXPECT_EQ(f->calcSelectSkillTotalExp(), c.points) << c.materials.size();
    EXPECT_EQ(f->getSkillLevelPreview(), c.level) << c.points;
    EXPECT_EQ(f->getSkillSwordPreview(), c.power) << c.points;
    EXPECT_EQ(f->getSkillExpPreview(), c.left) << c.points;
    EXPECT_EQ(f->getSkillSword(), 60);
  }
}

}  // namespace
