#include "sources/common/network/CommunicateInterface.h"

#include "compat/foundation/Clock.h"
#include "compat/foundation/URL.h"
#include "sources/common/AnaModel.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaHixWrapHelper.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"

namespace vny {

const char* const kAnalyticsNetworkDomainError = "AnalyticsNetworkDomainError";
const char* const kAnalyticsNetworkTimeOutError = "AnalyticsNetworkTimeOutError";

namespace {

const double kClockTick = 1.0;
const int kWifiBudget = 30;
const int kCellularBudget = 60;
const long kHttpOk = 200;

fnd::NSError analyticsError(int code, const std::string& description) {
  fnd::NSError error;
  AnaErrorPopulator::populateError(&error, code, description);
  return error;
}

bool sameOrigin(const std::string& a, const std::string& b) {
  auto ua = fnd::NSURL::URLWithString(a);
  auto ub = fnd::NSURL::URLWithString(b);
  if (!ua || !ub) return false;
  auto portOf = [](const fnd::NSURL& u) {
    if (u.hasPort()) return u.port();
    return u.scheme() == "https" ? 443 : 80;
  };
  return ua->scheme() == ub->scheme() && ua->host() == ub->host() && portOf(*ua) == portOf(*ub);
}

void fillFromModel(NSRequestPackage& package) {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  auto fill = [](std::optional<std::string>& field, const std::string& fact) {
    if (!field && !fact.empty()) field = fact;
  };
  fill(package.reserved, model->reserved());
  fill(package.appVerBuild, model->appVerbuild());
  fill(package.bundleId, model->bundleId());
}

}  // namespace

CommunicateInterface::CommunicateInterface() = default;

CommunicateInterface::~CommunicateInterface() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  dropConnection();
  if (m_timer) m_timer->invalidate();
}

std::optional<std::string> CommunicateInterface::servUrl() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_servUrl;
}

void CommunicateInterface::setServUrl(std::optional<std::string> url) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_servUrl = std::move(url);
}

void CommunicateInterface::dropConnection() {
  if (m_connection) {
    m_connection->cancel();
    m_connection.reset();
  }
}

void CommunicateInterface::tellFailure(const fnd::NSError& error) {
  if (m_delegate) m_delegate->failWithError(error);
}

void CommunicateInterface::endWithError(const fnd::NSError& error) {
  m_isRunning = false;
  m_isFinish = true;
  tellFailure(error);
}

void CommunicateInterface::communicateWithSeverAsync(const std::shared_ptr<NSRequestPackage>& package,
                                                     AnaCommunicationRequestDelegate* delegate,
                                                     int timeoutSeconds) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_isRunning) {
    vnyLog("ERROR: alreay called communicateWithSeverAsync, will not run again");
    return;
  }
  if (delegate) m_delegate = delegate;
  if (!AnaNetworkUtil::networkAvaliable()) {
    vnyLog("ERROR: net work not ava, will not upload");
    tellFailure(analyticsError(kAnaErrNetworkUnavailable, "error network not avaliable"));
    return;
  }
  m_isFinish = false;
  m_isRunning = true;
  if (package) fillFromModel(*package);
  fnd::NSError packError;
  std::optional<fnd::Bytes> body = AnaHixWrapHelper::createReqData(
      package, requestKey, requestService, requestFunc, zipAlg, encAlg, encKey, &packError);
  if (!body) {
    vnyLog("ERROR: error create hix request data, will not send request");
    endWithError(packError);
    return;
  }
  m_retryPostData = *body;
  if (!m_servUrl) {
    endWithError(analyticsError(kAnaErrNoServerUrl, "error request server url is nil"));
    return;
  }
  m_nTimeOut = timeoutSeconds;
  clearState();
  if (!m_timer) {
    m_timer = fnd::NSTimer::scheduledTimerWithTimeInterval(kClockTick, true,
                                                           [this](fnd::NSTimer*) { handleTimer(); });
  }
  fnd::NSURLRequest request(*m_servUrl, fnd::NSURLRequestReloadIgnoringLocalCacheData,
                            double(m_nDoTimeOut + 1));
  request.setHTTPMethod("POST");
  request.setHTTPBody(*body);
  m_upFlow = long(body->size()) + kRequestOverheadBytes;
  m_reqTime = fnd::Clock::now();
  m_isWiFi = !AnaNetworkUtil::activeWWAN();
  m_status = 0;
  m_foreignRedirect = false;
  m_respData.reset();
  m_connection = fnd::NSURLConnection::connectionWithRequest(request, this);
  if (!m_connection) {
    clearTimer();
    endWithError(fnd::NSError(kAnalyticsNetworkDomainError, kAnaErrNoConnection));
  }
}

