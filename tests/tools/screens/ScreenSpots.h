// Checks a screen the harness draws by a few pixels: each spot names where
// the package's layout puts a rectangle and the colour it must show there.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tools/screens/Stage.h"

namespace screentest {

struct Spot {
  int x, y;
  uint32_t rgb;
  const char* what;
};

// Each channel within `tolerance` of 0xRRGGBB.
inline bool near(screens::Pixel p, uint32_t rgb, int tolerance = 10) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  return close(p.r, (rgb >> 16) & 0xFF) && close(p.g, (rgb >> 8) & 0xFF) && close(p.b, rgb & 0xFF);
}

// A rectangle that carries a label drawn into its image: within it, text
// stands out from the ground colour. Spots sample a rectangle's colour away
// from the middle, where its label is.
struct Label {
  int x, y, w, h;
  uint32_t ground;
  const char* what;
};

// Pixels of the rectangle's middle half (where a centred label is, and
// what lies beside the rectangle is not) far from its ground colour.
inline int inkIn(const screens::Stage& stage, const Label& l) {
  int n = 0;
  for (int y = l.y + l.h / 4; y < l.y + l.h * 3 / 4; ++y)
    for (int x = l.x + l.w / 4; x < l.x + l.w * 3 / 4; ++x)
      if (!near(stage.at(x, y), l.ground, 80)) ++n;
  return n;
}
// Enough ink for a glyph or two.
const int kLabelInk = 20;

// Renders `screen` on a fresh stage and expects every spot's colour and
// every label.
inline void expectSpots(const char* screen, const std::vector<Spot>& spots,
                        const std::vector<Label>& labels = {}) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen(screen, stage, &error)) << error;
  for (const Spot& s : spots) {
    screens::Pixel p = stage.at(s.x, s.y);
    EXPECT_TRUE(near(p, s.rgb)) << screen << ", " << s.what << " at " << s.x << "," << s.y << ": " << int(p.r)
                                << "," << int(p.g) << "," << int(p.b) << " instead of " << std::hex << s.rgb;
  }
  for (const Label& l : labels)
    EXPECT_GE(inkIn(stage, l), kLabelInk)
        << screen << ", no label on " << l.what << " at " << l.x << "," << l.y;
}

struct Case {
  const char* screen;
  std::vector<Spot> spots;
  std::vector<Label> labels = {};
};
// The test list names a case by its screen.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.screen; }

// A case's test name: its screen's, '-' as '_'.
inline std::string caseName(const ::testing::TestParamInfo<Case>& i) {
  std::string n = i.param.screen;
  for (char& ch : n)
    if (ch == '-') ch = '_';
  return n;
}

class ScreenSpots : public ::testing::TestWithParam<Case> {
 protected:
  void check() { expectSpots(GetParam().screen, GetParam().spots, GetParam().labels); }
};

}  // namespace screentest
