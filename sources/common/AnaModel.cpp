#include "sources/common/AnaModel.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"
#include "sources/common/utils/AnaBundleUtil.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

const char* const kVnySdkVersion = "1.7.2";

namespace {

const char* const kVersionHashKey = "ana_ver_hash";

// Never destroyed: the dispatch pool's threads run on through the exit
// handlers, and their blocks read the model.
std::mutex& modelLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::unique_ptr<AnaModel>& modelSlot() {
  static auto* model = new std::unique_ptr<AnaModel>;
  return *model;
}

// A missing part reads as the platform's text for nothing.
std::string part(const std::string& s) { return s.empty() ? std::string("(null)") : s; }

}  // namespace

AnaModel* AnaModel::getDefualtAnaModel() {
  std::lock_guard<std::mutex> guard(modelLock());
  if (!modelSlot()) modelSlot().reset(new AnaModel());
  return modelSlot().get();
}

void AnaModel::resetForTesting() {
  std::lock_guard<std::mutex> guard(modelLock());
  // Kept, not freed: a delayed block of the run before may still hold it.
  static auto* retired = new std::vector<std::unique_ptr<AnaModel>>;
  if (modelSlot()) retired->push_back(std::move(modelSlot()));
}

AnaModel::AnaModel() {
  m_platformId = 2;
  m_sdkId = "orvex.mlumo.analytics";
  m_sdkVersion = kVnySdkVersion;
  m_appId = m_bundleId = AnaBundleUtil::getBundleId();
  m_appVersion = AnaBundleUtil::getBundleVersion();
  m_appVerbuild = AnaBundleUtil::getPYKCIBuildUUID();
  std::string appKey = AnaBundleUtil::getVNYAppKey();
  if (!appKey.empty()) m_appId = appKey;
  m_channel_id = AnaBundleUtil::getChannelId();
  m_executeable = AnaBundleUtil::getBundleExe();
  if (m_executeable.empty()) m_executeable = "unknown";
  m_osVerFloat = fnd::UIDevice::currentDevice()->systemVersionNumber();
  m_osVer = AnaDeviceUtil::getOSVersion();
  std::string hw = AnaDeviceUtil::model();
  std::string osName = AnaDeviceUtil::getOSName();
  m_hardwareOs =
      hw.empty() || osName.empty() || m_osVer.empty() ? std::string("unknown") : hw + ";" + osName + m_osVer;
  m_hardwareModel = hw;
  m_gatewayIP = "unknown";
  m_lumoua = "10000";

  m_verHash = part(m_appVersion) + part(m_appVerbuild) + kVnySdkVersion;
  m_localVer = getVersionHash();
  if (m_localVer.empty() || m_localVer != m_verHash) {
    m_versionChanged = true;
    vnyLog("WARN: version %s changed, will save new version hash %s", part(m_localVer).c_str(),
           m_verHash.c_str());
    saveVersionHash(m_verHash);
  }
}

std::string AnaModel::storePath() {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  if (m_storePath.empty()) m_storePath = fnd::documentsDirectory() + "/.vny.plist";
  return m_storePath;
}

void AnaModel::initBundleFile() {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  if (m_storeLoaded) return;
  std::optional<fnd::Value> read = fnd::readPropertyListFile(storePath());
  if (read && read->isDictionary()) m_store = read->dict();
  m_storeLoaded = true;
}

void AnaModel::writeStoreLocked() { fnd::writePropertyListFile(storePath(), fnd::Value(m_store)); }

void AnaModel::persistKey(const std::string& key, const fnd::Value& value) {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  m_store.setObject(value, fnd::Value(key));
  writeStoreLocked();
}

void AnaModel::setKey(const std::string& key, const fnd::Value& value) {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  m_store.setObject(value, fnd::Value(key));
}

void AnaModel::unSetKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  m_store.removeObjectForKey(fnd::Value(key));
}

void AnaModel::removeKye(const std::string& key) {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  m_store.removeObjectForKey(fnd::Value(key));
  writeStoreLocked();
}

void AnaModel::removeAllKey() {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  m_store.removeAllObjects();
  writeStoreLocked();
}

void AnaModel::persistAllKey() {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  writeStoreLocked();
}

fnd::Value AnaModel::getKey(const std::string& key) {
  std::lock_guard<std::recursive_mutex> guard(m_storeLock);
  initBundleFile();
  return m_store.objectForKey(fnd::Value(key));
}

std::string AnaModel::getVersionHash() {
  fnd::Value v = getKey(kVersionHashKey);
  return v.isString() ? v.stringValue() : std::string();
}

void AnaModel::saveVersionHash(const std::string& hash) {
  if (!hash.empty()) persistKey(kVersionHashKey, fnd::Value(hash));
}

unsigned AnaModel::getIntUin() {
  std::string user = lumoua();
  unsigned long value = 0;
  size_t i = 0;
  while (i < user.size() && user[i] >= '0' && user[i] <= '9') value = value * 10 + unsigned(user[i++] - '0');
  unsigned result = unsigned(value);
  setUin(result);
  return result;
}

}  // namespace vny
