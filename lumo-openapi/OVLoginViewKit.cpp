#include "lumo-openapi/OVLoginViewKit.h"

#include <cctype>

#include "compat/foundation/Crypto.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/URL.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OpenApi.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

namespace {

const size_t kStateBytes = 16;
const char* const kLoginErrorDomain = "orvexLoginErrDomain";
// A reply that is not ours, or that names an error of the server.
const long kLoginStateMismatch = -2;
const long kLoginServerError = -3;

std::string afterScheme(const std::string& uri) {
  size_t at = uri.find("://");
  return at == std::string::npos ? uri : uri.substr(at + 3);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool isPlainIdentifier(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '.') return false;
  return true;
}

std::string valueText(const fnd::Dictionary& d, const char* key) {
  const fnd::Value* v = d.find(fnd::Value(key));
  return v ? v->stringValue() : std::string();
}

void merge(fnd::Dictionary& into, const fnd::Dictionary& from) {
  for (const auto& e : from) into.setObject(e.second, e.first);
}

// An OAuth error named by the server (anything but the user's refusal).
bool namesServerError(const fnd::Dictionary& params) {
  const fnd::Value* error = params.find(fnd::Value("error"));
  if (params.find(fnd::Value("error_code"))) return true;
  return error && error->stringValue() != "access_denied";
}

}  // namespace

namespace URLExtend {

std::string trim(const std::string& text) {
  const char* blank = " \t\r\n\v\f";
  size_t from = text.find_first_not_of(blank);
  if (from == std::string::npos) return std::string();
  return text.substr(from, text.find_last_not_of(blank) - from + 1);
}

std::string stringByEncodeUrl(const std::string& text) {
  std::string plain = fnd::percentUnescape(text).value_or(text);
  return fnd::percentEscape(plain, fnd::kQueryValueEscapes);
}

fnd::Dictionary dictionaryByParseUrlFromSeparator(const std::string& text, const std::string& separator) {
  return OpenApi::dictionaryByParseUrlFromSeparator(text, separator);
}

}  // namespace URLExtend

OVLoginViewKit::OVLoginViewKit() { delegate_ = this; }

OVLoginViewKit::OVLoginViewKit(const std::string& appId, const std::string& redirectURI,
                               const std::vector<std::string>& permissions,
                               OVLoginViewDelegate* loginDelegate)
    : appId_(appId), redirectURI_(redirectURI), permissions_(permissions), loginDelegate_(loginDelegate) {
  delegate_ = this;
}

void OVLoginViewKit::setAuthorData(const std::string& appId, const std::string& redirectURI,
                                   const std::vector<std::string>& permissions) {
  appId_ = appId;
  redirectURI_ = redirectURI;
  permissions_ = permissions;
}

void OVLoginViewKit::clearData() {
  cleanUp();
  errorUrl_.clear();
  newloginDelegate_.reset();
  permissions_.clear();
  redirectURI_.clear();
}

void OVLoginViewKit::cleanUp() {
  accessToken_.clear();
  openId_.clear();
  expirationDate_.reset();
  replyError_.reset();
}

std::string OVLoginViewKit::getOwnBaseUrl() const { return "orvex" + appId_ + "://" + redirectURI_; }

void OVLoginViewKit::reduceRedirectURI() {
  if (redirectURI_.empty()) redirectURI_ = portalHost();
  redirectURI_ = afterScheme(redirectURI_);
}

fnd::Dictionary OVLoginViewKit::fixedQuery(const std::string& state) const {
  return fnd::Dictionary{
      {"response_type", "token"}, {"client_id", appId_}, {"redirect_uri", "auth://" + redirectURI_},
      {"display", "mobile"},      {"state", state},      {"switch", "1"}};
}

bool OVLoginViewKit::openWithExtraParams(const fnd::Dictionary& extra) {
  isUseSafari_ = false;
  if (appId_.empty()) {
    isBrowserError_ = false;
    return false;
  }
  reduceRedirectURI();
  replyError_.reset();
  state_ = fnd::hexLower(fnd::randomBytes(kStateBytes));
  fnd::Dictionary query = fixedQuery(state_);
  merge(query, OvApiTool::SDKInfo());
  merge(query, extra);
  if (!permissions_.empty()) query.setObject(fnd::Value(joinWithCommas(permissions_)), fnd::Value("scope"));
  if (isBrowserError_) {
    query.setObject(fnd::Value("1"), fnd::Value("browser_error"));
    isBrowserError_ = false;
  }
  loadURL(generateUrlString(oauthBase() + "m_authorize", &query), "", this);
  return true;
}

