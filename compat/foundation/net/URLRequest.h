// A URL request and the HTTP response head as URL loading passes them. One
// request class serves as the mutable one too: its members are set freely.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {

enum NSURLRequestCachePolicy {
  NSURLRequestUseProtocolCachePolicy = 0,
  NSURLRequestReloadIgnoringLocalCacheData = 1,
  NSURLRequestReturnCacheDataElseLoad = 2,
  NSURLRequestReturnCacheDataDontLoad = 3,
};

class NSURLRequest {
 public:
  // The platform's default: a minute of silence ends the request.
  static constexpr double kDefaultTimeoutInterval = 60.0;

  NSURLRequest() = default;
  explicit NSURLRequest(std::string url,
                        NSURLRequestCachePolicy cachePolicy = NSURLRequestUseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval);
  static NSURLRequest requestWithURL(const std::string& url) { return NSURLRequest(url); }
  static NSURLRequest requestWithURL(const std::string& url, NSURLRequestCachePolicy policy, double timeout) {
    return NSURLRequest(url, policy, timeout);
  }

  const std::string& URL() const { return url_; }
  void setURL(const std::string& url) { url_ = url; }
  const std::string& HTTPMethod() const { return method_; }
  void setHTTPMethod(const std::string& method) { method_ = method; }
  const Bytes& HTTPBody() const { return body_; }
  void setHTTPBody(Bytes body) { body_ = std::move(body); }
  void setHTTPBody(const std::string& body) { body_.assign(body.begin(), body.end()); }
  // Seconds without progress after which the request fails as timed out.
  double timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(double seconds) { timeout_ = seconds; }
  NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(NSURLRequestCachePolicy policy) { cachePolicy_ = policy; }
  // Whether gzip and deflate bodies are inflated on arrival (the default).
  // Off, a body comes as sent and a Content-Encoding of the service's own
  // (such as a cipher's name) is no error.
  bool decodesContent() const { return decodesContent_; }
  void setDecodesContent(bool on) { decodesContent_ = on; }

  // Header fields in the order set; names compare without case.
  const std::vector<std::pair<std::string, std::string>>& allHTTPHeaderFields() const { return headers_; }
  // Replaces the field (an empty value removes it).
  void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
  // Appends to the field, comma-separated.
  void addValueForHTTPHeaderField(const std::string& value, const std::string& field);
  std::string valueForHTTPHeaderField(const std::string& field) const;

 private:
  std::string url_;
  std::string method_ = "GET";
  Bytes body_;
  double timeout_ = kDefaultTimeoutInterval;
  NSURLRequestCachePolicy cachePolicy_ = NSURLRequestUseProtocolCachePolicy;
  bool decodesContent_ = true;
  std::vector<std::pair<std::string, std::string>> headers_;
};

using NSMutableURLRequest = NSURLRequest;

class NSHTTPURLResponse {
 public:
  const std::string& URL() const { return url_; }
  long statusCode() const { return status_; }
  // Names as the server sent them; a repeated field's values joined by ", ".
  const Dictionary& allHeaderFields() const { return headers_; }
  // Case-insensitive; empty when absent.
  std::string valueForHTTPHeaderField(const std::string& field) const;
  // Content-Length, or -1 when the server gave none.
  long long expectedContentLength() const { return expectedLength_; }
  // The content type without parameters, and its charset parameter.
  std::string MIMEType() const;
  std::string textEncodingName() const;

  // URL loading fills these.
  void setURL(const std::string& url) { url_ = url; }
  void setStatusCode(long code) { status_ = code; }
  void addHeaderField(const std::string& name, const std::string& value);
  void setExpectedContentLength(long long n) { expectedLength_ = n; }

 private:
  std::string url_;
  long status_ = 0;
  Dictionary headers_;
  long long expectedLength_ = -1;
};

}  // namespace fnd
