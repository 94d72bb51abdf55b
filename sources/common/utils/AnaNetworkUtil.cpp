#include "sources/common/utils/AnaNetworkUtil.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/URL.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/PlainSocket.h"
#include "compat/foundation/net/Reachability.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

const char* const kWifiInterface = "en0";
const char* const kLinkLocalTarget = "169.254.0.0";
// Host look-ups of ipForHost are bounded, as the phone's resolver is.
const int kHostLookupTimeoutMs = 10000;

struct NetState {
  std::recursive_mutex lock;  // the lock on the class
  bool disabled = false;
  bool statusInited = false;
  bool isCon = false;
  bool isWWAN = false;
  bool isWLAN = false;
  uint32_t lastFlags = 0;
  std::shared_ptr<fnd::NetworkReachability> target;
};

NetState& netState() {
  static NetState* s = new NetState;
  return *s;
}

void onReachabilityFlags(uint32_t flags) {
  NetState& s = netState();
  s.isCon = false;
  s.isWWAN = false;
  s.isWLAN = false;
  if (flags & AnaNetworkUtil::kFlagReachable) {
    s.isCon = (flags & AnaNetworkUtil::kFlagConnectionRequired) == 0;
    if (s.isCon) {
      s.isWWAN = (flags & AnaNetworkUtil::kFlagIsWWAN) != 0;
      if (!s.isWWAN) s.isWLAN = AnaNetworkUtil::localWiFiIPAddress().has_value();
    }
  }
  s.statusInited = true;
  vnyLog("INFO: status icond %d isWW %d isWL %d", int(s.isCon), int(s.isWWAN), int(s.isWLAN));
}

std::string wifiInterfaceName() { return fnd::interfaceNameFor(kWifiInterface); }

float systemVersion() { return fnd::UIDevice::currentDevice()->systemVersionNumber(); }

}  // namespace

void AnaNetworkUtil::setDisAbled() { netState().disabled = true; }

std::optional<std::string> AnaNetworkUtil::ipForHost(const std::string& url) {
  auto parsed = fnd::NSURL::URLWithString(url);
  if (!parsed || parsed->host().empty()) return std::nullopt;
  std::string dotted;
  if (!fnd::lookupIPv4(parsed->host(), kHostLookupTimeoutMs, dotted)) return std::nullopt;
  return dotted;
}

uint64_t AnaNetworkUtil::getWifiMacAddress() {
  NetState& s = netState();
  if (systemVersion() < 4.1f || s.disabled) return 0;
  for (const std::string& name : fnd::supportedWifiInterfaces()) {
    if (s.disabled) return 0;
    fnd::Dictionary info = fnd::currentNetworkInfo(name);
    if (info.empty()) continue;
    fnd::Value bssid = info.objectForKey("BSSID");
    if (!bssid.isString()) return 0;
    uint64_t number = 0;
    for (char c : bssid.stringValue()) {
      if (c == ':') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c))) break;
      int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      number = number * 16 + uint64_t(digit);
    }
    return number;
  }
  return 0;
}

std::optional<std::string> AnaNetworkUtil::localWiFiMac() {
  std::string name = wifiInterfaceName();
  if (name.empty() || fnd::interfaceIndexOf(name) == 0) {
    std::printf("Error: if_nametoindex error/n");
    return std::nullopt;
  }
  auto link = fnd::linkAddressOf(name);
  if (!link) {
    std::printf("Error: sysctl, take 1/n");
    return std::nullopt;
  }
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", (*link)[0], (*link)[1], (*link)[2],
                (*link)[3], (*link)[4], (*link)[5]);
  return std::string(text);
}

std::optional<std::string> AnaNetworkUtil::localWiFiIPAddress() {
  std::string name = wifiInterfaceName();
  if (name.empty()) return std::nullopt;
  std::optional<std::string> found;
  for (const fnd::InterfaceAddress& a : fnd::interfaceAddresses()) {
    if (a.name == name && a.family == AF_INET && !a.loopback()) found = a.address;
  }
  return found;
}

void AnaNetworkUtil::pingReachabilityInternal() {
  NetState& s = netState();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.disabled || s.statusInited) return;
  if (!s.target) {
    s.target = fnd::NetworkReachability::withAddress(kLinkLocalTarget);
    if (s.disabled) return;
  }
  uint32_t flags = 0;
  if (s.target && s.target->getFlags(flags)) {
    s.lastFlags = flags;
    onReachabilityFlags(flags);
  } else {
    vnyLog("ERROR: Error. Could not recover network reachability flags\n");
  }
}

bool AnaNetworkUtil::startNotifier() {
  pingReachabilityInternal();
  NetState& s = netState();
  std::shared_ptr<fnd::NetworkReachability> target;
  {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    target = s.target;
  }
  if (!target) return false;
  bool installed = target->setCallback([](fnd::NetworkReachability&, uint32_t flags) {
    netState().lastFlags = flags;
    onReachabilityFlags(flags);
  });
  return installed && target->scheduleWithRunLoop(fnd::NSRunLoop::currentRunLoop());
}

void AnaNetworkUtil::stopNotifier() {
  NetState& s = netState();
  std::shared_ptr<fnd::NetworkReachability> target;
  {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    target = s.target;
  }
  if (target) target->unscheduleFromRunLoop();
}

bool AnaNetworkUtil::networkAvaliable() {
  NetState& s = netState();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.statusInited) return s.isCon;
  if (s.disabled) return false;
  pingReachabilityInternal();
  return s.isCon;
}

bool AnaNetworkUtil::activeWWAN() {
  NetState& s = netState();
  if (s.statusInited) return s.isWWAN;
  return networkAvaliable() && (s.lastFlags & kFlagIsWWAN) != 0;
}

bool AnaNetworkUtil::activeWLAN() {
  NetState& s = netState();
  if (s.statusInited) return s.isWLAN;
  return networkAvaliable() && localWiFiIPAddress().has_value();
}

std::optional<std::string> AnaNetworkUtil::getIMSI() {
  if (!activeWWAN()) return std::string();
  if (netState().disabled) return std::nullopt;
  auto carrier = fnd::subscriberCarrier();
  // No SIM: the phone's carrier would hold no codes either.
  if (!carrier) return std::string();
  return carrier->mobileCountryCode + carrier->mobileNetworkCode;
}

std::string AnaNetworkUtil::getAPN() {
  if (activeWLAN()) return "WiFi";
  if (!activeWWAN()) return "none";
  auto carrier = fnd::subscriberCarrier();
  if (!carrier) return "WLAN";
  return carrier->mobileCountryCode + "_" + carrier->mobileNetworkCode;
}

std::string AnaNetworkUtil::getMobileNetType() {
  if (systemVersion() < 7.0f) return "unknown";
  return fnd::currentRadioAccessTechnology();
}

void AnaNetworkUtil::resetForTesting() {
  NetState& s = netState();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (s.target) s.target->unscheduleFromRunLoop();
  s.target.reset();
  s.disabled = false;
  s.statusInited = false;
  s.isCon = s.isWWAN = s.isWLAN = false;
  s.lastFlags = 0;
}

}  // namespace vny
