#include "ZEL_Application/main/linux/LumoAppStandIn.h"

#include <cctype>

#include "base/util/zelLog.h"
#include "base/system/zelOpenURLHook.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/foundation/URL.h"
#include "compat/foundation/Value.h"
#include "compat/uikit/UIApplication.h"

namespace zelframe {

namespace {

const char kLoginScheme[] = "mlumoOpensdkSSoLogin";
const char kLoginPrefix[] = "mlumoOpensdkSSoLogin://SSoLogin/";
// The level that reads and writes the general pasteboard.
const char kGeneralPasteboardScheme[] = "mlumoopensdkapiV2";
const char kItemType[] = "sarnappDataType";

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// What the Lumo app answers: the account of the settings, or a cancel.
fnd::Dictionary reply() {
  const std::string openId = Settings::get("apps.lumo.openid");
  if (openId.empty()) return fnd::Dictionary{{"user_cancelled", "YES"}};
  fnd::Dictionary d{{"openid", openId},
                    {"access_token", Settings::get("apps.lumo.access_token")},
                    {"expires_in", Settings::get("apps.lumo.expires_in", "7776000")}};
  if (Settings::has("apps.lumo.pay_token"))
    d.setObject(fnd::Value(Settings::get("apps.lumo.pay_token")), fnd::Value("pay_token"));
  return d;
}

}  // namespace

LumoAppStandIn& LumoAppStandIn::shared() {
  static LumoAppStandIn s;
  return s;
}

bool LumoAppStandIn::configured() const { return Settings::get("apps.lumo.standin") == "1"; }

void LumoAppStandIn::install() {
  if (!configured()) return;
  UIApplication* app = UIApplication::sharedApplication();
  std::vector<std::string> schemes = app->installedSchemes();
  schemes.push_back(kLoginScheme);
  schemes.push_back(kGeneralPasteboardScheme);
  app->setInstalledSchemes(schemes);
  log("host", "the Lumo app stand-in is installed");
}

bool LumoAppStandIn::hold(const std::string& url) {
  if (!configured()) return false;
  std::optional<fnd::NSURL> u = fnd::NSURL::URLWithString(url);
  if (!u || u->host() != "sarnapp") return false;
  held_.push_back(url);
  log("host", "open URL %s: held for the Lumo app stand-in's answer", url.c_str());
  return true;
}

void LumoAppStandIn::frame() {
  if (!configured()) return;
  const std::vector<std::string> opened = UIApplication::sharedApplication()->openedURLs();
  if (opened.size() < seen_) seen_ = 0;  // the record was cleared
  bool answered = false;
  for (size_t i = seen_; i < opened.size(); ++i)
    if (startsWithNoCase(opened[i], kLoginPrefix)) answered = answer(opened[i]) || answered;
  seen_ = opened.size();
  if (!answered) return;
  if (held_.empty()) log("host", "the Lumo app stand-in answered; no reply URL was given to hand over");
  std::vector<std::string> urls;
  urls.swap(held_);
  for (const std::string& url : urls) {
    bool handled = zelHandleOpenURL(url);
    log("host", "open URL %s: %s", url.c_str(), handled ? "handled" : "not handled");
  }
}

// <login prefix><callback scheme>/<pasteboard or type>?generalpastboard=<0|1>,
// percent-escaped.
bool LumoAppStandIn::answer(const std::string& url) {
  std::string rest = fnd::percentUnescape(url.substr(sizeof kLoginPrefix - 1)).value_or(std::string());
  const size_t slash = rest.find('/'), query = rest.find('?');
  if (slash == std::string::npos || query == std::string::npos || query < slash) {
    log("host", "the Lumo app stand-in cannot read the login %s", url.c_str());
    return false;
  }
  const std::string where = rest.substr(slash + 1, query - slash - 1);
  const bool general = rest.compare(query, std::string::npos, "?generalpastboard=1") == 0;
  fnd::UIPasteboard* pb =
      general ? fnd::UIPasteboard::generalPasteboard() : fnd::UIPasteboard::pasteboardWithName(where, false);
  std::optional<fnd::Bytes> data = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(reply()));
  if (!pb || where.empty() || !data || !pb->setDataForPasteboardType(*data, general ? where : kItemType)) {
    log("host", "the Lumo app stand-in found no pasteboard for the login %s", url.c_str());
    return false;
  }
  log("host", "the Lumo app stand-in answered the login on the %s pasteboard", general ? "general" : "named");
  return true;
}

}  // namespace zelframe
