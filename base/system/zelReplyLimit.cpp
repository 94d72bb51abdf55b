#include "base/system/zelReplyLimit.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/system/zelSettings.h"

namespace zelframe {

const char* const kHttpMaxReplySetting = "http.max_reply_bytes";

uint64_t replyLimitSetting(char const* key, uint64_t def) {
  std::string text = Settings::get(key);
  if (text.empty()) return def;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v == 0 || text[0] == '-') return def;
  return v;
}

uint64_t boundedReplyLimit(uint64_t bytes) {
  return bytes == 0 ? kDefaultMaxReplyBytes : bytes > kLargestMaxReplyBytes ? kLargestMaxReplyBytes : bytes;
}

uint64_t httpReplyLimit() {
  return boundedReplyLimit(replyLimitSetting(kHttpMaxReplySetting, kDefaultMaxReplyBytes));
}

uint64_t announcedLength(char const* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  uint64_t v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    uint64_t d = uint64_t(*text - '0');
    if (v > (UINT64_MAX - d) / 10) return UINT64_MAX;
    v = v * 10 + d;
  }
  return v;
}

bool replyGoesPast(uint64_t limit, uint64_t held, uint64_t more, uint64_t announced) {
  return held > limit || more > limit - held || announced > limit;
}

}  // namespace zelframe
