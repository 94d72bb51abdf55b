// Threads: which one is the main thread, detached worker threads, sleeps on
// the clock, and the one waiting rule of this layer: a wait on the main
// thread keeps doing the work other threads wait for on the main thread
// (performOnMainThread with waiting, dispatch_sync onto the main queue), so
// the main thread waiting for a worker that waits for the main thread goes
// on instead of locking up.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace fnd {

class NSThread {
 public:
  // The process's first thread (the host's and the test runner's).
  static bool isMainThread();
  // Runs `block` on a new detached thread.
  static void detachNewThreadWithBlock(std::function<void()> block);
  // Sleeps on the clock (a fake clock is moved on instead).
  static void sleepForTimeInterval(double seconds);
  // The calling thread's name ("main" on the main thread; "" unless set).
  static std::string name();
  static void setName(const std::string& name);
};

namespace detail {

// Runs the work posted to the main run loop by threads that wait for it.
void serviceMainWaiting();

// Waits on `cv` under `lk` until `done()`; on the main thread it keeps
// running the waited-for main-thread work meanwhile.
template <typename Pred>
void blockingWait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, Pred done) {
  if (!NSThread::isMainThread()) {
    cv.wait(lk, done);
    return;
  }
  while (!done()) {
    if (cv.wait_for(lk, std::chrono::milliseconds(1), done)) return;
    lk.unlock();
    serviceMainWaiting();
    lk.lock();
  }
}

// Same, with a deadline on the monotonic clock; false on time-out.
template <typename Pred>
bool blockingWaitUntil(std::unique_lock<std::mutex>& lk, std::condition_variable& cv,
                       std::chrono::steady_clock::time_point deadline, Pred done) {
  if (!NSThread::isMainThread()) return cv.wait_until(lk, deadline, done);
  while (!done()) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    auto step = std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(1));
    if (cv.wait_for(lk, step, done)) return true;
    lk.unlock();
    serviceMainWaiting();
    lk.lock();
  }
  return true;
}

}  // namespace detail
}  // namespace fnd
