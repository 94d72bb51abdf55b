// The push client's device, network, text and time services.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Date.h"
#include "compat/foundation/Value.h"

namespace kp {

// The device's environment as the push client gathers it once.
struct KPEnv {
  std::string platform;     // system name
  std::string os_version;   // system version
  std::string devicename;   // machine identifier ("iPhone5,2")
  std::string modulename;   // device model
  std::string language;     // first preferred language
  std::string resolution;   // "%.fx%.f", pixels
  std::string timezone;     // the system time zone's name
  std::string mccmnc;       // carrier's country and network codes
  std::string app_name;     // "CFBundleIdentifier"
  std::string app_version;  // as getAppVersion
  std::string sdk_version = "2.0.1";
  std::optional<std::string> deviceid;  // never known
  std::optional<std::string> ifv;       // identifier for the vendor, from system 6.0
  std::optional<std::string> ifa;       // never set
};

class KPHelper {
 public:
  static KPHelper* getInstance();
  const KPEnv& getEnv() const { return env_; }
  // The environment as the device tells it now (the instance keeps the
  // one of its making).
  static KPEnv makeEnv();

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

  // gzip of the bytes (default level); 0, or -1 for empty input, no out
  // or a failure.
  static int GZip(const fnd::Bytes& in, fnd::Bytes* out);
  // Inflates a gzip or zlib stream; 0 only when the stream ended, -1 for
  // empty input, no out, bad or cut data (logged).
  static int GUnzip(const fnd::Bytes& in, fnd::Bytes* out);
  // The object as JSON text; none (logged "error json format") when it
  // cannot be written as JSON.
  static std::optional<std::string> getJson(const fnd::Value& object);
  // A dictionary or an array of the text; null for anything else.
  static fnd::Value json2Obj(const std::string& text);

 private:
  KPHelper() : env_(makeEnv()) {}
  KPEnv env_;
};

}  // namespace kp
