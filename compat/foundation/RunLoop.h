// Run loops and timers. Every thread has a run loop, made on first use; the
// main thread's is pumped once per engine frame by the host (pumpMain), a
// worker's runs while the worker runs it (run, runUntilDate,
// runModeBeforeDate). A loop does posted work first, then its due timers.
// Times are on fnd::Clock, so timers follow a test's fake clock.
//
// Modes are accepted and not told apart: every timer and every piece of
// work runs in every mode. A loop with nothing to do waits for work or the
// date instead of returning at once, so loops that run "until done" do not
// spin.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/foundation/Thread.h"
#include "compat/foundation/Value.h"

namespace fnd {

extern const char* const NSDefaultRunLoopMode;
extern const char* const NSRunLoopCommonModes;

class NSRunLoop;

class NSTimer : public std::enable_shared_from_this<NSTimer> {
 public:
  using Block = std::function<void(NSTimer*)>;

  // A timer on the current thread's run loop, first firing `seconds` from now.
  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double seconds, bool repeats, Block block,
                                                                 Value userInfo = Value());
  // A timer to be added to a run loop (NSRunLoop::addTimer).
  static std::shared_ptr<NSTimer> timerWithTimeInterval(double seconds, bool repeats, Block block,
                                                        Value userInfo = Value());

  // Fires now (a non-repeating timer is then invalid).
  void fire();
  // Takes the timer off its run loop for good; its block is released.
  void invalidate();
  bool isValid() const;
  double timeInterval() const { return interval_; }
  // Clock time (seconds since 1970) of the next firing.
  double fireDate() const;
  void setFireDate(double date);
  const Value& userInfo() const { return userInfo_; }

  NSTimer(double seconds, bool repeats, Block block, Value userInfo);

 private:
  friend class NSRunLoop;
  mutable std::mutex lock_;
  double interval_;
  bool repeats_;
  bool valid_ = true;
  double fireAt_ = 0;
  Block block_;
  Value userInfo_;
  const void* target_ = nullptr;  // delayed performs: whose request it is
  std::weak_ptr<NSRunLoop> loop_;
};

class NSRunLoop : public std::enable_shared_from_this<NSRunLoop> {
 public:
  static std::shared_ptr<NSRunLoop> currentRunLoop();
  static std::shared_ptr<NSRunLoop> mainRunLoop();

  void addTimer(const std::shared_ptr<NSTimer>& timer, const std::string& mode = NSDefaultRunLoopMode);
  // Work for the loop's next turn, from any thread.
  void perform(std::function<void()> work);
  // Posts and waits until the loop has run it (at once when it is the
  // caller's own loop).
  void performAndWait(std::function<void()> work);

  // Runs until stop().
  void run();
  // Runs until the clock reaches `date` or stop().
  void runUntilDate(double date);
  // One turn: waits until there is work, a timer is due, the clock reaches
  // `date` or stop(); then does what is due. Always true.
  bool runModeBeforeDate(const std::string& mode, double date);
  // Makes the running run/runUntilDate/runModeBeforeDate return.
  void stop();

  // One turn without waiting: the work posted so far and the timers due
  // now. Answers how many ran. Runs on the calling thread.
  int pump();
  // The host's once-per-frame turn of the main loop.
  static int pumpMain();
  // Tests and waiting code: turns this loop until `done()` or until
  // `realSeconds` of real time have passed; true when done.
  bool runUntil(const std::function<bool()>& done, double realSeconds);

  // Whether timers or posted work are pending (tests).
  size_t timerCount() const;
  // The clock time of the next timer, or a negative value for none.
  double nextTimerDate() const;

  // Delayed performs of a target (performAfterDelay below).
  void addDelayedPerform(const void* target, double delay, std::function<void()> work);
  void cancelPerforms(const void* target);

  NSRunLoop();
  ~NSRunLoop();

 private:
  friend void detail::serviceMainWaiting();
  friend class NSTimer;
  struct Item {
    std::function<void()> work;
    bool waited = false;  // someone blocks until it ran
  };
  void post(Item item);
  int runWaited();
  // One turn until `date`; true when stop() ended it.
  bool turn(double date);
  void wake();

  mutable std::mutex lock_;
  std::condition_variable cv_;
  std::deque<Item> posted_;
  std::vector<std::shared_ptr<NSTimer>> timers_;
  bool stop_ = false;
};

// The object's perform family, with blocks for selectors:
// performSelectorOnMainThread:withObject:waitUntilDone: (run at once when
// waiting on the main thread itself), performSelector:onThread:... (the
// thread's run loop), performSelector:withObject:afterDelay: on the
// caller's run loop under `target`, cancelPreviousPerformRequestsWithTarget:
// for that loop, and performSelectorInBackground:withObject:.
void performOnMainThread(std::function<void()> work, bool waitUntilDone);
void performOnRunLoop(const std::shared_ptr<NSRunLoop>& loop, std::function<void()> work, bool waitUntilDone);
void performAfterDelay(const void* target, double delay, std::function<void()> work);
void cancelPreviousPerformRequests(const void* target);
void performInBackground(std::function<void()> work);

}  // namespace fnd
