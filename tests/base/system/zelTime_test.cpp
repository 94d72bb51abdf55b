#include "base/system/zelTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "support/clock/FakeClock.h"

namespace {

using zeltest::FakeClock;

TEST(EngineClock, RealClockIsMillisecondsSince1970) {
  auto sys = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  uint64_t t = zelGetCurTime();
  EXPECT_LE(uint64_t(sys), t);
  EXPECT_LT(t - uint64_t(sys), 1000u);
}

TEST(EngineClock, FakeClockIsSetAdvancedAndSleptThrough) {
  FakeClock clock(5000);
  EXPECT_EQ(zelGetCurTime(), 5000u);
  clock.advance(250);
  EXPECT_EQ(zelGetCurTime(), 5250u);
  zelSleep(40);
  EXPECT_EQ(zelGetCurTime(), 5290u);
  EXPECT_EQ(clock.takeSlept(), 40);

  clock.sleepAdvances(false);
  zelSleep(100);
  EXPECT_EQ(zelGetCurTime(), 5290u);
  EXPECT_EQ(clock.takeSlept(), 100);
}

TEST(EngineClock, RealSleepOnTheFakeClockLeavesTheFakeTimeAlone) {
  FakeClock clock(1000);
  clock.realSleep(true);
  auto t0 = std::chrono::steady_clock::now();
  zelSleep(5);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(5));
  EXPECT_EQ(zelGetCurTime(), 1000u);
}

TEST(EngineClock, RealClockComesBackAfterTheFake) {
  { FakeClock clock(1); }
  EXPECT_GT(zelGetCurTime(), 1600000000000ull);
}

TEST(EngineDate, JanuaryHasMonthOneAndTheFullYear) {
  // 2013-01-15 12:00 UTC is 15 January in every time zone.
  tm d = zelGetCurDate(uint64_t(1358251200));
  EXPECT_EQ(d.tm_year, 2013);
  EXPECT_EQ(d.tm_mon, 1);
  EXPECT_EQ(d.tm_mday, 15);
  EXPECT_EQ(d.tm_gmtoff, 0);
  EXPECT_EQ(d.tm_zone, nullptr);
}

TEST(EngineDate, CurrentDateFollowsTheEngineClock) {
  FakeClock clock(uint64_t(1358251200) * 1000 + 999);
  tm now = zelGetCurDate();
  tm direct = zelGetCurDate(uint64_t(1358251200));
  EXPECT_EQ(now.tm_year, direct.tm_year);
  EXPECT_EQ(now.tm_mon, direct.tm_mon);
  EXPECT_EQ(now.tm_mday, direct.tm_mday);
  EXPECT_EQ(now.tm_hour, direct.tm_hour);
  EXPECT_EQ(now.tm_sec, direct.tm_sec);

  time_t t = 1358251200;
  tm local{};
  localtime_r(&t, &local);
  EXPECT_EQ(now.tm_hour, local.tm_hour);
  EXPECT_EQ(now.tm_min, local.tm_min);
  EXPECT_EQ(now.tm_wday, local.tm_wday);
  EXPECT_EQ(now.tm_yday, local.tm_yday);
}

}  // namespace
