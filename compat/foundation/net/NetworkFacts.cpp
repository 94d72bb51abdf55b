#include "compat/foundation/net/NetworkFacts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "base/system/zelSettings.h"

namespace fnd {

namespace {

std::mutex g_factsLock;
std::optional<std::vector<InterfaceAddress>> g_testList;

std::string setting(const std::string& key) { return zelframe::Settings::get(key); }

std::vector<InterfaceAddress> systemList() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> hold(list, ::freeifaddrs);
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || !a->ifa_name) continue;
    InterfaceAddress e;
    e.name = a->ifa_name;
    e.flags = a->ifa_flags;
    e.family = a->ifa_addr->sa_family;
    char text[INET6_ADDRSTRLEN] = {0};
    if (e.family == AF_INET) {
      ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
      e.address = text;
    } else if (e.family == AF_INET6) {
      ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr, text, sizeof text);
      e.address = text;
    } else if (e.family == AF_PACKET) {
      auto* ll = reinterpret_cast<sockaddr_ll*>(a->ifa_addr);
      if (ll->sll_halen != 6) continue;
      char mac[18];
      std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", ll->sll_addr[0], ll->sll_addr[1],
                    ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
      e.address = mac;
    } else {
      continue;
    }
    out.push_back(e);
  }
  return out;
}

int hexNibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool InterfaceAddress::up() const { return (flags & IFF_UP) != 0; }
bool InterfaceAddress::loopback() const { return (flags & IFF_LOOPBACK) != 0; }

std::vector<InterfaceAddress> interfaceAddresses() {
  {
    std::lock_guard<std::mutex> g(g_factsLock);
    if (g_testList) return *g_testList;
  }
  return systemList();
}

void setInterfacesForTesting(std::optional<std::vector<InterfaceAddress>> list) {
  std::lock_guard<std::mutex> g(g_factsLock);
  g_testList = std::move(list);
}

std::string interfaceNameFor(const std::string& phoneName) {
  std::string named = setting("net.interface." + phoneName);
  if (!named.empty() || phoneName != "en0") return named;
  for (auto const& a : interfaceAddresses())
    if (a.family == AF_INET && a.up() && !a.loopback()) return a.name;
  return std::string();
}

std::optional<std::string> ipv4AddressOf(const std::string& interfaceName) {
  std::optional<std::string> found;
  if (interfaceName.empty()) return found;
  for (auto const& a : interfaceAddresses())
    if (a.name == interfaceName && a.family == AF_INET && !a.loopback()) found = a.address;
  return found;
}

std::optional<std::array<uint8_t, 6>> linkAddressOf(const std::string& interfaceName) {
  for (auto const& a : interfaceAddresses()) {
    if (a.name != interfaceName || a.family != AF_PACKET || a.address.size() != 17) continue;
    std::array<uint8_t, 6> mac{};
    bool ok = true;
    for (size_t i = 0; i < 6 && ok; ++i) {
      int hi = hexNibble(a.address[i * 3]), lo = hexNibble(a.address[i * 3 + 1]);
      ok = hi >= 0 && lo >= 0;
      mac[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (ok) return mac;
  }
  return std::nullopt;
}

unsigned interfaceIndexOf(const std::string& interfaceName) {
  if (interfaceName.empty()) return 0;
  {
    std::lock_guard<std::mutex> g(g_factsLock);
    if (g_testList) {
      unsigned index = 0;
      std::vector<std::string> seen;
      for (auto const& a : *g_testList) {
        bool known = false;
        for (auto const& s : seen) known = known || s == a.name;
        if (known) continue;
        seen.push_back(a.name);
        ++index;
        if (a.name == interfaceName) return index;
      }
      return 0;
    }
  }
  return ::if_nametoindex(interfaceName.c_str());
}

std::vector<std::string> supportedWifiInterfaces() {
  if (setting("net.wifi_ssid").empty() && setting("net.wifi_bssid").empty()) return {};
  return {"en0"};
}

Dictionary currentNetworkInfo(const std::string& phoneInterfaceName) {
  Dictionary info;
  if (phoneInterfaceName != "en0") return info;
  std::string ssid = setting("net.wifi_ssid"), bssid = setting("net.wifi_bssid");
  if (ssid.empty() && bssid.empty()) return info;
  info.setObject(Value(bssid), Value("BSSID"));
  info.setObject(Value(ssid), Value("SSID"));
  info.setObject(Value::data(Bytes(ssid.begin(), ssid.end())), Value("SSIDDATA"));
  return info;
}

std::optional<Carrier> subscriberCarrier() {
  Carrier c;
  c.mobileCountryCode = setting("net.carrier_mcc");
  if (c.mobileCountryCode.empty()) return std::nullopt;
  c.mobileNetworkCode = setting("net.carrier_mnc");
  c.carrierName = setting("net.carrier_name");
  c.isoCountryCode = setting("net.carrier_iso");
  return c;
}

std::string currentRadioAccessTechnology() { return setting("net.radio"); }

}  // namespace fnd
