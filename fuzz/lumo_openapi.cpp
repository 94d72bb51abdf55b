// The Lumo open API's readers of what its server and pages send: a call's
// JSON reply (with the server's refusals), the response a call hands its
// caller and its conversion, the dialog's URL parameters, the permission
// named by a call's URL and the nickname's HTML escapes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "lumo-openapi/OrvexOAuth.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/OvApiTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fnd::Bytes bytes(data, data + size);
  std::string text(bytes.begin(), bytes.end());

  std::optional<fnd::NSError> error;
  fnd::Value result = lumo::OrvexRequest::parseJsonResponse(bytes, &error);
  if (text == "false" && (!error || !result.isNull())) std::abort();
  // A refusal never comes back as a result.
  if (result.isDictionary() &&
      (result.dict().find(fnd::Value("error")) || result.dict().find(fnd::Value("error_code"))))
    std::abort();
  if (!error) {
    std::optional<lumo::APIResponse> got;
    lumo::APIBase call([&got](const lumo::APIResponse& r) { got = r; }, "GET");
    call.requestDidLoad(nullptr, result.isNull() ? fnd::Value::data(bytes) : result, bytes);
    // The text comes as UTF-8 or GB18030: a GB18030 pair may name a
    // character beyond the first plane, four UTF-8 bytes.
    if (!got || got->message.size() > 2 * size) std::abort();
    bool usable = result.isDictionary() && result.count() > 0;
    if ((got->retCode == 0) != usable) std::abort();
    if (usable) lumo::OVOpenSDKErrorUtil::apiResponseConvert(*got);
  }

  // Unescaping only ever shortens.
  std::optional<std::string> plain = lumo::OrvexOAuth::stringByOVOSDKReplacingHtmlEscapes(text);
  if (!plain || plain->size() > size) std::abort();

  fnd::Dictionary params = lumo::OrvexOAuth::parseURLParams(text);
  if (params.count() > size_t(std::count(text.begin(), text.end(), '&')) + 1) std::abort();
  for (const auto& e : params) {
    if (text.find(e.first.stringValue()) == std::string::npos) std::abort();
  }

  std::optional<std::string> permission = lumo::APIBase::parsePermissionFromURL(text);
  if (permission && (permission->find('/') != std::string::npos || permission->size() > size)) std::abort();

  (void)lumo::OrvexOAuth::JSONValue(text);
  return 0;
}
