// The push client's device, network, text and time services.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Date.h"
#include "compat/foundation/Value.h"

namespace kp {

class KPHelper {
 public:
  static KPHelper* getInstance();

  // The MD5 digest of the text's UTF-8 bytes, 32 lower-case hex digits.
  static std::string md5(const std::string& text);
  // "CFBundleShortVersionString", else "CFBundleVersion", else "unknown".
  static std::string getAppVersion();
  // The machine name the device reports (the foundation's setting
  // "zel.device.machine"); "x86_64", "i386" and "i586" are the simulator.
  static std::string DeviceTypeName();
  static bool IsSimulatorDevice();
  // "SSID" and "BSSID" of the current Wi-Fi network, both "Not Found"
  // without one.
  static fnd::Dictionary fetchSSIDInfo();
  // The link-level address of "en0" as "%02X:..."; nothing when it cannot
  // be read (the failure is logged, never sent in its place).
  static std::optional<std::string> getMacAddress();
  static bool isWiFiAvailable();

  // "yyyy-MM-dd HH:mm:ss" in the device's time zone, now by the one clock.
  static std::string getCurrentTime();
  static std::string timeToStr(const fnd::NSDate& date);
  static std::optional<fnd::NSDate> strToTime(const std::string& text);
  // Whole seconds from start to end, truncated.
  static int32_t secondsBetweenTimes(const fnd::NSDate& start, const fnd::NSDate& end);
};

}  // namespace kp
