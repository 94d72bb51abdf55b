#include "compat/uikit/UIApplication.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

struct UrlState {
  std::mutex lock;
  std::vector<std::string> schemes;  // lower case
  std::vector<std::string> opened;
  UIApplicationState appState = UIApplicationStateActive;
  UIApplication::OpenURLHandler handler;
  std::vector<std::shared_ptr<UILocalNotification>> scheduled;
};

UrlState& state() {
  static UrlState s;
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

UIApplication* UIApplication::sharedApplication() {
  static UIApplication app;
  return &app;
}

std::string UIApplication::schemeOfURL(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::string();
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::string();
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string();
  }
  return lower(url.substr(0, colon));
}

bool UIApplication::canOpenURL(const std::string& url) const {
  std::string scheme = schemeOfURL(url);
  if (scheme.empty()) return false;
  if (scheme == "http" || scheme == "https") return true;
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return std::find(s.schemes.begin(), s.schemes.end(), scheme) != s.schemes.end();
}

bool UIApplication::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.opened.push_back(url);
  return true;
}

void UIApplication::setInstalledSchemes(const std::vector<std::string>& schemes) {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.schemes.clear();
  for (const std::string& x : schemes) {
    std::string l = lower(x);
    if (!l.empty() && std::find(s.schemes.begin(), s.schemes.end(), l) == s.schemes.end())
      s.schemes.push_back(l);
  }
}

std::vector<std::string> UIApplication::installedSchemes() const {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.schemes;
}

std::vector<std::string> UIApplication::openedURLs() const {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.opened;
}

void UIApplication::clearOpenedURLs() {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.opened.clear();
}

UIApplicationState UIApplication::applicationState() const {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.appState;
}

void UIApplication::setApplicationState(UIApplicationState st) {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.appState = st;
}

void UIApplication::setOpenURLHandler(OpenURLHandler handler) {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.handler = std::move(handler);
}

bool UIApplication::handleOpenURL(const std::string& url, const std::string& sourceApplication) {
  OpenURLHandler h;
  {
    UrlState& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    h = s.handler;
  }
  return h ? h(url, sourceApplication) : false;
}

void UIApplication::scheduleLocalNotification(std::shared_ptr<UILocalNotification> notification) {
  if (!notification) return;
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.scheduled.push_back(std::move(notification));
}

std::vector<std::shared_ptr<UILocalNotification>> UIApplication::scheduledLocalNotifications() const {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  return s.scheduled;
}

void UIApplication::cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.scheduled.erase(std::remove(s.scheduled.begin(), s.scheduled.end(), notification), s.scheduled.end());
}

void UIApplication::cancelAllLocalNotifications() {
  UrlState& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.scheduled.clear();
}
