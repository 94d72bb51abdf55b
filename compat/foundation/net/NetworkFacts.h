// Facts about the network that the SDKs read. Interface addresses and
// link-level addresses come from getifaddrs; what only a phone has (which
// interface is the Wi-Fi, the Wi-Fi network's name, the carrier, the radio)
// comes from settings, with no default where Linux has no such thing:
//   net.interface.<phone name>  the Linux interface playing the phone's one
//                               ("en0": default the first interface that is
//                               up, not loopback, with an IPv4 address)
//   net.wifi_ssid, net.wifi_bssid   the current Wi-Fi network
//   net.carrier_mcc, net.carrier_mnc, net.carrier_name, net.carrier_iso
//   net.radio                   the radio access technology text
// Tests replace the interface list (setInterfacesForTesting) and set the
// settings.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace fnd {

struct InterfaceAddress {
  std::string name;
  int family = 0;       // AF_INET, AF_INET6 or AF_PACKET
  std::string address;  // dotted or colon text; the link-level address as 12 hex digits with colons
  unsigned flags = 0;   // IFF_UP, IFF_LOOPBACK, ...
  bool up() const;
  bool loopback() const;
};

// Every address of every interface (getifaddrs), in the system's order.
std::vector<InterfaceAddress> interfaceAddresses();
// Tests: the list to answer instead (nullopt restores the system's).
void setInterfacesForTesting(std::optional<std::vector<InterfaceAddress>> list);

// The Linux interface standing for the phone's interface `phoneName`; empty
// when there is none.
std::string interfaceNameFor(const std::string& phoneName);
// The IPv4 address of a non-loopback interface of that name (the last one
// listed), or nothing.
std::optional<std::string> ipv4AddressOf(const std::string& interfaceName);
// The six bytes of the interface's link-level address, or nothing.
std::optional<std::array<uint8_t, 6>> linkAddressOf(const std::string& interfaceName);
// The interface's index (if_nametoindex); 0 when unknown.
unsigned interfaceIndexOf(const std::string& interfaceName);

// Wi-Fi: the interfaces that have network information (the phone's "en0"
// while a Wi-Fi network is set), and that information ("SSID", "BSSID",
// "SSIDDATA"); an empty dictionary when there is none.
std::vector<std::string> supportedWifiInterfaces();
Dictionary currentNetworkInfo(const std::string& phoneInterfaceName);

struct Carrier {
  std::string mobileCountryCode;
  std::string mobileNetworkCode;
  std::string carrierName;
  std::string isoCountryCode;
};
// The subscriber's carrier; nothing without a SIM (no net.carrier_mcc).
std::optional<Carrier> subscriberCarrier();
// The radio access technology text; empty when not on a mobile network.
std::string currentRadioAccessTechnology();

}  // namespace fnd
