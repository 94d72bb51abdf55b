// The one clock of the SDK layer. Wall-clock readings come from the engine's
// clock (zelGetCurTime), so a test that fakes the engine clock
// (zeltest::FakeClock, zelframe::TestClock) moves every date, timer and
// time-out here too. Waits that need real time use the monotonic clock.
#pragma once
#include <chrono>
#include <cstdint>

namespace fnd {

class Clock {
 public:
  // Milliseconds since 1970-01-01 UTC.
  static uint64_t nowMs();
  // Seconds since 1970-01-01 UTC, with the milliseconds as the fraction.
  static double now();
  // True while the engine clock is a test's fake one: waits then poll it.
  static bool isFake();
  // Moves a fake clock forward and wakes whatever waits on it (run loops,
  // delayed queue work); tests may equally move the engine clock directly,
  // waiters then notice within a few milliseconds.
  static void advance(int64_t ms);

  using Monotonic = std::chrono::steady_clock;
  // The longest real wait before a waiter looks at a fake clock again.
  static constexpr std::chrono::milliseconds kFakePoll{2};
};

}  // namespace fnd
