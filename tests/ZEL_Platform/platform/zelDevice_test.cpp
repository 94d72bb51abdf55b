#include "ZEL_Platform/platform/zelDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system/zelSettings.h"
#include "compat/uikit/UIApplication.h"

namespace {

using zelframe::Device::NetInterface;
namespace Settings = zelframe::Settings;

const char* const kChinaMobile = "中国移动";
const char* const kChinaUnicom = "中国联通";
const char* const kChinaTelecom = "中国电信";

NetInterface iface(const std::string& name, bool ipv4, bool loopback = false) {
  NetInterface i;
  i.name = name;
  i.up = true;
  i.ipv4 = ipv4;
  i.loopback = loopback;
  return i;
}

class DeviceFacts : public ::testing::Test {
 protected:
  void SetUp() override { use({iface("lo", true, true)}); }
  void TearDown() override {
    zelframe::Device::setInterfaceSource(nullptr);
    for (const char* k :
         {"zel.device.machine", "zel.device.system_version", "zel.net.wifi_interfaces",
          "zel.net.mac_interface", "zel.net.carrier", "zel.net.wifi_bssid", "zel.net.wifi_ssid"})
      Settings::unset(k);
    zelframe::Device::reload();
  }
  void use(std::vector<NetInterface> list) {
    zelframe::Device::setInterfaceSource([list] { return list; });
  }
};

TEST_F(DeviceFacts, DeviceNameTable) {
  struct Case {
    const char* machine;
    const char* name;
  } cases[] = {
      {"iPhone3,1", "iPhone 4"},    {"iPad2,3", "iPad 2 CDMA"}, {"i386", "Simulator"},
      {"iPod4,1", "iPod Touch 4G"}, {"iPhone9,9", "iPhone9,9"},  // unknown: unchanged
      {"x86_64", "x86_64"},
  };
  for (const Case& c : cases) {
    Settings::set("zel.device.machine", c.machine);
    zelframe::Device::reload();
    EXPECT_EQ(zelGetDeviceName(), c.name) << c.machine;
  }
}

TEST_F(DeviceFacts, SystemVersion) {
  Settings::set("zel.device.system_version", "5.1");
  zelframe::Device::reload();
  EXPECT_EQ(zelGetSDKVersion(), "5.1");
  EXPECT_FLOAT_EQ(zelGetFloatSDKVersion(), 5.1f);
  Settings::set("zel.device.system_version", "6.1.0-18-amd64");
  zelframe::Device::reload();
  EXPECT_FLOAT_EQ(zelGetFloatSDKVersion(), 6.1f);
  Settings::unset("zel.device.system_version");
  zelframe::Device::reload();
  EXPECT_FALSE(zelGetSDKVersion().empty()) << "from the kernel";
}

TEST_F(DeviceFacts, PlaceholdersAndDeviceType) {
  EXPECT_EQ(zelGetDeviceIMEI(), "");
  EXPECT_EQ(zelGetDeviceIMSI(), "00000");
  EXPECT_EQ(zelSetApnType(APN_WIFI), 0);
  EXPECT_FALSE(zelStartApplication("x"));
  EXPECT_FALSE(zelIsApplicationExist("x"));
  EXPECT_FALSE(zelIsWifiEnabled());
  EXPECT_FALSE(zelSetWifiEnabled(true, true));
  EXPECT_EQ(zelGetStatChannel(), "");
  EXPECT_EQ(zelGetHallChannel(), "");
  int old = globalDeviceType;
  globalDeviceType = DEVICE_IPHONE5;
  EXPECT_EQ(zelGetDeviceType(), 11);
  globalDeviceType = old;
}

TEST_F(DeviceFacts, ApnType) {
  struct Case {
    std::vector<NetInterface> ifs;
    const char* carrier;
    eApnType type;
  } cases[] = {
      {{iface("lo", true, true), iface("wlan0", true)}, "", APN_WIFI},
      {{iface("enp3s0", true)}, kChinaMobile, APN_WIFI},   // Wi-Fi wins
      {{iface("wlan0", false)}, kChinaMobile, APN_CMNET},  // no IPv4 on it
      {{iface("rmnet0", true)}, kChinaUnicom, APN_UNINET},
      {{iface("rmnet0", true)}, kChinaTelecom, APN_CTNET},
      {{iface("rmnet0", true)}, "Verizon", APN_CTNET},
      {{iface("rmnet0", true)}, "Other", APN_UNKNOWN},
      {{iface("lo", true, true)}, "", APN_UNKNOWN},
  };
  for (const Case& c : cases) {
    use(c.ifs);
    Settings::set("zel.net.carrier", c.carrier);
    EXPECT_EQ(zelGetApnType(), c.type) << c.ifs.back().name << " " << c.carrier;
  }
  Settings::set("zel.net.carrier", "");
  use({iface("ppp0", true)});
  EXPECT_EQ(zelGetApnType(), APN_UNKNOWN);
  Settings::set("zel.net.wifi_interfaces", "eth9, ppp*");
  EXPECT_EQ(zelGetApnType(), APN_WIFI);
}

TEST_F(DeviceFacts, ApnInfo) {
  Settings::set("zel.device.system_version", "6.1");
  zelframe::Device::reload();
  use({iface("rmnet0", true)});
  Settings::set("zel.net.carrier", kChinaUnicom);
  EXPECT_EQ(zelGetApnInfo(APN_NAME), kChinaUnicom);
  EXPECT_EQ(zelGetApnInfo(APN_ID), kChinaUnicom);
  Settings::set("zel.net.carrier", "Verizon");
  EXPECT_EQ(zelGetApnInfo(APN_NAME), "UNKNOWN");
  Settings::set("zel.net.carrier", "");
  EXPECT_EQ(zelGetApnInfo(APN_NAME), "UNKNOWN");

  use({iface("wlan0", true)});
  Settings::set("zel.net.carrier", kChinaMobile);
  EXPECT_EQ(zelGetApnInfo(APN_NAME), "APN_WIFI");
  EXPECT_EQ(zelGetApnInfo(APN_ID), "00:00:00:00:00:00");
  Settings::set("zel.net.wifi_bssid", "a4:2b:8c:1:2:3");
  EXPECT_EQ(zelGetApnInfo(APN_ID), "a4:2b:8c:1:2:3");
  EXPECT_EQ(zelGetApnInfo(7), "UNKNOWN");
}

TEST_F(DeviceFacts, AccessPointAddress) {
  struct Case {
    const char* version;
    const char* bssid;
    const char* ssid;
    const char* result;
  } cases[] = {
      {"6.1", "", "", "00:00:00:00:00:00"},
      {"6.1", "a4:2b:8c:1:2:3", "home", "a4:2b:8c:1:2:3"},
      {"6.1", "0", "home", "home"},
      {"6.1", "0", "", "00:00:00:00:00:00"},
      {"4.1", "a4:2b:8c:1:2:3", "", "00:00:00:00:00:00"},  // not above 4.1
  };
  for (const Case& c : cases) {
    Settings::set("zel.device.system_version", c.version);
    zelframe::Device::reload();
    Settings::set("zel.net.wifi_bssid", c.bssid);
    Settings::set("zel.net.wifi_ssid", c.ssid);
    EXPECT_EQ(zelGetMacAddressWIFI(), c.result) << c.version << " " << c.bssid;
  }
}

TEST_F(DeviceFacts, MacAddress) {
  NetInterface lo = iface("lo", true, true);
  lo.hasMac = true;
  NetInterface eth = iface("eth0", true);
  eth.hasMac = true;
  const unsigned char mac[6] = {0x00, 0x1a, 0x2b, 0xc3, 0xd4, 0xef};
  std::copy(mac, mac + 6, eth.mac);
  NetInterface tun = iface("tun0", true);
  use({lo, tun, eth});
  EXPECT_EQ(zelGetMacAddress(), "00:1A:2B:C3:D4:EF");
  Settings::set("zel.net.mac_interface", "tun0");
  EXPECT_EQ(zelGetMacAddress(), "") << "no link-level address";
  Settings::set("zel.net.mac_interface", "missing0");
  EXPECT_EQ(zelGetMacAddress(), "");
  Settings::unset("zel.net.mac_interface");
  use({lo});
  EXPECT_EQ(zelGetMacAddress(), "");
}

TEST_F(DeviceFacts, NetworkAvailability) {
  use({iface("lo", true, true)});
  EXPECT_FALSE(IsNetworkAvailable());
  NetInterface down = iface("eth0", true);
  down.up = false;
  use({down});
  EXPECT_FALSE(IsNetworkAvailable());
  NetInterface v6 = iface("eth0", false);
  v6.ipv6 = true;
  use({iface("lo", true, true), v6});
  EXPECT_TRUE(IsNetworkAvailable());
  // The machine's own list is readable (at least the loopback).
  zelframe::Device::setInterfaceSource(nullptr);
  bool sawLoopback = false;
  for (const NetInterface& i : zelframe::Device::interfaces()) sawLoopback = sawLoopback || i.loopback;
  EXPECT_TRUE(sawLoopback);
}

std::vector<std::vector<double>> g_samples;
void recordSample(double x, double y, double z, double t) { g_samples.push_back({x, y, z, t}); }

TEST(DeviceSwitches, Accelerometer) {
  g_samples.clear();
  zelframe::Device::setAccelerometerSink(&recordSample);
  zelSetAccelerometer(false);
  zelframe::Device::deliverAccelerometerSample(0.1, 0.2, 0.3, 1.0);
  EXPECT_TRUE(g_samples.empty()) << "off: dropped";
  EXPECT_TRUE(zelSetAccelerometer(true));
  EXPECT_TRUE(zelframe::Device::accelerometerOn());
  EXPECT_DOUBLE_EQ(zelframe::Device::accelerometerInterval(), 1.0 / 60.0);
  EXPECT_TRUE(zelSetAccelerometer(true));  // again: nothing changes
  zelframe::Device::deliverAccelerometerSample(0.1, -0.5, 1.0, 12.5);
  ASSERT_EQ(g_samples.size(), 1u);
  EXPECT_DOUBLE_EQ(g_samples[0][0], 1.0);
  EXPECT_DOUBLE_EQ(g_samples[0][1], -5.0);
  EXPECT_DOUBLE_EQ(g_samples[0][2], 10.0);
  EXPECT_DOUBLE_EQ(g_samples[0][3], 12.5);
  EXPECT_FALSE(zelSetAccelerometer(false));
  EXPECT_FALSE(zelframe::Device::accelerometerOn());
  EXPECT_DOUBLE_EQ(zelframe::Device::accelerometerInterval(), 0.0);
  zelframe::Device::deliverAccelerometerSample(1, 1, 1, 13);
  EXPECT_EQ(g_samples.size(), 1u);
  zelframe::Device::setAccelerometerSink(nullptr);
}

TEST(DeviceSwitches, ScreenTouchAndVibration) {
  std::vector<std::pair<std::string, bool>> seen;
  zelframe::Device::setSwitchHook([&](const char* which, bool on) { seen.push_back({which, on}); });
  zelSetKeepScreenOn(true);
  EXPECT_TRUE(zelframe::Device::keepScreenOn());
  zelSetKeepScreenOn(false);
  EXPECT_FALSE(zelframe::Device::keepScreenOn());
  zelSetMultiTouchEnabled(true);
  EXPECT_TRUE(zelframe::Device::multiTouchEnabled());
  zelframe::Device::setSwitchHook(nullptr);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("keepScreenOn"), true));
  EXPECT_EQ(seen[2], std::make_pair(std::string("multiTouch"), true));
  zelSetMultiTouchEnabled(false);

  int before = zelframe::Device::vibrationCount();
  zelVibrate(300);
  EXPECT_EQ(zelframe::Device::vibrationCount(), before + 1);
}

TEST(OpenURL, PrefixOnlyBareAddresses) {
  struct Case {
    const char* in;
    const char* opened;
  } cases[] = {
      {"http://a.example/x", "http://a.example/x"},
      {"https://a.example/x", "https://a.example/x"},  // not http://https://
      {"www.example.com/pay", "http://www.example.com/pay"},
      {"example.com:8080/x", "http://example.com:8080/x"},
      {"itms-apps://itunes.example/app", "itms-apps://itunes.example/app"},
  };
  UIApplication* app = UIApplication::sharedApplication();
  app->setInstalledSchemes({"itms-apps"});
  for (const Case& c : cases) {
    app->clearOpenedURLs();
    zelOpenURL(c.in);
    std::vector<std::string> opened = app->openedURLs();
    ASSERT_EQ(opened.size(), 1u) << c.in;
    EXPECT_EQ(opened[0], c.opened);
  }
  app->setInstalledSchemes({});
  app->clearOpenedURLs();
}

}  // namespace
