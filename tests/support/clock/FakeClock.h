// Puts the engine clock on a fake time for the life of a test and restores
// the real clock afterwards.
#pragma once
#include <cstdint>

#include <gtest/gtest.h>

namespace zeltest {

class FakeClock {
 public:
  explicit FakeClock(uint64_t startMs = 1700000000000ull);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  uint64_t now() const;
  void set(uint64_t ms);
  void advance(int64_t ms);
  // Whether zelSleep moves the fake time forward (default yes).
  void sleepAdvances(bool on);
  // Whether zelSleep really sleeps, leaving the fake time alone (default no).
  void realSleep(bool on);
  // Milliseconds asked of zelSleep since construction or the last call.
  int64_t takeSlept();
};

// Fixture form for tests that want a clock in every case.
class FakeClockTest : public ::testing::Test {
 protected:
  FakeClock clock_;
};

}  // namespace zeltest
