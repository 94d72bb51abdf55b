#include "ZRExtention/OpenApi/AppCommunicate/TavviApiUtil.h"

#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"
#include "compat/foundation/UIPasteboard.h"
#include "compat/uikit/UIApplication.h"

namespace tavvi {

namespace {
float g_version = 0;
int g_2x = -1;
}  // namespace

std::optional<fnd::Value> TavviApiUtil::propertyListFromData(const std::optional<fnd::Bytes>& data) {
  if (!data || data->empty()) return std::nullopt;
  return fnd::propertyListFromData(*data);
}

std::optional<fnd::Bytes> TavviApiUtil::dataFromPropertyList(const fnd::Value& list) {
  return fnd::dataFromPropertyList(list, fnd::PropertyListFormat::Binary);
}

bool TavviApiUtil::isiOS7plus() {
  if (g_version < 0.1f) g_version = fnd::UIDevice::currentDevice()->systemVersionNumber();
  return g_version > 6.9f;
}

bool TavviApiUtil::is2xScreen() {
  if (g_2x < 0) g_2x = fnd::UIScreen::mainScreen()->scale() == 2.0 ? 1 : 0;
  return g_2x == 1;
}

void TavviApiUtil::resetForTesting() {
  g_version = 0;
  g_2x = -1;
}

std::optional<std::string> TavviApiUtil::getTavviUrl(const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  return "tavvi://app/" + appId + "/";
}

std::optional<std::string> TavviApiUtil::getTavviUrl(const std::string& appId, const std::string& extra) {
  auto url = getTavviUrl(appId);
  if (url && !extra.empty()) *url += extra;
  return url;
}

std::string TavviApiUtil::getAppUrl(const std::string& appId) { return appId + "://"; }

bool TavviApiUtil::isAppOpenUrl(const std::string& url, const std::string& appId) {
  if (appId.empty()) return false;
  std::string prefix = getAppUrl(appId);
  return url.compare(0, prefix.size(), prefix) == 0;
}

bool TavviApiUtil::isAppInstalled(const std::string& appId) {
  return UIApplication::sharedApplication()->canOpenURL(getAppUrl(appId));
}

bool TavviApiUtil::launchApp(const std::string& appId) {
  return UIApplication::sharedApplication()->openURL(getAppUrl(appId));
}

std::string TavviApiUtil::getAppUrlWithPlatformId(const std::string& appId, const std::string& otherArgs) {
  std::string url = appId + "://platformId=tavvi";
  if (!otherArgs.empty()) url += "/" + otherArgs;
  return url;
}

bool TavviApiUtil::isTAVVIAppSupportApi() {
  return UIApplication::sharedApplication()->canOpenURL("tavvi://");
}

std::string TavviApiUtil::getSDKVersion() {
  fnd::UIPasteboard* p = fnd::UIPasteboard::pasteboardWithName("tavvi_sdk_infomation", false);
  if (p) {
    auto list = propertyListFromData(p->dataForPasteboardType("content"));
    if (list && list->isDictionary()) {
      fnd::Value v = (*list)["version"];
      if (v.isString()) return v.str();
    }
  }
  return isTAVVIAppSupportApi() ? "1.0" : "";
}

}  // namespace tavvi
