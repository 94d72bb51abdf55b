// The territory's side panel as the harness draws it from the demo set
// (tools/demores/desc/packages/Territory.pakx, scene 11, at (20, 300)).
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

const uint32_t kTaxes = 0xF9A825, kCounter = 0xD32F2F;

// The free-collection counter stands beside the collect button, whole and
// readable, not under the button's corner.
TEST(TerritoryScreens, TheCollectCounterStandsBesideItsButton) {
  screentest::expectSpots("territory-buttons",
                          {
                              {60, 470, kTaxes, "the collect button"},
                              {175, 476, kCounter, "the counter's left edge"},
                              {199, 500, kCounter, "the counter's far corner"},
                          },
                          {{172, 473, 30, 30, kCounter, "2"}});
}

}  // namespace