std::string OVLoginViewKit::generateUrlString(const std::string& base, const fnd::Dictionary* params) {
  if (!params) return base;
  std::string query;
  for (const auto& e : *params) {
    if (!query.empty()) query += "&";
    query += e.first.stringValue() + "=" + URLExtend::stringByEncodeUrl(e.second.stringValue());
  }
  return base + "?" + query;
}

bool OVLoginViewKit::openWithSafariAndExtraParams(const fnd::Dictionary& extra) {
  if (appId_.empty()) return false;
  if (redirectURI_.empty()) redirectURI_ = portalHost();
  std::string key = OvApiTool::random16Str();
  if (serial_.empty()) return false;
  std::string state = fnd::hexLower(fnd::randomBytes(kStateBytes));
  loginDict_[serial_] = BrowserLogin{key, state, newloginDelegate_};
  redirectURI_ = afterScheme(redirectURI_);
  fnd::Dictionary query = fixedQuery(state);
  query.setObject(fnd::Value("1"), fnd::Value("browser"));
  query.setObject(fnd::Value(key), fnd::Value("token_key"));
  query.setObject(fnd::Value(serial_), fnd::Value("serial"));
  merge(query, OvApiTool::SDKInfo());
  merge(query, extra);
  if (!permissions_.empty()) query.setObject(fnd::Value(joinWithCommas(permissions_)), fnd::Value("scope"));
  if (!OvApiTool::isRegistSchemeInfoPlistFile("orvex" + appId_)) return false;
  query.setObject(fnd::Value(getOwnBaseUrl()), fnd::Value("redirect_uri"));
  OrvexParams params;
  params.values = query;
  std::string url = OrvexRequest::serializeURL(oauthBase() + "m_authorize", params);
  UIApplication* app = UIApplication::sharedApplication();
  isUseSafari_ = app->canOpenURL(url);
  if (isUseSafari_) isUseSafari_ = app->openURL(url);
  return isUseSafari_;
}

void OVLoginViewKit::loadURL(const std::string& url, const std::string& webTitle,
                             OVWebViewKitDelegate* delegate) {
  OVWebViewKit::loadURL(url, webTitle, delegate);
}

bool OVLoginViewKit::openWithUrl(const std::string& url, const std::string& webTitle, OVWebViewKitDelegate*) {
  cleanUp();
  requestUrl_ = url;
  webTitle_ = webTitle;
  delegate_ = this;
  return OVWebViewKit::open();
}

