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

}  // namespace
