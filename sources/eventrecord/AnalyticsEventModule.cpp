#include "sources/eventrecord/AnalyticsEventModule.h"

#include <unistd.h>

#include <cstdlib>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/UIDevice.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/eventrecord/AnaEventUploadUrl.h"
#include "sources/eventrecord/AnaKrellUtil.h"
#include "sources/eventrecord/AnaNetFlowEventRecorder.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"
#include "sources/eventrecord/model/NSOltanPackage.h"
#include "sources/eventrecord/network/AnaOltanSyncHandler.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "sources/eventrecord/strategy/AnaEventStrategy.h"

namespace vny {

namespace {

const char* const kLaunchEvent = "vny_applaunched";
const char* const kExitEvent = "vny_appexited";
const char* const kUsageEvent = "vny_useInfoEvent";
const char* const kNotFirstUsageKey = "vny_not_first_usage";

// What exists once per process, whatever the instance.
struct ProcessState {
  std::atomic<bool> eventModuleEnabled{false};
  std::atomic<bool> isFirstOltan{false};
  std::atomic<int64_t> lastOltanTime{0};
  std::atomic<bool> appLanchEventing{false};
  std::atomic<int64_t> lastRecordTime{0};
  std::atomic<int64_t> lastReportTime{0};
  std::atomic<bool> appLaunchEventUploadImmediate{false};
  std::atomic<int64_t> lastAppLaunchEventTime{0};
  std::atomic<bool> collectDataInited{false};
};

ProcessState& process() {
  static ProcessState* p = new ProcessState;
  return *p;
}

std::mutex& moduleSlotLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AnalyticsEventModule>& moduleSlot() {
  static std::shared_ptr<AnalyticsEventModule>* s = new std::shared_ptr<AnalyticsEventModule>;
  return *s;
}

Analytics* core() { return Analytics::getDefualtAnalytics(); }
int64_t nowMs() { return int64_t(fnd::Clock::now() * 1000.0); }

void putText(fnd::Dictionary& d, const char* key, const std::string& v) {
  if (!v.empty()) d.setObject(fnd::Value(v), fnd::Value(key));
}

// The locale's language and country from the environment ("de_AT.UTF-8").
void localeParts(std::string* language, std::string* country) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
    std::string s(v);
    s = s.substr(0, s.find_first_of(".@"));
    size_t us = s.find('_');
    *language = s.substr(0, us);
    if (us != std::string::npos) *country = s.substr(us + 1);
    return;
  }
}

std::shared_ptr<fnd::NSTimer> mainTimer(double seconds, std::function<void()> work) {
  auto t = fnd::NSTimer::timerWithTimeInterval(seconds, true, [work](fnd::NSTimer*) { work(); });
  fnd::NSRunLoop::mainRunLoop()->addTimer(t);
  return t;
}

}  // namespace

std::optional<std::string> anaEventUploadUrl() {
  std::optional<std::string> own = AnalyticsEventModule::sharedInstance()->uploadUrl();
  if (own && !own->empty()) return own;
  std::string url = core()->localStrategy()->url;
  if (!url.empty()) return url;
  return std::nullopt;
}

std::shared_ptr<AnalyticsEventModule> AnalyticsEventModule::sharedInstance() {
  std::lock_guard<std::mutex> g(moduleSlotLock());
  if (!moduleSlot()) moduleSlot().reset(new AnalyticsEventModule);
  return moduleSlot();
}

void AnalyticsEventModule::resetForTesting() {
  std::shared_ptr<AnalyticsEventModule> old;
  {
    std::lock_guard<std::mutex> g(moduleSlotLock());
    old.swap(moduleSlot());
  }
  if (old) {
    old->m_runEnded = true;
    old->stopAppUsageTask();
    old->stopRefreshNetInfoTimer();
  }
  ProcessState& p = process();
  p.eventModuleEnabled = false;
  p.isFirstOltan = false;
  p.lastOltanTime = 0;
  p.appLanchEventing = false;
  p.lastRecordTime = 0;
  p.lastReportTime = 0;
  p.appLaunchEventUploadImmediate = false;
  p.lastAppLaunchEventTime = 0;
  p.collectDataInited = false;
  AnaNetFlowEventRecorder::resetForTesting();
}

