// The logo and the start-up's prompts over it, as the harness draws them
// from the demo set (LoginRes.pakx scene 0 and the shared dialogs).
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

const uint32_t kLogoGround = 0x101820, kPlate = 0x7A1F1F, kStartupBand = 0xC9A45C, kStartupPanel = 0x3A2718,
               kYes = 0x2E7D32, kNo = 0xA8432F;
const int kStartupDialogX = (640 - 480) / 2, kStartupDialogY = (1024 - 300) / 2;

// A dialog over the logo with its two labelled buttons.
Case prompt(const char* screen, int yesX, int noX) {
  Case c{screen,
         {{kStartupDialogX + 10, kStartupDialogY + 10, kStartupPanel, "panel"},
          {kStartupDialogX - 5, kStartupDialogY - 5, kLogoGround, "the logo around it"},
          {kStartupDialogX + yesX + 4, kStartupDialogY + 224, kYes, "first button"}},
         {{kStartupDialogX + yesX, kStartupDialogY + 220, 140, 56, kYes, "first button"}}};
  if (noX >= 0) {
    c.spots.push_back({kStartupDialogX + noX + 4, kStartupDialogY + 224, kNo, "second button"});
    c.labels.push_back({kStartupDialogX + noX, kStartupDialogY + 220, 140, 56, kNo, "second button"});
  }
  return c;
}

class StartupScreens : public ScreenSpots {};

TEST_P(StartupScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, StartupScreens,
    ::testing::Values(
        Case{"logo",
             {{5, 5, kLogoGround, "ground"}, {124, 364, kPlate, "plate"}, {124, 534, kStartupBand, "band"}},
             {{120, 360, 400, 160, kPlate, "the name"},
              {120, 530, 400, 40, kStartupBand, "the connecting line"}}},
        prompt("startup-no-network", 60, 280), prompt("startup-network-cut", 60, 280),
        prompt("startup-config-error", 60, 280), prompt("startup-upgrade", 60, 280),
        prompt("startup-storage", 170, -1)),
    caseName);

}  // namespace
