#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/RunLoop.h"
#include "support/clock/FakeClock.h"

using namespace fnd;

TEST(Dispatch, SyncOntoTheQueueOneIsOnRunsAtOnce) {
  auto q = dispatch_queue_create("store");
  std::vector<int> order;
  dispatch_sync(q, [&] {
    EXPECT_TRUE(dispatch_is_current_queue(q));
    EXPECT_EQ(dispatch_get_current_queue(), q);
    order.push_back(1);
    dispatch_sync(q, [&] { order.push_back(2); });
    order.push_back(3);
  });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(dispatch_is_current_queue(q));
  // The main queue from the main thread, likewise.
  int ran = 0;
  dispatch_sync(dispatch_get_main_queue(), [&] { ran = 1; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(dispatch_is_current_queue(dispatch_get_main_queue()));
}

TEST(Dispatch, SerialQueueRunsOneAtATimeInOrder) {
  auto q = dispatch_queue_create("serial");
  std::mutex m;
  std::vector<int> order;
  std::atomic<int> inside{0}, most{0};
  for (int i = 0; i < 50; ++i) {
    dispatch_async(q, [&, i] {
      int now = ++inside;
      if (now > most) most = now;
      {
        std::lock_guard<std::mutex> g(m);
        order.push_back(i);
      }
      --inside;
    });
  }
  dispatch_sync(q, [] {});
  EXPECT_EQ(most.load(), 1);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(Dispatch, MainThreadSyncOntoAQueueWhoseWorkSyncsOntoMain) {
  // The main thread waits for the queue, whose block waits for the main
  // thread: the wait on the main thread does that block's main work.
  auto q = dispatch_queue_create("db");
  int inner = 0;
  dispatch_sync(q, [&] {
    dispatch_sync(dispatch_get_main_queue(), [&] { inner = 1; });
    performOnMainThread([&] { inner += 10; }, true);
  });
  EXPECT_EQ(inner, 11);
}

TEST(Dispatch, AsyncToMainRunsInTheNextTurn) {
  std::atomic<bool> done{false};
  int ran = 0;
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
    EXPECT_FALSE(NSThread::isMainThread());
    dispatch_async(dispatch_get_main_queue(), [&] {
      EXPECT_TRUE(NSThread::isMainThread());
      ran = 1;
    });
    done = true;
  });
  EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return ran == 1 && done; }, 10));
}

TEST(Dispatch, AfterWaitsForTheClock) {
  zeltest::FakeClock clock(1700000000000ull);
  std::atomic<int> ran{0};
  auto q = dispatch_queue_create("later");
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 3 * NSEC_PER_SEC), q, [&] { ran = 1; });
  // A block due now, behind it on the same queue: once it ran, the timers
  // have been looked at on the frozen clock.
  std::atomic<bool> dueNow{false};
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 0), q, [&] { dueNow = true; });
  for (int i = 0; i < 5000 && !dueNow; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(dueNow.load());
  EXPECT_EQ(ran.load(), 0);
  Clock::advance(3000);
  for (int i = 0; i < 5000 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ran.load(), 1);
  int onMain = 0;
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC / 2), dispatch_get_main_queue(),
                 [&] { onMain = 1; });
  clock.advance(500);
  EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return onMain == 1; }, 10));
}

TEST(Dispatch, SemaphoreAndOnce) {
  auto sem = dispatch_semaphore_create(0);
  dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH, 0),
                 [sem] { dispatch_semaphore_signal(sem); });
  EXPECT_EQ(dispatch_semaphore_wait(sem, DISPATCH_TIME_FOREVER), 0);
  EXPECT_NE(dispatch_semaphore_wait(sem, dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_MSEC)), 0);
  dispatch_once_t once;  // one flag each run: a static one would run nothing the second time
  int n = 0;
  for (int i = 0; i < 3; ++i) dispatch_once(&once, [&] { ++n; });
  EXPECT_EQ(n, 1);
}
