#include "client/Utils/UserDefault.h"

#include <cstring>

namespace zelframe {

const char* const kAnnouncementKey = "ANNOUCEMENT";

UserDefault* UserDefault::sharedInstance() {
  static UserDefault instance;
  return &instance;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }

std::string UserDefault::getStringForKey(const char* key, const std::string& fallback) {
  int size = 0;
  const void* data = getVoidForKey(key, size, nullptr);
  if (!data) return fallback;
  const char* text = static_cast<const char*>(data);
  size_t n = strnlen(text, static_cast<size_t>(size));
  return std::string(text, n);
}

void UserDefault::setStringForKey(const char* key, const std::string& text) {
  // The block holds the text and at least one zero byte after it.
  setVoidForKey(key, text.c_str(), static_cast<int>(text.size() + 1));
}

}  // namespace zelframe
