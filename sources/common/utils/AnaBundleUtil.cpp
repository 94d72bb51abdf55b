#include "sources/common/utils/AnaBundleUtil.h"

#include <mutex>

#include "compat/foundation/Crypto.h"
#include "compat/foundation/NSBundle.h"
#include "sources/common/AnaModel.h"

namespace vny {

namespace {

std::mutex& bundleUtilLock() {
  static std::mutex lock;
  return lock;
}

std::string infoText(const char* key) {
  fnd::Value v = fnd::NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
  return v.isString() ? v.stringValue() : std::string();
}

std::string storedText(const char* key) {
  fnd::Value v = AnaModel::getDefualtAnaModel()->getKey(key);
  return v.isString() ? v.stringValue() : std::string();
}

}  // namespace

std::string AnaBundleUtil::createOpenUdid() {
  std::lock_guard<std::mutex> guard(bundleUtilLock());
  return fnd::uuidString();
}

std::string AnaBundleUtil::getAnaOpenUdid() {
  std::lock_guard<std::mutex> guard(bundleUtilLock());
  return storedText("ana_open_udid");
}

void AnaBundleUtil::saveAnaOpenUdid(const std::string& udid) {
  AnaModel::getDefualtAnaModel()->setKey("ana_open_udid", fnd::Value(udid));
}

std::string AnaBundleUtil::getAnaOltan() { return storedText("ana_oltan"); }

void AnaBundleUtil::saveAnaOltan(const std::string& oltan) {
  AnaModel::getDefualtAnaModel()->setKey("ana_oltan", fnd::Value(oltan));
}

std::string AnaBundleUtil::getBundleId() { return infoText("CFBundleIdentifier"); }
std::string AnaBundleUtil::getBundleName() { return infoText("CFBundleName"); }
std::string AnaBundleUtil::getBundleVersion() { return infoText("CFBundleVersion"); }
std::string AnaBundleUtil::getBundleShortVer() { return infoText("CFBundleShortVersionString"); }
std::string AnaBundleUtil::getBundleExe() { return infoText("CFBundleExecutable"); }
std::string AnaBundleUtil::getPYKCIBuildUUID() { return infoText("com.orvex.pyk.uuid"); }
std::string AnaBundleUtil::getVNYAppKey() { return infoText("APPKEY_KRELL"); }
std::string AnaBundleUtil::getChannelId() { return infoText("CHANNEL_KRELL"); }

}  // namespace vny
