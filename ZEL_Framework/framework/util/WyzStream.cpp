#include "ZEL_Framework/framework/util/WyzStream.h"

#include <cstdarg>
#include <cstdio>

namespace oyb {

std::string wyzFormat(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void WyzGamePolicy::fail(WyzError kind, const std::string& text) {
  switch (kind) {
    case WyzError::Mismatch: throw WyzDecodeMismatch(text);
    case WyzError::RequireNotExist: throw WyzDecodeRequireNotExist(text);
    case WyzError::InvalidValue: throw WyzDecodeInvalidValue(text);
    case WyzError::Overflow: break;
  }
  throw WyzDecodeException(text);
}

}  // namespace oyb
