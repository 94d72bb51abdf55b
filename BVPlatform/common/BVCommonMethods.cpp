#include "BVPlatform/common/BVCommonMethods.h"

#include "base/util/zelLog.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Description.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Text.h"

namespace belvo {

const char* const kBelvoLogSwitchKey = "belvoLogDisenabled";

std::optional<fnd::Dictionary> BVCommonMethods::getKeyValueDictinonaryFromUrlString(const std::string& url) {
  if (url.empty()) return std::nullopt;
  size_t sep = url.find('?');
  size_t skip = 1;
  if (sep == std::string::npos) {
    sep = url.find("//");
    skip = 2;
  }
  fnd::Dictionary out;
  if (sep == std::string::npos || sep == 0) return out;
  std::string rest = url.substr(sep + skip);
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = rest.find('&', at);
    if (end == std::string::npos) end = rest.size();
    std::string piece = rest.substr(at, end - at);
    size_t eq = piece.find('=');
    if (eq != std::string::npos && eq > 0 && eq + 1 < piece.size()) {
      out.setObject(fnd::Value(piece.substr(eq + 1)), fnd::Value(piece.substr(0, eq)));
    }
    at = end + 1;
  }
  return out;
}

void BVCommonMethods::belvoLogWith(const std::string& title, const std::string& value) {
  if (!fnd::NSUserDefaults::standardUserDefaults()->boolForKey(kBelvoLogSwitchKey)) return;
  zelframe::log("Belvo", "%s %s", title.c_str(), value.c_str());
}

void BVCommonMethods::belvoLogWith(const std::string& title, const fnd::Value& value) {
  if (!fnd::NSUserDefaults::standardUserDefaults()->boolForKey(kBelvoLogSwitchKey)) return;
  belvoLogWith(title, maskedDescription(value));
}

namespace {

bool isSecretKey(const std::string& key) {
  static const char* const kSecrets[] = {"accessToken",  "accessTokenValue",  "payToken", "payTokenValue",
                                         "refreshToken", "refreshTokenValue", "code",     "pfKey",
                                         "pf_key",       "BV_PfKey"};
  for (const char* s : kSecrets) {
    if (key == s) return true;
  }
  return false;
}

fnd::Value maskedCopy(const fnd::Value& v) {
  if (v.isDictionary()) {
    fnd::Dictionary d;
    for (const auto& e : v.dict()) {
      bool secret = e.first.isString() && isSecretKey(e.first.str());
      d.setObject(secret ? fnd::Value("***") : maskedCopy(e.second), e.first);
    }
    return fnd::Value(d);
  }
  if (v.isArray()) {
    fnd::Array a;
    for (const auto& x : v.arr()) a.push_back(maskedCopy(x));
    return fnd::Value(a);
  }
  return v;
}

bool isSpaceOrNewline(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// A quoted old-style property-list string: the escapes \a \b \f \n \r \t
// \v, octal \ooo, \U with up to four hex digits (one UTF-16 unit; pairs of
// surrogates join), and a backslash before anything else gives that
// character. None when the closing quote is missing or text follows it.
std::optional<std::string> parseQuotedPlistString(const std::string& s) {
  if (s.size() < 2 || s[0] != '"') return std::nullopt;
  std::string out;
  uint32_t pendingHigh = 0;
  auto flushHigh = [&] {
    if (pendingHigh) appendUtf8(out, 0xFFFD);
    pendingHigh = 0;
  };
  size_t i = 1;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') break;
    if (c != '\\') {
      flushHigh();
      out += c;
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    char e = s[i];
    if (e == 'U' || e == 'u') {
      uint32_t unit = 0;
      int n = 0;
      while (n < 4 && i + 1 < s.size() && hexDigit(s[i + 1]) >= 0) {
        unit = unit * 16 + uint32_t(hexDigit(s[++i]));
        ++n;
      }
      if (unit >= 0xD800 && unit < 0xDC00) {
        flushHigh();
        pendingHigh = unit;
      } else if (unit >= 0xDC00 && unit < 0xE000) {
        if (pendingHigh) {
          appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
          pendingHigh = 0;
        } else {
          appendUtf8(out, 0xFFFD);
        }
      } else {
        flushHigh();
        appendUtf8(out, unit);
      }
      continue;
    }
    flushHigh();
    if (e >= '0' && e <= '7') {
      uint32_t v = uint32_t(e - '0');
      for (int n = 0; n < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++n) {
        v = v * 8 + uint32_t(s[++i] - '0');
      }
      appendUtf8(out, v & 0xFF);
      continue;
    }
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      default: out += e; break;
    }
  }
  flushHigh();
  if (i >= s.size()) return std::nullopt;
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (!isSpaceOrNewline(static_cast<unsigned char>(s[j]))) return std::nullopt;
  }
  return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
  return s;
}

