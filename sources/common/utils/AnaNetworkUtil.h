// What the reporting client asks about the network: reachable or not, the
// cellular or Wi-Fi path, host addresses, the Wi-Fi interface's addresses,
// the access point and the carrier. Class operations over process-wide
// state: the first flag read fixes the state, later changes come only
// through the notifier. After setDisAbled nothing asks the system again, so
// the crash handler can read the last known state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vny {

class AnaNetworkUtil {
 public:
  static void setDisAbled();
  // The URL's host looked up; its first IPv4 address dotted.
  static std::optional<std::string> ipForHost(const std::string& url);
  // The current access point's BSSID read as a hexadecimal number; 0 when none.
  static uint64_t getWifiMacAddress();
  // The link-level address of "en0", "AA:BB:..." in upper case.
  static std::optional<std::string> localWiFiMac();
  // The IPv4 address of "en0" (the last one listed).
  static std::optional<std::string> localWiFiIPAddress();
  static void pingReachabilityInternal();
  static bool startNotifier();
  static void stopNotifier();
  static bool networkAvaliable();
  static bool activeWWAN();
  static bool activeWLAN();
  // Mobile country and network codes joined; empty off a cellular path.
  static std::optional<std::string> getIMSI();
  static std::string getAPN();
  static std::string getMobileNetType();

  // Reachability flag bits read.
  static constexpr uint32_t kFlagReachable = 1u << 1;
  static constexpr uint32_t kFlagConnectionRequired = 1u << 2;
  static constexpr uint32_t kFlagIsWWAN = 1u << 18;

  // Tests: forget the state read so far (and the disabled switch).
  static void resetForTesting();
};

}  // namespace vny
