#include "lumo-openapi/LumoServices.h"

#include <cctype>
#include <mutex>
#include <set>

#include "base/util/zelLog.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/URL.h"

namespace lumo {

using zelframe::Settings::get;

std::string oauthBase() { return get("lumo.oauth_base", "https://openmobile.lumo.com/oauth2.0/"); }
std::string connectBase() { return get("lumo.connect_base", "https://openmobile.lumo.com"); }
std::string reportURL() { return get("lumo.report_url"); }
std::string portalHost() { return get("lumo.portal_host", "www.lumo.com"); }
std::string callbackHost() { return get("lumo.callback_host", "lumoconnect"); }
std::string staticPage() { return get("lumo.static_page", "https://imgcache.lumo.com/"); }
std::string openApiBase() { return get("lumo.openapi_base", "https://openmobile.lumo.com"); }
std::string accountApiBase() { return get("lumo.account_api_base", "https://openmobile.lumo.com/api/"); }
std::string lumoInstallURL() { return get("lumo.install_url", "https://www.lumo.com/download"); }
std::string pasteboardPrefix() { return get("lumo.pasteboard_prefix", "com.lumo."); }

std::string originOf(const std::string& url) {
  auto u = fnd::NSURL::URLWithString(url);
  if (!u || u->scheme().empty() || u->host().empty()) return std::string();
  std::string origin = u->scheme() + "://" + u->host();
  if (u->hasPort()) origin += ":" + std::to_string(u->port());
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

void noteCredentialsTo(const std::string& url) {
  std::string origin = originOf(url);
  if (origin.compare(0, 7, "http://") != 0) return;
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> g(lock);
    if (!told.insert(origin).second) return;
  }
  lumoLog("service " + origin + " is not https: tokens and credentials travel in the clear");
}

std::string joinWithCommas(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

void lumoLog(const std::string& text) { zelframe::log("LumoSDK", "%s", text.c_str()); }

}  // namespace lumo
