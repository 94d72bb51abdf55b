// Launch URLs handed over by other applications, and hex strings from
// them; at most 256 bytes ever come out of a hex string.
#include <cstdint>
#include <memory>
#include <string>

#include "ZEL_Platform/platform/AppUtility.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string text(reinterpret_cast<char const*>(data), size);
  std::unique_ptr<AppLaunchOptions> options = AppUtility::parseLaunchOptionsFromURL(text);
  if (options) {
    for (auto const& kv : options->parameters) {
      std::string const* v = options->parameter(kv.first);
      if (!v) __builtin_trap();
    }
    (void)options->parameter("openid");
  }
  std::vector<uint8_t> bytes = AppUtility::DataWithHexString(text);
  if (bytes.size() > 256 || bytes.size() > (size + 1) / 2) __builtin_trap();
  return 0;
}
