// One request of the reporting client carried to its report server: the
// package packed into its envelope, posted over HTTP on the calling thread's
// run loop, watched by a one-second clock, and the reply unpacked into a
// response package. Exactly one delegate message tells the outcome. The
// engine is reused when its handler retries.
//
// Only a reply of status 200 counts; a redirect is followed (the body
// posted again) only to the same scheme, host and port.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Value.h"
#include "compat/foundation/net/NSURLConnection.h"

namespace vny {

class NSRequestPackage;
class NSResponsePackage;

extern const char* const kAnalyticsNetworkDomainError;   // "AnalyticsNetworkDomainError"
extern const char* const kAnalyticsNetworkTimeOutError;  // "AnalyticsNetworkTimeOutError"

// Error codes of the exchange.
enum AnaExchangeError : int {
  kAnaErrNetworkUnavailable = 11,
  kAnaErrNoConnection = 13,  // AnalyticsNetworkDomainError
  kAnaErrEmptyReply = 13,    // AnalyticsErrorDomain
  kAnaErrNoServerUrl = 15,
  kAnaErrHttpStatus = 16,       // a final status other than 200
  kAnaErrForeignRedirect = 17,  // a redirect to another host, refused
  kAnaErrTimeOut = -1005,
  kAnaErrAbandoned = -1006,
};

class AnaCommunicationRequestDelegate {
 public:
  virtual ~AnaCommunicationRequestDelegate() = default;
  virtual void failWithError(const fnd::NSError& error) { (void)error; }
  // A null package: the reply held no package.
  virtual void succeedWithResponse(const std::shared_ptr<NSResponsePackage>& response) { (void)response; }
};

class CommunicateMethod {
 public:
  virtual ~CommunicateMethod() = default;
  // Starts one exchange; the outcome comes later on this thread's run loop.
  // 0 seconds: 30 on Wi-Fi, 60 otherwise.
  virtual void communicateWithSeverAsync(const std::shared_ptr<NSRequestPackage>& package,
                                         AnaCommunicationRequestDelegate* delegate, int timeoutSeconds) = 0;
};

class CommunicateInterface : public CommunicateMethod, private fnd::NSURLConnectionDelegate {
 public:
  CommunicateInterface();
  ~CommunicateInterface() override;
  CommunicateInterface(const CommunicateInterface&) = delete;
  CommunicateInterface& operator=(const CommunicateInterface&) = delete;

  void communicateWithSeverAsync(const std::shared_ptr<NSRequestPackage>& package,
                                 AnaCommunicationRequestDelegate* delegate, int timeoutSeconds) override;

  // Byte estimates the flow report adds to what went over the wire.
  static const long kRequestOverheadBytes = 430;
  static const long kReplyHeadBytes = 66;

  std::optional<std::string> servUrl() const;
  void setServUrl(std::optional<std::string> url);
  std::optional<std::string> requestService;
  std::optional<std::string> requestFunc;
  std::optional<std::string> requestKey;
  int zipAlg = 2;
  int encAlg = 1;
  std::optional<std::string> encKey;
  std::optional<std::string> encPubKey;

  bool isFinish() const { return m_isFinish; }
  bool isRunning() const { return m_isRunning; }
  double reqTime() const { return m_reqTime; }
  double finishTime() const { return m_finishTime; }
  bool isWiFi() const { return m_isWiFi; }
  long upFlow() const { return m_upFlow; }
  long downFlow() const { return m_downFlow; }
  // The budget and first limit of the running exchange, in ticks (tests).
  int doTimeOut() const { return m_nDoTimeOut; }
  int timeOutBudget() const { return m_nTimeOut; }

 private:
  bool connectionWillSendRequestRedirectResponse(fnd::NSURLConnection*, fnd::NSURLRequest& request,
                                                 const fnd::NSHTTPURLResponse* redirectResponse) override;
  void connectionDidReceiveResponse(fnd::NSURLConnection*, const fnd::NSHTTPURLResponse& response) override;
  void connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes& data) override;
  void connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError& error) override;
  void connectionDidFinishLoading(fnd::NSURLConnection*) override;

  void clearState();
  void clearTimer();
  void handleTimer();
  void dropConnection();
  // Ends the exchange and tells the delegate.
  void endWithError(const fnd::NSError& error);
  void tellFailure(const fnd::NSError& error);

  mutable std::recursive_mutex m_lock;
  std::optional<std::string> m_servUrl;
  bool m_isFinish = false;
  bool m_isRunning = false;
  AnaCommunicationRequestDelegate* m_delegate = nullptr;
  std::optional<fnd::Bytes> m_respData;
  std::shared_ptr<fnd::NSURLConnection> m_connection;
  std::shared_ptr<fnd::NSTimer> m_timer;
  int m_nTimeOut = 0;
  int m_nDoTimeOut = 0;
  int m_nTimeOutCount = 0;
  bool m_cancelled = false;
  double m_reqTime = 0;
  double m_finishTime = 0;
  bool m_isWiFi = false;
  long m_upFlow = 0;
  long m_downFlow = 0;
  int m_status = 0;  // of the final response head
  bool m_foreignRedirect = false;
  fnd::Bytes m_retryPostData;
};

}  // namespace vny
