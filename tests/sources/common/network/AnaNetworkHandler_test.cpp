#include "sources/common/network/AnaNetworkHandlerBase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/RunLoop.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "support/clock/FakeClock.h"
#include "support/net/NetTestUtil.h"

namespace vnytest {
namespace {

// An engine that answers every start, on the caller's run loop, with the
// scripted error (or a reply), and notes when and with which budget it
// was started.
class ScriptedEngine : public vny::CommunicateMethod {
 public:
  struct Call {
    double at;
    int timeout;
  };
  void communicateWithSeverAsync(const std::shared_ptr<vny::NSRequestPackage>&,
                                 vny::AnaCommunicationRequestDelegate* delegate,
                                 int timeoutSeconds) override {
    {
      std::lock_guard<std::mutex> g(lock);
      calls.push_back({fnd::Clock::now(), timeoutSeconds});
    }
    if (throwOnStart) throw std::runtime_error("engine broke");
    long c = code;
    fnd::NSRunLoop::currentRunLoop()->perform([delegate, c] {
      if (c == 0) {
        delegate->succeedWithResponse(std::make_shared<vny::NSResponsePackage>());
      } else {
        delegate->failWithError(fnd::NSError(fnd::NSURLErrorDomain, c));
      }
    });
  }
  size_t callCount() {
    std::lock_guard<std::mutex> g(lock);
    return calls.size();
  }
  bool waitForCalls(size_t n, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (callCount() < n) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::mutex lock;
  std::vector<Call> calls;
  long code = fnd::NSURLErrorTimedOut;
  bool throwOnStart = false;
};

class Outcome : public vny::AnaNetworkHandlerBase {
 public:
  void finishWithResponse(const std::shared_ptr<vny::NSResponsePackage>&) override { ++finished; }
  void failWithResponse(const fnd::NSError* error) override {
    ++failed;
    if (error) lastCode = error->code();
  }
  int finished = 0;
  int failed = 0;
  long lastCode = 0;
};

class AnaNetworkHandlerTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    engine_ = std::make_shared<ScriptedEngine>();
    handler_ = std::make_shared<Outcome>();
    handler_->setEngine(engine_);
    request_ = std::make_shared<vny::AnaRequestDataPackage>(
        vny::NSRequestPackage::initWithData("app", "1", "vny", "1.7.2", 207, nullptr), 1, "Test",
        reportUrl());
    request_->needRetry = true;
  }
  void TearDown() override {
    zelframe::Settings::unset(vny::kVnyRequestDeadlineSetting);
    VnyNetTest::TearDown();
  }
  void start() {
    vny::AnaNetWorkHandlerQueue::sharedInstance()->addRequestWithRealHandler(request_, handler_);
  }
  // Moves the clock and waits until the delayed work due by then has been
  // handed to its queue: the timeline hands it on in order of time, so a
  // block due now comes after all of it, and a retry not yet due is not
  // handed on however long one waits.
  void advance(int seconds) {
    fnd::Clock::advance(int64_t(seconds) * 1000);
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> handedOn = done->get_future();
    fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, 0), fnd::dispatch_get_global_queue(0, 0),
                        [done] { done->set_value(); });
    ASSERT_EQ(handedOn.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  }
  size_t queued() { return vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().operationCount(); }
  // Waits (real time) until the timer of the handler's n-th retry is set: a
  // clock moved before would set it late (the retry is counted earlier).
  bool waitForRetry(int n) {
    return zeltest::waitFor([&] { return handler_->retryWaitsSet() >= n; }, 10000);
  }

  zeltest::FakeClock clock_;
  std::shared_ptr<ScriptedEngine> engine_;
  std::shared_ptr<Outcome> handler_;
  std::shared_ptr<vny::AnaRequestDataPackage> request_;
};

TEST_F(AnaNetworkHandlerTest, RetriesAfter30_60And120SecondsWithDoublingBudgets) {
  double t0 = fnd::Clock::now();
  start();
  ASSERT_TRUE(engine_->waitForCalls(1));
  const int waits[] = {30, 60, 120};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(waitForRetry(int(i) + 1));
    advance(waits[i] - 1);
    EXPECT_EQ(i + 1, engine_->callCount()) << "not before " << waits[i] << " s";
    // The attempt before may still be leaving the queue.
    EXPECT_TRUE(zeltest::waitFor([&] { return queued() == 0; }, 10000))
        << "the wait holds no place of the network queue";
    EXPECT_TRUE(handler_->isExecuting());
    advance(1);
    ASSERT_TRUE(engine_->waitForCalls(i + 2));
  }
  ASSERT_TRUE(handler_->waitUntilFinished(5));
  ASSERT_EQ(4u, engine_->calls.size());
  EXPECT_NEAR(t0, engine_->calls[0].at, 0.5);
  EXPECT_NEAR(t0 + 30, engine_->calls[1].at, 0.5);
  EXPECT_NEAR(t0 + 90, engine_->calls[2].at, 0.5);
  EXPECT_NEAR(t0 + 210, engine_->calls[3].at, 0.5);
  const int first = engine_->calls[0].timeout;
  EXPECT_EQ(30, first) << "Wi-Fi";
  EXPECT_EQ(2 * first, engine_->calls[1].timeout);
  EXPECT_EQ(4 * first, engine_->calls[2].timeout);
  EXPECT_EQ(8 * first, engine_->calls[3].timeout);
  EXPECT_EQ(1, handler_->failed);
  EXPECT_EQ(fnd::NSURLErrorTimedOut, handler_->lastCode);
  EXPECT_EQ(0, handler_->finished);
  EXPECT_EQ(3, handler_->currentRetryCount());
  EXPECT_FALSE(handler_->isExecuting());
}

