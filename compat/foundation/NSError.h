// An error as the SDKs receive and log it: a domain, a code and a
// dictionary of details. The URL loading codes are those the SDKs test for.
#pragma once
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {

extern const char* const NSURLErrorDomain;
extern const char* const NSLocalizedDescriptionKey;      // "NSLocalizedDescription"
extern const char* const NSURLErrorFailingURLStringKey;  // "NSErrorFailingURLStringKey"

enum : long {
  NSURLErrorUnknown = -1,
  NSURLErrorCancelled = -999,
  NSURLErrorBadURL = -1000,
  NSURLErrorTimedOut = -1001,
  NSURLErrorUnsupportedURL = -1002,
  NSURLErrorCannotFindHost = -1003,
  NSURLErrorCannotConnectToHost = -1004,
  NSURLErrorNetworkConnectionLost = -1005,
  NSURLErrorHTTPTooManyRedirects = -1007,
  NSURLErrorBadServerResponse = -1011,
  NSURLErrorDataLengthExceedsMaximum = -1103,
  NSURLErrorSecureConnectionFailed = -1200,
  NSURLErrorServerCertificateUntrusted = -1202,
};

class NSError {
 public:
  NSError() = default;
  NSError(std::string domain, long code, Dictionary userInfo = Dictionary());
  static NSError errorWithDomain(const std::string& domain, long code,
                                 const Dictionary& userInfo = Dictionary()) {
    return NSError(domain, code, userInfo);
  }

  const std::string& domain() const { return domain_; }
  long code() const { return code_; }
  const Dictionary& userInfo() const { return userInfo_; }
  // The details' description, else a text made of domain and code.
  std::string localizedDescription() const;
  // The "%@" text: Error Domain=<domain> Code=<code> "<description>" [UserInfo=...]
  std::string description() const;

 private:
  std::string domain_;
  long code_ = 0;
  Dictionary userInfo_;
};

}  // namespace fnd
