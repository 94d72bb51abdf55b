#include "compat/foundation/Operation.h"

#include <algorithm>

#include "compat/foundation/Dispatch.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Thread.h"

namespace fnd {

namespace detail {

struct OperationQueueCore : std::enable_shared_from_this<OperationQueueCore> {
  // Without a limit of its own a queue still keeps to this many at once.
  static constexpr long kUnlimited = 64;

  explicit OperationQueueCore(bool m) : main(m) {}
  const bool main;
  NSOperationQueue* owner = nullptr;
  mutable std::mutex lock;
  std::condition_variable cv;
  std::vector<std::shared_ptr<NSOperation>> ops;  // added, not finished; in order of adding
  std::vector<NSOperation*> started;
  long maxCount = NSOperationQueueDefaultMaxConcurrentOperationCount;
  bool suspended = false;
  // Above zero while every operation is being cancelled: nothing starts.
  int holding = 0;
  std::string name;

  long limit() const {
    if (main) return 1;
    return maxCount < 0 ? kUnlimited : maxCount;
  }

  bool wasStarted(NSOperation* op) const {
    return std::find(started.begin(), started.end(), op) != started.end();
  }

  // Starts what the limit allows; called with `lock` held. Operations
  // cancelled before their start go into `ended`: they take no place.
  std::vector<std::shared_ptr<NSOperation>> pickLocked(std::vector<std::shared_ptr<NSOperation>>& ended) {
    std::vector<std::shared_ptr<NSOperation>> picked;
    if (suspended || holding) return picked;
    long running = 0;
    for (auto& op : ops) {
      if (wasStarted(op.get())) {
        ++running;
      } else if (op->isCancelled()) {
        started.push_back(op.get());
        ended.push_back(op);
      }
    }
    while (running < limit()) {
      std::shared_ptr<NSOperation> best;
      int bestPriority = 0;
      for (auto& op : ops) {
        if (wasStarted(op.get())) continue;
        int p = op->queuePriority();
        if (!best || p > bestPriority) {
          best = op;
          bestPriority = p;
        }
      }
      if (!best) break;
      started.push_back(best.get());
      picked.push_back(best);
      ++running;
    }
    return picked;
  }

  void schedule() {
    std::vector<std::shared_ptr<NSOperation>> picked, ended;
    {
      std::lock_guard<std::mutex> g(lock);
      picked = pickLocked(ended);
    }
    for (auto& op : ended) op->setFinished(true);
    for (auto& op : picked) launch(op);
  }

  void launch(const std::shared_ptr<NSOperation>& op);

  void finished(NSOperation* op) {
    {
      std::lock_guard<std::mutex> g(lock);
      auto it = std::find_if(ops.begin(), ops.end(),
                             [&](const std::shared_ptr<NSOperation>& o) { return o.get() == op; });
      if (it == ops.end()) return;
      started.erase(std::remove(started.begin(), started.end(), op), started.end());
      ops.erase(it);
    }
    cv.notify_all();
    schedule();
  }
};

namespace {
thread_local NSOperationQueue* t_queue = nullptr;

struct CurrentQueue {
  explicit CurrentQueue(NSOperationQueue* q) : saved(t_queue) { t_queue = q; }
  ~CurrentQueue() { t_queue = saved; }
  NSOperationQueue* saved;
};
}  // namespace

void OperationQueueCore::launch(const std::shared_ptr<NSOperation>& op) {
  std::weak_ptr<OperationQueueCore> self = shared_from_this();
  auto run = [self, op] {
    auto core = self.lock();
    NSOperationQueue* current = nullptr;
    if (core) {
      std::lock_guard<std::mutex> g(core->lock);
      current = core->owner;
    }
    CurrentQueue cq(current);
    op->start();
    // A plain subclass that overrode start() without finishing is finished
    // here, so that it frees its place.
    if (!op->isConcurrent() && !op->isFinished()) op->setFinished(true);
  };
  if (main)
    NSRunLoop::mainRunLoop()->perform(std::move(run));
  else
    detail::runOnPool(DISPATCH_QUEUE_PRIORITY_DEFAULT, std::move(run));
}

}  // namespace detail

// --- operations ----------------------------------------------------------

void NSOperation::start() {
  if (isFinished() || isExecuting()) return;
  if (isCancelled()) {
    setFinished(true);
    return;
  }
  setExecuting(true);
  main();
  setFinished(true);
}

void NSOperation::cancel() {
  std::shared_ptr<detail::OperationQueueCore> queue;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (cancelled_ || finished_) return;
    cancelled_ = true;
    queue = queue_.lock();
  }
  if (queue) queue->schedule();
}

bool NSOperation::isCancelled() const {
  std::lock_guard<std::mutex> g(lock_);
  return cancelled_;
}
bool NSOperation::isExecuting() const {
  std::lock_guard<std::mutex> g(lock_);
  return executing_;
}
bool NSOperation::isFinished() const {
  std::lock_guard<std::mutex> g(lock_);
  return finished_;
}
NSOperationQueuePriority NSOperation::queuePriority() const {
  std::lock_guard<std::mutex> g(lock_);
  return priority_;
}
void NSOperation::setQueuePriority(NSOperationQueuePriority p) {
  std::lock_guard<std::mutex> g(lock_);
  priority_ = p;
}
void NSOperation::setCompletionBlock(std::function<void()> block) {
  std::lock_guard<std::mutex> g(lock_);
  completion_ = std::move(block);
}

