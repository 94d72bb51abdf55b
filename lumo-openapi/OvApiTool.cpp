#include "lumo-openapi/OvApiTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/system/zelSettings.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSError.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIDevice.h"
#include "lumo-openapi/APIResponse.h"
#include "lumo-openapi/ConfigManager.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/QivServices.h"

namespace lumo {

const char* const kSDKInfoSDKVersion = "1.10";

namespace {

const size_t kTokenKeyDigits = 16;
const char* const kDefaultReportVersion = "ios.SDK.1.5";
// The URL builder's extra escapes: the typographic apostrophe stands where
// the request serialisation has the ASCII one, and '@' is left alone.
const char* const kBuilderEscapes = "!*();:&=+$,/?%#[]";

const double kWindowSlideSeconds = 0.3;

void moveAllWindows(const std::vector<UIWindow*>& leaveAlone, bool animated, double direction) {
  double width = fnd::UIScreen::mainScreen()->bounds().size.width;
  for (UIWindow* w : UIWindow::windows()) {
    if (OvApiTool::isSystemWindow(*w)) continue;
    if (std::find(leaveAlone.begin(), leaveAlone.end(), w) != leaveAlone.end()) continue;
    CGRect f = w->frame();
    f.origin.x += direction * width;
    if (animated)
      OvApiTool::MoveWindowAnimation(w, 0, f, kWindowSlideSeconds, std::string(), nullptr);
    else
      w->setFrame(f);
  }
}

}  // namespace

bool OvApiTool::isSystemWindow(const UIWindow& window) {
  const std::string d = window.description();
  return d.rfind("<UITextEffectsWindow", 0) == 0 || d.rfind("<_UIAlertNormalizingOverlayWindow", 0) == 0;
}

std::vector<UIWindow*> OvApiTool::windowsOffScreen() {
  const CGRect s = fnd::UIScreen::mainScreen()->bounds();
  std::vector<UIWindow*> off;
  for (UIWindow* w : UIWindow::windows()) {
    if (isSystemWindow(*w)) continue;
    const CGRect& f = w->frame();
    double wide =
        std::min(f.origin.x + f.size.width, s.origin.x + s.size.width) - std::max(f.origin.x, s.origin.x);
    double high =
        std::min(f.origin.y + f.size.height, s.origin.y + s.size.height) - std::max(f.origin.y, s.origin.y);
    if (wide <= 0 || high <= 0) off.push_back(w);
  }
  return off;
}

void OvApiTool::MoveAllWindowOutOfScreen(const std::vector<UIWindow*>& leaveAlone, bool animated) {
  moveAllWindows(leaveAlone, animated, +1);
}

void OvApiTool::MoveAllWindowIntoScreen(const std::vector<UIWindow*>& leaveAlone, bool animated) {
  moveAllWindows(leaveAlone, animated, -1);
}

void OvApiTool::MoveWindowAnimation(UIWindow* window, int animationId, const CGRect& rect, double seconds,
                                    const std::string& name, void* context,
                                    UIView::AnimationDidStop didStop) {
  UIView::beginAnimations(name, context);
  UIView::setAnimationDuration(seconds);
  if (didStop) UIView::setAnimationDidStopHandler(std::move(didStop));
  if (window && animationId == 0) window->setFrame(rect);
  UIView::commitAnimations();
}

fnd::Dictionary OvApiTool::SDKInfo() {
  std::string os = fnd::UIDevice::currentDevice()->systemVersion();
  return fnd::Dictionary{{"sdkv", kSDKInfoSDKVersion},
                         {"sdkp", "i"},
                         {"status_os", os},
                         {"status_machine", OVOSDKdeviceMachine()},
                         {"status_version", std::to_string(std::atoi(os.c_str()))}};
}

std::string OvApiTool::OVOSDKdeviceMachine() {
  std::string machine = fnd::device::machine();
  if (machine.empty() && zelframe::Settings::getInt("lumo.simulator", 0) != 0) return "i386";
  return machine;
}

bool OvApiTool::isRegistSchemeInfoPlistFile(const std::string& scheme) {
  fnd::Value types = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleURLTypes");
  if (!types.isArray()) return false;
  for (const fnd::Value& type : types.arr()) {
    if (!type.isDictionary()) continue;
    fnd::Value schemes = type["CFBundleURLSchemes"];
    if (!schemes.isArray()) continue;
    for (const fnd::Value& s : schemes.arr())
      if (s.isString() && s.str() == scheme) return true;
  }
  return false;
}

fnd::Value OvApiTool::getAppDefinePath() {
  fnd::Value v = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey("orvexSDKResource");
  return v.isDictionary() ? v : fnd::Value();
}

std::string OvApiTool::random16Str() {
  // Always the longest key: a short one would leave the browser's token
  // barely hidden.
  fnd::Bytes bytes = fnd::randomBytes(kTokenKeyDigits / 2);
  return fnd::hexLower(bytes);
}

int OvApiTool::NSString16toNSNumber(const std::string& pair) {
  if (pair.size() != 2) return 0;
  auto digit = [](char c) {
    int v = static_cast<unsigned char>(c);
    return (c > '9' ? v + 9 : v) & 0xF;
  };
  return digit(pair[0]) * 16 + digit(pair[1]);
}

std::optional<std::string> OvApiTool::decodeAccessToken(const std::string& hex, const std::string& key) {
  if (key.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int b = NSString16toNSNumber(hex.substr(i, 2));
    out += static_cast<char>(b ^ static_cast<unsigned char>(key[(i / 2) % key.size()]));
  }
  return out;
}

std::optional<std::string> OvApiTool::encryAccessToken(const std::string& text, const std::string& key) {
  if (key.empty()) return std::nullopt;
  std::string out;
  char two[3];
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned v = static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i % key.size()]);
    std::snprintf(two, sizeof two, "%02x", v);
    out += two;
  }
  return out;
}

