#include "compat/foundation/Dispatch.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <queue>
#include <thread>
#include <vector>

#include "compat/foundation/Clock.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Thread.h"
#include "compat/foundation/Wakeups.h"

namespace fnd {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  enum Kind { Main, Global, Serial };
  DispatchQueue(Kind k, std::string l, long p) : kind(k), label(std::move(l)), priority(p) {}
  const Kind kind;
  const std::string label;
  const long priority;

  std::mutex lock;
  std::deque<dispatch_block_t> items;
  bool draining = false;
};

class DispatchSemaphore {
 public:
  explicit DispatchSemaphore(long v) : value(v) {}
  std::mutex lock;
  std::condition_variable cv;
  long value;
};

namespace {

// --- the worker pool ---------------------------------------------------

class Pool {
 public:
  void submit(long priority, std::function<void()> work) {
    std::unique_lock<std::mutex> lk(lock_);
    tasks_.push(Task{priority, seq_++, std::move(work)});
    if (idle_ == 0 && threads_ < kMaxThreads) {
      ++threads_;
      std::thread([this] { worker(); }).detach();
    }
    lk.unlock();
    cv_.notify_one();
  }

 private:
  // Enough for every blocked operation and waiting block the SDKs keep.
  static constexpr int kMaxThreads = 256;
  static constexpr std::chrono::seconds kIdleExit{10};
  struct Task {
    long priority;
    uint64_t seq;
    std::function<void()> work;
    bool operator<(const Task& o) const {  // the heap's top is the highest priority, oldest first
      return priority != o.priority ? priority < o.priority : seq > o.seq;
    }
  };

  void worker() {
    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
      ++idle_;
      bool got = cv_.wait_for(lk, kIdleExit, [this] { return !tasks_.empty(); });
      --idle_;
      if (!got) {
        --threads_;
        return;
      }
      std::function<void()> work = std::move(const_cast<Task&>(tasks_.top()).work);
      tasks_.pop();
      lk.unlock();
      work();
      work = nullptr;
      lk.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable cv_;
  std::priority_queue<Task> tasks_;
  uint64_t seq_ = 0;
  int idle_ = 0;
  int threads_ = 0;
};

Pool& pool() {
  static Pool* p = new Pool;  // its threads outlive static destruction
  return *p;
}

// --- the queues a thread is running ------------------------------------

thread_local std::vector<DispatchQueue*> t_current;

struct Running {
  explicit Running(DispatchQueue* q) { t_current.push_back(q); }
  ~Running() { t_current.pop_back(); }
};

void runAs(const dispatch_queue_t& q, const dispatch_block_t& block) {
  Running r(q.get());
  block();
}

dispatch_queue_t makeGlobal(long priority) {
  return std::make_shared<DispatchQueue>(DispatchQueue::Global, "com.apple.root.default-qos", priority);
}

void drain(const dispatch_queue_t& q) {
  for (;;) {
    dispatch_block_t block;
    {
      std::lock_guard<std::mutex> g(q->lock);
      if (q->items.empty()) {
        q->draining = false;
        return;
      }
      block = std::move(q->items.front());
      q->items.pop_front();
    }
    runAs(q, block);
  }
}

void enqueueSerial(const dispatch_queue_t& q, dispatch_block_t block) {
  bool start = false;
  {
    std::lock_guard<std::mutex> g(q->lock);
    q->items.push_back(std::move(block));
    if (!q->draining) start = q->draining = true;
  }
  if (start) pool().submit(q->priority, [q] { drain(q); });
}

// --- delayed work --------------------------------------------------------

class Timeline {
 public:
  Timeline() {
    detail::addWaker(this, [this] { cv_.notify_all(); });
    std::thread([this] { loop(); }).detach();
  }
  void add(dispatch_time_t when, dispatch_queue_t q, dispatch_block_t block) {
    {
      std::lock_guard<std::mutex> g(lock_);
      due_.emplace(when, Entry{std::move(q), std::move(block)});
    }
    cv_.notify_all();
  }

 private:
  struct Entry {
    dispatch_queue_t queue;
    dispatch_block_t block;
  };
  void loop() {
    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
      if (due_.empty()) {
        cv_.wait(lk);
        continue;
      }
      uint64_t now = Clock::nowMs() * uint64_t(NSEC_PER_MSEC);
      auto first = due_.begin();
      if (first->first <= now) {
        Entry e = std::move(first->second);
        due_.erase(first);
        lk.unlock();
        dispatch_async(e.queue, std::move(e.block));
        lk.lock();
        continue;
      }
      auto wait = std::chrono::nanoseconds(first->first - now);
      if (Clock::isFake()) wait = std::min<std::chrono::nanoseconds>(wait, Clock::kFakePoll);
      wait = std::min<std::chrono::nanoseconds>(wait, std::chrono::hours(1));
      cv_.wait_for(lk, wait);
    }
  }
  std::mutex lock_;
  std::condition_variable cv_;
  std::multimap<dispatch_time_t, Entry> due_;
};

Timeline& timeline() {
  static Timeline* t = new Timeline;
  return *t;
}

}  // namespace

namespace detail {
void runOnPool(long priority, std::function<void()> work) { pool().submit(priority, std::move(work)); }
}  // namespace detail

