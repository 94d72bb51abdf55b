// The shared dialogs, notices, loading screen and settings page as the
// harness draws them from the demo set: a few pixels of each where the
// package's layout puts its rectangles, so a screen that paints nothing, or
// paints it elsewhere, fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/{CommonScene,LoginRes,Store}.pakx.
const uint32_t kBlack = 0x000000, kGold = 0xC9A45C, kPanel = 0x3A2718, kOk = 0x3C8D40, kCancel = 0xA8432F,
               kClose = 0x7A7A7A, kToast = 0x483828, kGaugeBg = 0x1E2A3A, kGaugeBand = 0x2F4A6A,
               kGaugeFill = 0xF0D080, kSettingsBg = 0x14100C;
// A 480 x 300 dialog centred on the 640 x 1024 screen.
const int kDialogX = (640 - 480) / 2, kDialogY = (1024 - 300) / 2;
// The toast's 440 x 60 background, 7/8 opaque over black.
const int kToastX = (640 - 440) / 2, kToastY = (1024 - 60) / 2;
const double kToastAlpha = 0xE0 / 255.0;

uint32_t over(uint32_t rgb, double alpha) {
  auto ch = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * alpha + 0.5) << shift; };
  return ch(16) | ch(8) | ch(0);
}

std::vector<Spot> dialog(int okX, int cancelX, bool close) {
  std::vector<Spot> s = {{kDialogX + 1, kDialogY + 1, kGold, "border"},
                         {kDialogX + 10, kDialogY + 10, kPanel, "panel"},
                         {kDialogX - 5, kDialogY - 5, kBlack, "outside"}};
  if (okX >= 0) s.push_back({kDialogX + okX + 10, kDialogY + 230, kOk, "sprite 0"});
  if (cancelX >= 0) s.push_back({kDialogX + cancelX + 10, kDialogY + 230, kCancel, "sprite 1"});
  if (close) s.push_back({kDialogX + 440, kDialogY + 20, kClose, "close sprite"});
  return s;
}

class SharedScreens : public ScreenSpots {};

TEST_P(SharedScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, SharedScreens,
    ::testing::Values(Case{"dialog-confirm", dialog(170, -1, true)},
                      Case{"dialog-yesno", dialog(60, 280, true)},
                      Case{"dialog-reconnection", dialog(60, 280, false)},
                      Case{"dialog-spending-tips", dialog(60, 280, false)},
                      Case{"dialog-quit", dialog(60, 280, false)},
                      Case{"toast",
                           {{kToastX + 3, kToastY + 3, over(kToast, kToastAlpha), "background"},
                            {kToastX - 3, kToastY - 3, kBlack, "outside"}}},
                      // The return button (sprite 0 at 500, 40) stays hidden for the first seconds.
                      Case{"gauge",
                           {{5, 5, kGaugeBg, "background"},
                            {320, 400, kGaugeBand, "band"},
                            {80, 830, kGaugeFill, "bar"},
                            {560, 65, kGaugeBg, "hidden return button"}}},
                      // Icons from shop.pakx, Skill.pakx and Character.pakx, each 100 x 100
                      // rectangle showing its 80 x 80 (skill: 70 x 70) image and frame inset.
                      Case{"icons",
                           {{5, 5, 0x202830, "ground"},
                            {52, 312, 0x4A90E2, "item frame, quality 2"},
                            {60, 350, 0x2E8B57, "item 60002, left half"},
                            {120, 350, 0x6FCF97, "item 60002, right half"},
                            {212, 312, 0xF0A030, "currency frame, quality 4"},
                            {220, 330, 0xF2C94C, "currency 1"},
                            {377, 350, 0xA75FE0, "skill frame, quality 3"},
                            {390, 350, 0x1F618D, "skill 40001"},
                            {365, 305, 0xA75FE0, "level badge, quality 3"}}},
                      // Both switches on: sub-image 0.
                      Case{"settings",
                           {{5, 5, kSettingsBg, "background"},
                            {42, 162, kGold, "panel border"},
                            {480, 314, kOk, "effect switch on"},
                            {480, 234, kOk, "music switch on"},
                            {320, 772, kCancel, "logout button"}}}),
    caseName);

// The wait dialog goes where its own code puts it: the package's square in
// the middle of its dark box.
TEST(SharedScreensWait, TheWaitDialogShowsItsBox) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_TRUE(screens::renderScreen("network-wait", stage));
  zelframe::WaitingAnimation* w = zelframe::WaitingAnimation::shareInstance();
  ASSERT_TRUE(zelframe::WaitingAnimation::hasWaitingAnimation());
  EXPECT_TRUE(near(stage.at(w->getX() + 100, w->getY() + 100), kGold));
  EXPECT_TRUE(near(stage.at(w->getX() + 10, w->getY() + 10), over(0x181818, 0xC0 / 255.0)));
}

// The quit dialog's tip line, in its own colour, inside item 3 (420 x 40 at
// 30, 50), for the demo lord's level.
TEST(SharedScreensQuit, TheTipLineOfTheLordsLevelIsDrawn) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_TRUE(screens::renderScreen("dialog-quit", stage));
  int tipPixels = 0;
  for (int y = kDialogY + 50; y < kDialogY + 90; ++y)
    for (int x = kDialogX + 30; x < kDialogX + 450; ++x) tipPixels += near(stage.at(x, y), 0x659F92);
  EXPECT_GT(tipPixels, 20);
}

// Studio animations step by the stage's frame period while it lives (the
// engine's own frame loop is not running), and by the engine's afterwards.
TEST(SharedScreensHarness, AnimationsStepByTheStagesFrames) {
  const int64_t engine = zelframe::studiohost::timePerFrame();
  {
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    EXPECT_EQ(zelframe::studiohost::timePerFrame(), screens::kFrameMs);
  }
  EXPECT_EQ(zelframe::studiohost::timePerFrame(), engine);
}

// The main screen's parts make the tutorial controller as they show; the
// next screen starts without it.
TEST(SharedScreensHarness, EachStageStartsWithoutTheTutorialController) {
  {
    screens::Stage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(screens::renderScreen("main-city", stage));
    ASSERT_NE(zelframe::GuideCenter::existingInstance(), nullptr);
  }
  EXPECT_EQ(zelframe::GuideCenter::existingInstance(), nullptr);
}

TEST(SharedScreensHarness, AnUnknownScreenIsRefused) {
  screens::Stage stage;
  std::string error;
  EXPECT_FALSE(screens::renderScreen("no-such-screen", stage, &error));
  EXPECT_NE(error.find("no-such-screen"), std::string::npos);
}

}  // namespace
