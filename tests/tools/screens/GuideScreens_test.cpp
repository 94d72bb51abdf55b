// The tutorial's screens as the harness draws them from the demo set: the
// step's mask dark around its clear hole, the pages the demo player meets
// with their holes over the controls they name, and the unlock animation's
// last key over the shop's item of the root scene's function bar.
#include <gtest/gtest.h>

#include "tests/tools/screens/ScreenSpots.h"

namespace {

using namespace screentest;

// The field under the tutorial page (tools/screens/registry/guide.cpp), and
// what tools/demores/desc/packages/NewerGuide.pakx puts over it: the shadow
// of 0xBF000000, page 0's hole over 战役 of the function bar (118, 924, 90 x 80). The unlock animation
// plays over the root scene on the main city: sprite 15's last key is a
// 96 x 96 square of #FFEB3B centred on the shop's point, (570, 972), over
// the function bar (Mainscene.pakx).
const uint32_t kUnder = 0x4E7A3C;
const uint32_t kGlow = 0xFFEB3B, kGuideFuncBack = 0x101820, kGuideSelected = 0xFFD34D, kCityGround = 0x3B6E3B;
const double kShadowAlpha = 0xBF / 255.0;
// The controls the demo player's pages name (Mainscene.pakx, Lord.pakx,
// Equipment.pakx, Territory.pakx; the head's frame and a greyed 升级 share one grey).
const uint32_t kMansion = 0xB71C1C, kHeroesHall = 0x1565C0, kCampaignItem = 0x2A3B4C, kLordHead = 0x7F8C8D,
               kLordLabel = 0x4A235A, kLordBlue = 0x1F618D, kPositionCard = 0x4A3B22, kCity = 0x8A6A5A,
               kTerritoryGround = 0x5E7F3C;

uint32_t shaded(uint32_t rgb) {
  auto ch = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * (1 - kShadowAlpha) + 0.5) << shift; };
  return ch(16) | ch(8) | ch(0);
}

class GuideScreens : public ScreenSpots {};

TEST_P(GuideScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Tutorial, GuideScreens,
    ::testing::Values(Case{"tutorial-step",
                           {{163, 964, kUnder, "inside the hole"},
                            {120, 926, kUnder, "the hole's corner"},
                            {114, 964, shaded(kUnder), "left of the hole"},
                            {163, 1002, kUnder, "the hole's bottom"},
                            {163, 1008, shaded(kUnder), "below the hole"},
                            {320, 500, shaded(kUnder), "the middle"},
                            {630, 10, shaded(kUnder), "the top right"}}},
                      Case{"unlock-animation",
                           {{526, 928, kGlow, "inside its square"},
                            {614, 1016, kGlow, "its far corner"},
                            {560, 910, kGuideFuncBack, "the function bar above it"},
                            {17, 947, kGuideSelected, "the main city's item, selected"},
                            {320, 520, kCityGround, "the main city"}},
                           {{522, 924, 96, 96, kGlow, "the animation"}}},
                      // The pages the demo player meets, over their screens: each
                      // hole clear over the control its tip names, the rest shaded.
                      Case{"guide-main-lord",
                           {{250, 250, kMansion, "主公府 in the hole"},
                            {60, 400, shaded(kHeroesHall), "武将 beside it"}}},
                      // A page that only tells clears nothing: the middle it cleared is shaded.
                      Case{"guide-main-end",
                           {{320, 520, shaded(kCityGround), "the main city's middle"},
                            {60, 400, shaded(kHeroesHall), "武将"}}},
                      Case{"guide-main-forage",
                           {{140, 940, kCampaignItem, "战役 in the hole"},
                            {60, 400, shaded(kHeroesHall), "武将 outside it"}}},
                      Case{"guide-lord-page",
                           {{25, 245, kLordHead, "the lord's head in the hole"},
                            {200, 262, kLordLabel, "the name's label in it"},
                            {445, 832, shaded(kLordBlue), "缘分锁 outside it"}}},
                      Case{"guide-equipment",
                           {{510, 270, kLordHead, "the first row's 升级 (greyed) in the hole"},
                            {510, 390, shaded(kLordHead), "the next 升级 outside it"}}},
                      Case{"guide-territory",
                           {{280, 400, kCity, "江陵, the middle city, in the hole"},
                            {60, 400, shaded(kCity), "新野 beside it"}}},
                      // The next capture's page only tells: what its middle hole cleared, below
                      // 江陵 (taken by then), is shaded with the rest.
                      Case{"guide-territory-next",
                           {{320, 540, shaded(kTerritoryGround), "the field below 江陵"},
                            {280, 400, shaded(kCity), "江陵"}}},
                      Case{"guide-lord-positions",
                           {{240, 330, kPositionCard, "太尉 in the hole"},
                            {60, 340, shaded(kPositionCard), "丞相 outside it"}}}),
    caseName);

}  // namespace
