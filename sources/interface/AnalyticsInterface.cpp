#include "sources/interface/AnalyticsInterface.h"

#include "compat/foundation/Operation.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

const char* const kModeRefused = "WARN: this type of call enableAnalytics does not support this function";

Analytics* core() { return Analytics::getDefualtAnalytics(); }

bool inMode(int mode) {
  if (core()->workType == mode) return true;
  vnyLog("%s", kModeRefused);
  return false;
}

// The modules the client has, in the order the core takes them.
void addModules(const std::vector<int>& keys) {
  if (!core()->anaModules().empty()) return;
  for (int key : keys) {
    if (std::shared_ptr<AnalyticsModule> m = anaModuleOfKind(key)) core()->addModule(m);
  }
}

bool switchModule(int key, bool on) {
  std::shared_ptr<AnalyticsModule> m = anaModuleOfKind(key);
  if (!m) {
    vnyLog("WARN: module %d is not built in, switch ignored", key);
    return false;
  }
  if (m->isUserEnabled() == on) return false;
  m->setUserEnabled(on);
  if (core()->analyticsEnabled) {
    if (core()->status != kAnaStatusEnabling) m->checkAndEnable();
  } else {
    vnyLog("WARN: Analytics not opened, enable it first by calling [AnalyticsInterface enableAnalytics].");
  }
  return true;
}

using Record = bool (AnaEventRecording::*)(const std::string&, bool, long, long, const fnd::Dictionary&);

bool recordEvent(Record running, Record temp, const std::string& name, bool ok, long elapse, long size,
                 const fnd::Dictionary& params) {
  std::shared_ptr<AnaEventRecording> recording = anaEventRecording();
  std::shared_ptr<AnalyticsModule> module = anaModuleOfKind(kModuleEvent);
  if (!recording || !module) {
    vnyLog("WARN: no event module built in, event %s not recorded", name.c_str());
    return false;
  }
  if (module->isEnabled()) return ((*recording).*running)(name, ok, elapse, size, params);
  if (!core()->hasLocalDB && !core()->hasSyncServer) {
    vnyLog("WARN: not synced with server, will save temply");
    return ((*recording).*temp)(name, ok, elapse, size, params);
  }
  vnyLog("WARN: server startegy closed event module, will not save");
  return false;
}

bool speedTest(bool (AnaSpeedTracking::*test)(const std::vector<std::string>&),
               const std::vector<std::string>& list, const char* empty) {
  if (!inMode(kAnaWorkNetwork)) return false;
  if (list.empty()) {
    vnyLog("%s", empty);
    return false;
  }
  std::shared_ptr<AnaSpeedTracking> tracking = anaSpeedTracking();
  if (!tracking) {
    vnyLog("WARN: no speed module built in, test not run");
    return false;
  }
  AnalyticsOperationCenter::sharedInstance()->addReqOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([tracking, test, list] { ((*tracking).*test)(list); }));
  return true;
}

