#include "ZEL_Platform/platform/AppUtility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/system/zelSettings.h"
#include "compat/uikit/UIApplication.h"

namespace {

const char kSchemesKey[] = "apps.installed_schemes";
const char kCaller[] = "lumoproduct009";

bool canOpen(const std::string& url) {
  zelLoadInstalledSchemes();
  return UIApplication::sharedApplication()->canOpenURL(url);
}

bool open(const std::string& url) {
  zelLoadInstalledSchemes();
  return UIApplication::sharedApplication()->openURL(url);
}

std::string testURL(const std::string& scheme) { return scheme + "://?caller=" + kCaller; }

bool openFirst(const char* a, const char* b) {
  if (canOpen(std::string(a) + "://")) return open(std::string(a) + "://");
  if (canOpen(std::string(b) + "://")) return open(std::string(b) + "://");
  return false;
}

// An integer the way the platform reads one: leading digits, 0 for none.
int leadingInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) v = 2147483647LL;
  }
  return static_cast<int>(negative ? -v : v);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Characters a URL may hold as they stand.
bool urlChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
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
    case '%': return true;
    default: return false;
  }
}

bool validURL(const std::string& text) {
  if (UIApplication::schemeOfURL(text).empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!urlChar(c)) return false;
    if (c == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                     !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
      return false;
  }
  return true;
}

void setParameter(AppParameters& params, const std::string& key, const std::string& value) {
  for (auto& p : params)
    if (p.first == key) {
      p.second = value;
      return;
    }
  params.emplace_back(key, value);
}

}  // namespace

void zelLoadInstalledSchemes() {
  if (!zelframe::Settings::has(kSchemesKey)) return;
  std::vector<std::string> schemes;
  std::string list = zelframe::Settings::get(kSchemesKey);
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string s = list.substr(start, comma - start);
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a != std::string::npos) schemes.push_back(s.substr(a, b - a + 1));
    start = comma + 1;
  }
  UIApplication::sharedApplication()->setInstalledSchemes(schemes);
}

const std::string* AppLaunchOptions::parameter(const std::string& key) const {
  for (const auto& p : parameters)
    if (p.first == key) return &p.second;
  return nullptr;
}

int AppUtility::checkApplication(const std::string& scheme) {
  return canOpen(scheme + "://") ? APP_INSTALLED : APP_NOT_INSTALLED;
}

int AppUtility::checkApplication(const std::string& scheme, int minVer, int maxVer) {
  size_t dot = scheme.find('.');
  if (dot == std::string::npos) return canOpen(testURL(scheme)) ? APP_INSTALLED : APP_NOT_INSTALLED;
  std::string base = scheme.substr(0, dot);
  std::string version = scheme.substr(dot + 1);
  if (canOpen(testURL(base))) return APP_OTHER_VERSION;
  if (leadingInt(version) >= maxVer && canOpen(testURL(scheme))) return APP_INSTALLED;
  for (int i = minVer; i < maxVer; ++i)
    if (canOpen(testURL(base + "." + std::to_string(i)))) return APP_OTHER_VERSION;
  return APP_NOT_INSTALLED;
}

bool AppUtility::openApplication(const std::string& scheme) { return open(scheme + "://"); }

bool AppUtility::openApplication(const std::string& scheme, const std::string& command,
                                 const AppParameters& parameters) {
  // An empty command still carries its parameters: "scheme://?k=v".
  std::string url = scheme + "://" + command;
  if (!parameters.empty()) {
    url += "?";
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (i) url += "&";
      url += parameters[i].first + "=" + parameters[i].second;
    }
  }
  return open(url);
}

bool AppUtility::launchSarn() { return openFirst("lumoproduct1008", "lumoproduct008"); }
bool AppUtility::launchDunmere() { return openFirst("lumoproduct1009", "lumoproduct009"); }
bool AppUtility::canOpenSarn() { return canOpen("lumoproduct1008://") || canOpen("lumoproduct008://"); }
bool AppUtility::canOpenDunmere() { return canOpen("lumoproduct1009://") || canOpen("lumoproduct009://"); }
bool AppUtility::isSarn(const std::string& s) { return s == "lumoproduct008" || s == "lumoproduct1008"; }
bool AppUtility::isDunmere(const std::string& s) { return s == "lumoproduct009" || s == "lumoproduct1009"; }

bool AppUtility::visitIpadHall() {
  std::string url = zelframe::Settings::get("apps.ipad_hall_url", "");
  return !url.empty() && open(url);
}

bool AppUtility::visitIphoneHall() {
  std::string url = zelframe::Settings::get("apps.iphone_hall_url", "");
  return !url.empty() && open(url);
}

std::unique_ptr<AppLaunchOptions> AppUtility::parseLaunchOptionsFromURL(const std::string& text) {
  if (!validURL(text)) return nullptr;
  std::unique_ptr<AppLaunchOptions> options(new AppLaunchOptions);
  std::string scheme = UIApplication::schemeOfURL(text);
  options->openid = text.substr(0, scheme.size());
  size_t rest = scheme.size() + 1;
  size_t fragment = text.find('#', rest);
  std::string body = text.substr(rest, fragment == std::string::npos ? std::string::npos : fragment - rest);
  size_t q = body.find('?');
  std::string query = q == std::string::npos ? std::string() : body.substr(q + 1);
  std::string hier = body.substr(0, q);
  if (hier.compare(0, 2, "//") == 0) {
    std::string authority =
        hier.substr(2, hier.find('/', 2) == std::string::npos ? std::string::npos : hier.find('/', 2) - 2);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) authority.resize(colon);
    options->command = authority;
  }
  if (!query.empty()) {
    size_t start = 0;
    while (start <= query.size()) {
      size_t amp = query.find('&', start);
      if (amp == std::string::npos) amp = query.size();
      std::string item = query.substr(start, amp - start);
      size_t eq = item.find('=');
      std::string key = item.substr(0, eq);
      std::string value;
      if (eq != std::string::npos) {
        size_t next = item.find('=', eq + 1);
        value = item.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
      }
      setParameter(options->parameters, key, value);
      start = amp + 1;
    }
  }
  return options;
}

std::vector<uint8_t> AppUtility::DataWithHexString(const std::string& text) {
  std::vector<uint8_t> out;
  size_t digits = std::min<size_t>(text.size(), 512);
  for (size_t i = 0; i < digits; i += 2) {
    int high = hexValue(text[i]);
    int low = i + 1 < digits ? hexValue(text[i + 1]) : 0;
    out.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return out;
}
