// The tutorial's screens as the harness draws them from the demo set: the
// step's mask dark around its clear hole, and the unlock animation's last
// key over the shop's item of the root scene's function bar.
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

uint32_t shaded(uint32_t rgb) {
  auto ch = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * (1 - kShadowAlpha) + 0.5) << shift; };
  return ch(16) | ch(8) | ch(0);
}

class GuideScreens : public ScreenSpots {};

TEST_P(GuideScreens, PaintTheirLayout) { check(); }

INSTANTIATE_TEST_SUITE_P(Tutorial, GuideScreens,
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
                                                {{522, 924, 96, 96, kGlow, "the animation"}}}),
                         caseName);

}  // namespace