AnalyticsEventModule::AnalyticsEventModule() {
  AnalyticsPersistObjectRegister* persist = AnalyticsPersistObjectRegister::sharedInstance();
  persist->registPersisteObjectType<NSEventRecord>(kPersistEventRecord);
  persist->registPersisteObjectType<AnaEventStrategy>(kPersistEventStrategy);
  persist->registPersisteObjectType<NSEventRecord>(kPersistEventRecordBeforeStrategy);
  AnaStrategyProcessFactory::sharedInstance()->registProcesser(AnaEventStrategyProcesser::sharedInstance());
  AnaProtocolDataRegister* reg = AnaProtocolDataRegister::sharedInstance();
  reg->registRequestObjectType<NSEventRecordPackage>(1);
  reg->registRequestObjectType<NSOltanPackage>(kCmdOltan);
  reg->registResponseObjectType<NSMixPackage>(kReplyMixQuery);
  reg->registResponseObjectType<AnaEventStrategy>(kStrategyKeyEvent);
  reg->registResponseObjectType<NSOltanPackage>(kCmdOltan);
}

AnalyticsEventModule::~AnalyticsEventModule() = default;

bool AnalyticsEventModule::isEnabled() const { return process().eventModuleEnabled; }

bool AnalyticsEventModule::answers(Hook hook) const {
  switch (hook) {
    case kAppVNYStarted:
    case kAppVNYResumed:
    case kAppVNYEnterBack:
    case kCheckAndEnable:
    case kUploadModuleHistoryData:
    case kUploadUrl:
    case kSetUploadUrl:
    case kGetModuleUploadPersistTypes:
    case kQueryStrategy:
    case kCleanInvalidData:
    case kGetModuleStrateyType: return true;
    default: return false;
  }
}

int AnalyticsEventModule::getModuleStrateyType() const { return m_userEnabled ? kPersistEventStrategy : -1; }

std::optional<std::string> AnalyticsEventModule::uploadUrl() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_uploadUrl;
}

void AnalyticsEventModule::setUploadUrl(const std::optional<std::string>& url) {
  if (url && !url->empty() && *url != anaReportUrl() && !anaIsAcceptedUploadUrl(*url)) {
    vnyLog("WARN: event upload address refused");
    return;
  }
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_uploadUrl = url && !url->empty() ? url : std::nullopt;
}

void AnalyticsEventModule::setAppLuachEventUplaodImmediate(bool on) {
  process().appLaunchEventUploadImmediate = on;
}

std::shared_ptr<AnaEventStrategy> AnalyticsEventModule::strategy() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_strategy;
}

void AnalyticsEventModule::setStrategy(std::shared_ptr<AnaEventStrategy> s) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_strategy = std::move(s);
}

bool AnalyticsEventModule::coreHasStrategy() const { return core()->hasLocalDB || core()->hasSyncServer; }

bool AnalyticsEventModule::checkAndEnable() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  bool should =
      core()->analyticsEnabled && m_userEnabled && core()->localStrategy()->isModuleEnabled(kModuleKey);
  bool running = isEnabled();
  if (running == should) return false;
  if (running) {
    disableModule();
  } else {
    enableModule();
  }
  return true;
}

void AnalyticsEventModule::enableModule() {
  std::shared_ptr<AnalyticsEventModule> self = shared_from_this();
  AnaMixDataUploader::sharedInstance()->registMixUploadModule(kModuleKey, self);
  if (core()->workType == kAnaWorkNetwork) {
    AnaRealTimeEventHandler::sharedInstance()->setMaxSizeDataListener(
        AnaRealTimeEventUploader::sharedInstance().get());
    AnaNetWorkHandlerQueue* queue = AnaNetWorkHandlerQueue::sharedInstance();
    queue->registHandlerClass<AnaRealTimeEventUploader>(kRealTimeUploaderKey);
    queue->registHandlerClass<AnaOltanSyncHandler>(kOltanHandlerKey);
    queue->registHandlerClass<AnaEventStrategyHandler>(kEventStrategyHandlerKey);
    AnaMixStrategyQueryHandler::sharedInstance()->registModule(self);
    fetchEventStrategyFormDB();
    if (core()->sdkMonitorEnabled) {
      vnyLog("INFO: Analytics initLocalService： init net flow monitor");
      AnaNetFlowRecorder::sharedInstance()->enable(true);
      AnaNetFlowEventRecorder::sharedInstance()->enable(true);
    }
    if (m_krellStatisReportEnabled) startAppUsageReportTask();
  } else if (core()->workType == kAnaWorkWithoutNetwork) {
    AnaRealTimeEventHandler::sharedInstance()->setMaxSizeDataListener(
        AnaRealTimeEventHandler::sharedInstance());
  }
  if (m_apnRefresh) startRefreshNetfnfoTimer();
  process().eventModuleEnabled = true;
  vnyLog("INFO: event record module is enabled");
}

