#include "lumo-openapi/OpenApi.h"

#include <cctype>
#include <cstdlib>

#include "compat/foundation/Date.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/foundation/URL.h"
#include "compat/uikit/UIApplication.h"
#include "lumo-openapi/APIResponse.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OrvexOAuth.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

const char* const kOPEN_KEY_AUTH_PERSSION_LIST = "scope";
const char* const kOPEN_KEY_AUTH_APPID = "app_id";
const char* const kOPEN_KEY_AUTH_CLIENTID = "client_id";
const char* const kOPEN_KEY_AUTH_APPNAME = "app_name";
const char* const kOPEN_KEY_AUTH_RESPONSE_TYPE = "response_type";
const char* const kOPEN_KEY_AUTH_USERCANCLLED = "user_cancelled";
const char* const kOPEN_KEY_AUTH_OPENID = "openid";
const char* const kOPEN_KEY_AUTH_ACCESSTOKEN = "access_token";
const char* const kOPEN_KEY_AUTH_EXPIRE_IN = "expires_in";
const char* const kOPEN_KEY_AUTH_SIGNATURE_KEY = "encrytoken";
const char* const kOPEN_KEY_AUTH_PAYTOKEN = "pay_token";
const char* const kOPEN_KEY_RESPONSE_DATA = "response_data";
const char* const kOPEN_KEY_PASTEBOARD_TYPE = "sarnappDataType";

namespace {

const int kLoginCommand = 0;
const int kStoryCommand = 1;
const double kDefaultLifetime = 2592000.0;  // 30 days
const char* const kLumoLoginScheme = "mlumoOpensdkSSoLogin";

struct SwitchState {
  std::string callbackScheme;
  std::string lastPasteboard;
  OrvexOAuth* facade = nullptr;
  std::shared_ptr<OrvexLoginDelegate> loginDelegate;
  OrvexSessionDelegate* sessionDelegate = nullptr;
  int authorizeState = kOrvexAuthorizeNone;
  bool loginPending = false;
  std::string requestPasteboard;  // a unique-name pasteboard awaiting its reply
  std::shared_ptr<fnd::NSTimer> requestTimer;
};

SwitchState& st() {
  static SwitchState s;
  return s;
}

bool canOpen(const char* url) { return UIApplication::sharedApplication()->canOpenURL(url); }

// The request pasteboard goes once its reply was read or it waited too long.
void dropRequestPasteboard() {
  SwitchState& s = st();
  if (s.requestTimer) s.requestTimer->invalidate();
  s.requestTimer.reset();
  if (!s.requestPasteboard.empty()) fnd::UIPasteboard::removePasteboardWithName(s.requestPasteboard);
  s.requestPasteboard.clear();
}

}  // namespace

double expiryFromReply(const fnd::Value& expiresIn) {
  if (expiresIn.isNull())
    return fnd::NSDate::date().dateByAddingTimeInterval(kDefaultLifetime).timeIntervalSince1970();
  long long seconds = expiresIn.longLongValue();
  if (seconds == 0) return fnd::NSDate::distantFuture().timeIntervalSince1970();
  return fnd::NSDate::date().dateByAddingTimeInterval(static_cast<double>(seconds)).timeIntervalSince1970();
}

bool OpenApi::registerApp(const std::string& appid) {
  st().callbackScheme = "orvex" + appid;
  return true;
}

bool OpenApi::registerApp(const std::string& appid, OrvexSessionDelegate* sessionDelegate,
                          OrvexOAuth* facade) {
  st().sessionDelegate = sessionDelegate;
  st().facade = facade;
  return registerApp(appid);
}

void OpenApi::clearParam() {
  SwitchState& s = st();
  s.facade = nullptr;
  s.loginDelegate.reset();
  s.sessionDelegate = nullptr;
  s.loginPending = false;
}

std::string OpenApi::callbackScheme() { return st().callbackScheme; }
std::string OpenApi::lastPasteboard() { return st().lastPasteboard; }
void OpenApi::setOrvexAuthorizeState(int state) { st().authorizeState = state; }
int OpenApi::orvexAuhorizeState() { return st().authorizeState; }
bool OpenApi::loginPending() { return st().loginPending; }

int OpenApi::lumoVersion() {
  if (canOpen("mlumoopensdkapiV3://sarnapp")) return 4;
  if (canOpen("mlumozrc://sarnapp")) return 3;
  if (canOpen("mlumoopensdkapiV2://sarnapp")) return 2;
  if (canOpen("mlumoOpensdkSSoLogin://SSoLogin")) return 1;
  return 0;
}

bool OpenApi::isSupportGeneralPastboard() { return canOpen("mlumoopensdkapiV2://"); }

int OpenApi::sarnVersion() {
  if (canOpen("msarnopensdkapi://sarnapp")) return 2;
  if (canOpen("msarnopensdk://sarnapp")) return 1;
  return 0;
}

bool OpenApi::isSarnInstalled() {
  return canOpen("msarnopensdk://sarnapp") || canOpen("msarnopensdkapi://sarnapp");
}