TEST_F(AnaNetworkHandlerTest, OtherCodesOrNoRetryFailAtOnce) {
  struct Case {
    const char* name;
    long code;
    bool needRetry;
  } cases[] = {{"code 12", 12, true}, {"time-out without retry", fnd::NSURLErrorTimedOut, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    engine_->code = c.code;
    request_->needRetry = c.needRetry;
    start();
    ASSERT_TRUE(handler_->waitUntilFinished(5));
    EXPECT_EQ(1u, engine_->callCount());
    EXPECT_EQ(1, handler_->failed);
    EXPECT_EQ(c.code, handler_->lastCode);
  }
}

TEST_F(AnaNetworkHandlerTest, ARetryPastTheDeadlineIsNotMade) {
  zelframe::Settings::set(vny::kVnyRequestDeadlineSetting, "100");
  start();
  ASSERT_TRUE(engine_->waitForCalls(1));
  // Second by second, so a retry timer armed late on a loaded machine still
  // comes due; from the second the retry is due on, each step waits for its
  // attempt, so that the clock does not run on past the deadline meanwhile.
  auto stepUntilCalls = [&](size_t n, int wait, int maxSeconds) {
    const double due = engine_->calls[n - 2].at + wait;
    for (int i = 0; i < maxSeconds && engine_->callCount() < n; ++i) {
      advance(1);
      if (fnd::Clock::now() >= due) engine_->waitForCalls(n, 1);
    }
    return engine_->waitForCalls(n);
  };
  ASSERT_TRUE(waitForRetry(1));
  ASSERT_TRUE(stepUntilCalls(2, 30, 40));
  ASSERT_TRUE(waitForRetry(2));
  ASSERT_TRUE(stepUntilCalls(3, 60, 70));
  ASSERT_TRUE(handler_->waitUntilFinished(5)) << "the next wait would end past 200 s";
  EXPECT_EQ(3u, engine_->callCount());
  EXPECT_EQ(1, handler_->failed);
  EXPECT_EQ(vny::kAnaErrDeadline, handler_->lastCode);
}

TEST_F(AnaNetworkHandlerTest, CancellingWaitingOrRunningHandlers) {
  // Cancelled while it waits for its retry: no further attempt.
  start();
  ASSERT_TRUE(engine_->waitForCalls(1));
  handler_->cancel();
  advance(30);
  ASSERT_TRUE(handler_->waitUntilFinished(5));
  EXPECT_EQ(1u, engine_->callCount());
  EXPECT_EQ(1, handler_->failed);

  // Cancelled before it ran: it never starts.
  SetUp();
  vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().setSuspended(true);
  start();
  handler_->cancel();
  vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().setSuspended(false);
  ASSERT_TRUE(handler_->waitUntilFinished(5));
  EXPECT_TRUE(handler_->isCancelled());
  EXPECT_EQ(0u, engine_->callCount());
  EXPECT_EQ(0, handler_->failed);
}

TEST_F(AnaNetworkHandlerTest, AnExceptionEndsTheHandlerWithAFailure) {
  engine_->throwOnStart = true;
  start();
  ASSERT_TRUE(handler_->waitUntilFinished(5));
  EXPECT_EQ(1, handler_->failed);
  EXPECT_EQ(vny::kAnaErrAttemptException, handler_->lastCode);
  // The place in the network queue is free again.
  auto other = std::make_shared<Outcome>();
  auto engine = std::make_shared<ScriptedEngine>();
  engine->code = 0;
  other->setEngine(engine);
  vny::AnaNetWorkHandlerQueue::sharedInstance()->addRequestWithRealHandler(request_, other);
  ASSERT_TRUE(other->waitUntilFinished(5));
  EXPECT_EQ(1, other->finished);
}

TEST_F(AnaNetworkHandlerTest, TheQueueMakesAFreshHandlerPerRequestByKey) {
  int made = 0;
  vny::AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass("Test", [&]() {
    ++made;
    auto h = std::make_shared<Outcome>();
    auto e = std::make_shared<ScriptedEngine>();
    e->code = 0;
    h->setEngine(e);
    return h;
  });
  auto a = vny::AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request_);
  auto b = vny::AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request_);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(2, made);
  ASSERT_TRUE(a->waitUntilFinished(5));
  ASSERT_TRUE(b->waitUntilFinished(5));
  request_->handlerKey = "Nobody";
  EXPECT_FALSE(vny::AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request_));
}

}  // namespace
}  // namespace vnytest
