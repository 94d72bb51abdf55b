// Where the SDK's remote services live: every host is a setting. Services
// that carry tokens, skey or uin are https; an http address given in a
// setting still works and says once in the log that credentials then
// travel in the clear.
#pragma once
#include <string>
#include <vector>

namespace lumo {

// The OAuth base of the open-API server, ending in "/oauth2.0/"
// ("lumo.oauth_base").
std::string oauthBase();
// The connect CGI base the remote policy is asked at ("lumo.connect_base").
std::string connectBase();
// The usage report's address ("lumo.report_url"); none by default, and
// with none nothing is reported.
std::string reportURL();
// The maker's portal host: the network watch and the default redirect URI
// ("lumo.portal_host").
std::string portalHost();
// The host behind "orvex<app id>://" of a browser reply ("lumo.callback_host").
std::string callbackHost();
// The social network's static page where a Lumo-app login leaves its token
// ("lumo.static_page", a base URL ending in "/").
std::string staticPage();
// The open-API server: the share check page "/api/check" and the open-API
// calls in the token form, base + "/" + path ("lumo.openapi_base").
std::string openApiBase();
// The account API: open-API calls made with uin and skey, base + path
// ("lumo.account_api_base", ending in "/api/").
std::string accountApiBase();
// The Lumo app's store page ("lumo.install_url").
std::string lumoInstallURL();
// The reverse-domain prefix of the general-pasteboard item shared with the
// Lumo app ("lumo.pasteboard_prefix").
std::string pasteboardPrefix();

// Logs once per origin when `url` is plain http and credentials go to it.
void noteCredentialsTo(const std::string& url);
// "scheme://host[:port]" of a URL, lower case; "" when it has none.
std::string originOf(const std::string& url);

// Permission names as the services take them: "a,b,c".
std::string joinWithCommas(const std::vector<std::string>& items);

// The SDK's log line (tag "LumoSDK"); texts are never formats.
void lumoLog(const std::string& text);

}  // namespace lumo
