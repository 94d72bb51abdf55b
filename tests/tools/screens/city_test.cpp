// The main city as the harness draws it from the demo set: its ground and
// buildings where map scene 1 of "Mainscene.pakx" puts their rectangles,
// the buttons and the gift icon at their items, each with its label, the
// friend mark hidden while no friend notice waits.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

// Colours of tools/demores/desc/packages/Mainscene.pakx/city.json.
const uint32_t kCityMapGround = 0x3B6E3B, kPalace = 0xB71C1C, kHeroes = 0x1565C0, kEquipment = 0x6A1B9A,
               kSkills = 0x00838F, kFriends = 0xEF6C00, kBag = 0x5D4037, kNpc = 0xFFD54F, kGift = 0xC2185B,
               kActivity = 0xF9A825, kTask = 0x2E7D32, kHint = 0xFFEA00, kFriendRequest = 0xFF1744,
               kGiftReady = 0xFF4081, kInbox = 0x7B1FA2;

TEST(CityScreen, PaintsMapSceneOne) {
  screentest::expectSpots("main-city",
                          {
                              {226, 186, kPalace, "palace (item 10)"},
                              {46, 366, kHeroes, "heroes (item 11)"},
                              {246, 366, kEquipment, "equipment (12)"},
                              {446, 366, kSkills, "skills (13)"},
                              {46, 566, kFriends, "friends (14)"},
                              {446, 566, kBag, "bag (15)"},
                              {243, 583, kNpc, "first NPC (sprite 8)"},
                              {363, 583, kNpc, "third NPC (sprite 10)"},
                              {320, 520, kCityMapGround, "ground between rows"},
                              {195, 550, kCityMapGround, "friend mark hidden"},
                              {545, 175, kGift, "gift icon at item 3"},
                              {580, 280, kCityMapGround, "no inbox icon at item 4"},
                              {25, 175, kActivity, "activities at item 5"},
                              {25, 785, kTask, "daily tasks at item 2"},
                              // The demo lord (level 12) before the lord-position guide: the hint shows.
                              {403, 173, kHint, "lord-palace hint (a corner: 新 stands in its middle)"},
                          },
                          {
                              {220, 180, 200, 150, kPalace, "the palace"},
                              {40, 360, 160, 120, kHeroes, "the heroes"},
                              {240, 360, 160, 120, kEquipment, "the equipment"},
                              {440, 360, 160, 120, kSkills, "the skills"},
                              {40, 560, 160, 120, kFriends, "the friends"},
                              {440, 560, 160, 120, kBag, "the bag"},
                              {240, 580, 50, 70, kNpc, "an NPC"},
                              {540, 170, 80, 80, kGift, "the gift icon"},
                              {20, 170, 96, 96, kActivity, "the activities"},
                              {20, 780, 96, 96, kTask, "the daily tasks"},
                          });
}

// A friend request, a gift to take and gifts in the inbox: the mark in its
// first state, the gift icon in its reward look, the inbox icon beside it.
TEST(CityScreen, ShowsWhatWaits) {
  screentest::expectSpots("main-city-notices",
                          {
                              {195, 550, kFriendRequest, "friend mark, state 0"},
                              {545, 175, kGiftReady, "gift icon, state 2 at item 3"},
                              {545, 275, kInbox, "inbox icon at item 4"},
                          },
                          {{540, 270, 80, 80, kInbox, "the inbox icon"}});
}

}  // namespace
