// The equipment screens as the harness draws them from the demo set
// (tools/demores/desc/packages/Equipment.pakx/equipment.json): the page's
// tabs and rows, greyed upgrade buttons above the lord's level 12, the
// fragment rows with and without their compose button, the sell page's
// ticks, the upgrade screen's switch and tabs and the critical title, and
// the compose effect once its after-slot has faded in.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

const uint32_t kTabOn = 0xD35400, kTabOff = 0x4E342E, kSell = 0x6A1B9A, kEquipRowBack = 0x3E2723,
               kEquipUpgrade = 0x2E7D32, kGreyed = 0x7F8C8D, kCompose = 0xAD1457, kEquipTicked = 0x27AE60,
               kEquipUnticked = 0xECF0F1, kSwitchArea = 0x34495E, kTabLabelOff = 0x566573,
               kCritTitle = 0xB03A2E, kEquipEvolve = 0xC62828;

// The page stands at (0, 162); its list at (20, 70) of it, rows 120 high.
TEST(EquipmentScreens, ThePageShowsItsTabsAndRows) {
  screentest::expectSpots(
      "equipment",
      {
          {26, 178, kTabOn, "the attack tab, current"},
          {148, 178, kTabOff, "the defence tab"},
          {516, 178, kSell, "the sell button"},
          {300, 345, kEquipRowBack, "the first row's back"},
          {510, 270, kGreyed, "level 19 above the lord: greyed"},
          {510, 510, kEquipUpgrade, "level 7: the upgrade button"},
      },
      {{20, 172, 115, 50, kTabOn, "the attack tab"}, {505, 504, 100, 56, kEquipUpgrade, "upgrade"}});
}

TEST(EquipmentScreens, FragmentsComposableFirst) {
  screentest::expectSpots("equipment-debris",
                          {
                              {392, 178, kTabOn, "the fragment tab, current"},
                              {510, 270, kCompose, "10 of 10: compose"},
                              {510, 510, kEquipRowBack, "4 of 10: no button"},
                          },
                          {{505, 264, 100, 56, kCompose, "compose"}});
}

TEST(EquipmentScreens, TheSellPageTicks) {
  screentest::expectSpots("equipment-sell", {
                                                {545, 165, kEquipUnticked, "the first row, not ticked"},
                                                {545, 285, kEquipTicked, "the second row, ticked"},
                                            });
}

TEST(EquipmentScreens, TheUpgradeScreenAndItsCriticalTitle) {
  screentest::expectSpots("equipment-upgrade", {
                                                   {430, 440, kSwitchArea, "the switch's area"},
                                                   {145, 465, kTabOn, "one level, current"},
                                                   {315, 465, kTabLabelOff, "to the top"},
                                                   {85, 905, kEquipUpgrade, "the upgrade button"},
                                               });
  screentest::expectSpots("equipment-levelup", {{180, 410, kCritTitle, "the critical title"}});
}

TEST(EquipmentScreens, TheEvolutionScreen) {
  screentest::expectSpots("equipment-evolve", {{85, 905, kEquipEvolve, "the evolve button"}},
                          {{80, 900, 160, 60, kEquipEvolve, "evolve"}});
}

// 0.4 s into the effect, as a play's last frame shows it, the after-slot
// has faded in: the piece shows lit as the fragment does.
TEST(EquipmentScreens, TheComposeEffectShowsThePieceLit) {
  const uint32_t kPieceRed = 0x943126, kPieceLight = 0xF0E6D2;
  screentest::expectSpots("equipment-compose", {
                                                   {165, 520, kPieceRed, "the fragment's picture"},
                                                   {405, 520, kPieceRed, "the composed piece's picture"},
                                                   {445, 520, kPieceLight, "its light half"},
                                               });
}

}  // namespace
