#include "support/tavvi/FakeTavviApp.h"

#include "support/lumo/FakeLumoApp.h"

#include "compat/foundation/PropertyList.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"

namespace zeltest {

namespace {

std::optional<fnd::Bytes> readContentInChild() {
  return readPasteboardInChild(std::string(), "content", true);
}

}  // namespace

FakeTavviApp::FakeTavviApp(const std::string& gameAppId, bool withApi) : id_(gameAppId) {
  UIApplication* app = UIApplication::sharedApplication();
  before_ = app->installedSchemes();
  std::vector<std::string> schemes = before_;
  schemes.push_back(withApi ? "tavvi" : "tavvi-old");
  app->setInstalledSchemes(schemes);
}

FakeTavviApp::~FakeTavviApp() { UIApplication::sharedApplication()->setInstalledSchemes(before_); }

std::string FakeTavviApp::takeURL(const std::string& prefix) {
  UIApplication* app = UIApplication::sharedApplication();
  std::string found;
  for (const std::string& u : app->openedURLs())
    if (u.compare(0, prefix.size(), prefix) == 0) found = u;
  if (!found.empty()) app->clearOpenedURLs();
  return found;
}

bool FakeTavviApp::answerAuth(const std::string& code, const std::string* state) {
  std::string url = takeURL("tavvi://app/" + id_ + "/auth/?");
  if (!url.empty()) {
    size_t at = url.find("&state=");
    state_ = at == std::string::npos ? std::string()
                                     : fnd::percentUnescape(url.substr(at + 7)).value_or(std::string());
  } else {
    // The request as a record (command 1030) in the game's slot.
    url = takeURL("tavvi://app/" + id_ + "/sendreq/?");
    if (url.empty()) return false;
    record_ = fnd::Dictionary();
    if (auto data = readContentInChild())
      if (auto list = fnd::propertyListFromData(*data))
        if ((*list)[id_].isDictionary()) record_ = (*list)[id_].dict();
    if (record_.objectForKey(fnd::Value("command")).stringValue() != "1030") return false;
    state_ = record_.objectForKey(fnd::Value("state")).stringValue();
  }
  url_ = url;
  std::string answer =
      id_ + "://oauth?code=" + code + "&state=" + fnd::percentEscape(state ? *state : state_, "&=+?#");
  handled_ = UIApplication::sharedApplication()->handleOpenURL(answer, "com.tavvi.app");
  return true;
}

bool FakeTavviApp::answerShare(int result) {
  std::string url = takeURL("tavvi://app/" + id_ + "/sendreq/?");
  if (url.empty()) return false;
  url_ = url;
  record_ = fnd::Dictionary();
  if (auto data = readContentInChild())
    if (auto list = fnd::propertyListFromData(*data))
      if ((*list)[id_].isDictionary()) record_ = (*list)[id_].dict();
  return deliver(
      fnd::Dictionary{{"command", "2020"}, {"result", std::to_string(result)}, {"account", "tv-acct"}});
}

bool FakeTavviApp::sendLaunch(const std::string& openId) {
  return deliver(fnd::Dictionary{{"command", "2040"}, {"openID", openId}, {"messageExt", "ext"}});
}

bool FakeTavviApp::sendShow(const std::string& openId, const std::string& extInfo) {
  return deliver(
      fnd::Dictionary{{"command", "1010"}, {"openID", openId}, {"objectType", "7"}, {"extInfo", extInfo}});
}

bool FakeTavviApp::deliver(const fnd::Dictionary& record) {
  fnd::Dictionary all;
  all.setObject(fnd::Value(record), fnd::Value(id_));
  auto data = fnd::dataFromPropertyList(fnd::Value(all));
  if (!data) return false;
  fnd::UIPasteboard::generalPasteboard()->setDataForTypeKeepingOthers(*data, "content");
  handled_ = UIApplication::sharedApplication()->handleOpenURL(id_ + "://", "com.tavvi.app");
  return true;
}

}  // namespace zeltest
