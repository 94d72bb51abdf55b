// The push client's facade (KPPush), its settings (KPConfig) and the token
// text (KPDevice). The game never starts the push client.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compat/foundation/Date.h"
#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

class UILocalNotification;

namespace kp {

class KPConfig {
 public:
  static KPConfig* getInstance();

  uint32_t appId = 0;
  std::optional<std::string> appkey;
  std::optional<std::string> account;
  std::optional<std::string> deviceToken;
  std::string channel = "appstore";
  bool debugEnable = false;
  uint32_t sessionTimeoutSecs = 30;
  uint32_t maxLoadEventCount = 30;
  uint32_t maxSendRetryCount = 3;
  uint32_t minBatchReportCount = 30;
  uint32_t maxStoreEventCount = 1024;
  uint32_t sendPeriodMinutes = 1440;
  int32_t reportStrategy = 3;
  uint32_t maxParallelTimingEvents = 1024;
  bool smartReporting = true;
  bool autoExceptionCaught = true;
  uint32_t maxReportEventLength = 4096;
  std::optional<std::string> lumo;
  std::optional<std::string> customerUserID;
  std::optional<std::string> customerAppVersion;

  // An app id and an app key are set (" appID is not inited" when not).
  bool isStarted() const;
};

class KPDevice {
 public:
  static KPDevice* getInstance();
  // The token bytes as lower-case hex; a changed token unregisters the old
  // one first; the new one is stored.
  std::optional<std::string> getDeviceToken(const fnd::Bytes* token);
  std::optional<std::string> getLocalDeviceToken();
  // What the system said when it gave no token: the error's own text.
  std::string getDeviceTokenErrorInfo(const fnd::NSError& error);
};

class KPPush {
 public:
  static void startApp(uint32_t appId, const std::string& appKey);
  static void setAccount(const std::string& account);
  // The token text registered, or the stored one when it cannot proceed.
  static std::optional<std::string> registerDevice(const fnd::Bytes& token);
  static void unRegisterDevice();
  static void setTag(const std::string& tag);
  static void delTag(const std::string& tag);
  // A notification payload: its "kp" part names the broadcast; reported as
  // opened (1) or, while the app is in front, as received (2).
  static void handleReceiveNotification(const fnd::Value& payload);
  static void handleLaunching(const fnd::Value& options);
  // The error of a failed token request, as text (KPDevice's).
  static std::string registerError(const fnd::NSError& error);

  // Local notifications, scheduled with the application. The action text
  // is the main bundle's string for `actionKey`; a badge of -1 leaves the
  // badge number alone.
  static std::shared_ptr<UILocalNotification> localNotification(const fnd::NSDate& fireDate,
                                                                const std::string& alertBody, int badge,
                                                                const std::string& actionKey,
                                                                const fnd::Value& userInfo);
  // While the app is in front, shows the notification as an alert when its
  // user information holds `value` under `key`; true when it did.
  static bool localNotificationAtFrontEnd(const std::shared_ptr<UILocalNotification>& notification,
                                          const std::string& key, const std::string& value);
  // Cancels the scheduled ones holding `value` under `key`.
  static void delLocationNotification(const std::string& key, const std::string& value);
  static void delLocationNotification(const std::shared_ptr<UILocalNotification>& notification);
  static void clearLocalNotifications();
};

}  // namespace kp
