// The fight's end by its pixels: the won campaign fight's dialog with its
// stars and buttons, the lost one, the lord's panel over the win, and the
// won ladder fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/screens/ScreenSpots.h"
#include "tools/screens/TapAudit.h"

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

// Colours of tools/demores/desc/packages/FightRes.pakx/ladder.json: the
// dialog (560 x 600) is centred at (40, 212); without the Lumo platform the
// share button's stand-in shows.
const uint32_t kLadderBack = 0x3A2718, kLadderTitle = 0x8E2A1E, kRankDigit = 0xF9A825, kReturn = 0x6D4C41,
               kShareStandIn = 0x5D4037;

TEST(FightResultScreens, TheLadderWin) {
  screentest::expectSpots("fight-result-ladder",
                          {{20, 20, kFightWindow, "the fight window around the dialog"},
                           {60, 780, kLadderBack, "the dialog's ground"},
                           {190, 240, kLadderTitle, "the title"},
                           {182, 584, kRankDigit, "the last rank's first digit"},
                           {422, 584, kRankDigit, "the current rank's first digit"},
                           {110, 720, kReturn, "the return button"},
                           {410, 720, kReplay, "the replay button"},
                           {255, 647, kShareStandIn, "the share button's stand-in"}});
}

// A dialog that offered sharing (a game started through Lumo) and whose
// share was tapped keeps the package loaded: the next one, offering none,
// shows the stand-in all the same.
TEST(FightResultScreens, TheLadderWinAfterOneThatOfferedSharing) {
  std::vector<screens::TapResult> taps;
  std::string error;
  ASSERT_TRUE(screens::auditTaps("share-ladder", taps, &error)) << error;
  screentest::expectSpots("fight-result-ladder", {{255, 647, kShareStandIn, "the share button's stand-in"}});
}

}  // namespace
