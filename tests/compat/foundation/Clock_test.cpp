#include <gtest/gtest.h>

#include "compat/foundation/Clock.h"
#include "support/clock/FakeClock.h"

TEST(Clock, ReadsTheEngineClockThatTestsSet) {
  zeltest::FakeClock clock(978307200123ull);
  EXPECT_EQ(fnd::Clock::nowMs(), 978307200123ull);
  EXPECT_DOUBLE_EQ(fnd::Clock::now(), 978307200.123);
  EXPECT_TRUE(fnd::Clock::isFake());
  fnd::Clock::advance(877);
  EXPECT_EQ(clock.now(), 978307201000ull);
}
