#include "sources/analytics/model/AnaLocalStrategy.h"

#include "base/system/zelSettings.h"
#include "compat/foundation/NSKeyedArchiver.h"
#include "compat/foundation/URL.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

std::string anaReportUrl() { return zelframe::Settings::get("vny.report_url"); }

bool anaIsAcceptedUploadUrl(const std::string& url) {
  std::optional<fnd::NSURL> given = fnd::NSURL::URLWithString(url);
  std::optional<fnd::NSURL> report = fnd::NSURL::URLWithString(anaReportUrl());
  if (!given || !report || report->host().empty()) return false;
  return given->scheme() == "https" && given->host() == report->host();
}

AnaLocalStrategy::AnaLocalStrategy()
    : url(anaReportUrl()), encKey(anaDefaultEncKey()), encPubKey(anaDefaultEncPubKey()) {
  setType(kPersistLocalStrategy);
}

bool AnaLocalStrategy::addModuleStrategy(const std::shared_ptr<AnaModuleStrategy>& module) {
  if (!module) return false;
  moduleStrategys[module->moduleKey] = module;
  return true;
}

std::shared_ptr<AnaModuleStrategy> AnaLocalStrategy::getStrategyForKey(int moduleKey) const {
  auto it = moduleStrategys.find(moduleKey);
  return it == moduleStrategys.end() ? nullptr : it->second;
}

bool AnaLocalStrategy::isModuleEnabled(int moduleKey) const {
  return getStrategyForKey(moduleKey) != nullptr;
}

void AnaLocalStrategy::checkSafe() {
  if (zipAlg != kAnaZipAlgGZip && zipAlg != kAnaAlgNone) zipAlg = kAnaAlgNone;
  if (encAlg != kAnaEncAlgDES && encAlg != kAnaAlgNone) encAlg = kAnaAlgNone;
  if (uploadStrategy < 0 || uploadStrategy > kUploadStrategyMax) uploadStrategy = kUploadStrategyMax;
  if (encKey.empty()) encKey = anaDefaultEncKey();
  if (encPubKey.empty()) encPubKey = anaDefaultEncPubKey();
  if (dbMaxSize < kDbMaxSizeMin || dbMaxSize > kDbMaxSizeMax) dbMaxSize = kDbMaxSizeMax;
}

void AnaLocalStrategy::checkReceived(const AnaLocalStrategy& current) {
  if (uploadStrategy < 0 || uploadStrategy > kUploadStrategyMax) {
    vnyLog("WARN: strategy upload mode %d refused", uploadStrategy);
    uploadStrategy = current.uploadStrategy;
  }
  if (queryInterval < kQueryIntervalMinHours || queryInterval > kQueryIntervalMaxHours) {
    vnyLog("WARN: strategy query interval %d refused", queryInterval);
    queryInterval = current.queryInterval;
  }
  if (encAlg != kAnaEncAlgDES) {
    vnyLog("WARN: strategy cipher %d refused", encAlg);
    encAlg = current.encAlg;
  }
  if (zipAlg != kAnaZipAlgGZip && zipAlg != kAnaAlgNone) {
    vnyLog("WARN: strategy compression %d refused", zipAlg);
    zipAlg = current.zipAlg;
  }
  if (encKey.size() != kAnaDESKeyLength) {
    vnyLog("WARN: strategy body key refused: not %zu bytes", kAnaDESKeyLength);
    encKey = current.encKey;
  }
  if (encPubKey.size() != kAnaDESKeyLength) {
    vnyLog("WARN: strategy reply key refused: not %zu bytes", kAnaDESKeyLength);
    encPubKey = current.encPubKey;
  }
  if (!anaIsAcceptedUploadUrl(url)) {
    if (!url.empty()) vnyLog("WARN: strategy upload address refused");
    url = current.url;
  }
  for (auto& entry : moduleStrategys) {
    std::string& moduleUrl = entry.second->uploadUrl;
    if (!moduleUrl.empty() && !anaIsAcceptedUploadUrl(moduleUrl)) {
      vnyLog("WARN: module %d upload address refused", entry.first);
      moduleUrl.clear();
    }
  }
  dbMaxSize = current.dbMaxSize;
}

