#include "base/util/TextUtil.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zelframe {

namespace {

int noWidth(const char*, unsigned int) { return 0; }

// Constant-initialised, so the platform's static installer may run first.
std::atomic<TextUtil::CharWidthFunction> g_defaultMeasure{&noWidth};
std::atomic<TextUtil::CharWidthFunction> g_measure{nullptr};

}  // namespace

void TextUtil::setCharWidthFunction(CharWidthFunction fn) { g_measure.store(fn); }

void TextUtil::setDefaultCharWidthFunction(CharWidthFunction fn) {
  g_defaultMeasure.store(fn ? fn : &noWidth);
}

int TextUtil::getGBKCharWidth(const char* s, unsigned int fontSize) {
  if (!s) return 0;
  char one[3] = {s[0], 0, 0};
  if (static_cast<unsigned char>(s[0]) & 0x80) one[1] = s[1];
  CharWidthFunction measure = g_measure.load();
  return (measure ? measure : g_defaultMeasure.load())(one, fontSize);
}

int TextUtil::getGBKStringWidth(const char* s, unsigned int fontSize) {
  if (!s) return 0;
  int width = 0;
  while (*s) {
    width += getGBKCharWidth(s, fontSize);
    if (static_cast<unsigned char>(*s) & 0x80) {
      if (!s[1]) break;
      s += 2;
    } else {
      s += 1;
    }
  }
  return width;
}

int TextUtil::getStringWidth(const char* s, int fontSize) {
  if (!s) return 0;
  return getGBKStringWidth(s, static_cast<unsigned int>(fontSize));
}

std::string TextUtil::longToString(long long v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

std::string TextUtil::intToString(long long v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

int TextUtil::strToInt(const std::string& s) {
  if (s.empty()) return 0;
  errno = 0;
  long v = std::strtol(s.c_str(), nullptr, 10);
  // Out-of-range text saturates instead of wrapping.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::vector<std::string>& TextUtil::split(const std::string& s, char separator,
                                          std::vector<std::string>& out) {
  out.clear();
  std::istringstream in(s);
  std::string piece;
  while (std::getline(in, piece, separator)) out.push_back(piece);
  return out;
}

std::string TextUtil::normalizeRttiClassName(const std::string& typeName) {
  if (typeName.empty()) return std::string();
  long i = static_cast<long>(typeName.size()) - 1;
  for (; i >= 0; --i) {
    char c = typeName[size_t(i)];
    if (c == ' ' || c == ':' || std::isdigit(static_cast<unsigned char>(c))) break;
  }
  if (i < 0) return std::string();
  long start = i + 1;
  long end = static_cast<long>(typeName.size()) - 1;
  if (typeName[size_t(end)] == 'E') --end;
  if (start >= 1 && end > start) return typeName.substr(size_t(start), size_t(end - start + 1));
  return std::string();
}

}  // namespace zelframe
