// Facts about the device, its network and its carrier, read from the
// system at every call, and the device-facts dictionary of the SDK's login
// report.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace belvo {

class AnaDevicesUtil {
 public:
  // The reachability flags last read by networkAvaliable.
  static uint32_t ana_connectionFlags;

  static uint64_t getWifiMacAddress();
  static std::optional<std::string> localWiFiMac();
  static std::string model();
  static long long getRamSize();
  static float getTotalSpace();
  static long long getRomSize();
  static std::optional<std::string> getCpuTypeStr();
  static std::string getRosultion();
  static bool networkAvaliable();
  static std::optional<std::string> localWiFiIPAddress();
  static bool activeWWAN();
  static bool activeWLAN();
  static bool is2G();
  static std::string getAPN();
  static std::optional<std::string> getUserDefineId() { return std::nullopt; }
  // Info.plist "CHANNEL_KRELL"; none when absent.
  static std::optional<std::string> getChannelId();
  static fnd::Dictionary createAppLaunchEventParam(const std::string& openId);
};

}  // namespace belvo
