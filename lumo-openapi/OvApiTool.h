// The SDK's tools: the information sent with every request, the device
// model, the app's URL schemes, the token key and token coding of the
// browser login, and a URL builder; the usage report; the error codes and
// their texts; the slides of the application's windows.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"
#include "compat/uikit/UIWindow.h"

namespace fnd {
class NSError;
}

namespace lumo {

class APIResponse;

extern const char* const kSDKInfoSDKVersion;  // "1.10"

class OvApiTool {
 public:
  // "sdkv", "sdkp", "status_os", "status_machine", "status_version", fresh
  // on each call.
  static fnd::Dictionary SDKInfo();
  // The foundation's machine name ("zel.device.machine"). An empty one is
  // reported as the simulator ("i386") only while "lumo.simulator" is on.
  static std::string OVOSDKdeviceMachine();
  // Whether the app's Info.plist lists the scheme under CFBundleURLTypes.
  static bool isRegistSchemeInfoPlistFile(const std::string& scheme);
  // The Info.plist item "orvexSDKResource" when it is a dictionary, else null.
  static fnd::Value getAppDefinePath();
  // A token key of 16 lowercase hexadecimal digits from the system's
  // cryptographic source.
  static std::string random16Str();
  // The browser's token: hexadecimal text of the characters XOR the key's
  // (the key repeated). None for an odd length or an empty key.
  static std::optional<std::string> decodeAccessToken(const std::string& hex, const std::string& key);
  static std::optional<std::string> encryAccessToken(const std::string& text, const std::string& key);
  // Two hexadecimal digits to 0..255; 0 unless exactly two characters.
  static int NSString16toNSNumber(const std::string& pair);
  // base?key=value&... with values escaped (the typographic apostrophe, not
  // the ASCII one, and no '@' among the extra escapes).
  static std::string GetURLWithParam(const std::string& base, const fnd::Dictionary& params);

  // Slides every window of the application one screen width to the right
  // (out) or back to the left (in), over 0.3 s when animated, but those in
  // `leaveAlone` and the system's text-effects and alert-overlay windows.
  static void MoveAllWindowOutOfScreen(const std::vector<UIWindow*>& leaveAlone, bool animated);
  static void MoveAllWindowIntoScreen(const std::vector<UIWindow*>& leaveAlone, bool animated);
  // One animation of the name and context; the frame is set only for id 0.
  static void MoveWindowAnimation(UIWindow* window, int animationId, const CGRect& rect, double seconds,
                                  const std::string& name, void* context,
                                  UIView::AnimationDidStop didStop = nullptr);
  // Whether a window is one of the system's own that no slide moves.
  static bool isSystemWindow(const UIWindow& window);
  // The windows an SDK window leaves alone when it opens: the application's
  // (but the system's) that show nothing on the screen. A window is judged
  // by what it covers, so one that only touches the screen's edge is off
  // it and one larger than the screen is on it.
  static std::vector<UIWindow*> windowsOffScreen();
};

class URLTools {
 public:
  static std::string GetURLWithParam(const std::string& base, const fnd::Dictionary& params) {
    return OvApiTool::GetURLWithParam(base, params);
  }
};

class OVDataReport {
 public:
  // skip non-zero: YES and nothing sent.
  static bool reportData(int skip, const fnd::Value& action, const std::string& appid,
                         const std::string& ver = std::string());
  static bool reportDataWithTime(int skip, const fnd::Value& action, const std::string& appid,
                                 double timeInterval, const std::string& ver = std::string());
  // A GET to the report address; NO unless the action is a string. The
  // reply is not read.
  static bool reportBonuliData(const fnd::Value& action, const std::string& appid,
                               const std::string& ver = std::string());
  static bool reportBonuliDataWithTime(const fnd::Value& action, const std::string& appid,
                                       double timeInterval, const std::string& ver = std::string());
  static void qivStart(const std::string& appid);
  static void start4LumoConnect(const std::string& appid);
  static void qivSetEnable(bool enable);
  static void qivReportApi(const std::string& apiName);
  static void qivSetAccount(const std::string& openId);
};

// SDK error codes.
enum OVOpenSDKErrorCode {
  kOVOpenSDKErrorUnsupportedAPI = -2,
  kOVOpenSDKErrorSuccess = 0,
  kOVOpenSDKErrorUnknown = 1,
  kOVOpenSDKErrorUserCancel = 2,
  kOVOpenSDKErrorReLogin = 3,
  kOVOpenSDKErrorOperationDeny = 4,
  kOVOpenSDKErrorNetwork = 5,
  kOVOpenSDKErrorURL = 6,
  kOVOpenSDKErrorDataParse = 7,
  kOVOpenSDKErrorParam = 8,
  kOVOpenSDKErrorTimeout = 9,
  kOVOpenSDKErrorSecurity = 10,
  kOVOpenSDKErrorIO = 11,
  kOVOpenSDKErrorServer = 12,
  kOVOpenSDKErrorWebPage = 13,
  kOVOpenSDKErrorUserHeadPicLarge = 65536,
};

extern const char* const OVOpenSDKErrorKeyRetCode;    // "ret"
extern const char* const OVOpenSDKErrorKeyMsg;        // "msg"
extern const char* const OVOpenSDKErrorKeyExtraInfo;  // "OVOpenSDKErrorExtraInfoKey"
extern const char* const OVOpenSDKErrorMsgUnsupportedAPI;
extern const char* const OVOpenSDKErrorMsgSuccess;
extern const char* const OVOpenSDKErrorMsgUnknown;
extern const char* const OVOpenSDKErrorMsgUserCancel;
extern const char* const OVOpenSDKErrorMsgReLogin;
extern const char* const OVOpenSDKErrorMsgOperationDeny;
extern const char* const OVOpenSDKErrorMsgNetwork;
extern const char* const OVOpenSDKErrorMsgURL;
extern const char* const OVOpenSDKErrorMsgDataParse;
extern const char* const OVOpenSDKErrorMsgParam;
extern const char* const OVOpenSDKErrorMsgTimeout;
extern const char* const OVOpenSDKErrorMsgSecurity;
extern const char* const OVOpenSDKErrorMsgIO;
extern const char* const OVOpenSDKErrorMsgServer;
extern const char* const OVOpenSDKErrorMsgWebPage;
extern const char* const OVOpenSDKErrorMsgUserHeadPicLarge;

class OVOpenSDKErrorUtil {
 public:
  // The code's text; none for codes without one.
  static std::optional<std::string> openSDKErrorMsgForErrorCode(int code);
  // {"ret", "msg"[, "OVOpenSDKErrorExtraInfoKey"]}; a code without text is 1.
  static fnd::Dictionary openSDKErrorWithCode(int code, const fnd::Value& extraInfo = fnd::Value());
  static fnd::Dictionary openSDKErrorWithCommonServerCode(int code,
                                                          const fnd::Value& extraInfo = fnd::Value());
  static fnd::Dictionary openSDKErrorFromOSError(const fnd::NSError& error);
  static int commonServerCode(int serverCode);
  static int filterURLErrorCode(int code);
  static std::optional<APIResponse> apiResponse(const fnd::Value& error);
  static APIResponse apiResponseFromErrorCode(int code);
  static void apiResponseConvert(APIResponse& response);
};

}  // namespace lumo
