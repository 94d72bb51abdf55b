// The fight's end by its pixels: the won campaign fight's dialog with its
// stars and buttons, the lost one, and the lord's panel over the win.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

// Colours of tools/demores/desc/packages/FightRes.pakx/result.json and of
// the darkened fight window under the dialogs; the dialog is centred on the
// 640 x 1024 screen (560 x 700 won, 560 x 420 lost) and the panel on it.
const uint32_t kFightWindow = 0x202830, kWinBack = 0x3A2718, kWinTitle = 0x8E2A1E, kStars = 0xF9A825,
               kReplay = 0x1565C0, kAgain = 0x2E7D32, kLoseTitle = 0x455A64, kLoseBack = 0x2B2B2B,
               kPanelBack = 0x2E1F14, kPanelReturn = 0x2E7D32;

TEST(FightResultScreens, WinLossAndTheLordsPanel) {
  screentest::expectSpots("fight-result-win", {{20, 20, kFightWindow, "the fight window around the dialog"},
                                               {60, 740, kWinBack, "the dialog's ground"},
                                               {190, 190, kWinTitle, "the title"},
                                               {378, 280, kStars, "three stars"},
                                               {90, 770, kReplay, "the replay button"},
                                               {430, 770, kAgain, "the re-challenge button"}});
  screentest::expectSpots("fight-result-loss", {{20, 20, kFightWindow, "the fight window around the dialog"},
                                                {190, 340, kLoseTitle, "the title"},
                                                {60, 560, kLoseBack, "the dialog's ground"},
                                                {150, 630, kReplay, "the replay button"}});
  screentest::expectSpots("fight-result-levelup", {{20, 20, kFightWindow, "the fight window"},
                                                   {80, 700, kPanelBack, "the panel's ground"},
                                                   {260, 730, kPanelReturn, "the panel's return button"}});
}

}  // namespace