// The common front of the readers: the value, or nothing for the default.
const fnd::Value* lookUp(const fnd::Dictionary& d, const std::string& key) {
  if (key.empty()) return nullptr;
  const fnd::Value* v = d.find(fnd::Value(key));
  if (!v || v->isNull()) return nullptr;
  return v;
}

bool isNumeric(const fnd::Value& v) { return v.isNumber() || v.isString(); }

}  // namespace

std::optional<std::string> infoPlistText(const std::string& key) {
  fnd::Value v = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
  if (v.isString()) return v.str();
  if (v.isNumber()) return v.stringValue();
  return std::nullopt;
}

long long nowSeconds() { return static_cast<long long>(fnd::Clock::now()); }

std::string maskedDescription(const fnd::Value& value) { return fnd::descriptionOf(maskedCopy(value)); }

namespace kf {

std::string trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && isSpaceOrNewline(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && isSpaceOrNewline(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

std::optional<std::string> decodeUnicode(const std::string& text) {
  std::string s = replaceAll(text, "\\u", "\\U");
  s = replaceAll(s, "\"", "\\\"");
  auto parsed = parseQuotedPlistString("\"" + s + "\"");
  if (!parsed) return std::nullopt;
  return replaceAll(*parsed, "\\r\\n", "\n");
}

std::optional<fnd::Bytes> compressGZip(const std::string& text) {
  size_t n = text.find('\0');
  if (n == std::string::npos) n = text.size();
  if (n == 0) return std::nullopt;
  return fnd::gzip(fnd::Bytes(text.begin(), text.begin() + long(n)), fnd::kBestCompression);
}

std::optional<std::string> decompressGZip(const fnd::Bytes& data) {
  if (data.empty()) return std::nullopt;
  fnd::Inflated r = fnd::gunzip(data);
  if (!r.complete()) return std::nullopt;
  return fnd::stringWithUTF8Bytes(r.bytes);
}

fnd::Value dictionaryValueForKey(const fnd::Dictionary& d, const std::string& key, const fnd::Value& def) {
  const fnd::Value* v = lookUp(d, key);
  return v && v->isDictionary() ? *v : def;
}

fnd::Value arrayValueForKey(const fnd::Dictionary& d, const std::string& key, const fnd::Value& def) {
  const fnd::Value* v = lookUp(d, key);
  return v && v->isArray() ? *v : def;
}

std::optional<std::string> stringValueForKey(const fnd::Dictionary& d, const std::string& key,
                                             const std::optional<std::string>& def, int operation) {
  const fnd::Value* v = lookUp(d, key);
  if (!v) return def;
  if (v->isNumber()) return fnd::descriptionOf(*v);
  if (!v->isString()) return def;
  if (operation == 2) return v->str();
  if (operation == 1) return decodeUnicode(trim(v->str()));
  return trim(v->str());
}

int intValueForKey(const fnd::Dictionary& d, const std::string& key, int def) {
  const fnd::Value* v = lookUp(d, key);
  return v && isNumeric(*v) ? v->intValue() : def;
}

long long longLongValueForKey(const fnd::Dictionary& d, const std::string& key, long long def) {
  const fnd::Value* v = lookUp(d, key);
  return v && isNumeric(*v) ? v->longLongValue() : def;
}

double doubleValueForKey(const fnd::Dictionary& d, const std::string& key, double def) {
  const fnd::Value* v = lookUp(d, key);
  return v && isNumeric(*v) ? v->doubleValue() : def;
}

float floatValueForKey(const fnd::Dictionary& d, const std::string& key, float def) {
  const fnd::Value* v = lookUp(d, key);
  return v && isNumeric(*v) ? v->floatValue() : def;
}

bool boolValueForKey(const fnd::Dictionary& d, const std::string& key, bool def) {
  const fnd::Value* v = lookUp(d, key);
  return v && isNumeric(*v) ? v->boolValue() : def;
}

}  // namespace kf
}  // namespace belvo
