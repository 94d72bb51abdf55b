#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "compat/foundation/Clock.h"
#include "compat/foundation/RunLoop.h"
#include "support/clock/FakeClock.h"

using fnd::NSRunLoop;
using fnd::NSTimer;

namespace {

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override { NSRunLoop::mainRunLoop()->pump(); }
  void TearDown() override {
    fnd::cancelPreviousPerformRequests(this);
    NSRunLoop::mainRunLoop()->pump();
  }
  zeltest::FakeClock clock_{1700000000000ull};
};

}  // namespace

TEST_F(MainLoop, OneShotTimerFiresOnceWhenTheClockReachesIt) {
  int fired = 0;
  auto t = NSTimer::scheduledTimerWithTimeInterval(1.5, false, [&](NSTimer*) { ++fired; });
  NSRunLoop::pumpMain();
  clock_.advance(1499);
  NSRunLoop::pumpMain();
  EXPECT_EQ(fired, 0);
  clock_.advance(1);
  NSRunLoop::pumpMain();
  NSRunLoop::pumpMain();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t->isValid());
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
}

TEST_F(MainLoop, RepeatingTimerSkipsMissedFiringsAndStopsWhenInvalidated) {
  std::vector<uint64_t> at;
  auto t = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer*) { at.push_back(clock_.now()); });
  for (int i = 0; i < 3; ++i) {
    clock_.advance(100);
    NSRunLoop::pumpMain();
  }
  // A frame that comes late fires once, and the next firing keeps the beat.
  clock_.advance(350);
  NSRunLoop::pumpMain();
  clock_.advance(50);
  NSRunLoop::pumpMain();
  uint64_t s = 1700000000000ull;
  EXPECT_EQ(at, (std::vector<uint64_t>{s + 100, s + 200, s + 300, s + 650, s + 700}));
  t->invalidate();
  clock_.advance(1000);
  NSRunLoop::pumpMain();
  EXPECT_EQ(at.size(), 5u);
}

TEST_F(MainLoop, TimerInvalidatedFromItsOwnBlockAndFireDateMoved) {
  int fired = 0;
  auto t = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer* self) {
    ++fired;
    self->invalidate();
  });
  t->setFireDate(fnd::Clock::now() + 5);
  clock_.advance(1000);
  NSRunLoop::pumpMain();
  EXPECT_EQ(fired, 0);
  clock_.advance(4000);
  NSRunLoop::pumpMain();
  clock_.advance(1000);
  NSRunLoop::pumpMain();
  EXPECT_EQ(fired, 1);
}

TEST_F(MainLoop, PerformAfterDelayAndCancelByTarget) {
  std::vector<int> ran;
  int other = 0;
  fnd::performAfterDelay(this, 0.5, [&] { ran.push_back(1); });
  fnd::performAfterDelay(this, 0.2, [&] { ran.push_back(2); });
  fnd::performAfterDelay(&other, 0.2, [&] { ran.push_back(3); });
  clock_.advance(300);
  NSRunLoop::pumpMain();
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
  fnd::cancelPreviousPerformRequests(this);
  clock_.advance(1000);
  NSRunLoop::pumpMain();
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

TEST_F(MainLoop, PerformOnMainFromAWorkerWaitsForTheFrame) {
  std::atomic<int> state{0};
  std::thread worker([&] {
    fnd::performOnMainThread([&] { state = 1; }, false);
    fnd::performOnMainThread([&] { state = 2; }, true);
    state = 3;
  });
  ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return state.load() == 3; }, 10));
  worker.join();
  // On the main thread itself a waiting perform runs at once.
  int here = 0;
  fnd::performOnMainThread([&] { here = 1; }, true);
  EXPECT_EQ(here, 1);
  fnd::performOnMainThread([&] { here = 2; }, false);
  EXPECT_EQ(here, 1);
  NSRunLoop::pumpMain();
  EXPECT_EQ(here, 2);
}

TEST(WorkerLoop, TimersAndPerformsOnAWorkersOwnLoopUnderTheFakeClock) {
  zeltest::FakeClock clock(1700000000000ull);
  std::shared_ptr<NSRunLoop> loop;
  std::atomic<int> fired{0};
  std::atomic<bool> ready{false};
  std::thread worker([&] {
    loop = NSRunLoop::currentRunLoop();
    NSTimer::scheduledTimerWithTimeInterval(2, true, [&](NSTimer*) { ++fired; });
    ready = true;
    loop->run();
  });
  while (!ready) std::this_thread::yield();
  EXPECT_NE(loop, NSRunLoop::mainRunLoop());
  fnd::Clock::advance(2000);
  for (int i = 0; i < 5000 && fired.load() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(fired.load(), 1);
  std::atomic<bool> performed{false};
  fnd::performOnRunLoop(
      loop, [&] { performed = true; }, true);
  EXPECT_TRUE(performed.load());
  loop->stop();
  worker.join();
}
