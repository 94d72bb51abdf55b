// Operations and operation queues. A queue starts its operations on worker
// threads, at most maxConcurrentOperationCount at once (-1: no limit of its
// own), the highest queue priority first and, among equals, the oldest
// first. An operation counts against the limit from its start until it is
// finished: a plain one when main() returns, a concurrent one (isConcurrent)
// when it says so with setFinished(true), however long its own run loop
// keeps it going. A cancelled operation that has not started is started
// soon and ends at once without running main().
//
// The main queue runs its operations in the main run loop's turns.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fnd {

enum NSOperationQueuePriority {
  NSOperationQueuePriorityVeryLow = -8,
  NSOperationQueuePriorityLow = -4,
  NSOperationQueuePriorityNormal = 0,
  NSOperationQueuePriorityHigh = 4,
  NSOperationQueuePriorityVeryHigh = 8,
};

constexpr long NSOperationQueueDefaultMaxConcurrentOperationCount = -1;

class NSOperationQueue;
namespace detail {
struct OperationQueueCore;
}

class NSOperation : public std::enable_shared_from_this<NSOperation> {
 public:
  NSOperation() = default;
  virtual ~NSOperation() = default;
  NSOperation(const NSOperation&) = delete;
  NSOperation& operator=(const NSOperation&) = delete;

  // Plain operations: marks executing, runs main() unless cancelled, marks
  // finished. Concurrent operations override it and finish by themselves.
  virtual void start();
  virtual void main() {}
  virtual bool isConcurrent() const { return false; }
  bool isAsynchronous() const { return isConcurrent(); }
  virtual void cancel();

  bool isCancelled() const;
  bool isExecuting() const;
  bool isFinished() const;
  bool isReady() const { return true; }

  NSOperationQueuePriority queuePriority() const;
  void setQueuePriority(NSOperationQueuePriority p);
  // Runs once the operation is finished, on the thread that finished it.
  void setCompletionBlock(std::function<void()> block);
  // Blocks until finished (see Thread.h for waits on the main thread).
  void waitUntilFinished();

  const std::string& name() const { return name_; }
  void setName(const std::string& n) { name_ = n; }

 protected:
  // The state changes a concurrent operation announces; the queue frees the
  // operation's place when it is finished.
  void setExecuting(bool executing);
  void setFinished(bool finished);

 private:
  friend struct detail::OperationQueueCore;
  friend class NSOperationQueue;
  mutable std::mutex lock_;
  std::condition_variable cv_;
  bool cancelled_ = false;
  bool executing_ = false;
  bool finished_ = false;
  bool enqueued_ = false;
  NSOperationQueuePriority priority_ = NSOperationQueuePriorityNormal;
  std::function<void()> completion_;
  std::weak_ptr<detail::OperationQueueCore> queue_;
  std::string name_;
};

class NSBlockOperation : public NSOperation {
 public:
  static std::shared_ptr<NSBlockOperation> blockOperationWithBlock(std::function<void()> block);
  explicit NSBlockOperation(std::function<void()> block) : block_(std::move(block)) {}
  void main() override;

 private:
  std::function<void()> block_;
};

class NSOperationQueue {
 public:
  NSOperationQueue();
  // Operations already added run on; the queue's threads are not joined.
  ~NSOperationQueue();
  NSOperationQueue(const NSOperationQueue&) = delete;
  NSOperationQueue& operator=(const NSOperationQueue&) = delete;

  static NSOperationQueue* mainQueue();
  // The queue whose operation the calling thread is running, or null (the
  // main queue on the main thread).
  static NSOperationQueue* currentQueue();

  // An operation goes into one queue once; adding it again, or a finished
  // one, does nothing.
  void addOperation(const std::shared_ptr<NSOperation>& op);
  void addOperationWithBlock(std::function<void()> block);
  std::vector<std::shared_ptr<NSOperation>> operations() const;
  // Operations added and not finished yet, running ones included.
  size_t operationCount() const;
  void cancelAllOperations();
  void waitUntilAllOperationsAreFinished();

  long maxConcurrentOperationCount() const;
  void setMaxConcurrentOperationCount(long count);
  bool isSuspended() const;
  void setSuspended(bool suspended);
  std::string name() const;
  void setName(const std::string& name);

 private:
  explicit NSOperationQueue(bool main);
  std::shared_ptr<detail::OperationQueueCore> core_;
};

}  // namespace fnd
