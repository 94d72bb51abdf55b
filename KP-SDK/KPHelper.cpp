#include "KP-SDK/KPHelper.h"

#include <cmath>
#include <cstdio>

#include "base/util/zelLog.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/net/NetworkFacts.h"

namespace kp {

namespace {

const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

fnd::NSDateFormatter timeFormatter() {
  fnd::NSDateFormatter f;
  f.setDateFormat(kTimeFormat);
  return f;
}

}  // namespace

KPEnv KPHelper::makeEnv() {
  KPEnv env;
  fnd::UIDevice* device = fnd::UIDevice::currentDevice();
  env.platform = device->systemName();
  env.os_version = device->systemVersion();
  env.devicename = DeviceTypeName();
  env.modulename = device->model();
  std::vector<std::string> languages = fnd::device::preferredLanguages();
  if (!languages.empty()) env.language = languages.front();
  fnd::UIScreen* screen = fnd::UIScreen::mainScreen();
  char resolution[64];
  std::snprintf(resolution, sizeof resolution, "%.fx%.f", screen->bounds().size.width * screen->scale(),
                screen->bounds().size.height * screen->scale());
  env.resolution = resolution;
  env.timezone = fnd::NSTimeZone::systemTimeZone().name();
  if (auto carrier = fnd::subscriberCarrier())
    env.mccmnc = carrier->mobileCountryCode + carrier->mobileNetworkCode;
  env.app_name = fnd::NSBundle::mainBundle()->bundleIdentifier();
  env.app_version = getAppVersion();
  if (device->systemVersionNumber() >= 6.0f) env.ifv = device->identifierForVendor();
  return env;
}

KPHelper* KPHelper::getInstance() {
  static KPHelper* helper = new KPHelper();
  return helper;
}

std::string KPHelper::md5(const std::string& text) { return fnd::md5Lower(text); }

std::string KPHelper::getAppVersion() {
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion"}) {
    fnd::Value v = bundle->objectForInfoDictionaryKey(key);
    if (v.isString() && !v.str().empty()) return v.str();
  }
  return "unknown";
}

std::string KPHelper::DeviceTypeName() { return fnd::device::machine(); }

bool KPHelper::IsSimulatorDevice() {
  std::string m = DeviceTypeName();
  return m == "x86_64" || m == "i386" || m == "i586";
}

fnd::Dictionary KPHelper::fetchSSIDInfo() {
  fnd::Dictionary out;
  out.setObject(fnd::Value("Not Found"), fnd::Value("SSID"));
  out.setObject(fnd::Value("Not Found"), fnd::Value("BSSID"));
  std::vector<std::string> interfaces = fnd::supportedWifiInterfaces();
  if (interfaces.empty()) return out;
  fnd::Dictionary info = fnd::currentNetworkInfo(interfaces.front());
  for (const char* key : {"SSID", "BSSID"}) {
    fnd::Value v = info.objectForKey(fnd::Value(key));
    if (v.isString()) out.setObject(v, fnd::Value(key));
  }
  return out;
}

std::optional<std::string> KPHelper::getMacAddress() {
  std::string name = fnd::interfaceNameFor("en0");
  if (fnd::interfaceIndexOf(name) == 0) {
    zelframe::log("KPPush", "Error: %s", "if_nametoindex failure");
    return std::nullopt;
  }
  auto mac = fnd::linkAddressOf(name);
  if (!mac) {
    zelframe::log("KPPush", "Error: %s", "sysctl msgBuffer failure");
    return std::nullopt;
  }
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", (*mac)[0], (*mac)[1], (*mac)[2],
                (*mac)[3], (*mac)[4], (*mac)[5]);
  return std::string(text);
}

bool KPHelper::isWiFiAvailable() { return fnd::ipv4AddressOf(fnd::interfaceNameFor("en0")).has_value(); }

std::string KPHelper::getCurrentTime() { return timeToStr(fnd::NSDate::date()); }

std::string KPHelper::timeToStr(const fnd::NSDate& date) { return timeFormatter().stringFromDate(date); }

std::optional<fnd::NSDate> KPHelper::strToTime(const std::string& text) {
  return timeFormatter().dateFromString(text);
}

int32_t KPHelper::secondsBetweenTimes(const fnd::NSDate& start, const fnd::NSDate& end) {
  return static_cast<int32_t>(std::trunc(end.timeIntervalSinceDate(start)));
}

int KPHelper::GZip(const fnd::Bytes& in, fnd::Bytes* out) {
  if (in.empty() || !out) return -1;
  auto packed = fnd::gzip(in);
  if (!packed) return -1;
  *out = std::move(*packed);
  return 0;
}

int KPHelper::GUnzip(const fnd::Bytes& in, fnd::Bytes* out) {
  if (in.empty() || !out) return -1;
  fnd::Inflated inflated = fnd::gunzip(in);
  if (!inflated.complete()) {
    zelframe::log("KPPush", "Gunzip failed with status == %d", inflated.error ? -3 : -5);
    return -1;
  }
  *out = std::move(inflated.bytes);
  return 0;
}

std::optional<std::string> KPHelper::getJson(const fnd::Value& object) {
  auto text = fnd::NSJSONSerialization::stringWithJSONObject(object);
  if (!text) {
    zelframe::log("KPPush", "error json format");
    return std::nullopt;
  }
  zelframe::log("KPPush", "jsonStr is %s", text->c_str());
  return text;
}

fnd::Value KPHelper::json2Obj(const std::string& text) {
  std::string error;
  fnd::Value v =
      fnd::NSJSONSerialization::JSONObjectWithString(text, fnd::NSJSONReadingAllowFragments, &error);
  if (v.isDictionary()) {
    zelframe::log("KPPush", "Successfully deserialized...");
    return v;
  }
  if (v.isArray()) return v;
  if (error.empty()) zelframe::log("KPPush", "An error happened while deserializing the JSON data.");
  return fnd::Value();
}

}  // namespace kp