fnd::Dictionary OVLoginViewKit::parseURLParams(const std::string& query) {
  fnd::Dictionary out;
  size_t from = 0;
  while (from <= query.size()) {
    size_t amp = query.find('&', from);
    std::string item = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
    size_t eq = item.find('=');
    if (eq != std::string::npos) {
      std::string value = item.substr(eq + 1);
      out.setObject(fnd::Value(fnd::percentUnescape(value).value_or(value)), fnd::Value(item.substr(0, eq)));
    }
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  return out;
}

void OVLoginViewKit::doJsFun(const std::string& script) {
  if (webViewController() && webViewController()->webview())
    webViewController()->webview()->stringByEvaluatingJavaScriptFromString(script);
  doClose();
}

void OVLoginViewKit::fail(const std::optional<fnd::NSError>& error, const std::string& serial) {
  if (loginDelegate_) loginDelegate_->loginViewKitDidFailuredWithError(this, error, serial);
}

bool OVLoginViewKit::handleOpenURL(const std::string& url) {
  std::string scheme = "orvex" + appId_ + "://";
  if (url.compare(0, scheme.size() + callbackHost().size(), scheme + callbackHost()) != 0 &&
      url.compare(0, getOwnBaseUrl().size(), getOwnBaseUrl()) != 0)
    return false;
  if (loginDict_.empty()) return false;
  auto parsed = fnd::NSURL::URLWithString(url);
  if (!parsed) return false;
  fnd::Dictionary params = parseURLParams(parsed->hasFragment() ? parsed->fragment() : parsed->query());

  std::string cb = valueText(params, "cb");
  if (!cb.empty() && isPlainIdentifier(cb)) {
    std::string json = fnd::NSJSONSerialization::stringWithJSONObject(fnd::Value(params)).value_or("{}");
    std::string script = cb + "(" + json + ")";
    std::weak_ptr<int> alive = life_;
    fnd::performOnMainThread(
        [this, alive, script] {
          if (alive.lock()) doJsFun(script);
        },
        false);
  } else {
    doClose();
  }

  std::string serial = valueText(params, "serial");
  auto entry = loginDict_.find(serial);
  if (entry == loginDict_.end()) return false;
  BrowserLogin login = entry->second;
  loginDict_.erase(entry);

  std::string token = valueText(params, "access_token");
  if (!token.empty() && !serial.empty() && !login.tokenKey.empty()) {
    if (valueText(params, "state") != login.state) {
      fail(fnd::NSError(kLoginErrorDomain, kLoginStateMismatch), serial);
      return true;
    }
    accessToken_ = OvApiTool::decodeAccessToken(token, login.tokenKey).value_or(std::string());
    if (params.find(fnd::Value("pay_token"))) payToken_ = valueText(params, "pay_token");
    if (params.find(fnd::Value("openid"))) openId_ = valueText(params, "openid");
    long long expires = params.objectForKey(fnd::Value("expires_in")).longLongValue();
    if (expires != 0)
      expirationDate_ = fnd::NSDate::date().dateByAddingTimeInterval(static_cast<double>(expires));
    if (!accessToken_.empty() && expirationDate_ && loginDelegate_)
      loginDelegate_->loginViewKitDidSucceedLogin(this, serial);
    return true;
  }
  std::string error = valueText(params, "error");
  if (error == "service_disabled_use_browser") {
    openWithSafari();
    return true;
  }
  if (!params.find(fnd::Value("error_code")) && (error.empty() || error == "access_denied"))
    fail(std::nullopt, serial);
  else
    fail(fnd::NSError(kLoginErrorDomain, kLoginServerError, params), serial);
  return true;
}

bool OVLoginViewKit::webViewKitShouldStartLoadWithRequest(OVWebViewKit*, const std::string& url,
                                                          UIWebViewNavigationType) {
  if (url.empty()) return false;
  if (url == requestUrl_) return true;
  if (contains(url, "auth://" + redirectURI_)) {
    fnd::Dictionary params = OpenApi::dictionaryByParseUrlFromSeparator(url, "#");
    if (params.empty()) params = OpenApi::dictionaryByParseUrlFromSeparator(url, "?");
    if (contains(url, "access_token")) {
      if (valueText(params, "state") != state_) {
        replyError_ = fnd::NSError(kLoginErrorDomain, kLoginStateMismatch);  // not the reply of our login
      } else {
        accessToken_ = valueText(params, "access_token");
        openId_ = valueText(params, "openid");
        expirationDate_ = fnd::NSDate(expiryFromReply(params.objectForKey(fnd::Value("expires_in"))));
        if (params.find(fnd::Value("pay_token"))) payToken_ = valueText(params, "pay_token");
      }
    } else if (namesServerError(params)) {
      replyError_ = fnd::NSError(kLoginErrorDomain, kLoginServerError, params);
    }
    doClose();
    return false;
  }
  std::string scheme = "orvex" + appId_;
  if (contains(url, scheme + "://" + callbackHost() + "/")) {
    handleOpenURL(url);
    return false;
  }
  if (url == scheme + "://cancel") {
    isUseSafari_ = false;
    isUserCancel_ = true;
    doClose();
    return false;
  }
  if (!contains(url, "auth://browser")) return true;
  fnd::Dictionary items = OpenApi::dictionaryByParseUrlFromSeparator(url, "?");
  if (contains(url, "redir")) errorUrl_ = valueText(items, "redir");
  if (openWithSafariAndExtraParams(extraParams_)) return true;
  if (valueText(items, "fall_to_wv") == "1") {
    isBrowserError_ = true;
    openWithExtraParams(extraParams_);
    return false;
  }
  if (!errorUrl_.empty()) {
    loadURL(errorUrl_, "错误", this);
    return false;
  }
  return true;
}

void OVLoginViewKit::webViewKitDidLoadWithNetworkError(OVWebViewKit*, const fnd::NSError& error) {
  if (!isUseSafari_) fail(error, serial_);
}

void OVLoginViewKit::webViewKitDidFinishedWithError(OVWebViewKit*, const std::optional<fnd::NSError>& error) {
  if (!accessToken_.empty() && expirationDate_) {
    if (isUseSafari_) {
      isUseSafari_ = false;
      return;
    }
    if (loginDelegate_) loginDelegate_->loginViewKitDidSucceedLogin(this, serial_);
  } else if (!isUseSafari_) {
    bool cancelled = isUserCancel_;
    isUserCancel_ = false;
    fail(cancelled ? std::nullopt : (replyError_ ? replyError_ : error), serial_);
  }
  doClose();
}

}  // namespace lumo
