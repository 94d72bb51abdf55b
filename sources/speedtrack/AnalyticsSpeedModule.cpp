#include "sources/speedtrack/AnalyticsSpeedModule.h"

#include <atomic>
#include <exception>

#include "compat/foundation/Operation.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/SpeedTrackHandler.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorPackage.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"
#include "sources/speedtrack/network/AnaSpeedStrategyHandler.h"

namespace vny {

namespace {

std::atomic<bool> g_enabled{false};
std::atomic<bool> g_running{false};

std::mutex& classLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::shared_ptr<AnalyticsSpeedModule>& moduleSlot() {
  static auto* m = new std::shared_ptr<AnalyticsSpeedModule>;
  return *m;
}

const int kStrategyReadLimit = 10;

}  // namespace

void AnalyticsSpeedModule::registTypes() {
  AnaStrategyProcessFactory::sharedInstance()->registProcesser(AnaSpeedStrategyProcesser::sharedInstance());
  AnaProtocolDataRegister* data = AnaProtocolDataRegister::sharedInstance();
  data->registResponseObjectType<NSMixPackage>(kReplyMixQuery);
  data->registResponseObjectType<NSSpeedMonitorSource>(kStrategyKeySpeed);
  data->registRequestObjectType<NSSpeedMonitorPackage>(kSpeedModuleKey);
  AnalyticsPersistObjectRegister* records = AnalyticsPersistObjectRegister::sharedInstance();
  records->registPersisteObjectType<NSSpeedMonitorSource>(kPersistSpeedMonitorSource);
  records->registPersisteObjectType<NSIPMonitor>(kPersistIPMonitor);
  records->registPersisteObjectType<NSDomainMonitor>(kPersistDomainMonitor);
  records->registPersisteObjectType<NSHostMonitor>(kPersistHostMonitor);
  AnaSpeedStrategyHandler::registHandler();
}

std::shared_ptr<AnalyticsSpeedModule> AnalyticsSpeedModule::sharedInstance() {
  std::lock_guard<std::mutex> g(classLock());
  if (!moduleSlot()) {
    moduleSlot() = std::make_shared<AnalyticsSpeedModule>();
    registTypes();
  }
  return moduleSlot();
}

void AnalyticsSpeedModule::resetForTesting() {
  std::lock_guard<std::mutex> g(classLock());
  moduleSlot().reset();
  g_enabled = false;
  g_running = false;
}

bool AnalyticsSpeedModule::speedModuleEnabled() { return g_enabled; }
bool AnalyticsSpeedModule::speedTestRunning() { return g_running; }

bool AnalyticsSpeedModule::isEnabled() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return g_enabled;
}

bool AnalyticsSpeedModule::answers(Hook hook) const {
  switch (hook) {
    case kCheckAndEnable:
    case kExecuteFunction:
    case kUploadModuleHistoryData:
    case kUploadUrl:
    case kSetUploadUrl:
    case kGetModuleUploadPersistTypes:
    case kQueryStrategy:
    case kGetModuleStrateyType: return true;
    default: return false;
  }
}

bool AnalyticsSpeedModule::isUserEnabled() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_userEnabled;
}

void AnalyticsSpeedModule::setUserEnabled(bool on) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_userEnabled = on;
}

std::optional<std::string> AnalyticsSpeedModule::uploadUrl() const {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  return m_uploadUrl;
}

void AnalyticsSpeedModule::setUploadUrl(const std::optional<std::string>& url) {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  m_uploadUrl = url;
}

int AnalyticsSpeedModule::getModuleStrateyType() const { return isUserEnabled() ? kSpeedStrategyType : -1; }

bool AnalyticsSpeedModule::checkAndEnable() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  Analytics* core = Analytics::getDefualtAnalytics();
  bool all =
      core->analyticsEnabled && m_userEnabled && core->localStrategy()->isModuleEnabled(kSpeedModuleKey);
  if (g_enabled) {
    if (all) return false;
    disableModule();
    return true;
  }
  if (!all) return false;
  enableModule();
  return true;
}

void AnalyticsSpeedModule::enableModule() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  AnaMixDataUploader::sharedInstance()->registMixUploadModule(kSpeedModuleKey, shared_from_this());
  AnaMixStrategyQueryHandler::sharedInstance()->registModule(shared_from_this());
  fetchSpeedStrategyFormDB();
  g_enabled = true;
  vnyLog("INFO: speed track module is enabled");
}

void AnalyticsSpeedModule::disableModule() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  g_enabled = false;
  AnaMixDataUploader::sharedInstance()->removeRegistUploadModule(kSpeedModuleKey);
  AnaMixStrategyQueryHandler::sharedInstance()->removeModule(shared_from_this());
  vnyLog("INFO: speed track module is disabled");
}

