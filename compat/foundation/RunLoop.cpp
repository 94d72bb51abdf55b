#include "compat/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Wakeups.h"

namespace fnd {

const char* const NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
const char* const NSRunLoopCommonModes = "kCFRunLoopCommonModes";

namespace {

// The shortest repeat; a zero interval would fire in every turn.
constexpr double kMinRepeat = 0.001;

std::shared_ptr<NSRunLoop>& mainLoopSlot() {
  static std::shared_ptr<NSRunLoop>* loop = new std::shared_ptr<NSRunLoop>(std::make_shared<NSRunLoop>());
  return *loop;
}

}  // namespace

// --- timers ------------------------------------------------------------

NSTimer::NSTimer(double seconds, bool repeats, Block block, Value userInfo)
    : interval_(seconds < 0 ? 0 : seconds),
      repeats_(repeats),
      block_(std::move(block)),
      userInfo_(std::move(userInfo)) {
  if (repeats_ && interval_ < kMinRepeat) interval_ = kMinRepeat;
  fireAt_ = Clock::now() + interval_;
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double seconds, bool repeats, Block block,
                                                        Value userInfo) {
  return std::make_shared<NSTimer>(seconds, repeats, std::move(block), std::move(userInfo));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double seconds, bool repeats, Block block,
                                                                 Value userInfo) {
  auto t = timerWithTimeInterval(seconds, repeats, std::move(block), std::move(userInfo));
  NSRunLoop::currentRunLoop()->addTimer(t);
  return t;
}

void NSTimer::fire() {
  Block b;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!valid_) return;
    b = block_;
  }
  if (b) b(this);
  if (!repeats_) invalidate();
}

void NSTimer::invalidate() {
  std::shared_ptr<NSRunLoop> loop;
  Block dropped;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!valid_) return;
    valid_ = false;
    dropped = std::move(block_);
    block_ = nullptr;
    loop = loop_.lock();
  }
  if (loop) loop->wake();
}

bool NSTimer::isValid() const {
  std::lock_guard<std::mutex> g(lock_);
  return valid_;
}

double NSTimer::fireDate() const {
  std::lock_guard<std::mutex> g(lock_);
  return fireAt_;
}

void NSTimer::setFireDate(double date) {
  std::shared_ptr<NSRunLoop> loop;
  {
    std::lock_guard<std::mutex> g(lock_);
    fireAt_ = date;
    loop = loop_.lock();
  }
  if (loop) loop->wake();
}

// --- run loops ---------------------------------------------------------

NSRunLoop::NSRunLoop() {
  detail::addWaker(this, [this] { wake(); });
}

NSRunLoop::~NSRunLoop() { detail::removeWaker(this); }

std::shared_ptr<NSRunLoop> NSRunLoop::mainRunLoop() { return mainLoopSlot(); }

std::shared_ptr<NSRunLoop> NSRunLoop::currentRunLoop() {
  if (NSThread::isMainThread()) return mainLoopSlot();
  static thread_local std::shared_ptr<NSRunLoop> own = std::make_shared<NSRunLoop>();
  return own;
}

void NSRunLoop::wake() {
  { std::lock_guard<std::mutex> g(lock_); }
  cv_.notify_all();
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, const std::string&) {
  if (!timer) return;
  {
    std::lock_guard<std::mutex> t(timer->lock_);
    if (!timer->valid_) return;
    timer->loop_ = shared_from_this();
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
  }
  cv_.notify_all();
}

void NSRunLoop::post(Item item) {
  {
    std::lock_guard<std::mutex> g(lock_);
    posted_.push_back(std::move(item));
  }
  cv_.notify_all();
}

void NSRunLoop::perform(std::function<void()> work) { post(Item{std::move(work), false}); }

void NSRunLoop::performAndWait(std::function<void()> work) {
  if (currentRunLoop().get() == this) {
    work();
    return;
  }
  struct Done {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto d = std::make_shared<Done>();
  post(Item{[d, work = std::move(work)] {
              work();
              {
                std::lock_guard<std::mutex> g(d->m);
                d->done = true;
              }
              d->cv.notify_all();
            },
            true});
  std::unique_lock<std::mutex> lk(d->m);
  detail::blockingWait(lk, d->cv, [&] { return d->done; });
}

int NSRunLoop::runWaited() {
  std::deque<Item> mine;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (auto it = posted_.begin(); it != posted_.end();) {
      if (it->waited) {
        mine.push_back(std::move(*it));
        it = posted_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Item& i : mine) i.work();
  return int(mine.size());
}

int NSRunLoop::pump() {
  std::deque<Item> work;
  {
    std::lock_guard<std::mutex> g(lock_);
    work.swap(posted_);
  }
  int ran = 0;
  for (Item& i : work) {
    i.work();
    ++ran;
  }

  // Due timers, earliest first; each fires at most once per turn.
  double now = Clock::now();
  std::vector<std::pair<double, std::shared_ptr<NSTimer>>> due;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (auto it = timers_.begin(); it != timers_.end();) {
      std::shared_ptr<NSTimer>& t = *it;
      std::lock_guard<std::mutex> tg(t->lock_);
      if (!t->valid_) {
        it = timers_.erase(it);
        continue;
      }
      if (t->fireAt_ <= now) due.emplace_back(t->fireAt_, t);
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& d : due) {
    const std::shared_ptr<NSTimer>& t = d.second;
    NSTimer::Block b;
    {
      std::lock_guard<std::mutex> tg(t->lock_);
      if (!t->valid_ || t->fireAt_ > now) continue;  // changed by an earlier one
      b = t->block_;
      if (t->repeats_) {
        // The next firing after now; missed ones are skipped.
        double next = t->fireAt_ + t->interval_;
        if (next <= now) next += std::ceil((now - next) / t->interval_ + 1e-9) * t->interval_;
        if (next <= now) next = now + t->interval_;
        t->fireAt_ = next;
      }
    }
    if (b) b(t.get());
    ++ran;
    if (!t->repeats_) t->invalidate();
  }
  if (!due.empty()) {
    std::lock_guard<std::mutex> g(lock_);
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const std::shared_ptr<NSTimer>& t) {
                                   std::lock_guard<std::mutex> tg(t->lock_);
                                   return !t->valid_;
                                 }),
                  timers_.end());
  }
  return ran;
}

