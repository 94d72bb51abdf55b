#include "compat/foundation/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/util/TextCodec.h"

namespace fnd {

namespace {

const char kLower[] = "0123456789abcdef";
const char kUpper[] = "0123456789ABCDEF";

bool validUTF8(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Plain ASCII, most of every text, eight bytes at a time.
    uint64_t word;
    if (n - i >= 8 && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1fu;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0fu;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07u;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3fu);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff))) return false;
    if (cp >= 0xd800 && cp <= 0xdfff) return false;
    i += len;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string hexOf(const Bytes& b, const char* digits) {
  std::string out;
  out.reserve(b.size() * 2);
  for (uint8_t c : b) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool legalInURL(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
    case '/':
    case '?':
    case '#': return true;
    default: return false;
  }
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

const char* const kQueryValueEscapes = "!*'();:@&=+$,/?%#[]";

bool isValidUTF8(const std::string& s) {
  return validUTF8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
bool isValidUTF8(const Bytes& b) { return validUTF8(b.data(), b.size()); }

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string stringOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::optional<std::string> stringWithUTF8Bytes(const Bytes& b) {
  if (!isValidUTF8(b)) return std::nullopt;
  return stringOf(b);
}

std::optional<std::string> stringWithGB18030Bytes(const Bytes& b) {
  iconv_t raw = iconv_open("UTF-8", "GB18030");
  if (raw == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::unique_ptr<void, IconvCloser> cd(raw);
  std::string out;
  std::vector<char> in(b.begin(), b.end());
  char* inp = in.data();
  size_t inLeft = in.size();
  char buf[4096];
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(raw, &inp, &inLeft, &outp, &outLeft);
    out.append(buf, size_t(outp - buf));
    if (r == size_t(-1) && errno != E2BIG) return std::nullopt;
  }
  char* outp = buf;
  size_t outLeft = sizeof buf;
  if (iconv(raw, nullptr, nullptr, &outp, &outLeft) == size_t(-1)) return std::nullopt;
  out.append(buf, size_t(outp - buf));
  return out;
}

std::optional<std::string> stringWithUTF8OrGB18030Bytes(const Bytes& b) {
  if (isValidUTF8(b)) return stringOf(b);
  return stringWithGB18030Bytes(b);
}

std::string hexLower(const Bytes& b) { return hexOf(b, kLower); }
std::string hexUpper(const Bytes& b) { return hexOf(b, kUpper); }

std::optional<Bytes> bytesFromHex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  Bytes out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(uint8_t(hi * 16 + lo));
  }
  return out;
}

std::string base64Encode(const Bytes& b) { return zelframe::base64::encode(b.data(), b.size()); }

std::optional<Bytes> base64Decode(const std::string& text, bool ignoreUnknown) {
  zelframe::base64::DecodeRules rules;
  rules.foreign = ignoreUnknown ? zelframe::base64::DecodeRules::Foreign::Skip
                                : zelframe::base64::DecodeRules::Foreign::Refuse;
  rules.shortGroup = zelframe::base64::DecodeRules::Short::Allow;
  return zelframe::base64::decode(text, rules);
}

std::string percentEscape(const std::string& text, const std::string& alsoEscape,
                          const std::string& leaveUnescaped) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool keep = c < 0x80 && ((legalInURL(c) && alsoEscape.find(char(c)) == std::string::npos) ||
                             leaveUnescaped.find(char(c)) != std::string::npos);
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += kUpper[c >> 4];
      out += kUpper[c & 15];
    }
  }
  return out;
}

std::optional<std::string> percentUnescape(const std::string& text) {
  std::optional<std::string> out = zelframe::percentDecode(text);
  if (!out || !isValidUTF8(*out)) return std::nullopt;
  return out;
}

NSComparisonResult compareNumeric(const std::string& a, const std::string& b) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      size_t ei = si, ej = sj;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      size_t li = ei - si, lj = ej - sj;
      if (li != lj) return li < lj ? NSOrderedAscending : NSOrderedDescending;
      int c = a.compare(si, li, b, sj, lj);
      if (c) return c < 0 ? NSOrderedAscending : NSOrderedDescending;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? NSOrderedAscending
                                                                                 : NSOrderedDescending;
    ++i;
    ++j;
  }
  if (i < a.size()) return NSOrderedDescending;
  if (j < b.size()) return NSOrderedAscending;
  return NSOrderedSame;
}

}  // namespace fnd
