// The friends' add page as the harness draws it from the demo set
// (tools/demores/desc/packages/Friend.pakx): its title, its prompt and the
// field to type the name in stand above the page's ground.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

const uint32_t kFriendGround = 0x2B1D14, kFriendTitle = 0x5D4037, kFriendFieldBorder = 0xC9A45C,
               kFriendField = 0xF5E6C8, kFriendAdd = 0x2E7D32;

// The page lies at (0, 162); its field at (70, 210), 500 x 60, in a border
// four points wider.
TEST(FriendScreens, TheAddPageShowsItsFieldAndPrompt) {
  screentest::expectSpots("friend-add",
                          {
                              {80, 162 + 240, kFriendField, "the name field"},
                              {560, 162 + 240, kFriendField, "the name field's right end"},
                              {67, 162 + 240, kFriendFieldBorder, "the field's border"},
                              {180, 162 + 65, kFriendTitle, "the title"},
                              {320, 162 + 300, kFriendGround, "the ground below the field"},
                              {130, 162 + 330, kFriendAdd, "the add button"},
                          },
                          {{170, 162 + 60, 300, 56, kFriendTitle, "添加好友"},
                           {70, 162 + 160, 500, 30, kFriendGround, "输入好友的昵称"}});
}

// A request row's nickname is drawn in its fixed olive (0x68623C): the
// row's ground under it must stand well apart from that ink, as a light
// ground does (a brown one left 玩家7 unreadable).
TEST(FriendScreens, ARequestsNameReadsOnItsRow) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen("friend-requests", stage, &error)) << error;
  auto luma = [](int r, int g, int b) { return (299 * r + 587 * g + 114 * b) / 1000; };
  const int ink = luma(0x68, 0x62, 0x3C);
  // The first row at (20, 252): its ground right of the texts, left of 同意.
  const screens::Pixel ground = stage.at(20 + 380, 252 + 10);
  EXPECT_GE(std::abs(luma(ground.r, ground.g, ground.b) - ink), 80)
      << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
  // The name itself is there, in its ink.
  int inked = 0;
  for (int y = 252 + 18; y < 252 + 48; ++y)
    for (int x = 20 + 24; x < 20 + 124; ++x) inked += screentest::near(stage.at(x, y), 0x68623C, 30);
  EXPECT_GE(inked, screentest::kLabelInk);
}

}  // namespace
