#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"

using namespace fnd;

namespace {

// Operations that wait at a gate until the test opens it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void wait() {
    std::unique_lock<std::mutex> lk(m);
    cv.wait(lk, [&] { return open; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> g(m);
      open = true;
    }
    cv.notify_all();
  }
};

// Ends from another thread after start() returned, as a connection does.
class LongOperation : public NSOperation {
 public:
  bool isConcurrent() const override { return true; }
  void start() override {
    if (isCancelled()) {
      setFinished(true);
      return;
    }
    setExecuting(true);
    started = true;
  }
  void end() { setFinished(true); }
  std::atomic<bool> started{false};
};

// A queue hands an operation to a worker in a task that holds the
// operation until its start() has returned, and it does so at once, in
// the call that let it in (an add, a finish, a resume). So an operation
// held by nobody but the test and the queue (two holders) was not handed
// on, or has run already: shown by its own mark, which the task sets
// before it lets go. No time is waited.
bool handedOn(const std::shared_ptr<NSOperation>& op, const std::atomic<bool>& ran) {
  return op.use_count() > 2 || ran.load();
}

// Waits until the task that started `op` has let go of it (a template, so
// that no converted copy counts as a holder).
template <typename Op>
void waitUntilLetGo(const std::shared_ptr<Op>& op) {
  while (op.use_count() > 2) std::this_thread::yield();
}

}  // namespace

TEST(OperationQueue, KeepsItsMaximum) {
  NSOperationQueue q;
  q.setMaxConcurrentOperationCount(3);
  std::atomic<int> inside{0}, most{0}, done{0};
  for (int i = 0; i < 20; ++i) {
    q.addOperationWithBlock([&] {
      int now = ++inside;
      int m = most.load();
      while (now > m && !most.compare_exchange_weak(m, now)) {
      }
      // Each holds its place until the queue is as full as it may be (or
      // every operation left is inside), so a queue that let in more than
      // three would show it. Bounded: the pool may be short of a thread.
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (inside.load() < 3 && done.load() + inside.load() < 20 &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      --inside;
      ++done;
    });
  }
  q.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(done.load(), 20);
  EXPECT_LE(most.load(), 3);
  EXPECT_EQ(q.operationCount(), 0u);
}

TEST(OperationQueue, ConcurrentOperationHoldsItsPlaceUntilFinished) {
  NSOperationQueue q;
  q.setMaxConcurrentOperationCount(1);
  auto longOp = std::make_shared<LongOperation>();
  std::atomic<bool> second{false};
  q.addOperation(longOp);
  q.addOperationWithBlock([&] { second = true; });
  while (!longOp->started) std::this_thread::yield();
  // Its start returned: a place it failed to hold would be handed on now.
  waitUntilLetGo(longOp);
  ASSERT_EQ(q.operations().size(), 2u);
  EXPECT_FALSE(handedOn(q.operations()[1], second));
  EXPECT_FALSE(second.load());
  EXPECT_EQ(q.operationCount(), 2u);
  EXPECT_TRUE(longOp->isExecuting());
  longOp->end();
  q.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(second.load());
  EXPECT_TRUE(longOp->isFinished());
  EXPECT_FALSE(longOp->isExecuting());
}

TEST(OperationQueue, HigherPriorityStartsFirstThenOldestFirst) {
  NSOperationQueue q;
  q.setMaxConcurrentOperationCount(1);
  Gate gate;
  std::mutex m;
  std::vector<std::string> order;
  q.addOperationWithBlock([&] { gate.wait(); });
  auto add = [&](const char* name, NSOperationQueuePriority p) {
    auto op = NSBlockOperation::blockOperationWithBlock([&, name] {
      std::lock_guard<std::mutex> g(m);
      order.push_back(name);
    });
    op->setQueuePriority(p);
    q.addOperation(op);
  };
  add("low", NSOperationQueuePriorityLow);
  add("normal1", NSOperationQueuePriorityNormal);
  add("veryhigh", NSOperationQueuePriorityVeryHigh);
  add("normal2", NSOperationQueuePriorityNormal);
  add("high", NSOperationQueuePriorityHigh);
  gate.release();
  q.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(order, (std::vector<std::string>{"veryhigh", "high", "normal1", "normal2", "low"}));
}

TEST(OperationQueue, CancelBeforeStartSkipsMainAndCancelAllWaits) {
  NSOperationQueue q;
  q.setMaxConcurrentOperationCount(1);
  Gate gate;
  std::atomic<int> ran{0};
  auto first = NSBlockOperation::blockOperationWithBlock([&] { gate.wait(); });
  q.addOperation(first);
  std::vector<std::shared_ptr<NSBlockOperation>> rest;
  for (int i = 0; i < 5; ++i) {
    rest.push_back(NSBlockOperation::blockOperationWithBlock([&] { ++ran; }));
    q.addOperation(rest.back());
  }
  std::atomic<int> completions{0};
  rest[0]->setCompletionBlock([&] { ++completions; });
  EXPECT_EQ(q.operationCount(), 6u);
  rest[1]->cancel();
  rest[1]->waitUntilFinished();  // ends at once, though the queue is full
  EXPECT_EQ(q.operationCount(), 5u);
  EXPECT_TRUE(rest[1]->isCancelled());
  q.cancelAllOperations();
  gate.release();
  q.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran.load(), 0);
  EXPECT_EQ(completions.load(), 1);
  for (auto& op : rest) EXPECT_TRUE(op->isFinished());
  EXPECT_TRUE(first->isCancelled());
}

TEST(OperationQueue, SuspendedQueueHoldsItsOperationsAndCurrentQueueIsKnown) {
  NSOperationQueue q;
  q.setSuspended(true);
  std::atomic<NSOperationQueue*> seen{nullptr};
  std::atomic<bool> ran{false};
  q.addOperationWithBlock([&] {
    seen = NSOperationQueue::currentQueue();
    ran = true;
  });
  ASSERT_EQ(q.operations().size(), 1u);
  EXPECT_FALSE(handedOn(q.operations()[0], ran));
  EXPECT_EQ(seen.load(), nullptr);
  q.setSuspended(false);
  q.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(seen.load(), &q);
  EXPECT_EQ(NSOperationQueue::currentQueue(), NSOperationQueue::mainQueue());
}

TEST(OperationQueue, MainQueueRunsInTheMainLoopsTurns) {
  int ran = 0;
  NSOperationQueue::mainQueue()->addOperationWithBlock([&] { ran = 1; });
  EXPECT_EQ(ran, 0);
  NSRunLoop::pumpMain();
  EXPECT_EQ(ran, 1);
  // Waiting on the main thread for its own queue still gets there.
  NSOperationQueue::mainQueue()->addOperationWithBlock([&] { ran = 2; });
  NSOperationQueue::mainQueue()->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ran, 2);
}
