// Dispatch queues: the main queue (its work runs in the main run loop's
// turns), global concurrent queues by priority, and serial queues, with
// async, sync, after, once and counting semaphores. Work runs on a shared
// pool of worker threads that grows while all are busy, so work that waits
// for other work cannot starve the pool.
//
// dispatch_sync onto a queue the caller is already running on (the main
// queue from the main thread, a serial queue from its own work) runs the
// block at once, re-entrantly, instead of locking up; so does a sync onto a
// global queue. A sync onto another serial queue waits its turn there; on
// the main thread that wait keeps doing work posted by threads that wait
// for the main thread (Thread.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fnd {

class DispatchQueue;
using dispatch_queue_t = std::shared_ptr<DispatchQueue>;
using dispatch_block_t = std::function<void()>;
// Nanoseconds on fnd::Clock's time line (since 1970).
using dispatch_time_t = uint64_t;

enum dispatch_queue_attr_t { DISPATCH_QUEUE_SERIAL = 0, DISPATCH_QUEUE_CONCURRENT = 1 };

constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;
constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
constexpr int64_t NSEC_PER_SEC = 1000000000;
constexpr int64_t NSEC_PER_MSEC = 1000000;

dispatch_queue_t dispatch_get_main_queue();
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
// A new queue; a concurrent one runs its work as a global queue of default
// priority does.
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr = DISPATCH_QUEUE_SERIAL);
std::string dispatch_queue_get_label(const dispatch_queue_t& queue);

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block);
void dispatch_sync(const dispatch_queue_t& queue, dispatch_block_t block);
// `when` from dispatch_time; the block goes to the queue when the clock
// reaches it.
void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block);
dispatch_time_t dispatch_time(dispatch_time_t base, int64_t deltaNanoseconds);

using dispatch_once_t = std::once_flag;
void dispatch_once(dispatch_once_t* once, const dispatch_block_t& block);

// The queue whose work the calling thread is running (innermost), or null.
dispatch_queue_t dispatch_get_current_queue();
// True when the calling thread is running work of `queue` (at any depth);
// the main queue also counts as current on the main thread.
bool dispatch_is_current_queue(const dispatch_queue_t& queue);

class DispatchSemaphore;
using dispatch_semaphore_t = std::shared_ptr<DispatchSemaphore>;
dispatch_semaphore_t dispatch_semaphore_create(long value);
// 0 when it got the semaphore, non-zero on time-out (`timeout` as `when`).
long dispatch_semaphore_wait(const dispatch_semaphore_t& sem, dispatch_time_t timeout);
long dispatch_semaphore_signal(const dispatch_semaphore_t& sem);

namespace detail {
// Runs `work` on the shared worker pool (higher priority first).
void runOnPool(long priority, std::function<void()> work);
}  // namespace detail

}  // namespace fnd
