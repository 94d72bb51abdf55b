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

// Renders `screen` on a fresh stage and expects every spot's colour.
inline void expectSpots(const char* screen, const std::vector<Spot>& spots) {
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  std::string error;
  ASSERT_TRUE(screens::renderScreen(screen, stage, &error)) << error;
  for (const Spot& s : spots) {
    screens::Pixel p = stage.at(s.x, s.y);
    EXPECT_TRUE(near(p, s.rgb)) << screen << ", " << s.what << " at " << s.x << "," << s.y << ": " << int(p.r)
                                << "," << int(p.g) << "," << int(p.b) << " instead of " << std::hex << s.rgb;
  }
}

struct Case {
  const char* screen;
  std::vector<Spot> spots;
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
  void check() { expectSpots(GetParam().screen, GetParam().spots); }
};

}  // namespace screentest