int NSRunLoop::pumpMain() { return mainRunLoop()->pump(); }

double NSRunLoop::nextTimerDate() const {
  std::lock_guard<std::mutex> g(lock_);
  double next = -1;
  for (const auto& t : timers_) {
    std::lock_guard<std::mutex> tg(t->lock_);
    if (t->valid_ && (next < 0 || t->fireAt_ < next)) next = t->fireAt_;
  }
  return next;
}

size_t NSRunLoop::timerCount() const {
  std::lock_guard<std::mutex> g(lock_);
  size_t n = 0;
  for (const auto& t : timers_) {
    std::lock_guard<std::mutex> tg(t->lock_);
    if (t->valid_) ++n;
  }
  return n;
}

bool NSRunLoop::turn(double date) {
  for (;;) {
    double next = nextTimerDate();
    double now = Clock::now();
    {
      std::unique_lock<std::mutex> lk(lock_);
      if (stop_) {
        stop_ = false;
        return true;
      }
      bool ready = !posted_.empty() || (next >= 0 && next <= now);
      if (!ready) {
        if (now >= date) return false;
        double until = next >= 0 ? std::min(next, date) : date;
        double ms = std::min(std::ceil((until - now) * 1000.0), 3600000.0);
        auto wait = std::chrono::milliseconds(static_cast<int64_t>(ms));
        if (Clock::isFake()) wait = std::min<std::chrono::milliseconds>(wait, Clock::kFakePoll);
        cv_.wait_for(lk, wait);
        continue;
      }
    }
    pump();
    return false;
  }
}

bool NSRunLoop::runModeBeforeDate(const std::string&, double date) {
  turn(date);
  return true;
}

void NSRunLoop::run() {
  while (!turn(1e300)) {
  }
}

void NSRunLoop::runUntilDate(double date) {
  while (Clock::now() < date)
    if (turn(date)) return;
  pump();
}

void NSRunLoop::stop() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
  }
  cv_.notify_all();
}

bool NSRunLoop::runUntil(const std::function<bool()>& done, double realSeconds) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(realSeconds * 1e6));
  for (;;) {
    pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::unique_lock<std::mutex> lk(lock_);
    if (posted_.empty()) cv_.wait_for(lk, std::chrono::milliseconds(1));
  }
}

void NSRunLoop::addDelayedPerform(const void* target, double delay, std::function<void()> work) {
  auto t = NSTimer::timerWithTimeInterval(delay, false, [w = std::move(work)](NSTimer*) { w(); });
  t->target_ = target;
  addTimer(t);
}

void NSRunLoop::cancelPerforms(const void* target) {
  std::vector<std::shared_ptr<NSTimer>> hit;
  {
    std::lock_guard<std::mutex> g(lock_);
    for (auto& t : timers_)
      if (t->target_ && t->target_ == target) hit.push_back(t);
  }
  for (auto& t : hit) t->invalidate();
}

// --- the perform family ------------------------------------------------

void performOnRunLoop(const std::shared_ptr<NSRunLoop>& loop, std::function<void()> work,
                      bool waitUntilDone) {
  if (!loop) return;
  if (waitUntilDone)
    loop->performAndWait(std::move(work));
  else
    loop->perform(std::move(work));
}

void performOnMainThread(std::function<void()> work, bool waitUntilDone) {
  performOnRunLoop(NSRunLoop::mainRunLoop(), std::move(work), waitUntilDone);
}

void performAfterDelay(const void* target, double delay, std::function<void()> work) {
  NSRunLoop::currentRunLoop()->addDelayedPerform(target, delay, std::move(work));
}

void cancelPreviousPerformRequests(const void* target) {
  NSRunLoop::currentRunLoop()->cancelPerforms(target);
}

void performInBackground(std::function<void()> work) { NSThread::detachNewThreadWithBlock(std::move(work)); }

namespace detail {
void serviceMainWaiting() { NSRunLoop::mainRunLoop()->runWaited(); }
}  // namespace detail

}  // namespace fnd
