#include "compat/foundation/URL.h"

#include <cctype>

#include "compat/foundation/Text.h"

namespace fnd {

namespace {

bool allowedInURL(unsigned char c) {
  if (c <= 0x20 || c >= 0x7f) return false;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}': return false;
    default: return true;
  }
}

bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string decoded(const std::string& s) {
  std::optional<std::string> d = percentUnescape(s);
  return d ? *d : s;
}

}  // namespace

std::optional<NSURL> NSURL::URLWithString(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size() || !hexDigit(text[i + 1]) || !hexDigit(text[i + 2])) return std::nullopt;
    } else if (!allowedInURL(c)) {
      return std::nullopt;
    }
  }
  NSURL u;
  u.text_ = text;
  std::string rest = text;
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    u.fragment_ = rest.substr(hash + 1);
    u.hasFragment_ = true;
    rest.resize(hash);
  }
  // A scheme: a letter, then letters, digits, '+', '-', '.', up to ':'.
  size_t colon = rest.find(':');
  if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    bool ok = true;
    for (size_t i = 1; i < colon && ok; ++i) {
      unsigned char c = static_cast<unsigned char>(rest[i]);
      ok = std::isalnum(c) || c == '+' || c == '-' || c == '.';
    }
    if (ok && rest.find_first_of("/?") > colon) {
      u.scheme_ = lower(rest.substr(0, colon));
      rest = rest.substr(colon + 1);
    }
  }
  size_t q = rest.find('?');
  if (q != std::string::npos) {
    u.query_ = rest.substr(q + 1);
    u.hasQuery_ = true;
    rest.resize(q);
  }
  if (rest.compare(0, 2, "//") == 0) {
    size_t end = rest.find('/', 2);
    std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    rest = end == std::string::npos ? std::string() : rest.substr(end);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) {
      std::string info = authority.substr(0, at);
      authority = authority.substr(at + 1);
      size_t c = info.find(':');
      u.user_ = info.substr(0, c);
      if (c != std::string::npos) u.password_ = info.substr(c + 1);
    }
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
      size_t close = authority.find(']');
      if (close == std::string::npos) return std::nullopt;
      u.host_ = authority.substr(1, close - 1);
      if (close + 1 < authority.size()) {
        if (authority[close + 1] != ':') return std::nullopt;
        portText = authority.substr(close + 2);
      }
    } else {
      size_t c = authority.rfind(':');
      u.host_ = authority.substr(0, c);
      if (c != std::string::npos) portText = authority.substr(c + 1);
    }
    if (!portText.empty()) {
      if (portText.size() > 5) return std::nullopt;
      int port = 0;
      for (char ch : portText) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        port = port * 10 + (ch - '0');
      }
      if (port > 65535) return std::nullopt;
      u.port_ = port;
    }
  }
  u.path_ = rest;
  return u;
}

NSURL NSURL::fileURLWithPath(const std::string& path) {
  std::optional<NSURL> u = URLWithString("file://" + percentEscape(path));
  return u ? *u : NSURL();
}

std::string NSURL::path() const {
  std::string p = decoded(path_);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::vector<std::string> NSURL::pathComponents() const {
  std::vector<std::string> out;
  if (path_.empty()) return out;
  size_t i = 0;
  if (path_[0] == '/') {
    out.push_back("/");
    i = 1;
  }
  while (i <= path_.size()) {
    size_t slash = path_.find('/', i);
    std::string piece = path_.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    if (!piece.empty()) out.push_back(decoded(piece));
    if (slash == std::string::npos) break;
    i = slash + 1;
  }
  return out;
}

std::string NSURL::lastPathComponent() const {
  std::vector<std::string> parts = pathComponents();
  return parts.empty() ? std::string() : parts.back();
}

std::string NSURL::pathExtension() const {
  std::string last = lastPathComponent();
  size_t dot = last.rfind('.');
  if (dot == std::string::npos || dot == 0 || last == "/") return std::string();
  return last.substr(dot + 1);
}

std::string NSURL::resourceSpecifier() const {
  if (scheme_.empty()) return text_;
  return text_.substr(scheme_.size() + 1);
}

}  // namespace fnd