namespace {

const char* const kModuleUploadUrl = "uploadUrl";
const char* const kModuleKey = "moduleKey";
const char* const kModuleNeedDetail = "needDetail";

fnd::Value archivedModules(const std::map<int, std::shared_ptr<AnaModuleStrategy>>& modules) {
  fnd::Dictionary out;
  for (const auto& entry : modules) {
    fnd::Dictionary m;
    if (!entry.second->uploadUrl.empty())
      m.setObject(fnd::Value(entry.second->uploadUrl), fnd::Value(kModuleUploadUrl));
    m.setObject(fnd::Value(entry.second->moduleKey), fnd::Value(kModuleKey));
    m.setObject(fnd::Value(entry.second->needDetail), fnd::Value(kModuleNeedDetail));
    out.setObject(fnd::Value(m), fnd::Value(std::to_string(entry.first)));
  }
  return fnd::Value(out);
}

}  // namespace

// The archive's keys in their order; the module strategies as a
// dictionary of dictionaries under the module keys' texts.
std::optional<Bytes> AnaLocalStrategy::encodeData() const {
  fnd::NSKeyedArchiver coder;
  coder.encodeInt(zipAlg, "zipAlg");
  coder.encodeInt(encAlg, "encAlg");
  coder.encodeObject(fnd::Value(encKey), "encKey");
  coder.encodeObject(fnd::Value(encPubKey), "encPubKey");
  coder.encodeInt(uploadStrategy, "uploadStrategy");
  coder.encodeObject(fnd::Value(url), "url");
  coder.encodeBool(useServer, "useServer");
  coder.encodeBool(enforceQuery, "enforceQuery");
  coder.encodeInt32(queryInterval, "queryInterval");
  coder.encodeObject(archivedModules(moduleStrategys), "moduleStrategys");
  return coder.finishEncoding();
}

bool AnaLocalStrategy::setEncodeData(const Bytes& data) {
  if (data.empty()) {
    vnyLog("WARN: data is nil, can not instance LocalStrateg");
    return false;
  }
  fnd::NSKeyedUnarchiver coder(data);
  if (!coder.ok()) return false;
  if (coder.containsValueForKey("zipAlg")) zipAlg = coder.decodeIntForKey("zipAlg");
  if (coder.containsValueForKey("encAlg")) encAlg = coder.decodeIntForKey("encAlg");
  if (coder.containsValueForKey("encKey")) encKey = coder.decodeValueForKey("encKey").stringValue();
  if (coder.containsValueForKey("encPubKey")) encPubKey = coder.decodeValueForKey("encPubKey").stringValue();
  if (coder.containsValueForKey("uploadStrategy")) uploadStrategy = coder.decodeIntForKey("uploadStrategy");
  if (coder.containsValueForKey("url")) url = coder.decodeValueForKey("url").stringValue();
  if (coder.containsValueForKey("useServer")) useServer = coder.decodeBoolForKey("useServer");
  if (coder.containsValueForKey("enforceQuery")) enforceQuery = coder.decodeBoolForKey("enforceQuery");
  if (coder.containsValueForKey("queryInterval")) queryInterval = coder.decodeInt32ForKey("queryInterval");
  if (coder.containsValueForKey("moduleStrategys")) {
    fnd::Value modules = coder.decodeValueForKey("moduleStrategys");
    moduleStrategys.clear();
    for (const auto& entry : modules.dict()) {
      if (!entry.second.isDictionary()) continue;
      auto m = std::make_shared<AnaModuleStrategy>();
      const fnd::Value& fields = entry.second;
      if (fields[kModuleUploadUrl].isString()) m->uploadUrl = fields[kModuleUploadUrl].stringValue();
      if (fields[kModuleKey].isNumber()) m->moduleKey = fields[kModuleKey].intValue();
      if (fields[kModuleNeedDetail].isNumber()) m->needDetail = fields[kModuleNeedDetail].boolValue();
      addModuleStrategy(m);
    }
  }
  return coder.ok();
}

void AnaLocalStrategy::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  if (!jin) return;
  strategy::CommonStrategy wire;
  try {
    wire.readFrom(*jin);
  } catch (const std::exception& e) {
    vnyLog("ERROR: got AnaCommonStrategyProcesser processResponse exception %s", e.what());
    return;
  }
  queryInterval = wire.queryInterval;
  uploadStrategy = wire.uploadStrategy;
  enforceQuery = wire.enforceQuery;
  useServer = wire.useServer;
  url = wire.url;
  encAlg = wire.security.encAlg;
  zipAlg = wire.security.zipAlg;
  encKey = wire.security.encKey;
  encPubKey = wire.security.encPubKey;
  for (const strategy::ModuleStrategy& m : wire.moduleList) {
    auto module = std::make_shared<AnaModuleStrategy>();
    module->moduleKey = m.moduleKey;
    module->needDetail = m.needDetail;
    module->uploadUrl = m.uploadUrl;
    addModuleStrategy(module);
  }
}

}  // namespace vny
