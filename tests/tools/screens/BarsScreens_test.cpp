// The player bar, the function bar and the player detail as the harness
// draws them from the demo set: a few pixels where the fragment
// tools/demores/desc/packages/Mainscene.pakx/bars.json puts its rectangles,
// away from their labels, and one outside; and the labels.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// Colours of the fragment and of the placeholder page below the bars.
const uint32_t kPage = 0x20303C, kBarBack = 0x34465A, kFormation = 0x1F6F8B, kLevelDigit = 0xFFD34D,
               kFuncBack = 0x101820, kSelected = 0xFFD34D, kNormal = 0x2A3B4C, kNew = 0xFF3FA4,
               kCityInner = 0xC0392B, kDetailBack = 0x24303C, kClose = 0xB03A2E, kLogout = 0x2E7D32,
               kTrack = 0x1A232C, kExp = 0x3CB371, kVip = 0xFF9A2E, kBox = 0x22313F;
// The function bar at the bottom: 14-pixel gaps between 90 x 80 buttons.
const int kFuncY = 1024 - 120, kButtonY = kFuncY + 20;
int button(int i) { return 14 + i * 104; }
// The 520 x 560 detail centred on the screen.
const int kDetailX = 320 - 260, kDetailY = 512 - 280;

class BarsScreens : public ScreenSpots {};

TEST_P(BarsScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(Demo, BarsScreens,
                         ::testing::Values(
                             // Level 12 of the demo login right-aligned in item 6 (176, 45, 30 x 26):
                             // the top segment of its "2" at (194 + 4, 49).
                             Case{"player-bar",
                                  {{300, 100, kBarBack, "background"},
                                   {563, 67, kFormation, "formation button"},
                                   {198, 49, kLevelDigit, "level digit"},
                                   // 5200 of 14400 experience fill 65 of item 7's 180 pixels
                                   // (150, 80): the middle piece stretched between the ends.
                                   {152, 86, kExp, "experience bar, left end"},
                                   {185, 86, kExp, "experience bar, middle"},
                                   {212, 86, kExp, "experience bar, right end"},
                                   {250, 86, kTrack, "experience bar's track"},
                                   {300, 300, kPage, "the page below"}},
                                  {{560, 64, 70, 40, kFormation, "the formation button"},
                                   // Every figure says what it is, in its box beside it.
                                   {142, 12, 30, 20, kBox, "the VIP figure"},
                                   {142, 46, 32, 24, kBox, "the level"},
                                   {219, 12, 32, 24, kBox, "the military orders"},
                                   {349, 12, 32, 24, kBox, "the ingots"},
                                   {219, 54, 32, 24, kBox, "the forage"},
                                   {349, 54, 32, 24, kBox, "the silver"}}},
                             Case{"function-bar",
                                  {{5, kFuncY + 5, kFuncBack, "background"},
                                   {button(0) + 3, kButtonY + 3, kSelected, "main city selected"},
                                   {button(0) + 12, kButtonY + 22, kCityInner, "main city colour"},
                                   {button(1) + 3, kButtonY + 3, kNormal, "campaign normal"},
                                   {button(3) + 3, kButtonY + 3, kNew, "ladder marked new"},
                                   {300, kFuncY - 20, kPage, "the page above"}},
                                  {{button(0) + 10, kButtonY + 20, 70, 40, kCityInner, "main city"},
                                   {button(1) + 10, kButtonY + 20, 70, 40, 0xD35400, "campaign"},
                                   {button(2) + 10, kButtonY + 20, 70, 40, 0x27AE60, "territory"},
                                   {button(3) + 10, kButtonY + 20, 70, 40, 0x2980B9, "ladder"},
                                   {button(4) + 10, kButtonY + 20, 70, 40, 0x8E44AD, "adventure"},
                                   {button(5) + 10, kButtonY + 20, 70, 40, 0xF1C40F, "shop"}}},
                             Case{
                                 "player-detail",
                                 {{kDetailX + 5, kDetailY + 5, kDetailBack, "background"},
                                  {kDetailX + 466 + 3, kDetailY + 6 + 3, kClose, "close button"},
                                  {kDetailX + 200 + 3, kDetailY + 508 + 3, kLogout, "log-out button"},
                                  // The VIP bar in item 28 (40, 446, 440 x 14), 40 pixels filled.
                                  {kDetailX + 42, kDetailY + 453, kVip, "VIP bar, left end"},
                                  {kDetailX + 60, kDetailY + 453, kVip, "VIP bar, middle"},
                                  {kDetailX + 300, kDetailY + 453, kTrack, "VIP bar's track"},
                                  {kDetailX - 10, kDetailY + 5, kPage, "outside"}},
                                 {{kDetailX + 466, kDetailY + 6, 44, 44, kClose, "the close button"},
                                  {kDetailX + 200, kDetailY + 508, 120, 44, kLogout, "the log-out button"}}}),
                         caseName);

}  // namespace