std::string OvApiTool::GetURLWithParam(const std::string& base, const fnd::Dictionary& params) {
  std::string url = base;
  bool first = true;
  for (const auto& e : params) {
    url += first ? "?" : "&";
    first = false;
    std::string value = e.second.isString() ? e.second.str() : e.second.stringValue();
    // The typographic apostrophe (U+2019) is beyond ASCII, so always escaped.
    url += e.first.stringValue() + "=" + fnd::percentEscape(value, kBuilderEscapes);
  }
  return url;
}

// --- usage report ---

bool OVDataReport::reportData(int skip, const fnd::Value& action, const std::string& appid,
                              const std::string& ver) {
  return skip != 0 || reportBonuliData(action, appid, ver);
}

bool OVDataReport::reportDataWithTime(int skip, const fnd::Value& action, const std::string& appid,
                                      double timeInterval, const std::string& ver) {
  return skip != 0 || reportBonuliDataWithTime(action, appid, timeInterval, ver);
}

namespace {

bool sendReport(const fnd::Value& action, const std::string& appid, const std::string& ver,
                const double* elapsed) {
  if (!action.isString()) return false;
  std::string url = reportURL();
  if (url.empty()) return true;  // no report address: nothing leaves the device
  OrvexParams params;
  params.set("strValue", appid);
  params.set("nValue", action);
  params.set("qver", ver.empty() ? std::string(kDefaultReportVersion) : ver);
  params.set("tag", "0");
  if (elapsed) params.set("elt", std::to_string(static_cast<int>(*elapsed)));
  OrvexRequest::getRequestWithParams(params, "GET", nullptr, url)->connect();
  return true;
}

}  // namespace

bool OVDataReport::reportBonuliData(const fnd::Value& action, const std::string& appid,
                                    const std::string& ver) {
  return sendReport(action, appid, ver, nullptr);
}

bool OVDataReport::reportBonuliDataWithTime(const fnd::Value& action, const std::string& appid,
                                            double timeInterval, const std::string& ver) {
  return sendReport(action, appid, ver, &timeInterval);
}

void OVDataReport::qivStart(const std::string& appid) {
  if (ConfigManager::GetInstance()->isDataReportEnable()) start4LumoConnect(appid);
}

void OVDataReport::start4LumoConnect(const std::string& appid) {
  auto qiv = qivServices();
  qiv->setSendPeriodMinutes(1440);
  qiv->setReportStrategy(5);
  qiv->setChannel("LumoConnect");
  qiv->startWithAppkey("Ilumo" + appid);
}