dispatch_queue_t dispatch_get_main_queue() {
  static dispatch_queue_t* q =
      new dispatch_queue_t(std::make_shared<DispatchQueue>(DispatchQueue::Main, "com.apple.main-thread", 0));
  return *q;
}

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long) {
  static dispatch_queue_t* high = new dispatch_queue_t(makeGlobal(DISPATCH_QUEUE_PRIORITY_HIGH));
  static dispatch_queue_t* def = new dispatch_queue_t(makeGlobal(DISPATCH_QUEUE_PRIORITY_DEFAULT));
  static dispatch_queue_t* low = new dispatch_queue_t(makeGlobal(DISPATCH_QUEUE_PRIORITY_LOW));
  static dispatch_queue_t* bg = new dispatch_queue_t(makeGlobal(DISPATCH_QUEUE_PRIORITY_BACKGROUND));
  if (priority >= DISPATCH_QUEUE_PRIORITY_HIGH) return *high;
  if (priority <= DISPATCH_QUEUE_PRIORITY_BACKGROUND) return *bg;
  if (priority <= DISPATCH_QUEUE_PRIORITY_LOW) return *low;
  return *def;
}

dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr) {
  return std::make_shared<DispatchQueue>(
      attr == DISPATCH_QUEUE_CONCURRENT ? DispatchQueue::Global : DispatchQueue::Serial, label ? label : "",
      DISPATCH_QUEUE_PRIORITY_DEFAULT);
}

std::string dispatch_queue_get_label(const dispatch_queue_t& queue) {
  return queue ? queue->label : std::string();
}

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block) {
  if (!queue || !block) return;
  switch (queue->kind) {
    case DispatchQueue::Main:
      NSRunLoop::mainRunLoop()->perform([queue, b = std::move(block)] { runAs(queue, b); });
      return;
    case DispatchQueue::Global:
      pool().submit(queue->priority, [queue, b = std::move(block)] { runAs(queue, b); });
      return;
    case DispatchQueue::Serial: enqueueSerial(queue, std::move(block)); return;
  }
}

void dispatch_sync(const dispatch_queue_t& queue, dispatch_block_t block) {
  if (!queue || !block) return;
  if (queue->kind == DispatchQueue::Global || dispatch_is_current_queue(queue)) {
    runAs(queue, block);
    return;
  }
  if (queue->kind == DispatchQueue::Main) {
    NSRunLoop::mainRunLoop()->performAndWait([&] { runAs(queue, block); });
    return;
  }
  struct Done {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto d = std::make_shared<Done>();
  enqueueSerial(queue, [d, &block] {
    block();
    {
      std::lock_guard<std::mutex> g(d->m);
      d->done = true;
    }
    d->cv.notify_all();
  });
  std::unique_lock<std::mutex> lk(d->m);
  detail::blockingWait(lk, d->cv, [&] { return d->done; });
}

dispatch_time_t dispatch_time(dispatch_time_t base, int64_t delta) {
  if (base == DISPATCH_TIME_FOREVER) return base;
  uint64_t b = base == DISPATCH_TIME_NOW ? Clock::nowMs() * uint64_t(NSEC_PER_MSEC) : base;
  if (delta < 0) return uint64_t(-delta) > b ? 0 : b - uint64_t(-delta);
  return b + uint64_t(delta);
}

void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block) {
  if (!queue || !block || when == DISPATCH_TIME_FOREVER) return;
  timeline().add(when, queue, std::move(block));
}

void dispatch_once(dispatch_once_t* once, const dispatch_block_t& block) { std::call_once(*once, block); }

dispatch_queue_t dispatch_get_current_queue() {
  if (!t_current.empty()) {
    DispatchQueue* q = t_current.back();
    return q->shared_from_this();  // alive: the running work holds it
  }
  return NSThread::isMainThread() ? dispatch_get_main_queue() : dispatch_queue_t();
}

bool dispatch_is_current_queue(const dispatch_queue_t& queue) {
  if (!queue) return false;
  if (queue->kind == DispatchQueue::Main && NSThread::isMainThread()) return true;
  for (DispatchQueue* q : t_current)
    if (q == queue.get()) return true;
  return false;
}

dispatch_semaphore_t dispatch_semaphore_create(long value) {
  if (value < 0) return dispatch_semaphore_t();
  return std::make_shared<DispatchSemaphore>(value);
}

long dispatch_semaphore_wait(const dispatch_semaphore_t& sem, dispatch_time_t timeout) {
  if (!sem) return -1;
  std::unique_lock<std::mutex> lk(sem->lock);
  auto ready = [&] { return sem->value > 0; };
  if (timeout == DISPATCH_TIME_FOREVER) {
    detail::blockingWait(lk, sem->cv, ready);
  } else {
    // The clock's distance, waited for on the monotonic clock.
    uint64_t now = Clock::nowMs() * uint64_t(NSEC_PER_MSEC);
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::nanoseconds(timeout > now ? timeout - now : 0);
    if (!detail::blockingWaitUntil(lk, sem->cv, deadline, ready)) return -1;
  }
  --sem->value;
  return 0;
}

long dispatch_semaphore_signal(const dispatch_semaphore_t& sem) {
  if (!sem) return 0;
  {
    std::lock_guard<std::mutex> g(sem->lock);
    ++sem->value;
  }
  sem->cv.notify_one();
  return 0;
}

}  // namespace fnd
