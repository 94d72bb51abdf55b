#include "BVPlatform/BVPlatform/AnaDevicesUtil.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include "support/belvo/BelvoTestKit.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/Reachability.h"

namespace {

using belvo::AnaDevicesUtil;
using fnd::Value;

class DeviceFacts : public belvotest::BelvoTest {
 protected:
  void SetUp() override {
    BelvoTest::SetUp();
    wifi(true);
  }
  void TearDown() override {
    fnd::setInterfacesForTesting(std::nullopt);
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    for (const char* k : {"net.interface.en0", "net.wifi_bssid", "net.carrier_mcc", "net.carrier_name",
                          "zel.device.system_version"}) {
      zelframe::Settings::unset(k);
    }
    BelvoTest::TearDown();
  }
  // "en0" with or without an IPv4 address, and its link-level address.
  void wifi(bool withAddress) {
    std::vector<fnd::InterfaceAddress> list;
    list.push_back({"wlan9", AF_PACKET, "0a:1b:2c:3d:4e:5f", IFF_UP});
    if (withAddress) list.push_back({"wlan9", AF_INET, "192.168.7.20", IFF_UP});
    fnd::setInterfacesForTesting(list);
    zelframe::Settings::set("net.interface.en0", "wlan9");
  }
  std::string fact(const char* key, const std::string& openId = "acct") {
    Value v = AnaDevicesUtil::createAppLaunchEventParam(openId).objectForKey(Value(key));
    return v.isNull() ? "absent" : v.stringValue();
  }
};

TEST_F(DeviceFacts, TheBssidGivesItsLastFourOctets) {
  struct Case {
    const char* bssid;
    const char* version;
    const char* a20;
  } cases[] = {
      {"a1:b2:c3:d4:e5:f6", "7.0", "0xc3d4e5f6"},
      {"ff:ee:00:0a:0b:0c", "7.0", "0xa0b0c"},
      {"a1:b2:c3:d4:e5:f6", "4.0", "absent"},
      {"", "7.0", "absent"},
  };
  for (const Case& c : cases) {
    zelframe::Settings::set("net.wifi_bssid", c.bssid);
    zelframe::Settings::set("zel.device.system_version", c.version);
    EXPECT_EQ(c.a20, fact("A20")) << c.bssid << " " << c.version;
  }
}

TEST_F(DeviceFacts, TheAccessPointFollowsReachabilityAndTheCarrier) {
  using fnd::NetworkReachability;
  NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
  EXPECT_EQ("WiFi", fact("A19"));
  NetworkReachability::setFlagsForTesting(0);
  EXPECT_EQ("unknown", fact("A19"));
  wifi(false);
  zelframe::Settings::set("net.carrier_mcc", "460");
  zelframe::Settings::set("net.carrier_name", "ABC Tel");
  NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN |
                                          fnd::kReachabilityTransientConnection);
  EXPECT_EQ("ABC%20Tel;2G", fact("A19"));
  NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN);
  EXPECT_EQ("ABC%20Tel;3G", fact("A19"));
  NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable | fnd::kReachabilityIsWWAN |
                                          fnd::kReachabilityConnectionRequired);
  EXPECT_EQ("unknown", fact("A19"));
}

TEST_F(DeviceFacts, TheRestOfTheDictionary) {
  EXPECT_EQ("0A:1B:2C:3D:4E:5F", fact("A6"));
  EXPECT_EQ("acct", fact("A8"));
  EXPECT_EQ("absent", fact("A8", ""));
  EXPECT_EQ("Apple", fact("A9"));
  EXPECT_EQ("iPhone5,2", fact("A10"));
  EXPECT_EQ(belvotest::kChannel, fact("A23"));
  EXPECT_EQ("917", fact("A24"));
  EXPECT_NE("absent", fact("A14"));
  EXPECT_NE("absent", fact("A17"));
  fnd::Dictionary d = AnaDevicesUtil::createAppLaunchEventParam("acct");
  std::vector<std::string> keys;
  for (const auto& e : d) keys.push_back(e.first.str());
  std::vector<std::string> order = {"A6", "A8", "A9", "A10", "A14", "A15", "A16", "A17", "A19", "A23", "A24"};
  std::vector<std::string> present;
  for (const std::string& k : order) {
    if (d.find(Value(k))) present.push_back(k);
  }
  EXPECT_EQ(present, keys);
  writeInfo(fnd::Dictionary{{Value("CHANNEL_KRELL"), Value()}, {Value("CFBundleVersion"), Value("")}});
  EXPECT_EQ("absent", fact("A23"));
  EXPECT_EQ("absent", fact("A24"));
}

}  // namespace