void CommunicateInterface::clearState() {
  if (m_nTimeOut == 0) m_nTimeOut = AnaNetworkUtil::activeWLAN() ? kWifiBudget : kCellularBudget;
  dropConnection();
  m_nTimeOutCount = 0;
  m_cancelled = false;
  m_nDoTimeOut = int(m_nTimeOut * 1.5);
}

void CommunicateInterface::clearTimer() {
  m_nTimeOutCount = 0;
  if (m_timer) {
    m_timer->invalidate();
    m_timer.reset();
  }
}

void CommunicateInterface::handleTimer() {
  if (m_nTimeOutCount < m_nDoTimeOut) {
    ++m_nTimeOutCount;
    return;
  }
  dropConnection();
  clearTimer();
  m_cancelled = true;
  tellFailure(fnd::NSError(kAnalyticsNetworkTimeOutError, kAnaErrTimeOut));
  m_isFinish = true;
  m_isRunning = false;
}

bool CommunicateInterface::connectionWillSendRequestRedirectResponse(
    fnd::NSURLConnection*, fnd::NSURLRequest& request, const fnd::NSHTTPURLResponse* redirectResponse) {
  if (!redirectResponse) return true;
  m_finishTime = fnd::Clock::now();
  std::string current = m_servUrl.value_or(std::string());
  if (!sameOrigin(current, request.URL())) {
    // The body is meant for the report server alone: the redirect response
    // stands as the final one and fails the exchange.
    vnyLog("ERROR: refused redirect of the report request to %s", request.URL().c_str());
    m_foreignRedirect = true;
    return false;
  }
  request.setHTTPMethod("POST");
  request.setHTTPBody(m_retryPostData);
  m_servUrl = request.URL();
  return true;
}

void CommunicateInterface::connectionDidReceiveResponse(fnd::NSURLConnection*,
                                                        const fnd::NSHTTPURLResponse& response) {
  m_nTimeOutCount = 0;
  m_nDoTimeOut = m_nTimeOut;
  m_downFlow = kReplyHeadBytes;
  m_finishTime = fnd::Clock::now();
  m_status = int(response.statusCode());
  if (m_cancelled) {
    dropConnection();
    clearTimer();
    tellFailure(fnd::NSError(kAnalyticsNetworkDomainError, kAnaErrAbandoned));
    return;
  }
  if (!m_respData) m_respData.emplace();
}

void CommunicateInterface::connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes& data) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_nTimeOutCount = 0;
  m_nDoTimeOut = m_nTimeOut;
  if (m_cancelled) {
    dropConnection();
    clearTimer();
    m_finishTime = fnd::Clock::now();
    tellFailure(fnd::NSError(kAnalyticsNetworkDomainError, kAnaErrAbandoned));
    return;
  }
  if (!m_respData) m_respData.emplace();
  m_respData->insert(m_respData->end(), data.begin(), data.end());
  m_downFlow += long(data.size());
}

void CommunicateInterface::connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError& error) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  dropConnection();
  clearTimer();
  vnyLog("ERROR: communicate with server got network err: %s", error.description().c_str());
  tellFailure(error);
  m_isFinish = true;
  m_isRunning = false;
}

void CommunicateInterface::connectionDidFinishLoading(fnd::NSURLConnection*) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  clearTimer();
  m_finishTime = fnd::Clock::now();
  dropConnection();
  if (m_cancelled) {
    tellFailure(fnd::NSError(kAnalyticsNetworkDomainError, kAnaErrAbandoned));
    return;
  }
  std::optional<fnd::Bytes> data = std::move(m_respData);
  m_respData.reset();
  if (m_foreignRedirect) {
    endWithError(analyticsError(kAnaErrForeignRedirect, "error redirect to another host refused"));
    return;
  }
  if (m_status != kHttpOk) {
    vnyLog("ERROR: report server answered status %d", m_status);
    endWithError(analyticsError(kAnaErrHttpStatus, "error http status " + std::to_string(m_status)));
    return;
  }
  if (!data || data->empty()) {
    vnyLog("ERROR: RspData  is nil ");
    endWithError(analyticsError(kAnaErrEmptyReply, "response data is nil"));
    return;
  }
  fnd::NSError unpackError;
  std::shared_ptr<NSResponsePackage> response =
      AnaHixWrapHelper::createRspData(*data, requestKey, encPubKey, &unpackError);
  if (unpackError.domain().empty()) {
    m_isFinish = true;
    m_isRunning = false;
    if (m_delegate) m_delegate->succeedWithResponse(response);
    return;
  }
  vnyLog("ERROR: got exception in createRspData %s", unpackError.description().c_str());
  endWithError(unpackError);
}

}  // namespace vny
