#include "sources/common/network/AnaNetworkHandlerBase.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/RunLoop.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/common/utils/AnaEncryptUtil.h"

namespace vny {

const char* const kVnyRequestDeadlineSetting = "vny.request_deadline_s";

namespace {

const int kDefaultDeadlineSeconds = 600;
const int kWifiBudgetSeconds = 30;
const int kCellularBudgetSeconds = 60;

bool isRetriedCode(long code) {
  return code == kAnaErrNetworkUnavailable || code == kAnaErrTimeOut || code == fnd::NSURLErrorTimedOut ||
         code == kAnaErrEmptyReply;
}

}  // namespace

// One attempt of a handler: a concurrent operation that keeps its thread
// while the handler's exchange runs on that thread's run loop.
class AnaNetworkHandlerBase::Attempt : public fnd::NSOperation {
 public:
  Attempt(std::shared_ptr<AnaNetworkHandlerBase> handler, bool first)
      : m_handler(std::move(handler)), m_first(first) {}
  bool isConcurrent() const override { return true; }
  void start() override {
    if (isCancelled()) {
      setFinished(true);
      return;
    }
    setExecuting(true);
    m_handler->runAttempt(m_first, queuePriority());
    setExecuting(false);
    setFinished(true);
  }
  void cancel() override {
    m_handler->cancel();
    fnd::NSOperation::cancel();
  }

 private:
  std::shared_ptr<AnaNetworkHandlerBase> m_handler;
  bool m_first;
};

AnaNetworkHandlerBase::AnaNetworkHandlerBase() = default;
AnaNetworkHandlerBase::~AnaNetworkHandlerBase() = default;

void AnaNetworkHandlerBase::setRequest(std::shared_ptr<AnaRequestDataPackage> request) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_request = std::move(request);
}

std::shared_ptr<AnaRequestDataPackage> AnaNetworkHandlerBase::request() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_request;
}

void AnaNetworkHandlerBase::setEngine(std::shared_ptr<CommunicateMethod> engine) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_engine = std::move(engine);
}

std::shared_ptr<CommunicateMethod> AnaNetworkHandlerBase::engine() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_engine;
}

std::shared_ptr<fnd::NSOperation> AnaNetworkHandlerBase::operation() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_firstMade) return m_firstOperation.lock();
  auto first = std::make_shared<Attempt>(shared_from_this(), true);
  m_firstOperation = first;
  m_firstMade = true;
  return first;
}

void AnaNetworkHandlerBase::setRequeue(Requeue requeue) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_requeue = std::move(requeue);
}

bool AnaNetworkHandlerBase::isExecuting() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_executing;
}
bool AnaNetworkHandlerBase::isFinished() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_finished;
}
bool AnaNetworkHandlerBase::isCancelled() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_cancelled;
}
bool AnaNetworkHandlerBase::reqCancel() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_reqCancel;
}
int AnaNetworkHandlerBase::currentRetryCount() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_currentRetryCount;
}
int AnaNetworkHandlerBase::retryWaitsSet() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_retryWaitsSet;
}
int AnaNetworkHandlerBase::timeout() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_timeout;
}

bool AnaNetworkHandlerBase::waitUntilFinished(double seconds) const {
  std::unique_lock<std::recursive_mutex> lk(m_lock);
  return m_ended.wait_for(lk, std::chrono::duration<double>(seconds), [this] { return m_finished; });
}

void AnaNetworkHandlerBase::runAttempt(bool first, fnd::NSOperationQueuePriority priority) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_cancelled || m_finished) return;
    m_loop = fnd::NSRunLoop::currentRunLoop();
    m_waiting = false;
    if (first) {
      m_priority = priority;
      m_executing = true;
      int deadline = zelframe::Settings::getInt(kVnyRequestDeadlineSetting, kDefaultDeadlineSeconds);
      m_deadline = fnd::Clock::now() + deadline;
    }
  }
  std::shared_ptr<fnd::NSRunLoop> loop = m_loop;
  try {
    if (first) {
      prepare(request());
    } else {
      retryRequest();
    }
    bool running;
    {
      std::lock_guard<std::recursive_mutex> guard(m_lock);
      running = m_loop != nullptr;
      m_inRun = running;
    }
    if (running) loop->run();
  } catch (const std::exception& e) {
    vnyLog("ERROR: got error when running %s got excepyion %s ", typeid(*this).name(), e.what());
    fnd::NSError error;
    AnaErrorPopulator::populateError(&error, kAnaErrAttemptException,
                                     std::string("error exception ") + e.what());
    stopLoop();
    failFinally(&error);
  }
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_loop.reset();
  m_inRun = false;
}

void AnaNetworkHandlerBase::stopLoop() {
  std::shared_ptr<fnd::NSRunLoop> loop;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A loop that is not running yet is not stopped: its thread's loop
    // would keep the stop for whatever runs there next.
    if (m_inRun) loop = m_loop;
    m_loop.reset();
  }
  if (loop) loop->stop();
}

void AnaNetworkHandlerBase::prepare(const std::shared_ptr<AnaRequestDataPackage>& request) {
  if (!request) {
    succeedWithResponse(nullptr);
    return;
  }
  if (!engine()) makeEngine(2, 1, anaDefaultEncKey(), anaDefaultEncPubKey());
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_timeout == 0)
      m_timeout = AnaNetworkUtil::activeWLAN() ? kWifiBudgetSeconds : kCellularBudgetSeconds;
  }
  sendRequest();
}

