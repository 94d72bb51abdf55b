// The result record of every open-API call, and the object the Lumo app
// sends back archived inside a story reply (coded under the class name
// "APIResponse").
#pragma once
#include <string>

#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Value.h"

namespace lumo {

class APIResponse : public fnd::NSCoding {
 public:
  int detailRetCode = 0;  // the SDK's error code; 0 = success
  int retCode = 0;        // 0 = success, 1 = failure
  int seq = 0;            // the request's sequence number
  std::string errorMsg;
  fnd::Value jsonResponse;  // the parsed answer (null when none)
  std::string message;      // the raw answer text
  fnd::Value userData;      // the caller's; not archived

  std::string className() const override { return "APIResponse"; }
  void encodeWithCoder(fnd::NSKeyedArchiver& coder) const override;
  // initWithCoder:
  static APIResponse decode(fnd::NSKeyedUnarchiver& coder);
  // Lets unarchivers make this class.
  static void registerCoding();
};

}  // namespace lumo