void AnalyticsEventModule::disableModule() {
  process().eventModuleEnabled = false;
  AnaMixDataUploader::sharedInstance()->removeRegistUploadModule(kModuleKey);
  AnaMixStrategyQueryHandler::sharedInstance()->removeModule(shared_from_this());
  if (m_krellStatisReportEnabled) stopAppUsageTask();
  if (m_apnRefresh) stopRefreshNetInfoTimer();
  vnyLog("INFO: event record module is disabled");
}

bool AnalyticsEventModule::uploadModuleHistoryData() {
  if (!isEnabled()) return false;
  ProcessState& p = process();
  int64_t now = int64_t(fnd::Clock::now());
  if (!p.isFirstOltan.exchange(true)) {
    AnaOltanSyncHandler::requestOltan();
    p.lastOltanTime = now;
  } else if (now - p.lastOltanTime >= kOltanRefreshSeconds) {
    AnaOltanSyncHandler::requestOltan();
    p.lastOltanTime = now;
  }
  AnaMixDataUploader* mix = AnaMixDataUploader::sharedInstance().get();
  if (mix->checkOnstartUploadWithStrategy()) {
    mix->doUpload();
  } else if (needStrategy()) {
    std::shared_ptr<AnaMixStrategyQueryHandler> q = AnaMixStrategyQueryHandler::sharedInstance();
    if (q->supportMixStrategyQuery(kModuleKey)) {
      q->executeQuery(kModuleKey);
    } else {
      queryStrategy();
    }
  }
  return true;
}

bool AnalyticsEventModule::queryStrategy() {
  AnaEventStrategyHandler::sharedInstance()->startStrategyQuery();
  return true;
}

bool AnalyticsEventModule::needStrategy() const {
  std::shared_ptr<AnaLocalStrategy> local = core()->localStrategy();
  std::shared_ptr<AnaModuleStrategy> mine = local ? local->getStrategyForKey(kModuleKey) : nullptr;
  if (!mine) return false;
  if (!strategy()) return true;
  return mine->needDetail && local->enforceQuery;
}

bool AnalyticsEventModule::fetchEventStrategyFormDB() {
  if (strategy()) return true;
  auto stored = std::dynamic_pointer_cast<AnaEventStrategy>(
      AnaStrategyProcessFactory::sharedInstance()->getStrategyByType(kPersistEventStrategy));
  if (!stored) return true;
  setStrategy(stored);
  stored->apply();
  return true;
}

std::vector<int> AnalyticsEventModule::getModuleUploadPersistTypes() const {
  if (!isEnabled()) return {};
  if (core()->recordBeforStrategy) return {kPersistEventRecord, kPersistEventRecordBeforeStrategy};
  return {kPersistEventRecord};
}

std::shared_ptr<NSEventRecordPackage> AnalyticsEventModule::getModuleUploadPackage(
    const PersistObjects& records) const {
  if (records.empty()) return nullptr;
  auto package = std::make_shared<NSEventRecordPackage>();
  package->addPkgElements(AnaRecordList(records.begin(), records.end()));
  return package;
}

bool AnalyticsEventModule::cleanInvalidData() {
  if (isEnabled()) return true;
  fnd::NSError error;
  return AnaSqlitePersistHandler::getDefaultHandler()->deleteObjectsByType(kPersistEventRecordBeforeStrategy,
                                                                           &error);
}

void AnalyticsEventModule::appVNYStarted() {
  if ((!isEnabled() && coreHasStrategy()) || !m_krellStatisReportEnabled) return;
  process().appLanchEventing = true;
  process().lastRecordTime = int64_t(core()->startTime);
  std::weak_ptr<AnalyticsEventModule> weak = shared_from_this();
  fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, int64_t(kLaunchEventDelaySeconds * 1e9)),
                      fnd::dispatch_get_global_queue(0, 0), [weak] {
                        std::shared_ptr<AnalyticsEventModule> self = weak.lock();
                        if (!self || self->m_runEnded) return;
                        vnyLog("INFO: create applaunch event ifor app start");
                        self->recordAppLaunchEvent();
                        process().appLanchEventing = false;
                      });
}