void AnaNetworkHandlerBase::makeEngine(int zipAlg, int encAlg, const std::optional<std::string>& encKey,
                                       const std::optional<std::string>& encPubKey) {
  std::shared_ptr<AnaRequestDataPackage> req = request();
  auto engine = std::make_shared<CommunicateInterface>();
  if (req) {
    engine->setServUrl(req->serverUrl);
    engine->requestKey = req->reqKey;
    engine->requestService = req->reqService;
    engine->requestFunc = req->reqFunc;
  }
  engine->zipAlg = zipAlg;
  engine->encAlg = encAlg;
  engine->encKey = encKey;
  engine->encPubKey = encPubKey;
  setEngine(engine);
}

void AnaNetworkHandlerBase::sendRequest() {
  std::shared_ptr<CommunicateMethod> eng = engine();
  std::shared_ptr<AnaRequestDataPackage> req = request();
  if (!eng || !req) {
    succeedWithResponse(nullptr);
    return;
  }
  eng->communicateWithSeverAsync(req->requestPackage, this, timeout());
}

void AnaNetworkHandlerBase::retryRequest() { sendRequest(); }

void AnaNetworkHandlerBase::failWithError(const fnd::NSError& error) {
  std::shared_ptr<AnaRequestDataPackage> req = request();
  bool retry = false;
  bool late = false;
  double delay = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_lastError = error;
    retry = !m_cancelled && !m_reqCancel && isRetriedCode(error.code()) && req && req->needRetry &&
            m_currentRetryCount < req->retryCount;
    if (retry) {
      delay = req->retryDuratuion;
      late = fnd::Clock::now() + delay > m_deadline;
      retry = !late;
    }
    if (retry) {
      ++m_currentRetryCount;
      m_timeout *= 2;
      req->retryDuratuion = std::floor(req->retryDuratuion * 2);
    }
  }
  stopLoop();
  if (retry) {
    if (error.code() == kAnaErrTimeOut) flowReport("TIMEOUT");
    scheduleRetry(delay);
    return;
  }
  if (late) {
    vnyLog("ERROR: request deadline passed, will not retry");
    fnd::NSError lateError;
    AnaErrorPopulator::populateError(&lateError, kAnaErrDeadline, "error request deadline passed");
    failFinally(&lateError);
    return;
  }
  failFinally(&error);
}

void AnaNetworkHandlerBase::failFinally(const fnd::NSError* error) {
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_finished) return;
  }
  failWithResponse(error);
  markFinished();
  flowReport("FAIL");
}

void AnaNetworkHandlerBase::scheduleRetry(double delaySeconds) {
  std::shared_ptr<AnaNetworkHandlerBase> self = shared_from_this();
  // The wait holds no place of the network queue; the handler keeps itself
  // alive until its next attempt is queued. The timeline never takes this
  // lock, so the timer is set under it and counted with it.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_waiting = true;
  fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, int64_t(delaySeconds * 1e9)),
                      fnd::dispatch_get_global_queue(0, 0), [self] { self->continueAfterWait(); });
  ++m_retryWaitsSet;
}

void AnaNetworkHandlerBase::continueAfterWait() {
  bool stop;
  Requeue requeue;
  fnd::NSOperationQueuePriority priority;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    stop = m_reqCancel || m_cancelled || m_finished || fnd::Clock::now() > m_deadline;
    requeue = m_requeue;
    priority = m_priority;
  }
  if (stop) {
    fnd::NSError error;
    if (reqCancel()) {
      error = m_lastError.value_or(fnd::NSError());
    } else {
      AnaErrorPopulator::populateError(&error, kAnaErrDeadline, "error request deadline passed");
    }
    failFinally(&error);
    return;
  }
  auto next = std::make_shared<Attempt>(shared_from_this(), false);
  next->setQueuePriority(priority);
  bool queued;
  if (requeue) {
    queued = requeue(next);
  } else {
    AnalyticsOperationCenter* center = AnalyticsOperationCenter::sharedInstance();
    queued = center->enabled();
    if (queued) center->addReqOperation(next);
  }
  if (!queued) {
    // Network requests were switched off meanwhile: the request ends here.
    fnd::NSError error = m_lastError.value_or(fnd::NSError());
    failFinally(&error);
  }
}

void AnaNetworkHandlerBase::succeedWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  stopLoop();
  if (response) finishWithResponse(response);
  markFinished();
  flowReport("FINISH");
}

void AnaNetworkHandlerBase::endQuietly() {
  stopLoop();
  markFinished();
}

void AnaNetworkHandlerBase::markFinished() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_executing = false;
  m_finished = true;
  m_waiting = false;
  m_ended.notify_all();
}

void AnaNetworkHandlerBase::cancel() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_reqCancel = true;
  if (m_finished) return;
  if (m_executing && !doCancel()) return;
  m_cancelled = true;
  m_finished = true;
  m_ended.notify_all();
}

void AnaNetworkHandlerBase::flowReport(const char* status) {
  AnaCommunicationNetFlowDelegate* monitor = anaNetFlowMonitor();
  auto engine = std::dynamic_pointer_cast<CommunicateInterface>(this->engine());
  if (!monitor || !engine) return;
  monitor->onNetFlowHappened(engine->servUrl().value_or(std::string()), status,
                             long(engine->finishTime() - engine->reqTime()), engine->isWiFi(),
                             engine->upFlow(), engine->downFlow(), engine->reqTime());
}

}  // namespace vny
