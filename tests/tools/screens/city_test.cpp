// The main city as the harness draws it from the demo set: its ground and
// buildings where map scene 1 of "Mainscene.pakx" puts their rectangles,
// the buttons and the gift icon at their items, the friend mark hidden
// while no friend notice waits.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

// Colours of tools/demores/desc/packages/Mainscene.pakx/city.json.
const uint32_t kGround = 0x3B6E3B, kPalace = 0xB71C1C, kHeroes = 0x1565C0, kEquipment = 0x6A1B9A,
               kSkills = 0x00838F, kFriends = 0xEF6C00, kBag = 0x5D4037, kNpc = 0xFFD54F, kGift = 0xC2185B,
               kActivity = 0xF9A825, kTask = 0x2E7D32, kHint = 0xFFEA00, kFriendRequest = 0xFF1744,
               kGiftReady = 0xFF4081, kInbox = 0x7B1FA2;

TEST(CityScreen, PaintsMapSceneOne) {
  screentest::expectSpots("main-city",
                          {
                              {320, 260, kPalace, "palace (item 10)"},
                              {120, 420, kHeroes, "heroes (item 11)"},
                              {320, 420, kEquipment, "equipment (12)"},
                              {520, 420, kSkills, "skills (13)"},
                              {120, 640, kFriends, "friends (14)"},
                              {520, 640, kBag, "bag (15)"},
                              {265, 615, kNpc, "first NPC (sprite 8)"},
                              {385, 615, kNpc, "third NPC (sprite 10)"},
                              {320, 520, kGround, "ground between rows"},
                              {195, 550, kGround, "friend mark hidden"},
                              {580, 180, kGift, "gift icon at item 3"},
                              {580, 280, kGround, "no inbox icon at item 4"},
                              {68, 188, kActivity, "activities at item 5"},
                              {68, 828, kTask, "daily tasks at item 2"},
                              // The demo lord (level 12) before the lord-position guide: the hint shows.
                              {418, 188, kHint, "lord-palace hint"},
                          });
}

// A friend request, a gift to take and gifts in the inbox: the mark in its
// first state, the gift icon in its reward look, the inbox icon beside it.
TEST(CityScreen, ShowsWhatWaits) {
  screentest::expectSpots("main-city-notices", {
                                                   {195, 550, kFriendRequest, "friend mark, state 0"},
                                                   {580, 210, kGiftReady, "gift icon, state 2 at item 3"},
                                                   {580, 310, kInbox, "inbox icon at item 4"},
                                               });
}

}  // namespace
