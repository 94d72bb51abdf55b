// The base of every upload and query of the reporting client: it owns one
// request, exchanges it with the report server through its engine, retries
// it under one rule (codes 11, 13, -1005 and -1001; 30, 60, 120 s apart by
// default, each time with twice the time-out budget) and ends with one of
// its hooks, finishWithResponse or failWithResponse.
//
// Each attempt runs as one operation on the network queue, on that
// operation's thread and run loop. While a retry waits, the handler gives
// the queue's one place back: its next attempt is queued anew when the wait
// is over. A request has a deadline (`vny.request_deadline_s`, 600 s from
// its first attempt): a retry that would start later is not made, and the
// handler fails. An exception inside an attempt fails the handler too.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Operation.h"
#include "sources/common/network/AnaCommunicationNetFlowDelegate.h"
#include "sources/common/network/CommunicateInterface.h"

namespace fnd {
class NSRunLoop;
}

namespace vny {

class AnaRequestDataPackage;
class NSResponsePackage;

extern const char* const kVnyRequestDeadlineSetting;  // "vny.request_deadline_s"
const int kAnaErrDeadline = 18;                       // the request's deadline passed
const int kAnaErrAttemptException = 19;               // an exception ended an attempt

class AnaNetworkHandlerBase : public AnaCommunicationRequestDelegate,
                              public std::enable_shared_from_this<AnaNetworkHandlerBase> {
 public:
  AnaNetworkHandlerBase();
  ~AnaNetworkHandlerBase() override;
  AnaNetworkHandlerBase(const AnaNetworkHandlerBase&) = delete;
  AnaNetworkHandlerBase& operator=(const AnaNetworkHandlerBase&) = delete;

  void setRequest(std::shared_ptr<AnaRequestDataPackage> request);
  std::shared_ptr<AnaRequestDataPackage> request() const;
  void setEngine(std::shared_ptr<CommunicateMethod> engine);
  std::shared_ptr<CommunicateMethod> engine() const;

  // The operation of the first attempt (made once; the queue adds it). The
  // operation holds the handler, the handler only observes it: null once
  // it has run and its holders let it go.
  std::shared_ptr<fnd::NSOperation> operation();
  // Where attempts after the first are queued (default: the operation
  // centre's request queue); false when it took nothing.
  using Requeue = std::function<bool(const std::shared_ptr<fnd::NSOperation>&)>;
  void setRequeue(Requeue requeue);

  // Cancelled before it ran: ends at once. Running: the exchange goes on,
  // but no further attempt is made.
  void cancel();
  bool isExecuting() const;
  bool isFinished() const;
  bool isCancelled() const;
  int currentRetryCount() const;
  // Waits between attempts whose timer is set. The retry is counted before
  // its timer is set, so a fake clock moved in between would set it late.
  int retryWaitsSet() const;
  int timeout() const;
  // Blocks until the handler ended (tests), up to `seconds` of real time.
  bool waitUntilFinished(double seconds) const;

  void failWithError(const fnd::NSError& error) override;
  void succeedWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;

 protected:
  virtual void prepare(const std::shared_ptr<AnaRequestDataPackage>& request);
  virtual void retryRequest();
  virtual void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) { (void)response; }
  // Null: no error was given.
  virtual void failWithResponse(const fnd::NSError* error) { (void)error; }
  virtual bool doCancel() { return false; }
  // The engine of prepare: the request's address and names with these
  // cipher settings.
  void makeEngine(int zipAlg, int encAlg, const std::optional<std::string>& encKey,
                  const std::optional<std::string>& encPubKey);
  // Sends the request package on the engine with the current budget.
  void sendRequest();
  // Ends without a hook (a declined upload).
  void endQuietly();
  bool reqCancel() const;

 private:
  class Attempt;
  friend class Attempt;
  void runAttempt(bool first, fnd::NSOperationQueuePriority priority);
  void stopLoop();
  void markFinished();
  void flowReport(const char* status);
  void scheduleRetry(double delaySeconds);
  void continueAfterWait();
  void failFinally(const fnd::NSError* error);

  mutable std::recursive_mutex m_lock;
  mutable std::condition_variable_any m_ended;
  std::shared_ptr<AnaRequestDataPackage> m_request;
  std::shared_ptr<CommunicateMethod> m_engine;
  std::weak_ptr<fnd::NSOperation> m_firstOperation;
  bool m_firstMade = false;
  // The first attempt's place in the queue, kept for the retries.
  fnd::NSOperationQueuePriority m_priority = fnd::NSOperationQueuePriorityNormal;
  std::shared_ptr<fnd::NSRunLoop> m_loop;
  Requeue m_requeue;
  bool m_executing = false;
  bool m_finished = false;
  bool m_cancelled = false;
  bool m_reqCancel = false;
  bool m_waiting = false;  // between attempts, holding no place
  bool m_inRun = false;    // the attempt's run loop is running
  int m_currentRetryCount = 0;
  int m_retryWaitsSet = 0;
  int m_timeout = 0;
  double m_deadline = 0;  // seconds since 1970; 0 before the first attempt
  std::optional<fnd::NSError> m_lastError;
};

}  // namespace vny
