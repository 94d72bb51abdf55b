#include "qiv/QIVHelper.h"

#include <cstdio>
#include <ctime>

#include "base/system/zelSettings.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/JSON.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/Reachability.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVStore.h"

namespace qiv {

const char* const kDeviceIdPasteboardKey = "kpDeviceToken";

namespace {

const char* const kNotFound = "Not Found";
const char* const kNoDeviceId = "0";

InstanceSlot<QIVHelper>& helperSlot() {
  static InstanceSlot<QIVHelper>* slot = new InstanceSlot<QIVHelper>();
  return *slot;
}

std::string textOf(const fnd::Value& v) { return v.isString() ? v.str() : std::string(); }

}  // namespace

Reach internetReach() {
  Reach r;
  uint32_t flags = 0;
  auto any = fnd::NetworkReachability::withAddress(0u);
  if (!any || !any->getFlags(flags)) return r;
  r.reachable = (flags & fnd::kReachabilityReachable) && !(flags & fnd::kReachabilityConnectionRequired);
  r.wifi = r.reachable && !(flags & fnd::kReachabilityIsWWAN);
  return r;
}

std::string networkKindText() {
  Reach r = internetReach();
  if (r.wifi) return "WIFI";
  if (r.reachable) return "CellNetwork";
  return std::string();
}

QIVHelper* QIVHelper::getInstance() {
  return helperSlot().get([] { return new QIVHelper(); });
}

void QIVHelper::resetForTesting() { delete helperSlot().take(); }

QIVHelper::QIVHelper() {
  fnd::UIDevice* device = fnd::UIDevice::currentDevice();
  m_env.platform = device->systemName();
  m_env.os_version = device->systemVersion();
  if (fnd::compareNumeric(m_env.os_version, "6.0") != fnd::NSOrderedAscending) {
    m_env.ifv = device->identifierForVendor();
  }
  m_env.devicename = fnd::device::machine();
  m_env.modulename = device->model();
  m_env.timezone = fnd::NSTimeZone::systemTimeZone().name();
  CGRect b = fnd::UIScreen::mainScreen()->bounds();
  double scale = fnd::UIScreen::mainScreen()->scale();
  char res[64];
  std::snprintf(res, sizeof res, "%.fx%.f", b.size.width * scale, b.size.height * scale);
  m_env.resolution = res;
  // The open device identifier: one stable text per device.
  m_env.deviceid = device->identifierForVendor();
  fnd::Value langs = fnd::NSUserDefaults::standardUserDefaults()->arrayForKey("AppleLanguages");
  if (langs.isArray() && langs.count() > 0) {
    m_env.language = textOf(langs.objectAtIndex(0));
  } else {
    std::vector<std::string> preferred = fnd::device::preferredLanguages();
    if (!preferred.empty()) m_env.language = preferred.front();
  }
  if (std::optional<fnd::Carrier> c = fnd::subscriberCarrier()) {
    m_env.mccmnc = c->mobileCountryCode + c->mobileNetworkCode;
  }
  fnd::NSBundle* bundle = fnd::NSBundle::mainBundle();
  m_env.app_version = textOf(bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"));
  if (m_env.app_version.empty())
    m_env.app_version = textOf(bundle->objectForInfoDictionaryKey("CFBundleVersion"));
  if (m_env.app_version.empty()) m_env.app_version = "unknown";
  m_env.sdk_version = kQivSdkVersion;
}

std::optional<QIVUser> QIVHelper::getUser() {
  bool loaded;
  {
    std::lock_guard<std::mutex> g(m_lock);
    loaded = m_userLoaded;
  }
  // Loaded outside the lock: the load waits for the store's queue, whose
  // work may itself serialise an event and ask for the user.
  std::optional<QIVUser> fresh;
  if (!loaded) fresh = QIVStore::getInstance()->loadUser();
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_userLoaded && fresh) {
    m_user = fresh;
    m_userLoaded = true;
  }
  if (!m_user) return std::nullopt;
  QIVUser& u = *m_user;
  const int before = u.userType;
  const uint32_t now = uint32_t(fnd::Clock::now());
  fnd::NSCalendar calendar = fnd::NSCalendar::currentCalendar();
  fnd::NSDate tagged(u.tagTime), today(now);
  if (u.tagTime < now && (calendar.ordinalityOfDayInYear(tagged) != calendar.ordinalityOfDayInYear(today) ||
                          calendar.components(tagged).year != calendar.components(today).year)) {
    u.userType = 1;
  }
  if (u.appVer != m_env.app_version) {
    u.userType |= 2;
    u.appVer = m_env.app_version;
  }
  if (u.userType != before) {
    u.tagTime = now;
    QIVStore::getInstance()->storeUser(u);
  }
  return u;
}

std::string QIVHelper::fetchSSIDInfo() const {
  std::string ss = kNotFound, bs = kNotFound;
  std::vector<std::string> interfaces = fnd::supportedWifiInterfaces();
  if (!interfaces.empty()) {
    fnd::Dictionary info = fnd::currentNetworkInfo(interfaces.front());
    fnd::Value ssid = info.objectForKey(fnd::Value("SSID")), bssid = info.objectForKey(fnd::Value("BSSID"));
    if (ssid.isString() && !ssid.str().empty()) ss = ssid.str();
    if (bssid.isString() && !bssid.str().empty()) bs = bssid.str();
  }
  fnd::Dictionary d{{"ss", fnd::Value(ss)}, {"bs", fnd::Value(bs)}};
  return fnd::NSJSONSerialization::stringWithJSONObject(fnd::Value(d)).value_or("{}");
}

std::string QIVHelper::getMid() const {
  std::optional<std::string> mid = QIVPasteboard::get(kDeviceIdPasteboardKey);
  return mid && !mid->empty() ? *mid : kNoDeviceId;
}

void QIVHelper::saveMid(const std::string& mid) { QIVPasteboard::set(kDeviceIdPasteboardKey, mid); }

void QIVHelper::ChiperRC4(fnd::Bytes& data) {
  fnd::rc4(data, zelframe::Settings::get(kRc4KeySetting, kDefaultRc4Key));
}

int QIVHelper::GZip(const fnd::Bytes& in, fnd::Bytes* out) {
  if (in.empty() || !out) return -1;
  std::optional<fnd::Bytes> z = fnd::gzip(in);
  if (!z) return -1;
  *out = std::move(*z);
  return 0;
}

int QIVHelper::GUnzip(const fnd::Bytes& in, fnd::Bytes* out) {
  if (in.empty() || !out) return -1;
  fnd::Inflated r = fnd::gunzip(in);
  if (!r.complete()) {
    qivLog("Gunzip failed with status == %d", r.error ? -3 : -5);
    return -1;
  }
  *out = std::move(r.bytes);
  return 0;
}

std::string QIVHelper::getMacAddress() {
  std::string name = fnd::interfaceNameFor("en0");
  if (name.empty() || fnd::interfaceIndexOf(name) == 0) {
    qivLog("Error: %s", "if_nametoindex failure");
    return "if_nametoindex failure";
  }
  std::optional<std::array<uint8_t, 6>> mac = fnd::linkAddressOf(name);
  if (!mac) {
    qivLog("Error: %s", "sysctl msgBuffer failure");
    return "sysctl msgBuffer failure";
  }
  char text[32];
  const std::array<uint8_t, 6>& m = *mac;
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

std::string QIVPasteboard::getCompanyDomain() {
  std::string id = fnd::NSBundle::mainBundle()->bundleIdentifier();
  size_t dot = id.rfind('.');
  return dot == std::string::npos ? std::string() : id.substr(0, dot);
}

void QIVPasteboard::set(const std::string& type, const std::string& value) {
  fnd::UIPasteboard* board = fnd::UIPasteboard::pasteboardWithName(getCompanyDomain(), true);
  if (!board) return;
  board->setPersistent(true);
  board->setDataForPasteboardType(fnd::Bytes(value.begin(), value.end()), type);
}

std::optional<std::string> QIVPasteboard::get(const std::string& type) {
  fnd::UIPasteboard* board = fnd::UIPasteboard::pasteboardWithName(getCompanyDomain(), true);
  if (!board) return std::nullopt;
  std::optional<fnd::Bytes> data = board->dataForPasteboardType(type);
  if (!data) return std::nullopt;
  return std::string(data->begin(), data->end());
}

}  // namespace qiv
