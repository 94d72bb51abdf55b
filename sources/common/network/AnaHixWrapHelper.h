// Packing and unpacking of the report server's bodies:
//   request object -> Wyz body -> gzip -> DES -> request package -> envelope -> bytes
//   bytes -> envelope -> response package -> DES -> gunzip -> reply object.
// Every failure comes back as an error value (and a null result); no
// exception leaves these calls.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace common {
struct ResponsePackage;
}

namespace vny {

class NSRequestPackage;
class NSResponsePackage;

extern const char* const STATUS_RESULT_CODE;
extern const char* const STATUS_RESULT_DESC;

// Error codes of packing (domain AnalyticsErrorDomain).
enum AnaPackError : int {
  kAnaErrUtil = 5,       // compression or cipher unavailable or failed
  kAnaErrException = 7,  // building or opening a package or envelope threw
  kAnaErrNilArgument = 8,
};

class AnaHixWrapHelper {
 public:
  // The body bytes, or nothing with `error` filled. Only a cipher of -1
  // falls back on the default request key; a named one needs its key.
  static std::optional<fnd::Bytes> createReqData(const std::shared_ptr<NSRequestPackage>& package,
                                                 const std::optional<std::string>& reqKey,
                                                 const std::optional<std::string>& reqService,
                                                 const std::optional<std::string>& reqFunc, int zipAlg,
                                                 int encAlg, const std::optional<std::string>& encKey,
                                                 fnd::NSError* error);
  // 0, or -1 with `error` filled when the envelope cannot be read or a
  // utility is missing; a body that does not decipher or inflate answers 0
  // with `error` filled, kept as it came.
  static int createRespPkg(common::ResponsePackage* model, const fnd::Bytes& data,
                           const std::optional<std::string>& rspKey,
                           const std::optional<std::string>& encPubKey, fnd::NSError* error);
  // The decoded reply; also after a failed unpacking (then with `error`
  // filled and what could be decoded, the body handed on as it stands).
  static std::shared_ptr<NSResponsePackage> createRspData(const fnd::Bytes& data,
                                                          const std::optional<std::string>& rspKey,
                                                          const std::optional<std::string>& encPubKey,
                                                          fnd::NSError* error);
  // The request id the next envelope takes (tests).
  static int nextRequestId();
};

}  // namespace vny