void NSOperation::setExecuting(bool executing) {
  std::lock_guard<std::mutex> g(lock_);
  executing_ = executing;
}

void NSOperation::setFinished(bool finished) {
  std::shared_ptr<detail::OperationQueueCore> queue;
  std::function<void()> completion;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!finished || finished_) {
      finished_ = finished_ || finished;
      return;
    }
    finished_ = true;
    executing_ = false;
    queue = queue_.lock();
    completion = std::move(completion_);
    completion_ = nullptr;
  }
  cv_.notify_all();
  // Keep the operation alive while its queue lets go of it.
  std::shared_ptr<NSOperation> self = weak_from_this().lock();
  if (queue) queue->finished(this);
  if (completion) completion();
}

void NSOperation::waitUntilFinished() {
  if (NSThread::isMainThread()) {
    std::shared_ptr<detail::OperationQueueCore> queue;
    {
      std::lock_guard<std::mutex> g(lock_);
      queue = queue_.lock();
    }
    if (queue && queue->main) {  // its turn comes in the main loop
      NSRunLoop::mainRunLoop()->runUntil([this] { return isFinished(); }, 1e9);
      return;
    }
  }
  std::unique_lock<std::mutex> lk(lock_);
  detail::blockingWait(lk, cv_, [this] { return finished_; });
}

std::shared_ptr<NSBlockOperation> NSBlockOperation::blockOperationWithBlock(std::function<void()> block) {
  return std::make_shared<NSBlockOperation>(std::move(block));
}

void NSBlockOperation::main() {
  if (block_) block_();
}

// --- queues ----------------------------------------------------------------

NSOperationQueue::NSOperationQueue() : NSOperationQueue(false) {}
NSOperationQueue::NSOperationQueue(bool main) : core_(std::make_shared<detail::OperationQueueCore>(main)) {
  core_->owner = this;
}

NSOperationQueue::~NSOperationQueue() {
  std::lock_guard<std::mutex> g(core_->lock);
  core_->owner = nullptr;
}

NSOperationQueue* NSOperationQueue::mainQueue() {
  static NSOperationQueue* q = new NSOperationQueue(true);
  return q;
}

NSOperationQueue* NSOperationQueue::currentQueue() {
  if (detail::t_queue) return detail::t_queue;
  return NSThread::isMainThread() ? mainQueue() : nullptr;
}

void NSOperationQueue::addOperation(const std::shared_ptr<NSOperation>& op) {
  if (!op) return;
  {
    std::lock_guard<std::mutex> og(op->lock_);
    if (op->enqueued_ || op->finished_) return;
    op->enqueued_ = true;
    op->queue_ = core_;
  }
  {
    std::lock_guard<std::mutex> g(core_->lock);
    core_->ops.push_back(op);
  }
  core_->schedule();
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block) {
  addOperation(NSBlockOperation::blockOperationWithBlock(std::move(block)));
}

std::vector<std::shared_ptr<NSOperation>> NSOperationQueue::operations() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->ops;
}

size_t NSOperationQueue::operationCount() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->ops.size();
}

void NSOperationQueue::cancelAllOperations() {
  // The queue starts nothing until every operation is marked: one that
  // ends meanwhile would otherwise start the next before its cancel came.
  {
    std::lock_guard<std::mutex> g(core_->lock);
    ++core_->holding;
  }
  for (auto& op : operations()) op->cancel();
  {
    std::lock_guard<std::mutex> g(core_->lock);
    --core_->holding;
  }
  core_->schedule();
}

void NSOperationQueue::waitUntilAllOperationsAreFinished() {
  if (core_->main && NSThread::isMainThread()) {
    NSRunLoop::mainRunLoop()->runUntil([this] { return operationCount() == 0; }, 1e9);
    return;
  }
  std::unique_lock<std::mutex> lk(core_->lock);
  detail::blockingWait(lk, core_->cv, [this] { return core_->ops.empty(); });
}

long NSOperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->maxCount;
}

void NSOperationQueue::setMaxConcurrentOperationCount(long count) {
  {
    std::lock_guard<std::mutex> g(core_->lock);
    core_->maxCount = count < 0 ? NSOperationQueueDefaultMaxConcurrentOperationCount : count;
  }
  core_->schedule();
}

bool NSOperationQueue::isSuspended() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->suspended;
}

void NSOperationQueue::setSuspended(bool suspended) {
  {
    std::lock_guard<std::mutex> g(core_->lock);
    core_->suspended = suspended;
  }
  core_->schedule();
}

std::string NSOperationQueue::name() const {
  std::lock_guard<std::mutex> g(core_->lock);
  return core_->name;
}

void NSOperationQueue::setName(const std::string& name) {
  std::lock_guard<std::mutex> g(core_->lock);
  core_->name = name;
}

}  // namespace fnd
