// A program that ends without its singletons' ends (a crash handler, a
// script's exit) leaves the tutorial controller and its pages alone: the
// exit handlers must not destroy one after what it walks.
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
