#include "KP-SDK/KPPush.h"

#include "KP-SDK/KPDornExchange.h"
#include "KP-SDK/KPStore.h"
#include "base/util/zelLog.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/UILocalNotification.h"
#include "compat/foundation/net/Reachability.h"
#include "compat/uikit/UIAlertView.h"
#include "compat/uikit/UIApplication.h"

namespace kp {

namespace {

bool networkUp() {
  uint32_t flags = 0;
  auto reach = fnd::NetworkReachability::withAddress("0.0.0.0");
  if (reach && reach->getFlags(flags) && (flags & fnd::kReachabilityReachable) &&
      !(flags & fnd::kReachabilityConnectionRequired))
    return true;
  zelframe::log("KPPush", "no network");
  return false;
}

std::string hexOf(const fnd::Bytes& b) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t c : b) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void clickReport(const fnd::Value& kpPart, uint32_t type) {
  auto click = KPDornPushClick::create();
  click->setBid(uint32_t(kpPart["bid"].longLongValue()));
  click->setTs(uint32_t(kpPart["ts"].longLongValue()));
  if (click->connect()) click->send(type);
}

}  // namespace

KPConfig* KPConfig::getInstance() {
  static KPConfig* config = new KPConfig();
  return config;
}

bool KPConfig::isStarted() const {
  if (appId == 0) {
    zelframe::log("KPPush", " appID is not inited");
    return false;
  }
  return appkey.has_value() && !appkey->empty();
}

KPDevice* KPDevice::getInstance() {
  static KPDevice* device = new KPDevice();
  return device;
}

std::optional<std::string> KPDevice::getDeviceToken(const fnd::Bytes* token) {
  if (!token) return std::nullopt;
  std::string text = hexOf(*token);
  auto stored = KPStore::getInstance()->getLocalToken();
  if (stored && *stored == text) return stored;
  if (stored && !stored->empty()) {
    auto unregister = KPDornUnregister::create();
    if (unregister->connect()) unregister->send(*stored);
  }
  KPStore::getInstance()->saveToken(text);
  return text;
}

std::optional<std::string> KPDevice::getLocalDeviceToken() { return KPStore::getInstance()->getLocalToken(); }

std::string KPDevice::getDeviceTokenErrorInfo(const fnd::NSError& error) {
  return error.localizedDescription();
}

std::string KPPush::registerError(const fnd::NSError& error) {
  return KPDevice::getInstance()->getDeviceTokenErrorInfo(error);
}

void KPPush::startApp(uint32_t appId, const std::string& appKey) {
  KPConfig::getInstance()->appId = appId;
  KPConfig::getInstance()->appkey = appKey;
}

void KPPush::setAccount(const std::string& account) { KPConfig::getInstance()->account = account; }

std::optional<std::string> KPPush::registerDevice(const fnd::Bytes& token) {
  auto stored = KPStore::getInstance()->getLocalToken();
  KPConfig* config = KPConfig::getInstance();
  if (!config->isStarted()) return stored;
  if (!networkUp()) return stored;
  auto text = KPDevice::getInstance()->getDeviceToken(&token);
  config->deviceToken = text;
  auto exchange = KPDornRegister::create();
  if (exchange->connect())
    exchange->send(text.value_or(""), config->appId, config->appkey.value_or(""), config->account);
  return text;
}

void KPPush::unRegisterDevice() {
  if (!KPConfig::getInstance()->isStarted() || !networkUp()) return;
  auto exchange = KPDornUnregister::create();
  if (exchange->connect()) exchange->send(KPStore::getInstance()->getLocalToken().value_or(""));
}

void KPPush::setTag(const std::string& tag) {
  if (!KPConfig::getInstance()->isStarted() || !networkUp()) return;
  auto exchange = KPDornTokenTag::create();
  if (exchange->connect()) exchange->send(tag, 1);
}

void KPPush::delTag(const std::string& tag) {
  if (!KPConfig::getInstance()->isStarted() || !networkUp()) return;
  auto exchange = KPDornTokenTag::create();
  if (exchange->connect()) exchange->send(tag, 2);
}

void KPPush::handleReceiveNotification(const fnd::Value& payload) {
  if (!KPConfig::getInstance()->isStarted() || !networkUp() || payload.isNull()) return;
  fnd::Value kpPart = payload["kp"];
  if (kpPart.isNull()) {
    zelframe::log("KPPush", "msgid is not found!");
    return;
  }
  if (UIApplication::sharedApplication()->applicationState() != UIApplicationStateActive) {
    clickReport(kpPart, 1);
    zelframe::log("KPPush", "[kppush success]clicked message");
  } else {
    clickReport(kpPart, 2);
    zelframe::log("KPPush", "[kppush success]receive message, but not alarm");
  }
}

void KPPush::handleLaunching(const fnd::Value& options) {
  if (!KPConfig::getInstance()->isStarted() || !networkUp() || options.isNull()) return;
  fnd::Value payload = options["UIApplicationLaunchOptionsRemoteNotificationKey"];
  if (payload.isNull()) return;
  fnd::Value kpPart = payload["kp"];
  if (kpPart.isNull()) {
    zelframe::log("KPPush", "msgid is not found!");
    return;
  }
  clickReport(kpPart, 1);
  zelframe::log("KPPush", "[kppush success]clicked message on launching");
}

// ---- local notifications ----

namespace {

bool holdsUserValue(const UILocalNotification& n, const std::string& key, const std::string& value) {
  if (!n.userInfo.isDictionary()) return false;
  fnd::Value held = n.userInfo.objectForKey(fnd::Value(key));
  return held.isString() && held.str() == value;
}

}  // namespace

std::shared_ptr<UILocalNotification> KPPush::localNotification(const fnd::NSDate& fireDate,
                                                               const std::string& alertBody, int badge,
                                                               const std::string& actionKey,
                                                               const fnd::Value& userInfo) {
  auto n = std::make_shared<UILocalNotification>();
  n->fireDate = fireDate;
  n->timeZone = fnd::NSTimeZone::defaultTimeZone().name();
  n->alertBody = alertBody;
  n->alertAction = fnd::NSBundle::mainBundle()->localizedStringForKey(actionKey, "");
  n->soundName = UILocalNotificationDefaultSoundName;
  if (badge != -1) n->applicationIconBadgeNumber = badge;
  n->userInfo = userInfo;
  UIApplication::sharedApplication()->scheduleLocalNotification(n);
  return n;
}

bool KPPush::localNotificationAtFrontEnd(const std::shared_ptr<UILocalNotification>& notification,
                                         const std::string& key, const std::string& value) {
  if (!notification) return false;
  if (UIApplication::sharedApplication()->applicationState() != UIApplicationStateActive) return false;
  if (!holdsUserValue(*notification, key, value)) return false;
  std::string title = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName").str();
  std::make_shared<UIAlertView>(title, notification->alertBody, nullptr, "关闭")->show();
  return true;
}

void KPPush::delLocationNotification(const std::string& key, const std::string& value) {
  UIApplication* app = UIApplication::sharedApplication();
  for (const auto& n : app->scheduledLocalNotifications())
    if (holdsUserValue(*n, key, value)) app->cancelLocalNotification(n);
}

void KPPush::delLocationNotification(const std::shared_ptr<UILocalNotification>& notification) {
  UIApplication::sharedApplication()->cancelLocalNotification(notification);
}

void KPPush::clearLocalNotifications() { UIApplication::sharedApplication()->cancelAllLocalNotifications(); }

}  // namespace kp
