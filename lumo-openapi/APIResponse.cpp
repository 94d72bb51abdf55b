#include "lumo-openapi/APIResponse.h"

namespace lumo {

void APIResponse::encodeWithCoder(fnd::NSKeyedArchiver& coder) const {
  coder.encodeInt(detailRetCode, "detailRetCode");
  coder.encodeInt(retCode, "retCode");
  coder.encodeInt(seq, "seq");
  coder.encodeObject(errorMsg.empty() ? fnd::Value() : fnd::Value(errorMsg), "errorMsg");
  coder.encodeObject(jsonResponse, "jsonResponse");
  coder.encodeObject(message.empty() ? fnd::Value() : fnd::Value(message), "message");
}

APIResponse APIResponse::decode(fnd::NSKeyedUnarchiver& coder) {
  APIResponse r;
  r.detailRetCode = coder.decodeIntForKey("detailRetCode");
  r.retCode = coder.decodeIntForKey("retCode");
  r.seq = coder.decodeIntForKey("seq");
  r.errorMsg = coder.decodeValueForKey("errorMsg").stringValue();
  r.jsonResponse = coder.decodeValueForKey("jsonResponse");
  r.message = coder.decodeValueForKey("message").stringValue();
  return r;
}

void APIResponse::registerCoding() {
  fnd::NSKeyedUnarchiver::registerClass("APIResponse", [](fnd::NSKeyedUnarchiver& coder) -> fnd::ObjectPtr {
    return std::make_shared<APIResponse>(decode(coder));
  });
}

}  // namespace lumo
