// The login road's screens as the harness draws them from the demo set
// (LoginRes.pakx scenes 2, 3, 4, 8 and 9).
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

const uint32_t kGround = 0x101820, kZoneGround = 0x1A2430, kLordGround = 0x141C28, kLumo = 0x2E7D32,
               kBand = 0xC9A45C, kStart = 0xB23A2E, kZonePanel = 0x2F4A6A, kSwitch = 0x5E4526,
               kListPanel = 0x3A2E20, kZoneCell = 0xD8C9A0, kNameField = 0xE8E0C8;

class LoginScreens : public ScreenSpots {};

TEST_P(LoginScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Demo, LoginScreens,
    ::testing::Values(
        Case{"login-start",
             {{5, 5, kGround, "ground"}, {144, 704, kLumo, "the Lumo button"}},
             {{140, 700, 360, 80, kLumo, "the Lumo button"}}},
        Case{"login-sdk", {{5, 5, kGround, "ground"}, {124, 424, kBand, "the progress line"}}, {}},
        Case{"login-zones",
             {{5, 900, kZoneGround, "ground"},
              {125, 565, kZonePanel, "the zone's panel"},
              {174, 764, kStart, "the start button"},
              {444, 44, kSwitch, "the switch-account button"}},
             {{170, 760, 300, 90, kStart, "the start button"}}},
        Case{"login-zone-list",
             {{25, 530, kListPanel, "the list's panel"},
              {5, 300, kZoneGround, "the zone screen above it"},
              {60, 620, kZoneCell, "the first row's cell"},
              {60, 630, kListPanel, "the gap between the rows"},
              {60, 640, kZoneCell, "the second row's cell"}},
             {}},
        Case{"login-lord",
             {{5, 5, kLordGround, "ground"}, {204, 864, kStart, "the confirm button"}},
             {{200, 860, 240, 80, kStart, "the confirm button"}}}),
    caseName);

}  // namespace
