// One HTTP request of the SDK (OrvexRequest) and one open-API call on top
// of it (APIBase). Both run on the main thread; a started request keeps
// itself alive until it ends or is cancelled.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"
#include "compat/foundation/net/NSURLConnection.h"
#include "lumo-openapi/APIResponse.h"

class UIImage;

namespace fnd {
class NSTimer;
}

namespace lumo {

class OrvexRequest;

// The fixed boundary of every multipart body.
extern const char* const kOrvexMultipartBoundary;
extern const char* const kOrvexErrDomain;  // "orvexErrDomain"

class OrvexRequestDelegate {
 public:
  virtual ~OrvexRequestDelegate() = default;
  virtual void requestLoading(OrvexRequest*) {}
  virtual void requestDidReceiveResponse(OrvexRequest*, const fnd::NSHTTPURLResponse&) {}
  virtual void requestDidFailWithError(OrvexRequest*, const fnd::NSError&) {}
  // The decoded result (or the raw data when it did not decode) and the raw data.
  virtual void requestDidLoad(OrvexRequest*, const fnd::Value& /*result*/, const fnd::Bytes& /*data*/) {}
  virtual void requestDidLoadRawResponse(OrvexRequest*, const fnd::Bytes&) {}
  virtual void requestDidSendBodyData(OrvexRequest*, int /*bytesWritten*/, int /*totalBytesWritten*/,
                                      int /*totalBytesExpectedToWrite*/) {}
};

// Parameters: strings (text) and data values in order; pictures go apart.
struct OrvexParams {
  fnd::Dictionary values;
  std::vector<std::pair<std::string, std::shared_ptr<UIImage>>> images;
  void set(const std::string& key, const fnd::Value& value) { values.setObject(value, fnd::Value(key)); }
};

class OrvexRequest : public fnd::NSURLConnectionDelegate, public std::enable_shared_from_this<OrvexRequest> {
 public:
  static std::shared_ptr<OrvexRequest> getRequestWithParams(const OrvexParams& params,
                                                            const std::string& httpMethod,
                                                            OrvexRequestDelegate* delegate,
                                                            const std::string& requestURL);
  static std::string serializeURL(const std::string& url, const OrvexParams& params,
                                  const std::string& httpMethod = "GET");
  ~OrvexRequest() override;

  void connect();
  // No report follows.
  void cancel();
  bool loading() const { return connection_ != nullptr; }

  fnd::Bytes generatePostBody() const;
  fnd::Bytes generateOtherPostBody() const;
  static void utfAppendBody(fnd::Bytes& body, const std::string& text);
  // Reply decoding; the error (when `error` is given) says what the server
  // refused.
  static fnd::Value parseJsonResponse(const fnd::Bytes& data, std::optional<fnd::NSError>* error);
  static fnd::NSError formError(int code, const fnd::Dictionary& userInfo);
  void handleResponseData(const fnd::Bytes& data);
  void failWithError(const fnd::NSError& error);
  void updateStatus();

  OrvexRequestDelegate* delegate() const { return delegate_; }
  void setDelegate(OrvexRequestDelegate* d) { delegate_ = d; }
  const std::string& url() const { return url_; }
  const std::string& httpMethod() const { return httpMethod_; }
  const OrvexParams& params() const { return params_; }
  // The request as it went out (tests).
  const fnd::NSURLRequest& sentRequest() const { return sent_; }

  // URL loading's calls.
  void connectionDidReceiveResponse(fnd::NSURLConnection*, const fnd::NSHTTPURLResponse&) override;
  void connectionDidReceiveData(fnd::NSURLConnection*, const fnd::Bytes&) override;
  void connectionDidFailWithError(fnd::NSURLConnection*, const fnd::NSError&) override;
  void connectionDidFinishLoading(fnd::NSURLConnection*) override;

  // Body progress as the connection would tell it.
  void didSendBodyData(int totalBytesWritten, int totalBytesExpectedToWrite) {
    upTotalBytesWritten_ = totalBytesWritten;
    upTotalBytesExpectedToWrite_ = totalBytesExpectedToWrite;
  }

 private:
  OrvexRequest() = default;
  void end();

  OrvexRequestDelegate* delegate_ = nullptr;
  std::string url_, httpMethod_;
  OrvexParams params_;
  std::shared_ptr<fnd::NSURLConnection> connection_;
  fnd::Bytes responseText_;
  int upTotalBytesWritten_ = 0, upTotalBytesExpectedToWrite_ = 0, uplastTotalBytesWritten_ = 0;
  std::shared_ptr<fnd::NSTimer> statusTimer_;
  std::shared_ptr<OrvexRequest> self_;  // while loading
  fnd::NSURLRequest sent_;
};

class APIBaseDelegate {
 public:
  virtual ~APIBaseDelegate() = default;
  virtual void apiBaseDidSendBodyData(class APIBase*, int bytesWritten, int totalBytesWritten,
                                      int totalBytesExpectedToWrite) = 0;
};

// The facade's question when the server asks for more permissions (100030).
class IncrAuthAsker {
 public:
  virtual ~IncrAuthAsker() = default;
  virtual bool needPerformIncrAuthWithPermissions(const std::vector<std::string>& permissions) = 0;
};

class APIBase : public OrvexRequestDelegate {
 public:
  // The target's operation that takes the response.
  using Selector = std::function<void(const APIResponse&)>;

  APIBase(Selector selector, const std::string& httpMethod, const fnd::Value& userData = fnd::Value(),
          APIBaseDelegate* delegate = nullptr);
  ~APIBase() override;
  APIBase(const APIBase&) = delete;
  APIBase& operator=(const APIBase&) = delete;

  // Adds 1 to the process-wide counter and answers it (first call: 1).
  static int getApiBaseSeq();
  // The common items, then the request; answers it started.
  std::shared_ptr<OrvexRequest> openUrl(const std::string& url, const std::string& token,
                                        const std::string& openid, const std::string& appid,
                                        OrvexParams& params);
  std::shared_ptr<OrvexRequest> openUrlBySkey(const std::string& url, const std::string& skey,
                                              const std::string& uin, const std::string& appid,
                                              OrvexParams& params);
  void cancel();
  static std::optional<std::string> parsePermissionFromURL(const std::string& url);

  int seq() const { return seq_; }
  void setSeq(int s) { seq_ = s; }
  const fnd::Value& userData() const { return userData_; }
  const std::shared_ptr<OrvexRequest>& request() const { return request_; }
  // Set when the target is the OAuth facade.
  void setIncrAuthAsker(IncrAuthAsker* asker) { asker_ = asker; }

  void requestDidFailWithError(OrvexRequest*, const fnd::NSError&) override;
  void requestDidLoad(OrvexRequest*, const fnd::Value& result, const fnd::Bytes& data) override;
  void requestDidSendBodyData(OrvexRequest*, int, int, int) override;

 private:
  std::shared_ptr<OrvexRequest> open(const std::string& url, const std::string& appid, OrvexParams& params,
                                     const char* firstKey, const std::string& first, const char* secondKey,
                                     const std::string& second);

  std::shared_ptr<OrvexRequest> request_;
  std::string httpMethod_;
  Selector selector_;
  int seq_;
  APIBaseDelegate* delegate_;
  fnd::Value userData_;
  IncrAuthAsker* asker_ = nullptr;
};

}  // namespace lumo
