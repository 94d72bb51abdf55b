// The dragon defence's pages, results and summary and heaven worship as the
// harness draws them from the demo set: a few pixels of each where the
// package's layout puts its rectangles, the stars of a won fight, the
// enemies' generals inside their slots and the chosen heroes in theirs.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// Colours of tools/demores/desc/packages/{Adventure,FightRes,shop,Character}.pakx;
// the pages sit in the main area, 162 pixels down.
const uint32_t kDragonRed = 0x922B21, kDragonGround = 0x1B2631, kSlot = 0x2C3E50;

class DragonScreens : public ScreenSpots {};

TEST_P(DragonScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, DragonScreens,
    ::testing::Values(
        Case{"dragon-start",
             {{320, 677, kDragonRed, "start button"}, {5, 5, 0x1E2A33, "the main screen above"}}},
        Case{"dragon-start-reward",
             {{140, 440, 0xCA6F1E, "attack bonus"}, {320, 500, 0x2471A3, "defence bonus"}}},
        Case{"dragon-enemies",
             {{530, 300, kDragonRed, "hard enemy"},
              {444, 470, 0xE08A1E, "a general's border, shrunk into its slot"},
              {530, 510, kDragonGround, "below the generals' slots"}}},
        Case{"dragon-win-reward", {{500, 440, 0x7D3C98, "item 60212"}}},
        Case{"dragon-result-win", {{240, 327, 0xF9A825, "the stars"}, {220, 395, 0x7D3C98, "the multiple"}}},
        Case{"dragon-result-lost", {{320, 380, 0x455A64, "the lost fight's title"}}},
        Case{"dragon-summary",
             {{150, 445, 0xC9A227, "the first drop"}, {90, 545, 0x1E8449, "the second drop, below it"}}},
        Case{"heaven-worship",
             {{320, 190, kDragonRed, "title"},
              {100, 330, 0xB5835A, "the first chosen hero"},
              {490, 330, kSlot, "an empty slot"}}}));

}  // namespace
