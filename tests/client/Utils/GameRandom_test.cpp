// The one random source: a seed replays the same draws, the setting seeds a
// run, and a range draw stays inside its range.
#include "client/Utils/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/system/zelSettings.h"

using namespace zelframe;

namespace {

std::vector<unsigned> draws(int n) {
  std::vector<unsigned> out;
  for (int i = 0; i < n; ++i) out.push_back(GameRandom::next());
  return out;
}

class GameRandomTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Settings::unset("random.seed");
    GameRandom::reset();
  }
};

TEST_F(GameRandomTest, ASeedReplaysItsDraws) {
  GameRandom::seed(42);
  std::vector<unsigned> first = draws(8);
  GameRandom::seed(43);
  EXPECT_NE(draws(8), first);
  GameRandom::seed(42);
  EXPECT_EQ(draws(8), first);
}

TEST_F(GameRandomTest, TheSettingSeedsTheFirstDraw) {
  GameRandom::seed(7);
  std::vector<unsigned> seven = draws(4);
  Settings::set("random.seed", "7");
  GameRandom::reset();
  EXPECT_EQ(draws(4), seven);
}

TEST_F(GameRandomTest, RangeDrawsStayInTheirRange) {
  unsigned next = 0;
  GameRandom::setDraws([&] { return next; });
  struct Case {
    unsigned draw;
    int n, expected;
  } cases[] = {{0, 5, 0}, {9, 5, 4}, {0xFFFFFFFFu, 100, 95}, {17, 1, 0}, {17, 0, 0}, {17, -3, 0}};
  for (const Case& c : cases) {
    next = c.draw;
    EXPECT_EQ(GameRandom::below(c.n), c.expected) << c.draw << " of " << c.n;
  }
  GameRandom::setDraws(nullptr);
  GameRandom::seed(1);
  for (int i = 0; i < 200; ++i) {
    int v = GameRandom::below(3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
  }
}

}  // namespace
