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
const uint32_t kBlack = 0x000000, kGold = 0xC9A45C, kPanel = 0x3A2718, kOk = 0x2E7D32, kCancel = 0xA8432F,
               kSharedClose = 0x5C5C5C, kToast = 0x483828, kGaugeBg = 0x1E2A3A, kGaugeBand = 0x2F4A6A,
               kGaugeFill = 0xF0D080, kSettingsBg = 0x14100C, kSwitchRow = 0x5A4128, kSharedPage = 0x8C6A3A;
// A 480 x 300 dialog centred on the 640 x 1024 screen.
const int kDialogX = (640 - 480) / 2, kDialogY = (1024 - 300) / 2;
// The toast's 440 x 60 background, 7/8 opaque over black.
const int kToastX = (640 - 440) / 2, kToastY = (1024 - 60) / 2;
const double kToastAlpha = 0xE0 / 255.0;

uint32_t over(uint32_t rgb, double alpha) {
  auto ch = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * alpha + 0.5) << shift; };
  return ch(16) | ch(8) | ch(0);
}

// A dialog's spots, and its buttons' labels.
Case dialog(const char* screen, int okX, int cancelX, bool close) {
  Case c{screen,
         {{kDialogX + 1, kDialogY + 1, kGold, "border"},
          {kDialogX + 10, kDialogY + 10, kPanel, "panel"},
          {kDialogX - 5, kDialogY - 5, kBlack, "outside"}}};
  std::vector<Spot>& s = c.spots;
  if (okX >= 0) {
    s.push_back({kDialogX + okX + 4, kDialogY + 224, kOk, "sprite 0"});
    c.labels.push_back({kDialogX + okX, kDialogY + 220, 140, 56, kOk, "sprite 0"});
  }
  if (cancelX >= 0) {
    s.push_back({kDialogX + cancelX + 4, kDialogY + 224, kCancel, "sprite 1"});
    c.labels.push_back({kDialogX + cancelX, kDialogY + 220, 140, 56, kCancel, "sprite 1"});
  }
  if (close) {
    s.push_back({kDialogX + 428, kDialogY + 12, kSharedClose, "close sprite"});
    c.labels.push_back({kDialogX + 424, kDialogY + 8, 48, 48, kSharedClose, "close sprite"});
  }
  return c;
}

class SharedScreens : public ScreenSpots {};

TEST_P(SharedScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, SharedScreens,
    ::testing::Values(dialog("dialog-confirm", 170, -1, true), dialog("dialog-yesno", 60, 280, true),
                      dialog("dialog-reconnection", 60, 280, false),
                      dialog("dialog-spending-tips", 60, 280, false), dialog("dialog-quit", 60, 280, false),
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
                            {365, 305, 0x221530, "level badge, quality 3 (dark under its digits)"}}},
                      // Both switches on: sub-image 0. The page is the store's help tab, its
                      // panel's size (620 x 672).
                      Case{"settings",
                           {{5, 5, kSettingsBg, "background"},
                            {42, 2, kGold, "panel border"},
                            {424, 134, kOk, "effect switch on"},
                            {424, 54, kOk, "music switch on"},
                            {204, 584, kCancel, "logout button"}},
                           {{420, 130, 120, 48, kOk, "the effect switch"},
                            {420, 50, 120, 48, kOk, "the music switch"},
                            {80, 130, 260, 48, kSwitchRow, "the effects row"},
                            {80, 50, 260, 48, kSwitchRow, "the music row"},
                            {70, 240, 240, 64, kSharedPage, "page button 1"},
                            {330, 240, 240, 64, kSharedPage, "page button 2"},
                            {70, 340, 240, 64, kSharedPage, "page button 3"},
                            {200, 580, 240, 64, kCancel, "the logout button"}}}),
    caseName);

// The wait dialog shades the whole screen over the main screen and shows
// its sign in the middle.
TEST(SharedScreensWait, TheWaitDialogShadesTheScreenWithItsSignInTheMiddle) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_TRUE(screens::renderScreen("network-wait", stage));
  zelframe::WaitingAnimation* w = zelframe::WaitingAnimation::shareInstance();
  ASSERT_TRUE(zelframe::WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(w->getWidth(), screens::kScreenW);
  EXPECT_EQ(w->getHeight(), screens::kScreenH);
  const double kShade = 1 - 0x99 / 255.0;
  // The sign, 160 x 80 in the middle, says what is going on.
  EXPECT_TRUE(near(stage.at(244, 476), kGold));
  EXPECT_TRUE(near(stage.at(395, 547), kGold));
  EXPECT_GE(inkIn(stage, {240, 472, 160, 80, kGold, "the sign"}), kLabelInk);
  // The main city's ground and the function bar's selected item, shaded.
  EXPECT_TRUE(near(stage.at(320, 520 + 200), over(0x3B6E3B, kShade), 12));
  EXPECT_TRUE(near(stage.at(17, 947), over(0xFFD34D, kShade), 12));
}

// Pixels of the toast's text colour (0xFFF799) in a rectangle.
int toastInk(const screens::Stage& stage, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += near(stage.at(x, y), 0xFFF799, 24);
  return n;
}

// The time-out's word is read above the wait box: the toast's background
// over the middle of the sign, its letters whole in it.
TEST(SharedScreensToast, TheTimeOutIsReadAboveTheWaitBox) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_TRUE(screens::renderScreen("toast-over-wait", stage));
  ASSERT_TRUE(zelframe::WaitingAnimation::hasWaitingAnimation());
  EXPECT_FALSE(near(stage.at(244, 490), kGold));  // the sign's middle is under the toast
  EXPECT_GT(toastInk(stage, kToastX, kToastY, 440, 60), 100);
  for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
}

// A refusal wider than the toast's background stands whole in its box,
// the background drawn out to the box's ends.
TEST(SharedScreensToast, ALongRefusalStandsInItsBox) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_TRUE(screens::renderScreen("toast-long", stage));
  for (const std::string& fault : stage.textFaults()) ADD_FAILURE() << fault;
  EXPECT_EQ(toastInk(stage, 0, 0, screens::kScreenW, kToastY), 0);
  EXPECT_EQ(toastInk(stage, 0, kToastY + 60, screens::kScreenW, screens::kScreenH - kToastY - 60), 0);
  EXPECT_GT(toastInk(stage, 0, kToastY, screens::kScreenW, 60), 100);
  EXPECT_TRUE(near(stage.at(kToastX - 10, kToastY + 3), over(kToast, kToastAlpha)));
  EXPECT_TRUE(near(stage.at(640 - kToastX + 10, kToastY + 3), over(kToast, kToastAlpha)));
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
