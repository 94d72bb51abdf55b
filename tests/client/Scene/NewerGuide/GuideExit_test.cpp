// A program that ends without its singletons' ends (a crash handler, a
// script's exit) leaves the tutorial controller and its pages alone: the
// exit handlers must not destroy one after what it walks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/GuideCenter.h"

using namespace zelframe;

namespace {

void exitWithAPageOfTheController() {
  GuideCenter* guide = GuideCenter::shareInstance();
  // Made after the controller, so its bookkeeping would go first at exit.
  auto* page = new GuideScene(nullptr, 0, "Missing.pakx");
  page->setShouldShowNextGuideSceneCallback(
      guide, static_cast<SEL_ShouldShowNextGuideScene>(&GuideCenter::onNewerGuiding));
  std::exit(0);
}

TEST(GuideExitDeathTest, ControllerWithALivePageLeavesQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exitWithAPageOfTheController(), ::testing::ExitedWithCode(0), "");
}

// A page shown on the system object goes with it, so that the controller's
// end at exit finds no page whose window is gone; a page elsewhere stays.
TEST(GuidePagesOnAWindow, GoWithTheSystemObjectTheyAreShownOn) {
  auto* game = new LumoGameSystem();
  Component other;
  auto* onGame = new GuideScene(game, 0, "Missing.pakx");
  game->append(onGame);
  auto* onOther = new GuideScene(&other, 0, "Missing.pakx");
  other.append(onOther);
  const uint32_t gone = onGame->getSerial(), kept = onOther->getSerial();
  delete game;
  SystemManager::gc();
  EXPECT_EQ(GuideScene::findLive(gone), nullptr);
  EXPECT_EQ(GuideScene::findLive(kept), onOther);
  EXPECT_EQ(onOther->getMotherWindow(), &other);
  GuideScene::destroyPagesOn(&other);
  EXPECT_EQ(GuideScene::findLive(kept), nullptr);
  EXPECT_EQ(other.getComponentsCount(), 0);
  SystemManager::gc();
}

}  // namespace
