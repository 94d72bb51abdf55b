#include "ZEL_Platform/platform/zelDevice.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "ZEL_Platform/platform/linux/zelDeviceLinux.h"
#include "base/system/zelSettings.h"
#include "compat/uikit/UIApplication.h"

// The engine's entry point, when the engine is linked in.
void zelOnAccelerometer(double x, double y, double z, double timestamp) __attribute__((weak));

int globalDeviceType = DEVICE_IOS_UNKNOWN;

namespace {

const char* const kPlaceholderMac = "00:00:00:00:00:00";
// Carrier names as the SIM reports them (UTF-8).
const char* const kChinaMobile = "\xE4\xB8\xAD\xE5\x9B\xBD\xE7\xA7\xBB\xE5\x8A\xA8";
const char* const kChinaUnicom = "\xE4\xB8\xAD\xE5\x9B\xBD\xE8\x81\x94\xE9\x80\x9A";
const char* const kChinaTelecom = "\xE4\xB8\xAD\xE5\x9B\xBD\xE7\x94\xB5\xE4\xBF\xA1";

struct Facts {
  std::string deviceName;
  std::string version;
  float floatVersion = 0.0f;
};

const char* const kModels[][2] = {
    {"iPhone1,1", "iPhone 1G"},   {"iPhone1,2", "iPhone 3G"},   {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},    {"iPod1,1", "iPod Touch 1G"}, {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"}, {"iPod4,1", "iPod Touch 4G"}, {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 Wifi"},   {"iPad2,2", "iPad 2 GSM"},    {"iPad2,3", "iPad 2 CDMA"},
    {"i386", "Simulator"},
};

Facts readFacts() {
  Facts f;
  std::string machine = zelframe::Settings::get("zel.device.machine", zellinux::machineIdentifier());
  f.deviceName = machine;
  for (const auto& m : kModels) {
    if (machine == m[0]) {
      f.deviceName = m[1];
      break;
    }
  }
  f.version = zelframe::Settings::get("zel.device.system_version", zellinux::systemRelease());
  f.floatVersion = std::strtof(f.version.c_str(), nullptr);
  return f;
}

std::mutex g_factsLock;
Facts* g_facts = nullptr;
std::function<std::vector<zelframe::Device::NetInterface>()> g_source;
std::function<void(const char*, bool)> g_switchHook;
void (*g_accelSink)(double, double, double, double) = nullptr;

Facts facts() {
  std::lock_guard<std::mutex> lock(g_factsLock);
  if (!g_facts) g_facts = new Facts(readFacts());
  return *g_facts;
}

std::atomic<bool> g_keepScreenOn{false};
std::atomic<bool> g_multiTouch{false};
std::atomic<int> g_vibrations{0};
std::atomic<bool> g_accelOn{false};
std::atomic<bool> g_accelCreated{false};
double g_accelInterval = 0.0;

bool matchesWifi(const std::string& name) {
  std::string list = zelframe::Settings::get("zel.net.wifi_interfaces", "en*,eth*,wl*");
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string pat = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!pat.empty() && std::isspace(static_cast<unsigned char>(pat.front()))) pat.erase(0, 1);
    while (!pat.empty() && std::isspace(static_cast<unsigned char>(pat.back()))) pat.pop_back();
    if (!pat.empty()) {
      if (pat.back() == '*') {
        if (name.compare(0, pat.size() - 1, pat, 0, pat.size() - 1) == 0) return true;
      } else if (name == pat) {
        return true;
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

bool onWifi() {
  for (const zelframe::Device::NetInterface& i : zelframe::Device::interfaces())
    if (i.ipv4 && !i.loopback && matchesWifi(i.name)) return true;
  return false;
}

std::string carrier() { return zelframe::Settings::get("zel.net.carrier", ""); }

void notifySwitch(const char* which, bool on) {
  std::function<void(const char*, bool)> hook;
  {
    std::lock_guard<std::mutex> lock(g_factsLock);
    hook = g_switchHook;
  }
  if (hook) hook(which, on);
}

}  // namespace

std::string zelGetDeviceName() { return facts().deviceName; }
int zelGetDeviceType() { return globalDeviceType; }
std::string zelGetSDKVersion() { return facts().version; }
float zelGetFloatSDKVersion() { return facts().floatVersion; }

std::string zelGetMacAddress() {
  std::string wanted = zelframe::Settings::get("zel.net.mac_interface", "");
  for (const zelframe::Device::NetInterface& i : zelframe::Device::interfaces()) {
    bool chosen = wanted.empty() ? (!i.loopback && i.hasMac && matchesWifi(i.name)) : i.name == wanted;
    if (!chosen) continue;
    if (!i.hasMac) return std::string();
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", i.mac[0], i.mac[1], i.mac[2], i.mac[3],
                  i.mac[4], i.mac[5]);
    return buf;
  }
  return std::string();
}

std::string zelGetMacAddressWIFI() {
  std::string result = kPlaceholderMac;
  if (!(zelGetFloatSDKVersion() > 4.1f)) return result;
  std::string bssid = zelframe::Settings::get("zel.net.wifi_bssid", "");
  if (bssid.empty()) return result;  // no current network
  if (bssid != "0") return bssid;
  std::string ssid = zelframe::Settings::get("zel.net.wifi_ssid", "");
  return ssid.empty() ? result : ssid;
}

eApnType zelGetApnType() {
  if (onWifi()) return APN_WIFI;
  std::string c = carrier();
  if (c == kChinaMobile) return APN_CMNET;
  if (c == kChinaUnicom) return APN_UNINET;
  if (c == kChinaTelecom || c == "Verizon") return APN_CTNET;
  return APN_UNKNOWN;
}

std::string zelGetApnInfo(int info) {
  std::string result = "UNKNOWN";
  if (onWifi()) {
    if (info == APN_NAME)
      result = "APN_WIFI";
    else if (info == APN_ID)
      result = zelGetMacAddressWIFI();
    return result;
  }
  std::string c = carrier();
  if (!c.empty() && (c == kChinaMobile || c == kChinaUnicom || c == kChinaTelecom)) result = c;
  return result;
}

bool IsNetworkAvailable() {
  for (const zelframe::Device::NetInterface& i : zelframe::Device::interfaces())
    if (i.up && !i.loopback && (i.ipv4 || i.ipv6)) return true;
  return false;
}

std::string zelGetDeviceIMEI() { return std::string(); }
std::string zelGetDeviceIMSI() { return "00000"; }

void zelSetKeepScreenOn(bool on) {
  g_keepScreenOn = on;
  notifySwitch("keepScreenOn", on);
}

void zelSetMultiTouchEnabled(bool on) {
  g_multiTouch = on;
  notifySwitch("multiTouch", on);
}

void zelVibrate(int) { ++g_vibrations; }

bool zelSetAccelerometer(bool on) {
  std::lock_guard<std::mutex> lock(g_factsLock);
  if (on && !g_accelOn) {
    g_accelCreated = true;  // the listener stays for the life of the process
    g_accelInterval = 1.0 / 60.0;
    g_accelOn = true;
  } else if (!on && g_accelOn) {
    g_accelInterval = 0.0;
    g_accelOn = false;
  }
  return on;
}

void zelOpenURL(const std::string& url) {
  UIApplication::sharedApplication()->openURL(zelframe::Device::urlToOpen(url));
}

void zelSetBrightness(float) {}
void zelSetWindowSize(int, int) {}
void zelSetKeepHandleOnPause(bool) {}
void zelInstallPackage(const char*) {}
int zelSetApnType(eApnType) { return 0; }
bool zelStartApplication(const char*) { return false; }
bool zelIsApplicationExist(const char*) { return false; }
bool zelIsWifiEnabled() { return false; }
bool zelSetWifiEnabled(bool, bool) { return false; }
std::string zelGetStatChannel() { return std::string(); }
std::string zelGetHallChannel() { return std::string(); }

namespace zelframe {
namespace Device {

std::vector<NetInterface> interfaces() {
  std::function<std::vector<NetInterface>()> source;
  {
    std::lock_guard<std::mutex> lock(g_factsLock);
    source = g_source;
  }
  return source ? source() : zellinux::systemInterfaces();
}

void setInterfaceSource(std::function<std::vector<NetInterface>()> source) {
  std::lock_guard<std::mutex> lock(g_factsLock);
  g_source = std::move(source);
}

void reload() {
  Facts f = readFacts();
  std::lock_guard<std::mutex> lock(g_factsLock);
  delete g_facts;
  g_facts = new Facts(f);
}

bool keepScreenOn() { return g_keepScreenOn; }
bool multiTouchEnabled() { return g_multiTouch; }
int vibrationCount() { return g_vibrations; }
bool accelerometerOn() { return g_accelOn; }

double accelerometerInterval() {
  std::lock_guard<std::mutex> lock(g_factsLock);
  return g_accelInterval;
}

void setSwitchHook(std::function<void(const char*, bool)> hook) {
  std::lock_guard<std::mutex> lock(g_factsLock);
  g_switchHook = std::move(hook);
}

void deliverAccelerometerSample(double x, double y, double z, double timestamp) {
  if (!g_accelOn) return;
  void (*sink)(double, double, double, double);
  {
    std::lock_guard<std::mutex> lock(g_factsLock);
    sink = g_accelSink ? g_accelSink : ::zelOnAccelerometer;
  }
  if (sink) sink(x * 10, y * 10, z * 10, timestamp);
}

void setAccelerometerSink(void (*sink)(double, double, double, double)) {
  std::lock_guard<std::mutex> lock(g_factsLock);
  g_accelSink = sink;
}

std::string urlToOpen(const std::string& url) {
  // A scheme is letters before a ':' that does not start a port number, so
  // "host:8080/x" still counts as a bare address.
  std::string scheme = UIApplication::schemeOfURL(url);
  bool hasScheme = !scheme.empty();
  if (hasScheme) {
    size_t after = scheme.size() + 1;
    if (after < url.size() && std::isdigit(static_cast<unsigned char>(url[after]))) hasScheme = false;
  }
  return hasScheme ? url : "http://" + url;
}

}  // namespace Device
}  // namespace zelframe
