// The stage's shared GL context after another context came and went, as a
// GL test fixture's does between two stages: the stage draws into its own.
// The stage starts the system as the client does: the figures the formula
// scripts work out are on its screens.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "tools/screens/Stage.h"

namespace {

TEST(StageContext, AStageAfterAnotherContextWasDestroyedStillMakesTextures) {
  { screens::Stage first; }
  {
    zelframe::HeadlessGL other;
    if (!other.create(16, 16)) GTEST_SKIP() << other.error();
  }  // leaves no context current
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  GLuint id = 0;
  glGenTextures(1, &id);
  EXPECT_NE(id, 0u);
  glDeleteTextures(1, &id);
}

// 张飞 (hero 1002: level 8, rank 1, with 白银剑) as the hero detail shows
// him: (100 + 10 * 7) * 1.1 + 68 + 10 attack, (80 + 8 * 7) * 1.1 + 8
// defence, (900 + 90 * 7) * 1.1 + 30 life; the same on a second stage,
// which loads the scripts again over its own roots.
TEST(StageFormulas, TheHeroDetailsFiguresComeFromTheFormulaScripts) {
  for (int round = 0; round < 2; ++round) {
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string error;
    ASSERT_TRUE(screens::renderScreen("hero-detail", stage, &error)) << error;
    zelframe::THeroParam* zhang = zelframe::HeroModel::getHeroParam(1002);
    ASSERT_NE(zhang, nullptr) << round;
    EXPECT_EQ(zhang->getAttack(), 265) << round;
    EXPECT_EQ(zhang->getDefence(), 157) << round;
    EXPECT_EQ(zhang->getHP(), 1713) << round;
  }
}

}  // namespace