void AnalyticsEventModule::appVNYResumed() {
  if ((!isEnabled() && coreHasStrategy()) || !m_krellStatisReportEnabled) return;
  int64_t resumed = core()->resumeTime;
  int64_t old = process().lastRecordTime.exchange(resumed);
  if (process().appLanchEventing) return;
  if (resumed - old < kMinBackgroundForLaunchMs) {
    vnyLog("WARN: last use time duartion less than 1miniture ,will not create launch event");
    return;
  }
  vnyLog("INFO: create applaunch event for app resume");
  recordAppLaunchEvent();
}

void AnalyticsEventModule::recordAppLaunchEvent() {
  {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    int64_t resumed = core()->resumeTime;
    int64_t last = process().lastAppLaunchEventTime;
    if (last > 0 && resumed - last < kLaunchEventSpacingMs) return;
    process().lastAppLaunchEventTime = resumed;
  }
  EventRecordHandler* handler = EventRecordHandler::getDefaultHandler();
  if (isEnabled()) {
    fnd::Dictionary params = createAppLaunchEventParam();
    if (process().appLaunchEventUploadImmediate) {
      handler->recordUserEventAndImmediateUpload(kLaunchEvent, true, 0, 0, &params);
    } else {
      handler->recordUserEventAndUpload(kLaunchEvent, true, 0, 0, &params);
    }
    AnaModel* model = AnaModel::getDefualtAnaModel();
    if (model->isnew()) model->setIsnew(false);
    if (model->isNewWithVer()) model->setIsNewWithVer(false);
    return;
  }
  vnyLog("WARN: event record check: event module not open");
  if (coreHasStrategy()) {
    vnyLog("WARN: server startegy closed event module, will not save");
  } else if (core()->recordBeforStrategy) {
    vnyLog("WARN: not synced with server, will save temply");
    handler->recordTempUserEvent(kLaunchEvent, true, 0, 0, nullptr);
  }
}

fnd::Dictionary AnalyticsEventModule::createAppLaunchEventParam() {
  initKrellProperties();
  AnaModel* m = AnaModel::getDefualtAnaModel();
  fnd::Dictionary d;
  putText(d, "A3", m->oltan());
  putText(d, "A4", m->imsi());
  putText(d, "A6", m->macadd());
  putText(d, "A11", m->country());
  putText(d, "A12", m->language());
  d.setObject(fnd::Value((long long)m->romSize()), fnd::Value("A14"));
  putText(d, "A20", m->wifiMac());
  d.setObject(fnd::Value(m->isnew() ? "Y" : "N"), fnd::Value("A21"));
  const char* withVer = m->isNewWithVer() ? "Y" : "N";
  d.setObject(fnd::Value(withVer), fnd::Value("A45"));
  d.setObject(fnd::Value(withVer), fnd::Value("A58"));
  return d;
}

bool AnalyticsEventModule::isFirstUsage() {
  fnd::Value v = AnaModel::getDefualtAnaModel()->getKey(kNotFirstUsageKey);
  return !(v.isNumber() && v.boolValue());
}

void AnalyticsEventModule::saveAfterFirstUsage() {
  AnaModel::getDefualtAnaModel()->setKey(kNotFirstUsageKey, fnd::Value(true));
}

void AnalyticsEventModule::initKrellProperties() {
  if (!m_krellStatisReportEnabled) return;
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (process().collectDataInited) return;
  AnaModel* m = AnaModel::getDefualtAnaModel();
  if (m->openudid().empty()) {
    if (auto udid = AnaKrellUtil::getOpenUdid()) m->setOpenudid(*udid);
    vnyLog("INFO: openudid by keychain udid %s", m->openudid().c_str());
  }
  if (m->oltan().empty()) {
    if (auto oltan = AnaKrellUtil::getOltan()) m->setOltan(*oltan);
    vnyLog("INFO: oltan by keychain udid %s", m->oltan().c_str());
  }
  if (m->udidVendor().empty() && m->osVerFloat() >= 6)
    m->setUdidVendor(fnd::UIDevice::currentDevice()->identifierForVendor());
  bool first = isFirstUsage();
  if (first) saveAfterFirstUsage();
  m->setIsnew(first);
  m->setIsNewWithVer(m->isVersionChanged());
  std::string language, country;
  localeParts(&language, &country);
  if (!country.empty()) m->setCountry(country);
  if (!language.empty()) m->setLanguage(language);
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) m->setRamSize((int64_t(pages) * int64_t(pageSize)) >> 20);
  float total = AnaDeviceUtil::getTotalSpace();
  m->setRomSize(int64_t(double(total) / double(1LL << 30)));
  if (m->apn().empty() && m_apnRefresh) m->setApn(AnaNetworkUtil::getAPN());
  if (m->imsi().empty()) {
    if (auto imsi = AnaNetworkUtil::getIMSI()) m->setImsi(*imsi);
  }
  if (m->macadd().empty() && m->osVerFloat() < 7) {
    if (auto mac = AnaNetworkUtil::localWiFiMac()) m->setMacadd(*mac);
  }
  if (m->wifiMac().empty() && m->osVerFloat() >= 4.1f)
    m->setWifiMac(std::to_string((long long)AnaNetworkUtil::getWifiMacAddress()));
  process().collectDataInited = true;
}