bool AnalyticsSpeedModule::fetchSpeedStrategyFormDB() {
  std::shared_ptr<SpeedTrackHandler> handler = SpeedTrackHandler::getDefaultHandler();
  if (handler->speedsource()) return true;
  PersistObjectPtr stored =
      AnaStrategyProcessFactory::sharedInstance()->getStrategyByType(kSpeedStrategyType);
  if (auto source = std::dynamic_pointer_cast<NSSpeedMonitorSource>(stored)) handler->setSpeedsource(source);
  return true;
}

std::shared_ptr<NSSpeedMonitorSource> AnalyticsSpeedModule::getCurrDBStrategy() {
  AnaSqlitePersistHandler* store = AnaSqlitePersistHandler::getDefaultHandler();
  fnd::NSError error;
  PersistObjects found = store->getObjectsWithCountOfType(kSpeedStrategyType, kStrategyReadLimit, &error);
  if (!error.domain().empty()) return nullptr;
  if (found.size() == 1) return std::dynamic_pointer_cast<NSSpeedMonitorSource>(found.front());
  if (found.empty()) {
    vnyLog("WARN: got 0 SpeedStrategy record");
    return nullptr;
  }
  vnyLog("ERROR: got more than one SpeedStrategy record, now clean all");
  fnd::NSError deleteError;
  if (!store->deleteObjects(found, &deleteError))
    vnyLog("ERROR: delete SpeedStrategy failed %s", deleteError.description().c_str());
  return nullptr;
}

bool AnalyticsSpeedModule::executeFunction() {
  std::lock_guard<std::recursive_mutex> g(m_lock);
  if (!g_enabled || g_running) return false;
  if (!SpeedTrackHandler::getDefaultHandler()->speedTrackCheck()) return true;
  AnalyticsOperationCenter* centre = AnalyticsOperationCenter::sharedInstance();
  // A centre that takes no requests would drop the run and leave the flag
  // set for good.
  if (!centre->enabled()) return true;
  g_running = true;
  std::weak_ptr<AnalyticsSpeedModule> self = shared_from_this();
  auto op = fnd::NSBlockOperation::blockOperationWithBlock([self] {
    if (auto m = self.lock()) {
      m->startSpeedTest();
    } else {
      g_running = false;
    }
  });
  op->setQueuePriority(fnd::NSOperationQueuePriority(kSpeedRunPriority));
  centre->addReqOperation(op);
  return true;
}

void AnalyticsSpeedModule::startSpeedTest() {
  try {
    SpeedTrackHandler::getDefaultHandler()->startSpeedTest();
  } catch (const std::exception& e) {
    vnyLog("ERROR: got error when startSpeedTest %s ", e.what());
  }
  std::lock_guard<std::recursive_mutex> g(m_lock);
  g_running = false;
}

bool AnalyticsSpeedModule::needStrategy() const {
  std::shared_ptr<AnaLocalStrategy> local = Analytics::getDefualtAnalytics()->localStrategy();
  if (!local) return false;
  std::shared_ptr<AnaModuleStrategy> mine = local->getStrategyForKey(kSpeedModuleKey);
  if (!mine) return false;
  if (!SpeedTrackHandler::getDefaultHandler()->speedsource()) return true;
  return mine->needDetail && local->enforceQuery;
}

bool AnalyticsSpeedModule::queryStrategy() {
  AnaSpeedStrategyHandler::sharedInstance()->startStrategyQuery();
  return true;
}

bool AnalyticsSpeedModule::uploadModuleHistoryData() {
  if (!isEnabled()) return false;
  std::shared_ptr<AnaMixDataUploader> uploader = AnaMixDataUploader::sharedInstance();
  if (uploader->checkOnstartUploadWithStrategy()) {
    uploader->doUpload();
  } else if (needStrategy() &&
             !AnaMixStrategyQueryHandler::sharedInstance()->supportMixStrategyQuery(kSpeedModuleKey)) {
    queryStrategy();
  }
  return true;
}

std::vector<int> AnalyticsSpeedModule::getModuleUploadPersistTypes() const {
  if (!isEnabled()) return {};
  return {kPersistIPMonitor, kPersistDomainMonitor};
}

std::shared_ptr<NSSpeedMonitorPackage> AnalyticsSpeedModule::getModuleUploadPackage(
    const AnaRecordList& records) const {
  if (records.empty()) return nullptr;
  auto package = std::make_shared<NSSpeedMonitorPackage>();
  package->addPkgElements(records);
  return package;
}

void installSpeedModule() {
  setAnaModuleFactory(
      kModuleSpeed, [] { return std::shared_ptr<AnalyticsModule>(AnalyticsSpeedModule::sharedInstance()); });
  setAnaSpeedTracking(SpeedTrackHandler::getDefaultHandler());
}

}  // namespace vny