void OVDataReport::qivSetEnable(bool enable) { qivServices()->setStatEnable(enable); }

void OVDataReport::qivReportApi(const std::string& apiName) {
  ConfigManager::GetInstance()->updateConfig();
  if (ConfigManager::GetInstance()->isDataReportEnable())
    qivServices()->trackCustomEvent("requireApi", {apiName});
}

void OVDataReport::qivSetAccount(const std::string& openId) {
  if (ConfigManager::GetInstance()->isDataReportEnable()) qivServices()->reportLumo(openId);
}

// --- error codes ---

const char* const OVOpenSDKErrorKeyRetCode = "ret";
const char* const OVOpenSDKErrorKeyMsg = "msg";
const char* const OVOpenSDKErrorKeyExtraInfo = "OVOpenSDKErrorExtraInfoKey";
const char* const OVOpenSDKErrorMsgUnsupportedAPI = "不支持的接口";
const char* const OVOpenSDKErrorMsgSuccess = "操作成功";
const char* const OVOpenSDKErrorMsgUnknown = "未知错误";
const char* const OVOpenSDKErrorMsgUserCancel = "用户取消";
const char* const OVOpenSDKErrorMsgReLogin = "请重新登录";
const char* const OVOpenSDKErrorMsgOperationDeny = "应用没有操作权限";
const char* const OVOpenSDKErrorMsgNetwork = "网络异常或没有网络";
const char* const OVOpenSDKErrorMsgURL = "URL格式或协议错误";
const char* const OVOpenSDKErrorMsgDataParse = "解析数据出错";
const char* const OVOpenSDKErrorMsgParam = "传入参数有误";
const char* const OVOpenSDKErrorMsgTimeout = "连接超时";
const char* const OVOpenSDKErrorMsgSecurity = "安全问题";
const char* const OVOpenSDKErrorMsgIO = "文件读写错误";
const char* const OVOpenSDKErrorMsgServer = "服务器端错误";
const char* const OVOpenSDKErrorMsgWebPage = "页面错误";
const char* const OVOpenSDKErrorMsgUserHeadPicLarge = "设置头像图片过大, 需要小于(3264 * 2448)";

std::optional<std::string> OVOpenSDKErrorUtil::openSDKErrorMsgForErrorCode(int code) {
  switch (code) {
    case kOVOpenSDKErrorUnsupportedAPI: return std::string(OVOpenSDKErrorMsgUnsupportedAPI);
    case kOVOpenSDKErrorSuccess: return std::string(OVOpenSDKErrorMsgSuccess);
    case kOVOpenSDKErrorUnknown: return std::string(OVOpenSDKErrorMsgUnknown);
    case kOVOpenSDKErrorUserCancel: return std::string(OVOpenSDKErrorMsgUserCancel);
    case kOVOpenSDKErrorReLogin: return std::string(OVOpenSDKErrorMsgReLogin);
    case kOVOpenSDKErrorOperationDeny: return std::string(OVOpenSDKErrorMsgOperationDeny);
    case kOVOpenSDKErrorNetwork: return std::string(OVOpenSDKErrorMsgNetwork);
    case kOVOpenSDKErrorURL: return std::string(OVOpenSDKErrorMsgURL);
    case kOVOpenSDKErrorDataParse: return std::string(OVOpenSDKErrorMsgDataParse);
    case kOVOpenSDKErrorParam: return std::string(OVOpenSDKErrorMsgParam);
    case kOVOpenSDKErrorTimeout: return std::string(OVOpenSDKErrorMsgTimeout);
    case kOVOpenSDKErrorSecurity: return std::string(OVOpenSDKErrorMsgSecurity);
    case kOVOpenSDKErrorIO: return std::string(OVOpenSDKErrorMsgIO);
    case kOVOpenSDKErrorServer: return std::string(OVOpenSDKErrorMsgServer);
    case kOVOpenSDKErrorWebPage: return std::string(OVOpenSDKErrorMsgWebPage);
    case kOVOpenSDKErrorUserHeadPicLarge: return std::string(OVOpenSDKErrorMsgUserHeadPicLarge);
    default: return std::nullopt;
  }
}

