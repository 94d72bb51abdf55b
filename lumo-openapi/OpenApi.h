// The app switch to the Lumo app: which Lumo (and Sarn) app is installed,
// the login request written onto a pasteboard and handed over with a URL
// of the Lumo app, and its reply read back from the same pasteboard when
// the app's callback URL opens the game. Class operations only; the state
// is process-wide and main-thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {
class UIPasteboard;
}

namespace lumo {

class OrvexOAuth;
class OrvexLoginDelegate;
class OrvexSessionDelegate;

// Keys of the app-switch dictionaries.
extern const char* const kOPEN_KEY_AUTH_PERSSION_LIST;  // "scope"
extern const char* const kOPEN_KEY_AUTH_APPID;          // "app_id"
extern const char* const kOPEN_KEY_AUTH_CLIENTID;       // "client_id"
extern const char* const kOPEN_KEY_AUTH_APPNAME;        // "app_name"
extern const char* const kOPEN_KEY_AUTH_RESPONSE_TYPE;  // "response_type"
extern const char* const kOPEN_KEY_AUTH_USERCANCLLED;   // "user_cancelled"
extern const char* const kOPEN_KEY_AUTH_OPENID;         // "openid"
extern const char* const kOPEN_KEY_AUTH_ACCESSTOKEN;    // "access_token"
extern const char* const kOPEN_KEY_AUTH_EXPIRE_IN;      // "expires_in"
extern const char* const kOPEN_KEY_AUTH_SIGNATURE_KEY;  // "encrytoken"
extern const char* const kOPEN_KEY_AUTH_PAYTOKEN;       // "pay_token"
extern const char* const kOPEN_KEY_RESPONSE_DATA;       // "response_data"
extern const char* const kOPEN_KEY_PASTEBOARD_TYPE;     // "sarnappDataType"

// Authorisation states.
enum OrvexAuthorizeState {
  kOrvexAuthorizeNone = 0,
  kOrvexAuthorizeWaitingForLumo = 1,
  kOrvexAuthorizeLoginView = 2,
};

// A Lumo-app login's expiry: 0 seconds never expires, none is 30 days.
double expiryFromReply(const fnd::Value& expiresIn);

class OpenApi {
 public:
  // A request pasteboard of a unique name is removed when its reply was
  // read, or after this long without one.
  static constexpr double kRequestPasteboardLifetime = 600.0;

  static bool registerApp(const std::string& appid);
  static bool registerApp(const std::string& appid, OrvexSessionDelegate* sessionDelegate,
                          OrvexOAuth* facade);
  static void clearParam();
  static std::string callbackScheme();
  static std::string lastPasteboard();

  static void setOrvexAuthorizeState(int state);
  static int orvexAuhorizeState();

  static int lumoVersion();
  static bool isSupportGeneralPastboard();
  static int sarnVersion();
  static bool isSarnInstalled();
  static bool canParseURL(const std::string& url);

  static bool authorizeWithPermission(const std::vector<std::string>& permissions,
                                      std::shared_ptr<OrvexLoginDelegate> delegate, int firstCall = 0);
  static bool openLumoWithCommand(int command, const std::string& pasteboardName,
                                  const fnd::Dictionary& data);
  static bool openSarnWithCommand(int command, const std::string& pasteboardName);
  static bool shareWithSarnWithData(const fnd::Dictionary& data);
  static bool openSarn();

  static bool handleOpenURL(const std::string& url);
  static bool processMessage(const std::string& url);
  // Whether a login request waits for the Lumo app's reply.
  static bool loginPending();

  // The name of the pasteboard written (a new unique one for null).
  static std::string saveDictionaryToPasteBoard(const fnd::Dictionary& dict, fnd::UIPasteboard* pasteboard);
  static std::string saveDictionaryByGeneralPastboard(const fnd::Dictionary& dict);
  static fnd::Value getDictionaryFromPasteBoard(const std::string& name);
  static fnd::Value getDictionaryFromGeneralPasteBoard(const std::string& type);
  static fnd::Dictionary dictionaryByParseUrlFromSeparator(const std::string& text,
                                                           const std::string& separator);

  static std::string getSarnInstallUrl() { return std::string(); }
  static std::string getSupportingMaxApiVersion() { return "10.0"; }
  static std::string getApiVersion() { return "1.1"; }
};

}  // namespace lumo
