#include "sources/common/utils/AnaNetworkUtil.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/Reachability.h"

namespace {

using vny::AnaNetworkUtil;

const unsigned kUp = IFF_UP;
const char* const kSettings[] = {"net.interface.en0",        "net.wifi_ssid",   "net.wifi_bssid",
                                 "net.carrier_mcc",          "net.carrier_mnc", "net.radio",
                                 "zel.device.system_version"};

class AnaNetworkUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnaNetworkUtil::resetForTesting();
    zelframe::Settings::set("net.interface.en0", "wlan0");
  }
  void TearDown() override {
    AnaNetworkUtil::resetForTesting();
    fnd::setInterfacesForTesting(std::nullopt);
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    for (const char* k : kSettings) zelframe::Settings::unset(k);
  }
  static void wifiInterface(bool withAddress) {
    std::vector<fnd::InterfaceAddress> list{{"lo", AF_INET, "127.0.0.1", kUp | IFF_LOOPBACK},
                                            {"wlan0", AF_PACKET, "0a:1b:2c:3d:4e:5f", kUp}};
    if (withAddress) {
      list.push_back({"wlan0", AF_INET, "10.0.0.7", kUp});
      list.push_back({"wlan0", AF_INET, "10.0.0.8", kUp});
    }
    fnd::setInterfacesForTesting(list);
  }
};

TEST_F(AnaNetworkUtilTest, TheFirstFlagReadDecidesPathAndAccessPointName) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool en0Address;
    bool available, wwan, wlan;
    const char* apn;
  } cases[] = {
      {"cellular", fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN, true, true, true, false, "460_01"},
      {"wifi", fnd::kReachabilityReachable, true, true, false, true, "WiFi"},
      {"reachable without en0 address", fnd::kReachabilityReachable, false, true, false, false, "none"},
      {"connection required",
       fnd::kReachabilityReachable | fnd::kReachabilityConnectionRequired | fnd::kReachabilityIsWWAN, true,
       false, false, false, "none"},
      {"unreachable", 0, true, false, false, false, "none"},
  };
  zelframe::Settings::set("net.carrier_mcc", "460");
  zelframe::Settings::set("net.carrier_mnc", "01");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnaNetworkUtil::resetForTesting();
    wifiInterface(c.en0Address);
    fnd::NetworkReachability::setFlagsForTesting(c.flags);
    EXPECT_EQ(c.available, AnaNetworkUtil::networkAvaliable());
    EXPECT_EQ(c.wwan, AnaNetworkUtil::activeWWAN());
    EXPECT_EQ(c.wlan, AnaNetworkUtil::activeWLAN());
    EXPECT_EQ(c.apn, AnaNetworkUtil::getAPN());
    EXPECT_EQ(c.wwan ? "46001" : "", AnaNetworkUtil::getIMSI().value_or("nil"));
  }
}

TEST_F(AnaNetworkUtilTest, LaterFlagChangesReachOnlyThroughTheNotifier) {
  wifiInterface(true);
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
  ASSERT_TRUE(AnaNetworkUtil::activeWLAN());
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN);
  EXPECT_TRUE(AnaNetworkUtil::activeWLAN()) << "the state stays as first read";
  EXPECT_FALSE(AnaNetworkUtil::activeWWAN());
}

TEST_F(AnaNetworkUtilTest, TheNotifierCarriesChangesOnItsRunLoop) {
  wifiInterface(true);
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
  ASSERT_TRUE(AnaNetworkUtil::startNotifier());
  ASSERT_TRUE(AnaNetworkUtil::activeWLAN());
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN);
  fnd::NetworkReachability::networkChanged();
  EXPECT_TRUE(fnd::NSRunLoop::currentRunLoop()->runUntil([] { return AnaNetworkUtil::activeWWAN(); }, 5.0));
  EXPECT_FALSE(AnaNetworkUtil::activeWLAN());
  AnaNetworkUtil::stopNotifier();
  fnd::NetworkReachability::setFlagsForTesting(0);
  fnd::NetworkReachability::networkChanged();
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  EXPECT_TRUE(AnaNetworkUtil::networkAvaliable()) << "no notices once stopped";
}

TEST_F(AnaNetworkUtilTest, DisabledBeforeAnyReadAnswersNeutrally) {
  wifiInterface(true);
  zelframe::Settings::set("net.wifi_bssid", "a:b:c:d:e:f");
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN);
  AnaNetworkUtil::setDisAbled();
  EXPECT_FALSE(AnaNetworkUtil::networkAvaliable());
  EXPECT_FALSE(AnaNetworkUtil::activeWWAN());
  EXPECT_EQ("", AnaNetworkUtil::getIMSI().value_or("nil"));
  EXPECT_EQ(0u, AnaNetworkUtil::getWifiMacAddress());
}

TEST_F(AnaNetworkUtilTest, DisabledAfterACellularReadKeepsTheStateButGivesNoIdentity) {
  wifiInterface(true);
  zelframe::Settings::set("net.carrier_mcc", "460");
  zelframe::Settings::set("net.carrier_mnc", "01");
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN);
  ASSERT_TRUE(AnaNetworkUtil::activeWWAN());
  AnaNetworkUtil::setDisAbled();
  EXPECT_TRUE(AnaNetworkUtil::networkAvaliable());
  EXPECT_FALSE(AnaNetworkUtil::getIMSI().has_value());
  EXPECT_EQ("460_01", AnaNetworkUtil::getAPN());
}

TEST_F(AnaNetworkUtilTest, AccessPointAndInterfaceAddresses) {
  wifiInterface(true);
  zelframe::Settings::set("net.wifi_bssid", "a:b:c:d:e:f");
  EXPECT_EQ(0xabcdefu, AnaNetworkUtil::getWifiMacAddress());
  zelframe::Settings::set("net.wifi_bssid", "A4:5E:60:01:02:FF");
  EXPECT_EQ(0xa45e600102ffull, AnaNetworkUtil::getWifiMacAddress());
  zelframe::Settings::set("zel.device.system_version", "4.0");
  EXPECT_EQ(0u, AnaNetworkUtil::getWifiMacAddress());
  EXPECT_EQ("10.0.0.8", AnaNetworkUtil::localWiFiIPAddress().value_or("nil")) << "the last address wins";
  EXPECT_EQ("0A:1B:2C:3D:4E:5F", AnaNetworkUtil::localWiFiMac().value_or("nil"));
  zelframe::Settings::set("net.interface.en0", "eth9");
  EXPECT_FALSE(AnaNetworkUtil::localWiFiMac().has_value());
  EXPECT_FALSE(AnaNetworkUtil::localWiFiIPAddress().has_value());
}

TEST_F(AnaNetworkUtilTest, RadioTypeFromSevenOn) {
  zelframe::Settings::set("net.radio", "CTRadioAccessTechnologyLTE");
  EXPECT_EQ("CTRadioAccessTechnologyLTE", AnaNetworkUtil::getMobileNetType());
  zelframe::Settings::set("zel.device.system_version", "6.1");
  EXPECT_EQ("unknown", AnaNetworkUtil::getMobileNetType());
}

TEST_F(AnaNetworkUtilTest, HostAddressOfAUrl) {
  EXPECT_EQ("127.0.0.1", AnaNetworkUtil::ipForHost("http://127.0.0.1:8080/analytics/upload").value_or("nil"));
  EXPECT_FALSE(AnaNetworkUtil::ipForHost("not a url").has_value());
  EXPECT_FALSE(AnaNetworkUtil::ipForHost("file:///tmp/x").has_value());
}

}  // namespace
