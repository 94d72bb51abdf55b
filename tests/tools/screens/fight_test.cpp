// The fight screens on the fixture fights, on a set clock: the battlefield
// of scene 0 of "FightRes.pakx" with the cards entered, a blow landing
// (the hit card tinted red, the attacker standing in front of it), a
// general's skill dimming the board, the melee's face-off, and the ladder's
// fight with the opponent's portraits.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

// Colours of tools/demores/desc/packages/FightRes.pakx/replay.json and the
// card art of Character.pakx.
const uint32_t kField = 0x3E5C3A, kLordBorder = 0x3A7BD5, kHurtRed = 0x370000, kPortrait = 0x5D4037,
               kFieldUnderMask = 0x141E13, kBarFrame = 0xFFD54F, kFaceOff = 0x131713;

TEST(FightScreens, OpeningMidTurnSkillAndMelee) {
  screentest::expectSpots(
      "fight-opening",
      {{600, 520, kField, "the battlefield"}, {300, 640, kLordBorder, "the lord entered at row 3, column 2"}},
      {});
  screentest::expectSpots("fight-midturn",
                          {{318, 330, kHurtRed, "the hurt card at row 1, column 2"},
                           {320, 500, kPortrait, "the lord in front of it"},
                           {300, 640, kField, "the lord's own cell left empty"}},
                          {});
  screentest::expectSpots("fight-skill", {{600, 520, kFieldUnderMask, "the board under the skill's mask"}},
                          {});
  screentest::expectSpots(
      "fight-melee", {{300, 640, kBarFrame, "the player's bar frame"}, {600, 520, kFaceOff, "the face-off"}},
      {});
}

// The ladder's own fight is against another player: his cards take the
// heroes' art, as the player's do, where a campaign's monsters have none.
TEST(FightScreens, TheLadderOpponentsCardsShowTheirPortraits) {
  screentest::expectSpots("fight-ladder",
                          {{455, 155, kPortrait, "the hero at row 0, column 3"},
                           {160, 330, kPortrait, "the hero at row 1, column 1"},
                           {290, 330, kPortrait, "the opponent's lord at row 1, column 2"}},
                          {});
}

}  // namespace