bool OpenApi::canParseURL(const std::string& url) {
  return UIApplication::sharedApplication()->canOpenURL(url);
}

bool OpenApi::authorizeWithPermission(const std::vector<std::string>& permissions,
                                      std::shared_ptr<OrvexLoginDelegate> delegate, int) {
  if (lumoVersion() == 0) return false;
  if (fnd::UIDevice::currentDevice()->systemVersionNumber() >= 7.0f && !isSupportGeneralPastboard())
    return false;
  SwitchState& s = st();
  if (!s.facade) return false;
  std::string appId = s.facade->appId();
  std::string name =
      fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue();
  if (appId.empty() || name.empty()) {
    lumoLog("SDK错误 拉起Lumo登录错误,请重新尝试登录");
    return false;
  }
  fnd::Dictionary request{{kOPEN_KEY_AUTH_PERSSION_LIST, joinWithCommas(permissions)},
                          {kOPEN_KEY_AUTH_APPID, appId},
                          {kOPEN_KEY_AUTH_CLIENTID, appId},
                          {kOPEN_KEY_AUTH_APPNAME, name},
                          {kOPEN_KEY_AUTH_RESPONSE_TYPE, "token"}};
  if (!openLumoWithCommand(kLoginCommand, std::string(), request)) return false;
  s.loginDelegate = std::move(delegate);
  s.loginPending = true;
  return true;
}

bool OpenApi::openLumoWithCommand(int command, const std::string&, const fnd::Dictionary& data) {
  SwitchState& s = st();
  if (lumoVersion() == 0 || command != kLoginCommand ||
      !OvApiTool::isRegistSchemeInfoPlistFile(s.callbackScheme))
    return false;
  dropRequestPasteboard();  // a new request replaces the one still waiting
  std::string where, flag;
  if (isSupportGeneralPastboard()) {
    where = saveDictionaryByGeneralPastboard(data);
    flag = "1";
  } else {
    where = saveDictionaryToPasteBoard(data, nullptr);
    flag = "0";
    s.requestPasteboard = where;
    s.requestTimer = fnd::NSTimer::scheduledTimerWithTimeInterval(
        kRequestPasteboardLifetime, false, [](fnd::NSTimer*) { dropRequestPasteboard(); });
  }
  if (where.empty()) return false;
  std::string url = std::string(kLumoLoginScheme) + "://SSoLogin/" + s.callbackScheme + "/" + where +
                    "?generalpastboard=" + flag;
  return UIApplication::sharedApplication()->openURL(fnd::percentEscape(url));
}

bool OpenApi::openSarnWithCommand(int command, const std::string& pasteboardName) {
  if (sarnVersion() < 2 || !OvApiTool::isRegistSchemeInfoPlistFile(st().callbackScheme)) return false;
  std::string url = "msarnopensdkapi://sarnapp/" + st().callbackScheme + "/" + pasteboardName + "/" +
                    std::to_string(static_cast<unsigned>(command)) + "?a=b&c=d";
  return UIApplication::sharedApplication()->openURL(fnd::percentEscape(url));
}

bool OpenApi::shareWithSarnWithData(const fnd::Dictionary& data) {
  return openSarnWithCommand(1, saveDictionaryToPasteBoard(data, nullptr));
}

bool OpenApi::openSarn() {
  if (!isSarnInstalled()) return false;
  return UIApplication::sharedApplication()->openURL("msarnopensdk://sarnapp/" + st().callbackScheme + "/");
}

bool OpenApi::handleOpenURL(const std::string& url) {
  auto parsed = fnd::NSURL::URLWithString(url);
  SwitchState& s = st();
  std::string scheme = s.callbackScheme;
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (parsed && !scheme.empty() && parsed->scheme() == scheme && parsed->host() == "sarnapp")
    return processMessage(url);
  return s.facade ? s.facade->handleOpenURL(url) : false;
}