std::string orDefault(const std::optional<std::string>& v, const char* def) {
  return v && !v->empty() ? *v : std::string(def);
}
bool given(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

bool AnalyticsInterface::enableAnalytics(const std::optional<std::string>& userId,
                                         const std::optional<std::string>& gatewayIP) {
  if (core()->analyticsEnabled) {
    vnyLog("WARN: analytics already enabled");
    return false;
  }
  addModules({kModuleCrash, kModuleEvent, kModuleSpeed});
  return core()->enableAnlytics(kAnaWorkNetwork, userId, gatewayIP);
}

bool AnalyticsInterface::enableAnalyticsWithoutNetwork(const std::optional<std::string>& userId,
                                                       const std::optional<std::string>& gatewayIP) {
  if (core()->analyticsEnabled) {
    vnyLog("WARN: analytics already enabled");
    return false;
  }
  addModules({kModuleCrash, kModuleEvent});
  for (int key : {int(kModuleCrash), int(kModuleEvent)}) {
    auto m = std::make_shared<AnaModuleStrategy>();
    m->moduleKey = key;
    core()->localStrategy()->addModuleStrategy(m);
  }
  return core()->enableAnlytics(kAnaWorkWithoutNetwork, userId, gatewayIP);
}

int AnalyticsInterface::getSDKStatus() { return core()->status; }
std::string AnalyticsInterface::getSDKVersion() { return AnaModel::getDefualtAnaModel()->sdkVersion(); }
void AnalyticsInterface::setLogLevel(int level) { vnyLogLevel = level; }
void AnalyticsInterface::setSynchServerTimerDelay(int seconds) {
  if (seconds >= 0) core()->serverSyncDelay = seconds;
}
bool AnalyticsInterface::enableModuleFunctionBeforeSeverStrategy(bool on) {
  core()->enableBeforeServerStrategy = on;
  return true;
}
bool AnalyticsInterface::setAnalyticsServer(const std::string& url) {
  core()->setTestServerUrl(url);
  return true;
}

bool AnalyticsInterface::enableCrashReport(bool on) { return switchModule(kModuleCrash, on); }
bool AnalyticsInterface::enableEventRecord(bool on) { return switchModule(kModuleEvent, on); }
bool AnalyticsInterface::enableSpeedTrack(bool on) { return switchModule(kModuleSpeed, on); }

void AnalyticsInterface::setUserId(const std::optional<std::string>& id) {
  AnaModel::getDefualtAnaModel()->setLumoua(orDefault(id, "10000"));
}
void AnalyticsInterface::setAppKey(const std::optional<std::string>& key) {
  AnaModel::getDefualtAnaModel()->setAppId(orDefault(key, "unknown"));
}
void AnalyticsInterface::setChannelId(const std::optional<std::string>& id) {
  AnaModel::getDefualtAnaModel()->setChannel_id(orDefault(id, "unknown"));
}
void AnalyticsInterface::setAppId(const std::optional<std::string>& id) {
  if (given(id)) AnaModel::getDefualtAnaModel()->setReserved(*id);
}
void AnalyticsInterface::setBundleId(const std::optional<std::string>& id) {
  if (!given(id)) return;
  AnaModel::getDefualtAnaModel()->setAppId(*id);
  AnaModel::getDefualtAnaModel()->setBundleId(*id);
}
void AnalyticsInterface::setBundleVersion(const std::optional<std::string>& version) {
  if (given(version)) AnaModel::getDefualtAnaModel()->setAppVersion(*version);
}
void AnalyticsInterface::setGatewayIp(const std::optional<std::string>& ip) {
  if (given(ip)) AnaModel::getDefualtAnaModel()->setGatewayIP(*ip);
}

void AnalyticsInterface::setGUID(const std::optional<std::string>& guid) {
  AnaModel::getDefualtAnaModel()->setGuid(orDefault(guid, "unknown"));
}
void AnalyticsInterface::setGameCPAppId(const std::optional<std::string>& id) {
  AnaModel::getDefualtAnaModel()->setGameAppid(orDefault(id, "unknown"));
}
void AnalyticsInterface::setUserDefinedId(const std::optional<std::string>& id) {
  AnaModel::getDefualtAnaModel()->setUserDefinedId(orDefault(id, "unknown"));
}
void AnalyticsInterface::setOLTAN(const std::optional<std::string>& oltan) {
  AnaModel::getDefualtAnaModel()->setOltan(orDefault(oltan, "unknown"));
}
std::string AnalyticsInterface::getOLTAN() { return AnaModel::getDefualtAnaModel()->oltan(); }
void AnalyticsInterface::setContact(const std::optional<std::string>& contact) {
  if (given(contact)) AnaModel::getDefualtAnaModel()->setContact(*contact);
}
bool AnalyticsInterface::setDBPathAndReBuild(const std::string& path, fnd::NSError* error) {
  fnd::NSError storeError;
  bool ok = AnaSqlitePersistHandler::getDefaultHandlerWithOutInitDB()->resetDBWithNewPath(path, &storeError);
  if (error && !storeError.domain().empty()) *error = storeError;
  return ok;
}

bool AnalyticsInterface::onUserAction(const std::string& name, bool ok, long elapse, long size,
                                      const fnd::Dictionary& params) {
  return recordEvent(&AnaEventRecording::recordUserEvent, &AnaEventRecording::recordTempUserEvent, name, ok,
                     elapse, size, params);
}
bool AnalyticsInterface::onDirectUserAction(const std::string& name, bool ok, long elapse, long size,
                                            const fnd::Dictionary& params) {
  return recordEvent(&AnaEventRecording::recordUserEventAndUpload, &AnaEventRecording::recordTempUserEvent,
                     name, ok, elapse, size, params);
}
bool AnalyticsInterface::onMergeUserAction(const std::string& name, bool ok, long elapse, long size,
                                           const fnd::Dictionary& params) {
  return recordEvent(&AnaEventRecording::recordAndMergeUserEvent,
                     &AnaEventRecording::recordAndMergeTempUserEvent, name, ok, elapse, size, params);
}
bool AnalyticsInterface::onMergeRealTimeUserAction(const std::string& name, bool ok, long elapse, long size,
                                                   const fnd::Dictionary& params) {
  return recordEvent(&AnaEventRecording::recordAndMergeUserEventAndUpload,
                     &AnaEventRecording::recordAndMergeTempUserEvent, name, ok, elapse, size, params);
}
bool AnalyticsInterface::onLogin(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onDirectUserAction("login", ok, elapse, size, params);
}

bool AnalyticsInterface::testSpeedIp(const std::vector<std::string>& list) {
  return speedTest(&AnaSpeedTracking::testSpeedIp, list, "ERROR: No ipList");
}
bool AnalyticsInterface::testSpeedDomain(const std::vector<std::string>& list) {
  return speedTest(&AnaSpeedTracking::testSpeedDomain, list, "ERROR: No domainList");
}
bool AnalyticsInterface::testSpeedHost(const std::vector<std::string>& list) {
  return speedTest(&AnaSpeedTracking::testSpeedHost, list, "ERROR: No hostList");
}

std::shared_ptr<AnaMixDataUploader> AnalyticsInterface::getMixDataUploader() {
  if (!inMode(kAnaWorkWithoutNetwork)) return nullptr;
  return AnaMixDataUploader::sharedInstance();
}
bool AnalyticsInterface::registMixDataUploadNotifier(AnaUplaodNotifier* notifier) {
  if (!inMode(kAnaWorkWithoutNetwork)) return false;
  AnaMixDataUploader::sharedInstance()->setMaxSizeDataListener(notifier);
  return true;
}
bool AnalyticsInterface::setStrategyForMaxPkgSize(int maxPkgSize, int dbMaxSize) {
  if (!inMode(kAnaWorkWithoutNetwork)) return false;
  std::shared_ptr<AnaLocalStrategy> s = core()->localStrategy();
  if (dbMaxSize >= kDbMaxSizeMin && dbMaxSize <= kDbMaxSizeMax) s->dbMaxSize = dbMaxSize;
  if (maxPkgSize >= 20 && maxPkgSize <= 100) AnaMixDataUploader::sharedInstance()->setMaxPkgSize(maxPkgSize);
  fnd::NSError error;
  if (!AnaSqlitePersistHandler::getDefaultHandler()->updateObject(*s, &error)) {
    vnyLog("ERROR: update local strategy meet error %s", error.description().c_str());
    return false;
  }
  return true;
}
bool AnalyticsInterface::setCleanBeforeMixUpload(bool on) {
  AnaMixDataUploader::sharedInstance()->setCleanBeforeUpload(on);
  return true;
}
bool AnalyticsInterface::registAnaUploadConfirmer(std::shared_ptr<AnaUploadConformer> confirmer) {
  if (!inMode(kAnaWorkNetwork)) return false;
  core()->setUploadConfirmer(std::move(confirmer));
  return true;
}

bool AnalyticsInterface::enableNetFlowRecord(bool on) {
  core()->sdkMonitorEnabled = on;
  if (on && !AnaNetFlowRecorder::sharedInstance()->enabled())
    AnaNetFlowRecorder::sharedInstance()->enable(true);
  return true;
}
long AnalyticsInterface::getCurrentMonthTotalNetFlow() {
  AnaNetFlowRecorder::sharedInstance()->loadData();
  return AnaNetFlowRecorder::sharedInstance()->totalFlow();
}
long AnalyticsInterface::getToDayUsedNetFlow() {
  AnaNetFlowRecorder::sharedInstance()->loadData();
  return AnaNetFlowRecorder::sharedInstance()->toDayFlow();
}
bool AnalyticsInterface::cleanNetFlowData() {
  AnaNetFlowRecorder* r = AnaNetFlowRecorder::sharedInstance();
  r->loadData();
  r->clean();
  r->cleanPersistData();
  return true;
}
bool AnalyticsInterface::setDayMaxUpFlow(long bytes) {
  AnaNetFlowRecorder::sharedInstance()->setMaxDayFlow(bytes);
  return true;
}

bool AnalyticsInterface::setDBPath(const std::string& path) {
  return AnaSqlitePersistHandler::getDefaultHandlerWithOutInitDB()->setDBPathStr(path);
}

namespace {
std::mutex& crashCallsLock() {
  static std::mutex m;
  return m;
}
AnalyticsInterface::CrashCalls& crashCalls() {
  static AnalyticsInterface::CrashCalls calls;
  return calls;
}
AnalyticsInterface::CrashCalls currentCrashCalls() {
  std::lock_guard<std::mutex> guard(crashCallsLock());
  return crashCalls();
}
}  // namespace

void AnalyticsInterface::setCrashCalls(CrashCalls calls) {
  std::lock_guard<std::mutex> guard(crashCallsLock());
  crashCalls() = std::move(calls);
}

std::shared_ptr<AnaUploader> AnalyticsInterface::getCrashDataUploader() {
  if (!inMode(kAnaWorkWithoutNetwork)) return nullptr;
  CrashCalls calls = currentCrashCalls();
  if (!calls.uploader) {
    vnyLog("ERROR: crash module is not installed");
    return nullptr;
  }
  return calls.uploader();
}

bool AnalyticsInterface::setEnableCrashStatics(bool on) {
  CrashCalls calls = currentCrashCalls();
  if (!calls.setSummaryEnabled) {
    vnyLog("ERROR: crash module is not installed");
    return false;
  }
  calls.setSummaryEnabled(on);
  return true;
}

// The event module's calls.

namespace {

std::shared_ptr<AnaEventRecording> eventServices() {
  std::shared_ptr<AnaEventRecording> recording = anaEventRecording();
  if (!recording) vnyLog("WARN: no event module built in, call ignored");
  return recording;
}

const int kRealTimeMinutesMin = 1;
const int kRealTimeMinutesMax = 10;
const int kRealTimeQuietSeconds = 60;

}  // namespace

bool AnalyticsInterface::setEnableKrellReport(bool on) {
  if (auto e = eventServices()) e->setKrellStatisReportEnabled(on);
  return true;
}
bool AnalyticsInterface::setRefresAPN(bool on) {
  if (auto e = eventServices()) e->setApnRefresh(on);
  return true;
}
bool AnalyticsInterface::setImmeidateUploadStartEvent(bool on) {
  std::shared_ptr<AnalyticsModule> module = anaModuleOfKind(kModuleEvent);
  std::shared_ptr<AnaEventRecording> e = anaEventRecording();
  if (!module || !e || !module->isEnabled()) return false;
  e->setAppLuachEventUplaodImmediate(on);
  return true;
}
bool AnalyticsInterface::onUploadPicture(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onDirectUserAction("uploadpicture", ok, elapse, size, params);
}
bool AnalyticsInterface::onWriteBlog(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onDirectUserAction("writeblog", ok, elapse, size, params);
}
bool AnalyticsInterface::onStart(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onUserAction("start", ok, elapse, size, params);
}
bool AnalyticsInterface::onWrite(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onUserAction("write", ok, elapse, size, params);
}
bool AnalyticsInterface::onRefresh(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onUserAction("refresh", ok, elapse, size, params);
}
bool AnalyticsInterface::onRender(bool ok, long elapse, long size, const fnd::Dictionary& params) {
  return onUserAction("render", ok, elapse, size, params);
}
bool AnalyticsInterface::setRealTimeEventUploaMaxCount(int count) {
  if (auto e = eventServices()) e->setUserRealEventCount(count);
  return true;
}
bool AnalyticsInterface::setRealTimeEventUploadDuration(int minutes) {
  if (minutes < kRealTimeMinutesMin || minutes > kRealTimeMinutesMax) return true;
  if (auto e = eventServices()) e->setUserRealEventDuration(minutes * 60);
  return true;
}
void AnalyticsInterface::setUserRealEventDurationSecond(int seconds) {
  if (auto e = eventServices()) e->setUserRealEventDuration(seconds);
  if (seconds < kRealTimeQuietSeconds)
    vnyLog(
        "WARN: You Set RealTime upload duration to %d seconds, it will make more network operations and take "
        "more system resources, if you use RealTime Event Upload Frequently, it is not recommanded",
        seconds);
}
std::shared_ptr<AnaUploader> AnalyticsInterface::getRealTimeEventDataUploader() {
  if (!inMode(kAnaWorkWithoutNetwork)) return nullptr;
  std::shared_ptr<AnaEventRecording> e = eventServices();
  return e ? e->realTimeEventDataUploader() : nullptr;
}
bool AnalyticsInterface::registRealTimeEventDataUploadNotifier(AnaUplaodNotifier* notifier) {
  if (!inMode(kAnaWorkWithoutNetwork)) return false;
  std::shared_ptr<AnaEventRecording> e = eventServices();
  if (!e) return false;
  e->setRealTimeMaxSizeDataListener(notifier);
  return true;
}

}  // namespace vny
