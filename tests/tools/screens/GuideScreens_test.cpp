// The tutorial's screens as the harness draws them from the demo set: the
// step's mask dark around its clear hole, and the unlock animation's last
// key over the shop's item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/screens/Stage.h"

namespace {

// The field under the pictures (tools/screens/registry/guide.cpp), and what
// tools/demores/desc/packages/NewerGuide.pakx puts over it: the shadow of
// 0xBF000000, page 0's hole (100, 934, 110 x 90), sprite 15's last key (a
// 96 x 96 square of #FFEB3B centred on the shop's point, (570, 972)).
const uint32_t kUnder = 0x4E7A3C;
const uint32_t kGlow = 0xFFEB3B;
const double kShadowAlpha = 0xBF / 255.0;

uint32_t shaded(uint32_t rgb) {
  auto ch = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * (1 - kShadowAlpha) + 0.5) << shift; };
  return ch(16) | ch(8) | ch(0);
}

bool near(screens::Pixel p, uint32_t rgb) {
  auto close = [](int a, int b) { return std::abs(a - b) <= 10; };
  return close(p.r, (rgb >> 16) & 0xFF) && close(p.g, (rgb >> 8) & 0xFF) && close(p.b, rgb & 0xFF);
}

struct Spot {
  int x, y;
  uint32_t rgb;
  const char* what;
};

struct Case {
  const char* screen;
  std::vector<Spot> spots;
};

class GuideScreens : public ::testing::TestWithParam<Case> {};

TEST_P(GuideScreens, PaintTheirLayout) {
  const Case& c = GetParam();
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen(c.screen, stage, &error)) << error;
  for (const Spot& s : c.spots) {
    screens::Pixel p = stage.at(s.x, s.y);
    EXPECT_TRUE(near(p, s.rgb)) << c.screen << ", " << s.what << " at (" << s.x << ", " << s.y
                                << "): " << int(p.r) << " " << int(p.g) << " " << int(p.b);
  }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, GuideScreens,
                         ::testing::Values(Case{"tutorial-step",
                                                {{155, 979, kUnder, "inside the hole"},
                                                 {102, 936, kUnder, "the hole's corner"},
                                                 {90, 979, shaded(kUnder), "left of the hole"},
                                                 {155, 1020, kUnder, "the hole's bottom"},
                                                 {320, 500, shaded(kUnder), "the middle"},
                                                 {630, 10, shaded(kUnder), "the top right"}}},
                                           Case{"unlock-animation",
                                                {{570, 972, kGlow, "the animation's centre"},
                                                 {525, 930, kGlow, "inside its square"},
                                                 {500, 972, kUnder, "left of it"},
                                                 {320, 500, kUnder, "the screen"}}}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.screen;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