fnd::Dictionary OVOpenSDKErrorUtil::openSDKErrorWithCode(int code, const fnd::Value& extraInfo) {
  std::optional<std::string> msg = openSDKErrorMsgForErrorCode(code);
  if (!msg) {
    code = kOVOpenSDKErrorUnknown;
    msg = OVOpenSDKErrorMsgUnknown;
  }
  fnd::Dictionary d{{OVOpenSDKErrorKeyRetCode, code}, {OVOpenSDKErrorKeyMsg, *msg}};
  if (!extraInfo.isNull()) d.setObject(extraInfo, fnd::Value(OVOpenSDKErrorKeyExtraInfo));
  return d;
}

int OVOpenSDKErrorUtil::commonServerCode(int code) {
  if (code == 0) return kOVOpenSDKErrorSuccess;
  switch (code) {
    case 100014:
    case 100015:
    case 100023:
    case 100024:
    case 100025:
    case 100026:
    case 100027:
    case 100030: return kOVOpenSDKErrorReLogin;
    case 100031: return kOVOpenSDKErrorOperationDeny;
    default: return kOVOpenSDKErrorParam;
  }
}

fnd::Dictionary OVOpenSDKErrorUtil::openSDKErrorWithCommonServerCode(int code, const fnd::Value& extraInfo) {
  return openSDKErrorWithCode(commonServerCode(code), extraInfo);
}

fnd::Dictionary OVOpenSDKErrorUtil::openSDKErrorFromOSError(const fnd::NSError& error) {
  int code = error.domain() == fnd::NSURLErrorDomain ? filterURLErrorCode(static_cast<int>(error.code()))
                                                     : kOVOpenSDKErrorUnknown;
  return openSDKErrorWithCode(code, fnd::Value(error.userInfo()));
}

int OVOpenSDKErrorUtil::filterURLErrorCode(int c) {
  auto in = [c](int lo, int hi) { return c >= lo && c <= hi; };
  if (in(-3007, -3000) || in(-1103, -1100) || c == -1021 || c == -1008) return kOVOpenSDKErrorIO;
  if (c == -2000 || in(-1206, -1200) || c == -1013 || c == -1012) return kOVOpenSDKErrorSecurity;
  if (in(-1020, -1018) || c == -1009 || in(-1006, -1003)) return kOVOpenSDKErrorNetwork;
  if (in(-1017, -1015)) return kOVOpenSDKErrorDataParse;
  if (c == -1014 || c == -1011 || c == -1010 || c == -1007) return kOVOpenSDKErrorServer;
  if (c == -1002 || c == -1000) return kOVOpenSDKErrorURL;
  if (c == -1001) return kOVOpenSDKErrorTimeout;
  return kOVOpenSDKErrorUnknown;
}

std::optional<APIResponse> OVOpenSDKErrorUtil::apiResponse(const fnd::Value& error) {
  if (!error.isDictionary()) return std::nullopt;
  APIResponse r;
  fnd::Value ret = error[OVOpenSDKErrorKeyRetCode];
  if (ret.isNumber()) {
    r.detailRetCode = ret.intValue();
    r.errorMsg = error[OVOpenSDKErrorKeyMsg].stringValue();
  } else {
    r.detailRetCode = kOVOpenSDKErrorUnknown;
    r.errorMsg = OVOpenSDKErrorMsgUnknown;
  }
  return r;
}

APIResponse OVOpenSDKErrorUtil::apiResponseFromErrorCode(int code) {
  return *apiResponse(fnd::Value(openSDKErrorWithCode(code)));
}

void OVOpenSDKErrorUtil::apiResponseConvert(APIResponse& response) {
  if (!response.jsonResponse.isDictionary()) return;
  fnd::Value ret = response.jsonResponse["ret"];
  if (!ret.isNumber()) return;
  fnd::Dictionary e = openSDKErrorWithCommonServerCode(ret.intValue());
  response.detailRetCode = e.objectForKey(fnd::Value(OVOpenSDKErrorKeyRetCode)).intValue();
  response.errorMsg = e.objectForKey(fnd::Value(OVOpenSDKErrorKeyMsg)).stringValue();
}

}  // namespace lumo