void AnalyticsEventModule::startAppUsageReportTask() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_usageTimer) return;
  std::weak_ptr<AnalyticsEventModule> weak = shared_from_this();
  m_usageTimer = mainTimer(kUsageReportSeconds, [weak] {
    if (auto self = weak.lock()) self->reportAppUsageEvent();
  });
  process().lastReportTime = nowMs();
}

void AnalyticsEventModule::stopAppUsageTask() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_usageTimer) m_usageTimer->invalidate();
  m_usageTimer.reset();
  process().lastReportTime = 0;
}

void AnalyticsEventModule::reportAppUsageEvent() {
  std::weak_ptr<AnalyticsEventModule> weak = shared_from_this();
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([weak] {
        if (auto self = weak.lock()) self->doReportAppUsageEvent();
      }));
}

bool AnalyticsEventModule::doReportAppUsageEvent() {
  if (!isEnabled()) return false;
  AnaModel* m = AnaModel::getDefualtAnaModel();
  int64_t now = nowMs();
  int64_t last = m->lastRecordTime();
  int64_t d = last > 0 && now > last ? now - last : 0;
  fnd::Dictionary params;
  params.setObject(fnd::Value(std::to_string((long long)(m->appUseTime() + d))), fnd::Value("A41"));
  params.setObject(fnd::Value(std::to_string((long long)(m->appAvaTime() + d))), fnd::Value("A42"));
  params.setObject(fnd::Value(std::to_string((long long)process().lastReportTime)), fnd::Value("A43"));
  params.setObject(fnd::Value(std::to_string((long long)now)), fnd::Value("A44"));
  process().lastReportTime = now;
  return EventRecordHandler::getDefaultHandler()->recordUserEventAndUpload(kUsageEvent, true, 0, 0, &params);
}

void AnalyticsEventModule::startRefreshNetfnfoTimer() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_netInfoTimer) return;
  std::weak_ptr<AnalyticsEventModule> weak = shared_from_this();
  m_netInfoTimer = mainTimer(kNetInfoSeconds, [weak] {
    if (auto self = weak.lock()) self->onAsynRefreshNetInfoCallBack();
  });
}

void AnalyticsEventModule::stopRefreshNetInfoTimer() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (m_netInfoTimer) m_netInfoTimer->invalidate();
  m_netInfoTimer.reset();
}

void AnalyticsEventModule::onAsynRefreshNetInfoCallBack() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  AnalyticsOperationCenter* center = AnalyticsOperationCenter::sharedInstance();
  if (center->getRefreshNetinfoOperationCount() != 0) return;
  std::weak_ptr<AnalyticsEventModule> weak = shared_from_this();
  center->addRefreshNetinfoThreadOperation(fnd::NSBlockOperation::blockOperationWithBlock([weak] {
    if (auto self = weak.lock()) self->refreshNetInfo();
  }));
}

void AnalyticsEventModule::refreshNetInfo() {
  AnaModel::getDefualtAnaModel()->setApn(AnaNetworkUtil::getAPN());
}

void AnalyticsEventModule::appVNYEnterBack() {
  if (!isEnabled() && coreHasStrategy()) return;
  if (m_krellStatisReportEnabled) {
    process().lastRecordTime = int64_t(core()->backGroundTime);
    EventRecordHandler* handler = EventRecordHandler::getDefaultHandler();
    if (isEnabled()) {
      handler->recordUserEvent(kExitEvent, true, 0, 0, nullptr);
    } else {
      handler->recordTempUserEvent(kExitEvent, true, 0, 0, nullptr);
    }
  }
  AnaRealTimeEventHandler::sharedInstance()->flushObjectsToDB();
}

double AnalyticsEventModule::usageTimerInterval() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_usageTimer && m_usageTimer->isValid() ? m_usageTimer->timeInterval() : 0;
}

double AnalyticsEventModule::netInfoTimerInterval() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_netInfoTimer && m_netInfoTimer->isValid() ? m_netInfoTimer->timeInterval() : 0;
}

}  // namespace vny