bool OpenApi::processMessage(const std::string& url) {
  SwitchState& s = st();
  auto parsed = fnd::NSURL::URLWithString(url);
  std::string scheme = s.callbackScheme;
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!parsed || parsed->scheme() != scheme) return false;
  std::vector<std::string> parts = parsed->pathComponents();
  if (parts.size() != 3) return s.facade ? s.facade->handleOpenURL(url) : false;
  int command = std::atoi(parts[2].c_str());
  if (command != kLoginCommand && command != kStoryCommand) return true;

  fnd::Dictionary query = dictionaryByParseUrlFromSeparator(url, "?");
  bool general = query.objectForKey(fnd::Value("generalpastboard")).stringValue() == "1";
  // A login reply counts only while its login waits for it.
  if (command == kLoginCommand && !s.loginPending) {
    lumoLog("a Lumo app login reply came while no login waited for one: dropped");
    return true;
  }
  fnd::Value reply;
  if (general) {
    reply = getDictionaryFromGeneralPasteBoard(s.lastPasteboard);
  } else {
    reply = getDictionaryFromPasteBoard(s.lastPasteboard);
    if (!reply.isDictionary()) reply = fnd::Value(fnd::Dictionary{{kOPEN_KEY_AUTH_USERCANCLLED, "YES"}});
    if (s.lastPasteboard == s.requestPasteboard) dropRequestPasteboard();
  }

  if (command == kStoryCommand) {
    fnd::Value data = reply[kOPEN_KEY_RESPONSE_DATA];
    if (!data.isData()) return true;
    APIResponse::registerCoding();
    fnd::Decoded decoded = fnd::NSKeyedUnarchiver::unarchiveObjectWithData(data.bytes());
    if (auto response = decoded.as<APIResponse>())
      if (s.sessionDelegate) s.sessionDelegate->sendStoryResponse(*response);
    return true;
  }

  s.authorizeState = kOrvexAuthorizeNone;
  s.loginPending = false;
  std::shared_ptr<OrvexLoginDelegate> delegate = std::move(s.loginDelegate);
  s.loginDelegate.reset();
  OrvexOAuth* facade = s.facade;
  if (!reply.isDictionary() || !facade) return true;
  if (reply[kOPEN_KEY_AUTH_USERCANCLLED].stringValue() == "YES") {
    if (delegate) delegate->orvexDidNotLogin(true);
    return true;
  }
  facade->setOpenId(reply[kOPEN_KEY_AUTH_OPENID].stringValue());
  facade->setAccessToken(reply[kOPEN_KEY_AUTH_ACCESSTOKEN].stringValue());
  facade->setExpirationDate(fnd::NSDate(expiryFromReply(reply[kOPEN_KEY_AUTH_EXPIRE_IN])));
  facade->setEncryToken(reply[kOPEN_KEY_AUTH_SIGNATURE_KEY].stringValue());
  if (!reply[kOPEN_KEY_AUTH_PAYTOKEN].isNull())
    facade->setPayToken(reply[kOPEN_KEY_AUTH_PAYTOKEN].stringValue());
  if (!delegate) return true;
  if (!facade->openId().empty() && !facade->accessToken().empty() && facade->expirationDate())
    delegate->orvexDidLogin();
  else
    delegate->orvexDidNotLogin(false);
  return true;
}

std::string OpenApi::saveDictionaryToPasteBoard(const fnd::Dictionary& dict, fnd::UIPasteboard* pasteboard) {
  fnd::UIPasteboard* pb = pasteboard ? pasteboard : fnd::UIPasteboard::pasteboardWithUniqueName();
  std::optional<fnd::Bytes> data = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(dict));
  if (!pb || !data || !pb->setDataForPasteboardType(*data, kOPEN_KEY_PASTEBOARD_TYPE)) return std::string();
  st().lastPasteboard = pb->name();
  return pb->name();
}

std::string OpenApi::saveDictionaryByGeneralPastboard(const fnd::Dictionary& dict) {
  std::string type = pasteboardPrefix() + st().callbackScheme;
  std::optional<fnd::Bytes> data = fnd::NSKeyedArchiver::archivedDataWithRootObject(fnd::Value(dict));
  if (!data || !fnd::UIPasteboard::generalPasteboard()->setDataForPasteboardType(*data, type))
    return std::string();
  st().lastPasteboard = type;
  return type;
}

fnd::Value OpenApi::getDictionaryFromPasteBoard(const std::string& name) {
  fnd::UIPasteboard* pb = fnd::UIPasteboard::pasteboardWithName(name, false);
  if (!pb) return fnd::Value();
  std::optional<fnd::Bytes> data = pb->dataForPasteboardType(kOPEN_KEY_PASTEBOARD_TYPE);
  if (!data || data->empty()) return fnd::Value();
  return fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value;
}

fnd::Value OpenApi::getDictionaryFromGeneralPasteBoard(const std::string& type) {
  if (type.empty()) return fnd::Value();
  fnd::UIPasteboard* pb = fnd::UIPasteboard::generalPasteboard();
  std::optional<fnd::Bytes> data = pb->dataForPasteboardType(type);
  if (pb->containsPasteboardType(type)) pb->setDataForPasteboardType(fnd::Bytes(), type);
  if (!data || data->empty()) return fnd::Value();
  return fnd::NSKeyedUnarchiver::unarchiveObjectWithData(*data).value;
}

fnd::Dictionary OpenApi::dictionaryByParseUrlFromSeparator(const std::string& text,
                                                           const std::string& separator) {
  fnd::Dictionary out;
  size_t at = text.find(separator);
  if (at == std::string::npos) return out;
  std::string rest = text.substr(at + separator.size());
  size_t from = 0;
  while (from <= rest.size()) {
    size_t amp = rest.find('&', from);
    std::string item = rest.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
    size_t eq = item.find('=');
    if (eq != std::string::npos && eq > 0 && item.find('=', eq + 1) == std::string::npos) {
      auto key = fnd::percentUnescape(item.substr(0, eq));
      auto value = fnd::percentUnescape(item.substr(eq + 1));
      if (key && value) out.setObject(fnd::Value(*value), fnd::Value(*key));
    }
    if (amp == std::string::npos) break;
    from = amp + 1;
  }
  return out;
}

}  // namespace lumo
