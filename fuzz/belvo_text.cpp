// What the platform SDK reads of outside text: the query of a URL that
// opened the app, escaped texts of the web service (decoded as quoted
// property-list strings) and the typed readers over a parsed reply.
#include <cstdint>
#include <string>

#include "BVPlatform/common/BVCommonMethods.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string text(reinterpret_cast<char const*>(data), size);
  auto query = belvo::BVCommonMethods::getKeyValueDictinonaryFromUrlString(text);
  if (query) {
    for (const auto& e : *query) {
      if (!e.first.isString() || !e.second.isString() || e.first.str().empty() || e.second.str().empty()) {
        __builtin_trap();
      }
    }
  }
  auto decoded = belvo::kf::decodeUnicode(text);
  if (decoded && decoded->size() > 4 * size + 8) __builtin_trap();
  fnd::Value reply = fnd::NSJSONSerialization::JSONObjectWithString(text);
  if (reply.isDictionary()) {
    const fnd::Dictionary& d = reply.dict();
    for (const char* key : {"msg", "pf", "pfKey", "regChannel", "openid", "accessToken"}) {
      (void)belvo::kf::stringValueForKey(d, key, std::nullopt, 1);
      (void)belvo::kf::stringValueForKey(d, key, std::nullopt, 2);
    }
    (void)belvo::kf::longLongValueForKey(d, "expired", 0);
    (void)belvo::kf::dictionaryValueForKey(d, "funcs", fnd::Value());
  }
  return 0;
}
