#include "compat/foundation/net/NetworkFacts.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <linux/if_packet.h>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"

namespace fnd {
namespace {

const unsigned kUp = IFF_UP | IFF_RUNNING;

class NetworkFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setInterfacesForTesting(std::vector<InterfaceAddress>{
        {"lo", AF_INET, "127.0.0.1", kUp | IFF_LOOPBACK},
        {"lo", AF_PACKET, "00:00:00:00:00:00", kUp | IFF_LOOPBACK},
        {"eth0", AF_PACKET, "02:42:ac:11:00:0a", kUp},
        {"eth0", AF_INET, "10.0.0.5", kUp},
        {"eth0", AF_INET6, "fe80::1", kUp},
        {"wlan0", AF_PACKET, "a4:5e:60:01:02:ff", kUp},
        {"wlan0", AF_INET, "192.168.1.20", kUp},
    });
  }
  void TearDown() override {
    setInterfacesForTesting(std::nullopt);
    NetworkReachability::setFlagsForTesting(std::nullopt);
    for (const char* k : {"net.interface.en0", "net.wifi_ssid", "net.wifi_bssid", "net.carrier_mcc",
                          "net.carrier_mnc", "net.carrier_name", "net.radio", "net.path"})
      zelframe::Settings::unset(k);
  }
};

TEST_F(NetworkFactsTest, ThePhonesInterfaceIsASettingOrTheFirstLiveOne) {
  EXPECT_EQ("eth0", interfaceNameFor("en0"));
  EXPECT_EQ("", interfaceNameFor("pdp_ip0"));
  zelframe::Settings::set("net.interface.en0", "wlan0");
  EXPECT_EQ("wlan0", interfaceNameFor("en0"));
  EXPECT_EQ("192.168.1.20", ipv4AddressOf("wlan0").value_or("none"));
  EXPECT_FALSE(ipv4AddressOf("lo").has_value());
  auto mac = linkAddressOf("wlan0");
  ASSERT_TRUE(mac.has_value());
  EXPECT_EQ((std::array<uint8_t, 6>{0xa4, 0x5e, 0x60, 0x01, 0x02, 0xff}), *mac);
  EXPECT_FALSE(linkAddressOf("eth9").has_value());
  EXPECT_EQ(3u, interfaceIndexOf("wlan0"));
  EXPECT_EQ(0u, interfaceIndexOf("eth9"));
}

TEST_F(NetworkFactsTest, WifiAndCarrierFactsComeFromSettings) {
  EXPECT_TRUE(supportedWifiInterfaces().empty());
  EXPECT_TRUE(currentNetworkInfo("en0").empty());
  EXPECT_FALSE(subscriberCarrier().has_value());
  EXPECT_EQ("", currentRadioAccessTechnology());
  zelframe::Settings::set("net.wifi_ssid", "office");
  zelframe::Settings::set("net.wifi_bssid", "a4:5e:60:1:2:ff");
  zelframe::Settings::set("net.carrier_mcc", "460");
  zelframe::Settings::set("net.carrier_mnc", "01");
  zelframe::Settings::set("net.radio", "CTRadioAccessTechnologyLTE");
  EXPECT_EQ(std::vector<std::string>{"en0"}, supportedWifiInterfaces());
  Dictionary info = currentNetworkInfo("en0");
  EXPECT_EQ("office", info.objectForKey(Value("SSID")).stringValue());
  EXPECT_EQ("a4:5e:60:1:2:ff", info.objectForKey(Value("BSSID")).stringValue());
  auto carrier = subscriberCarrier();
  ASSERT_TRUE(carrier.has_value());
  EXPECT_EQ("460", carrier->mobileCountryCode);
  EXPECT_EQ("01", carrier->mobileNetworkCode);
  EXPECT_EQ("CTRadioAccessTechnologyLTE", currentRadioAccessTechnology());
}

TEST_F(NetworkFactsTest, ReachabilityFollowsTheLinksThePathAndTheTestFlags) {
  auto linkLocal = NetworkReachability::withAddress("169.254.0.0");
  ASSERT_NE(nullptr, linkLocal);
  uint32_t flags = 0;
  struct Case {
    const char* path;
    uint32_t expect;
  } cases[] = {
      {"", kReachabilityReachable | kReachabilityIsDirect},
      {"cellular", kReachabilityReachable | kReachabilityIsWWAN | kReachabilityTransientConnection},
      {"none", 0},
  };
  for (auto const& c : cases) {
    zelframe::Settings::set("net.path", c.path);
    ASSERT_TRUE(linkLocal->getFlags(flags));
    EXPECT_EQ(c.expect, flags) << c.path;
  }
  zelframe::Settings::unset("net.path");
  auto loop = NetworkReachability::withAddress("127.0.0.1");
  ASSERT_TRUE(loop->getFlags(flags));
  EXPECT_TRUE(flags & kReachabilityReachable);
  // Without a live link nothing but loopback is reachable.
  setInterfacesForTesting(std::vector<InterfaceAddress>{{"lo", AF_INET, "127.0.0.1", kUp | IFF_LOOPBACK}});
  ASSERT_TRUE(linkLocal->getFlags(flags));
  EXPECT_EQ(0u, flags);
  EXPECT_EQ(nullptr, NetworkReachability::withAddress("not an address"));
  EXPECT_EQ(nullptr, NetworkReachability::withName(""));
}

TEST_F(NetworkFactsTest, ChangesAreToldOnTheScheduledRunLoopOnlyWhenFlagsMove) {
  NetworkReachability::setFlagsForTesting(kReachabilityReachable);
  auto target = NetworkReachability::withAddress("169.254.0.0");
  std::vector<uint32_t> told;
  target->setCallback([&](NetworkReachability& r, uint32_t f) {
    EXPECT_EQ(target.get(), &r);
    told.push_back(f);
  });
  auto runLoop = NSRunLoop::currentRunLoop();
  ASSERT_TRUE(target->scheduleWithRunLoop(runLoop));
  NetworkReachability::networkChanged();  // no change
  NetworkReachability::setFlagsForTesting(kReachabilityReachable | kReachabilityIsWWAN);
  NetworkReachability::networkChanged();
  runLoop->pump();
  EXPECT_EQ(std::vector<uint32_t>{kReachabilityReachable | kReachabilityIsWWAN}, told);
  target->unscheduleFromRunLoop();
  NetworkReachability::setFlagsForTesting(0);
  NetworkReachability::networkChanged();
  runLoop->pump();
  EXPECT_EQ(1u, told.size());
}

}  // namespace
}  // namespace fnd
