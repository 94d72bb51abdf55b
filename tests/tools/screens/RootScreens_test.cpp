// The root scene's screens as the harness draws them from the demo set: the
// placeholder page of a feature not built yet fills the pages' place (item
// 4 of map scene 0 of "Mainscene.pakx"), and broadcast lines run into the
// band from its right end, each after its icon, over the band's background.
#include <gtest/gtest.h>

#include <string>

#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tests/tools/screens/ScreenSpots.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace {

using screentest::near;

// tools/demores/desc/packages/Mainscene.pakx/root.json.
const int kPagesY = 162;
const int kBandH = 42;
const uint32_t kBandIcon = 0xE0B040;

std::string show(screens::Pixel p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

TEST(RootScreens, ThePlaceholderFillsThePagesPlace) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  // Every entry has its page: the lord's is left out for the test.
  zelframe::MainPages::registerPage(zelframe::ENTRY_SELF, nullptr);
  stage.onTeardown([] {
    zelframe::MainPages::registerPage(zelframe::ENTRY_SELF,
                                      [] { return new zelframe::LordScene(zelframe::LORD_TAB_INFO); });
  });
  zelframe::RootScene* root = screens::showRootScene(stage);
  root->gotoSelf(zelframe::LORD_TAB_INFO);
  stage.frames(screens::kDefaultFrames);
  const uint32_t panel = zelframe::PlaceholderPage::kBackColour & 0xFFFFFF;
  for (int y : {kPagesY + 2, 300, 600}) {
    screens::Pixel p = stage.at(320, y);
    EXPECT_TRUE(near(p, panel)) << "page at 320," << y << ": " << show(p);
  }
  screens::Pixel above = stage.at(320, kPagesY - 2);
  EXPECT_FALSE(near(above, panel, 2)) << "above the pages' place: " << show(above);
  // Nothing over the root's own background between the band and the bar.
  screens::Pixel gap = stage.at(320, kBandH + 1);
  EXPECT_FALSE(near(gap, panel, 2)) << show(gap);
}

// The band's text colour, light on the dark root.
bool textPixel(screens::Pixel p) { return p.r > 150 && p.g > 150 && p.b > 120; }

TEST(RootScreens, BroadcastLinesEnterTheBandFromTheRight) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("root-broadcast", stage, &error)) << error;
  int right = 0, left = 0, below = 0;
  for (int y = 0; y < kBandH; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool t = textPixel(stage.at(x, y));
      if (t && x >= 400) ++right;
      if (t && x < 200) ++left;
    }
  }
  for (int y = kBandH + 4; y < kBandH + 40; ++y)
    for (int x = 400; x < 640; ++x) below += textPixel(stage.at(x, y));
  EXPECT_GT(right, 20);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(below, 0);
  // Each line starts with the band's icon (sprite 56), 30 pixels square.
  int icon = 0;
  for (int y = 0; y < kBandH; ++y)
    for (int x = 300; x < 640; ++x) icon += near(stage.at(x, y), kBandIcon);
  EXPECT_GT(icon, 600);
  // The band's dark background (sprite 55) lies over the page below it.
  screens::Pixel band = stage.at(5, kBandH / 2), page = stage.at(5, kBandH + 20);
  EXPECT_LT(band.r + band.g + band.b + 60, page.r + page.g + page.b) << show(band) << " over " << show(page);
}

}  // namespace
