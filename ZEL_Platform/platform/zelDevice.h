// Facts about the device and its network, device switches, and opening URLs.
//
// What this machine cannot tell comes from settings (default in brackets):
//   "zel.device.machine"        hardware identifier [uname machine]
//   "zel.device.system_version" system version text [uname release]
//   "zel.net.wifi_interfaces"   names counted as Wi-Fi, comma separated, a
//                               trailing '*' matches a prefix [en*,eth*,wl*]
//   "zel.net.mac_interface"     interface whose address zelGetMacAddress
//                               gives [first Wi-Fi one with an address]
//   "zel.net.carrier"           cellular carrier name, UTF-8 [none]
//   "zel.net.wifi_bssid", "zel.net.wifi_ssid"  joined access point [none]
#pragma once
#include <functional>
#include <string>
#include <vector>

enum {
  DEVICE_WINDOWS = 0,
  DEVICE_IPHONE3 = 1,
  DEVICE_IPHONE4 = 2,
  DEVICE_IPAD = 3,
  DEVICE_ANDROID = 4,
  DEVICE_ANDROID_PAD = 5,
  DEVICE_WP7 = 6,
  DEVICE_IPAD3 = 7,
  DEVICE_IOS_UNKNOWN = 8,
  DEVICE_BADA = 9,
  DEVICE_SYMBIAN = 10,
  DEVICE_IPHONE5 = 11,
  DEVICE_IPAD_MINI = 12,
  DEVICE_MAC_OSX = 13,
};

enum eApnType {
  APN_UNKNOWN = 0,
  APN_DEFAULT = 1,
  APN_CMNET = 2,
  APN_CMWAP = 4,
  APN_WIFI = 8,
  APN_UNINET = 16,
  APN_UNIWAP = 32,
  APN_NET = 64,
  APN_WAP = 128,
  APN_CTNET = 256,
  APN_CTWAP = 512,
  APN_CMWIFI = 1024,
  APN_UNIWIFI = 2048,
  APN_CTWIFI = 4096,
  APN_UNI3GNET = 8192,
  APN_UNI3GWAP = 16384,
  APN_HKWIFI = 32768,
};

enum eApnInfo { APN_ID = 0, APN_NAME = 1 };

// Set by the host from the screen size; DEVICE_IOS_UNKNOWN until then.
extern int globalDeviceType;

std::string zelGetDeviceName();
int zelGetDeviceType();
std::string zelGetSDKVersion();
float zelGetFloatSDKVersion();
// "%.2X:%.2X:..." of the chosen interface; "" when it cannot be read.
std::string zelGetMacAddress();
// The joined access point's BSSID; "00:00:00:00:00:00" when unknown.
std::string zelGetMacAddressWIFI();
eApnType zelGetApnType();
std::string zelGetApnInfo(int info);
bool IsNetworkAvailable();
std::string zelGetDeviceIMEI();
std::string zelGetDeviceIMSI();

void zelSetKeepScreenOn(bool on);
void zelSetMultiTouchEnabled(bool on);
void zelVibrate(int duration);
bool zelSetAccelerometer(bool on);
// Hands the URL to the system; "http://" goes in front of a text that has
// no scheme of its own.
void zelOpenURL(const std::string& url);

// Without effect on this platform.
void zelSetBrightness(float value);
void zelSetWindowSize(int width, int height);
void zelSetKeepHandleOnPause(bool on);
void zelInstallPackage(const char* path);
int zelSetApnType(eApnType type);
bool zelStartApplication(const char* name);
bool zelIsApplicationExist(const char* name);
bool zelIsWifiEnabled();
bool zelSetWifiEnabled(bool enable, bool ask);
std::string zelGetStatChannel();
std::string zelGetHallChannel();

namespace zelframe {
namespace Device {

struct NetInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool ipv4 = false;
  bool ipv6 = false;
  bool hasMac = false;
  unsigned char mac[6] = {0, 0, 0, 0, 0, 0};
};

// The machine's interfaces (getifaddrs), or what a test installed.
std::vector<NetInterface> interfaces();
void setInterfaceSource(std::function<std::vector<NetInterface>()> source);

// Reads the device settings again (they are otherwise read once).
void reload();

// State of the switches, for the host and tests.
bool keepScreenOn();
bool multiTouchEnabled();
int vibrationCount();
bool accelerometerOn();
double accelerometerInterval();  // seconds; 0 while off
// Called on every change of the screen or multi-touch switch.
void setSwitchHook(std::function<void(const char* which, bool on)> hook);

// The host's motion source feeds samples in g here, on the main thread;
// while the accelerometer is on they reach the engine scaled by 10.
void deliverAccelerometerSample(double x, double y, double z, double timestamp);
void setAccelerometerSink(void (*sink)(double x, double y, double z, double timestamp));

// The URL text zelOpenURL hands over.
std::string urlToOpen(const std::string& url);

}  // namespace Device
}  // namespace zelframe
