#include "BVPlatform/BVPlatform/AnaDevicesUtil.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

#include "BVPlatform/common/BVCommonMethods.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/Reachability.h"

namespace belvo {

namespace {

// The reachability bits read.
constexpr uint32_t kTransient = 0x1;
constexpr uint32_t kReachable = 0x2;
constexpr uint32_t kConnectionRequired = 0x4;
constexpr uint32_t kIsWWAN = 0x40000;

// The phone's kernel CPU codes of the host's processor.
constexpr int kCpuTypeX86_64 = 0x01000007, kCpuSubtypeX86_64All = 3;
constexpr int kCpuTypeArm64 = 0x0100000C, kCpuSubtypeArm64All = 0;

}  // namespace

uint32_t AnaDevicesUtil::ana_connectionFlags = 0;

uint64_t AnaDevicesUtil::getWifiMacAddress() {
  if (fnd::UIDevice::currentDevice()->systemVersionNumber() < 4.1f) return 0;
  for (const std::string& name : fnd::supportedWifiInterfaces()) {
    fnd::Dictionary info = fnd::currentNetworkInfo(name);
    if (info.empty()) continue;
    fnd::Value bssid = info.objectForKey(fnd::Value("BSSID"));
    if (!bssid.isString()) return 0;
    std::string hex;
    for (char c : bssid.str()) {
      if (c != ':') hex += c;
    }
    return std::strtoull(hex.c_str(), nullptr, 16);
  }
  return 0;
}

std::optional<std::string> AnaDevicesUtil::localWiFiMac() {
  std::string iface = fnd::interfaceNameFor("en0");
  auto mac = iface.empty() ? std::nullopt : fnd::linkAddressOf(iface);
  if (!mac) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", (*mac)[0], (*mac)[1], (*mac)[2],
                (*mac)[3], (*mac)[4], (*mac)[5]);
  return std::string(text);
}

std::string AnaDevicesUtil::model() { return fnd::device::machine(); }

long long AnaDevicesUtil::getRamSize() {
  return static_cast<long long>(fnd::device::memory().physicalBytes >> 20);
}

float AnaDevicesUtil::getTotalSpace() {
  double size = fnd::device::fileSystemSize(fnd::documentsDirectory());
  return size < 0 ? -1.0f : static_cast<float>(size);
}

long long AnaDevicesUtil::getRomSize() {
  float gb = getTotalSpace() / 1024.0f / 1024.0f / 1024.0f;
  return static_cast<long long>(gb);
}

std::optional<std::string> AnaDevicesUtil::getCpuTypeStr() {
  struct utsname u;
  if (::uname(&u) != 0) return std::nullopt;
  std::string machine = u.machine;
  int type, subtype;
  if (machine == "x86_64") {
    type = kCpuTypeX86_64;
    subtype = kCpuSubtypeX86_64All;
  } else if (machine == "aarch64" || machine == "arm64") {
    type = kCpuTypeArm64;
    subtype = kCpuSubtypeArm64All;
  } else {
    return std::nullopt;
  }
  return std::to_string(type) + "-" + std::to_string(subtype);
}

std::string AnaDevicesUtil::getRosultion() {
  fnd::UIScreen* screen = fnd::UIScreen::mainScreen();
  CGRect b = screen->bounds();
  int scale = static_cast<int>(screen->scale());
  return std::to_string(static_cast<int>(b.size.width) * scale) + "*" +
         std::to_string(static_cast<int>(b.size.height) * scale);
}

bool AnaDevicesUtil::networkAvaliable() {
  auto target = fnd::NetworkReachability::withAddress("169.254.0.0");
  uint32_t flags = 0;
  if (target && target->getFlags(flags)) {
    ana_connectionFlags = flags;
  } else {
    std::printf("Error. Could not recover flags\n");
  }
  return (ana_connectionFlags & kReachable) && !(ana_connectionFlags & kConnectionRequired);
}

std::optional<std::string> AnaDevicesUtil::localWiFiIPAddress() {
  std::string iface = fnd::interfaceNameFor("en0");
  if (iface.empty()) return std::nullopt;
  return fnd::ipv4AddressOf(iface);
}

bool AnaDevicesUtil::activeWWAN() { return networkAvaliable() && (ana_connectionFlags & kIsWWAN); }

bool AnaDevicesUtil::activeWLAN() { return networkAvaliable() && localWiFiIPAddress().has_value(); }

bool AnaDevicesUtil::is2G() {
  return networkAvaliable() && (ana_connectionFlags & kIsWWAN) && (ana_connectionFlags & kTransient);
}

std::string AnaDevicesUtil::getAPN() {
  if (activeWLAN()) return "WiFi";
  if (!activeWWAN()) return "unknown";
  auto carrier = fnd::subscriberCarrier();
  std::string name = carrier && !carrier->carrierName.empty() ? carrier->carrierName : "unkown";
  return fnd::percentEscape(name) + ";" + (is2G() ? "2G" : "3G");
}

std::optional<std::string> AnaDevicesUtil::getChannelId() { return infoPlistText("CHANNEL_KRELL"); }

fnd::Dictionary AnaDevicesUtil::createAppLaunchEventParam(const std::string& openId) {
  std::optional<std::string> channel = getChannelId();
  fnd::Dictionary d;
  auto put = [&d](const char* key, const fnd::Value& v) { d.setObject(v, fnd::Value(key)); };
  auto mac = localWiFiMac();
  if (mac && !mac->empty()) put("A6", fnd::Value(*mac));
  if (!openId.empty()) put("A8", fnd::Value(openId));
  put("A9", fnd::Value("Apple"));
  put("A10", fnd::Value(model()));
  put("A14", fnd::Value(getRomSize()));
  put("A15", fnd::Value(getRamSize()));
  auto cpu = getCpuTypeStr();
  if (cpu && !cpu->empty()) put("A16", fnd::Value(*cpu));
  put("A17", fnd::Value(getRosultion()));
  std::string apn = getAPN();
  if (!apn.empty()) put("A19", fnd::Value(apn));
  uint64_t bssid = getWifiMacAddress();
  if (bssid != 0) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(bssid & 0xFFFFFFFFu));
    put("A20", fnd::Value(text));
  }
  channel = getChannelId();
  if (channel && !channel->empty()) put("A23", fnd::Value(*channel));
  auto version = infoPlistText("CFBundleVersion");
  if (version && !version->empty()) put("A24", fnd::Value(*version));
  return d;
}

}  // namespace belvo
