#include "compat/foundation/URL.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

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

// The length of the scheme at the start of `text` ("scheme:"), 0 when it
// has none: a letter, then letters, digits, '+', '-', '.', up to a ':' that
// comes before any '/', '?' or '#'.
size_t schemeLength(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return 0;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return text.find_first_of("/?#") > colon ? colon : 0;
}

using CurlUrl = std::unique_ptr<CURLU, void (*)(CURLU*)>;

// One part as the library holds it; nothing when the URL has none.
std::optional<std::string> part(CURLU* u, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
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
  const size_t colon = schemeLength(text);
  const size_t afterScheme = colon > 0 ? colon + 1 : 0;
  // An authority that is not empty goes to the URL parser; a reference
  // without a scheme ("//host/x") is read as if it had one.
  const bool authority = text.compare(afterScheme, 2, "//") == 0 && afterScheme + 2 < text.size() &&
                         std::string("/?#").find(text[afterScheme + 2]) == std::string::npos;
  if (authority) {
    if (colon > 0) return withAuthority(u, text, colon);
    std::optional<NSURL> r = withAuthority(u, "x-ref:" + text, 5);
    if (r) r->scheme_.clear();
    return r;
  }
  // A reference without an authority (relative, "scheme:rest") or with an
  // empty one ("file:///x", "app://"), which the URL parser does not take
  // as it stands: the scheme, then '#' and '?'.
  std::string rest = text;
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    u.fragment_ = rest.substr(hash + 1);
    u.hasFragment_ = true;
    rest.resize(hash);
  }
  if (colon > 0) {
    u.scheme_ = lower(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  size_t q = rest.find('?');
  if (q != std::string::npos) {
    u.query_ = rest.substr(q + 1);
    u.hasQuery_ = true;
    rest.resize(q);
  }
  if (rest.compare(0, 2, "//") == 0) rest = rest.substr(2);
  u.path_ = rest;
  return u;
}

std::optional<NSURL> NSURL::withAuthority(NSURL u, const std::string& text, size_t colon) {
  CurlUrl h(curl_url(), curl_url_cleanup);
  if (!h) return std::nullopt;
  // Any scheme, and the path as written (no dot segments taken out).
  if (curl_url_set(h.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) !=
      CURLUE_OK)
    return std::nullopt;
  u.scheme_ = lower(text.substr(0, colon));
  u.user_ = part(h.get(), CURLUPART_USER).value_or(std::string());
  u.password_ = part(h.get(), CURLUPART_PASSWORD).value_or(std::string());
  std::string host = part(h.get(), CURLUPART_HOST).value_or(std::string());
  // An IPv6 address without its brackets, its zone after "%25".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (auto zone = part(h.get(), CURLUPART_ZONEID)) host += "%25" + *zone;
  }
  u.host_ = host;
  if (auto port = part(h.get(), CURLUPART_PORT)) u.port_ = std::stoi(*port);
  if (auto query = part(h.get(), CURLUPART_QUERY)) {
    u.query_ = *query;
    u.hasQuery_ = true;
  }
  // An empty fragment ("a#") still counts as one; the parser drops it.
  if (text.find('#') != std::string::npos) {
    u.hasFragment_ = true;
    u.fragment_ = part(h.get(), CURLUPART_FRAGMENT).value_or(std::string());
  }
  // The parser gives "/" for a URL that ends with its authority, whose path
  // as written is empty.
  const size_t end = text.find_first_of("/?#", colon + 3);
  if (end != std::string::npos && text[end] == '/')
    u.path_ = part(h.get(), CURLUPART_PATH).value_or(std::string());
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
