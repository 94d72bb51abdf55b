#include "sources/crashhandler/AnalyticsCrashModule.h"

#include <ctime>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/NSError.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/model/AnaCrashStrategy.h"
#include "sources/crashhandler/model/AnaSummaryInfo.h"
#include "sources/crashhandler/network/AnaCrashStrategyHandler.h"
#include "sources/crashhandler/network/AnaUserInfoUploadHandler.h"

namespace vny {

namespace {

std::atomic<bool> crashModuleEnabled{false};
std::atomic<bool> initUplaod{false};

bool moduleStoreFailed(const fnd::NSError& e) { return e.code() != 0 || !e.domain().empty(); }

int storedSummaryCount(bool* ok) {
  fnd::NSError e;
  int n = AnaSqlitePersistHandler::getDefaultHandler()->getObjectCountOfTypes(
      {kPersistSummaryInfo, kPersistSummaryInfoBeforeStrategy}, &e);
  *ok = !moduleStoreFailed(e) && n >= 0;
  return n;
}

std::optional<std::string> defaultUploadUrl() { return vnyReportServerUrl(); }

void registerModuleKinds() {
  AnalyticsPersistObjectRegister* persist = AnalyticsPersistObjectRegister::sharedInstance();
  persist->registPersisteObjectType<AnaCrashStrategy>(kPersistCrashStrategy);
  persist->registPersisteObjectType<AnaSummaryInfo>(kPersistSummaryInfo);
  persist->registPersisteObjectType(
      [] {
        auto s = std::make_shared<AnaSummaryInfo>();
        s->setType(kPersistSummaryInfoBeforeStrategy);
        return PersistObjectPtr(s);
      },
      kPersistSummaryInfoBeforeStrategy);
  AnaProtocolDataRegister::sharedInstance()->registResponseObjectType<AnaCrashStrategy>(kStrategyKeyCrash);
  AnaStrategyProcessFactory::sharedInstance()->registProcesser(AnaCrashStrategyProcesser::sharedInstance());
}

}  // namespace

AnalyticsCrashModule::AnalyticsCrashModule() {
  registerModuleKinds();
  m_uploadUrl = defaultUploadUrl();
}

std::shared_ptr<AnalyticsCrashModule> AnalyticsCrashModule::sharedInstance() {
  static std::shared_ptr<AnalyticsCrashModule> instance = std::make_shared<AnalyticsCrashModule>();
  return instance;
}

void AnalyticsCrashModule::resetForTesting() {
  std::shared_ptr<AnalyticsCrashModule> m = sharedInstance();
  m->closeNormalUploadTimer();
  m->closeDailySummaryInfodTimer();
  crashModuleEnabled = false;
  initUplaod = false;
  m->m_userEnabled = true;
  m->m_userSummaryEnabled = true;
  {
    std::lock_guard<std::recursive_mutex> guard(m->m_lock);
    m->m_uploadUrl = defaultUploadUrl();
    m->m_strategy.reset();
  }
  registerModuleKinds();
}

bool AnalyticsCrashModule::isEnabled() const { return crashModuleEnabled; }

bool AnalyticsCrashModule::answers(Hook hook) const {
  switch (hook) {
    case kAppVNYStarted:
    case kAppVNYResumed:
    case kCheckAndEnable:
    case kUploadModuleHistoryData:
    case kUploadUrl:
    case kSetUploadUrl:
    case kQueryStrategy:
    case kCleanInvalidData:
    case kGetModuleStrateyType:
    case kStartQueryAttachData: return true;
    default: return false;
  }
}

std::optional<std::string> AnalyticsCrashModule::uploadUrl() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_uploadUrl;
}

void AnalyticsCrashModule::setUploadUrl(const std::optional<std::string>& url) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_uploadUrl = url;
}

std::shared_ptr<AnaCrashStrategy> AnalyticsCrashModule::strategy() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_strategy;
}

void AnalyticsCrashModule::setStrategy(std::shared_ptr<AnaCrashStrategy> s) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_strategy = std::move(s);
}

bool AnalyticsCrashModule::checkAndEnable() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  Analytics* core = Analytics::getDefualtAnalytics();
  bool allowed =
      core->analyticsEnabled && m_userEnabled && core->localStrategy()->isModuleEnabled(moduleKey());
  if (crashModuleEnabled) {
    if (allowed) return false;
    disableModule();
    return true;
  }
  if (!allowed) return false;
  enableModule();
  return true;
}

void AnalyticsCrashModule::enableModule() {
  CrashReporter::sharedInstance()->install(std::nullopt);
  if (Analytics::getDefualtAnalytics()->workType == kAnaWorkNetwork) {
    AnaNetWorkHandlerQueue* queue = AnaNetWorkHandlerQueue::sharedInstance();
    queue->registHandlerClass<AnaUserInfoUploadHandler>(kAnaUserInfoUploadHandlerKey);
    queue->registHandlerClass<AnaCrashStrategyHandler>(kAnaCrashStrategyHandlerKey);
    fetchCrashStrategyFormDB();
    if (m_userSummaryEnabled) {
      std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
      fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, 2 * fnd::NSEC_PER_SEC),
                          fnd::dispatch_get_global_queue(fnd::DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
                            std::shared_ptr<AnalyticsCrashModule> m = weak.lock();
                            if (!m || !m->userSummaryEnabled() || !m->isEnabled()) return;
                            // Timers belong to the main run loop.
                            fnd::performOnMainThread(
                                [m] {
                                  if (!m->userSummaryEnabled() || !m->isEnabled()) return;
                                  m->initNormalUploadTimer();
                                  m->initDailySummaryInfoTimer();
                                },
                                false);
                          });
    }
  }
  vnyLog("INFO: crash report enabled");
  crashModuleEnabled = true;
}

void AnalyticsCrashModule::disableModule() {
  CrashReporter::sharedInstance()->uninstall();
  vnyLog("INFO: crash report module is disabled");
  closeNormalUploadTimer();
  closeDailySummaryInfodTimer();
  crashModuleEnabled = false;
}

bool AnalyticsCrashModule::gated() const {
  Analytics* core = Analytics::getDefualtAnalytics();
  return !crashModuleEnabled && (core->hasLocalDB || core->hasSyncServer);
}

void AnalyticsCrashModule::appVNYStarted() {
  if (gated()) return;
  std::shared_ptr<AnaSummaryInfo> s =
      creatSummaryInfo(kSummaryStart, Analytics::getDefualtAnalytics()->startTime.load());
  vnyLog("INFO: create user info for start");
  if (s) AnaUserInfoUploadHandler::sharedInstance()->setStartSm(s);
}

void AnalyticsCrashModule::appVNYResumed() {
  if (gated()) return;
  Analytics* core = Analytics::getDefualtAnalytics();
  if (core->resumeTime - core->startTime < 1000) return;
  std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([weak] {
        if (std::shared_ptr<AnalyticsCrashModule> m = weak.lock()) {
          vnyLog("INFO: create user info for resume");
          m->creatSummaryInfoAndCheckUpload(kSummaryResume);
        }
      }));
}

std::shared_ptr<AnaSummaryInfo> AnalyticsCrashModule::creatSummaryInfo(int startType) {
  if (gated()) {
    vnyLog("WARN: server startegy closed Crash module, will not create");
    return nullptr;
  }
  return creatSummaryInfo(startType, int64_t(fnd::Clock::now() * 1000));
}

std::shared_ptr<AnaSummaryInfo> AnalyticsCrashModule::creatSummaryInfo(int startType, int64_t timeMs) {
  if (gated()) {
    vnyLog("WARN: server startegy closed Crash module, will not create");
    return nullptr;
  }
  AnaModel* model = AnaModel::getDefualtAnaModel();
  int64_t t = timeMs;
  if (model->serverTimeDelta() != 0) t -= model->serverTimeDelta();
  auto s = std::make_shared<AnaSummaryInfo>();
  if (crashModuleEnabled) {
    s->setType(kPersistSummaryInfo);
  } else {
    vnyLog("WARN: not synced with server, will save temply");
    s->setType(kPersistSummaryInfoBeforeStrategy);
  }
  s->setTime(t);
  s->startTime = t;
  s->startType = startType;
  s->lumoua = model->lumoua();
  s->proc = model->executeable();
  return s;
}

void AnalyticsCrashModule::creatSummaryInfoAndCheckUpload(int startType) {
  std::shared_ptr<AnaSummaryInfo> s = creatSummaryInfo(startType);
  if (!s) return;
  AnaLocalDataRecordInterface::sharedInstance()->saveObject(s);
  if (!crashModuleEnabled) return;
  // The buffered writer keeps the summary back for a while: count it with
  // what the store holds.
  AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
  bool ok = false;
  int n = storedSummaryCount(&ok);
  if (ok && n >= kSummaryUploadThreshold) AnaUserInfoUploadHandler::sharedInstance()->startUserInfoUpload();
}

bool AnalyticsCrashModule::uploadModuleHistoryData() {
  if (!crashModuleEnabled) return false;
  if (!initUplaod) {
    if (!Analytics::getDefualtAnalytics()->checkSameTargetWithQuery(moduleKey()))
      AnaUserInfoUploadHandler::sharedInstance()->startUserInfoUpload();
    initUplaod = true;
  }
  CrashReporter* reporter = CrashReporter::sharedInstance();
  if (reporter->checkCrash())
    reporter->uploadCrashes(nullptr);
  else if (needStrategy())
    queryStrategy();
  return true;
}

bool AnalyticsCrashModule::needStrategy() {
  std::shared_ptr<AnaLocalStrategy> local = Analytics::getDefualtAnalytics()->localStrategy();
  if (!local) return false;
  std::shared_ptr<AnaModuleStrategy> mine = local->getStrategyForKey(moduleKey());
  if (!mine) return false;
  if (!strategy()) return true;
  return mine->needDetail && local->enforceQuery;
}

bool AnalyticsCrashModule::queryStrategy() {
  AnaCrashStrategyHandler::sharedInstance()->startStrategyQuery();
  return true;
}

bool AnalyticsCrashModule::cleanInvalidData() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (crashModuleEnabled) return true;
  fnd::NSError e;
  AnaSqlitePersistHandler::getDefaultHandler()->deleteObjectsByType(kPersistSummaryInfoBeforeStrategy, &e);
  return !moduleStoreFailed(e);
}

int AnalyticsCrashModule::getModuleStrateyType() const { return m_userEnabled ? kPersistCrashStrategy : -1; }

bool AnalyticsCrashModule::fetchCrashStrategyFormDB() {
  if (!strategy()) {
    if (auto s = std::dynamic_pointer_cast<AnaCrashStrategy>(
            AnaStrategyProcessFactory::sharedInstance()->getStrategyByType(kPersistCrashStrategy)))
      setStrategy(s);
  }
  return true;
}

std::shared_ptr<AnaCrashStrategy> AnalyticsCrashModule::getCurrDBStrategy() {
  fnd::NSError e;
  PersistObjects rows =
      AnaSqlitePersistHandler::getDefaultHandler()->getObjectsWithCountOfType(kPersistCrashStrategy, 10, &e);
  if (moduleStoreFailed(e)) return nullptr;
  if (rows.size() == 1) return std::dynamic_pointer_cast<AnaCrashStrategy>(rows.front());
  if (rows.empty()) {
    vnyLog("WARN: got 0 fetchCrashStrategyFormDB record");
    return nullptr;
  }
  vnyLog("ERROR: got more than one CrashStrategy record, now clean all");
  fnd::NSError de;
  if (!AnaSqlitePersistHandler::getDefaultHandler()->deleteObjects(rows, &de))
    vnyLog("ERROR: delete CrashStrategy failed %s", de.description().c_str());
  return nullptr;
}

std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> AnalyticsCrashModule::getStartQueryAttachData() {
  if (!crashModuleEnabled) return nullptr;
  std::shared_ptr<AnaUserInfoUploadHandler> handler = AnaUserInfoUploadHandler::sharedInstance();
  if (!handler->startSm()) {
    bool ok = false;
    int n = storedSummaryCount(&ok);
    if (!ok || n == 0) return nullptr;
  }
  return handler->getStartUploadData();
}

bool AnalyticsCrashModule::setStartQueryResult(
    bool ok, const std::shared_ptr<AnaNSObjTransToWyzBufferProtocol>& data) {
  std::shared_ptr<AnaUserInfoUploadHandler> handler = AnaUserInfoUploadHandler::sharedInstance();
  if (!ok) return handler->cleanUserInfoData(nullptr);
  auto package = std::dynamic_pointer_cast<AnaUserInfoPackage>(data);
  if (!package) return false;
  return handler->cleanUserInfoData(package);
}

bool AnalyticsCrashModule::hasNormalUploadTimer() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_normalTimer != nullptr;
}

bool AnalyticsCrashModule::hasDailySummaryTimer() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_dailyTimer != nullptr;
}

void AnalyticsCrashModule::initNormalUploadTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_normalTimer) return;
  std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
  m_normalTimer =
      fnd::NSTimer::timerWithTimeInterval(kCrashNormalUploadInterval, true, [weak](fnd::NSTimer*) {
        if (auto m = weak.lock()) m->checkUploadUserInfo();
      });
  fnd::NSRunLoop::mainRunLoop()->addTimer(m_normalTimer);
}

void AnalyticsCrashModule::checkUploadUserInfo() {
  std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([weak] {
        if (auto m = weak.lock()) m->doCheckUploadUserInfo();
      }));
}

void AnalyticsCrashModule::doCheckUploadUserInfo() {
  bool ok = false;
  int n = storedSummaryCount(&ok);
  if (ok && n >= 1) AnaUserInfoUploadHandler::sharedInstance()->startUserInfoUpload();
}

double AnalyticsCrashModule::secondsToNextMidnight() {
  double now = fnd::Clock::now();
  time_t secs = time_t(now);
  struct tm local;
  localtime_r(&secs, &local);
  return double((24 - local.tm_hour) * 3600 - local.tm_min * 60 - local.tm_sec) - (now - double(secs));
}

void AnalyticsCrashModule::initDailySummaryInfoTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  closeDailySummaryInfodTimer();
  std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
  m_dailyTimer = fnd::NSTimer::timerWithTimeInterval(secondsToNextMidnight(), false, [weak](fnd::NSTimer*) {
    if (auto m = weak.lock()) m->insertDailySummaryInfo();
  });
  fnd::NSRunLoop::mainRunLoop()->addTimer(m_dailyTimer);
}

void AnalyticsCrashModule::insertDailySummaryInfo() {
  std::weak_ptr<AnalyticsCrashModule> weak = shared_from_this();
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([weak] {
        if (auto m = weak.lock()) m->dpInsertDailySummaryInfo();
      }));
}

void AnalyticsCrashModule::dpInsertDailySummaryInfo() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  vnyLog("INFO: create user info for daily using");
  creatSummaryInfoAndCheckUpload(kSummaryDaily);
  if (crashModuleEnabled) initDailySummaryInfoTimer();
}

void AnalyticsCrashModule::closeNormalUploadTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_normalTimer && m_normalTimer->isValid()) m_normalTimer->invalidate();
  m_normalTimer.reset();
}

void AnalyticsCrashModule::closeDailySummaryInfodTimer() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_dailyTimer && m_dailyTimer->isValid()) m_dailyTimer->invalidate();
  m_dailyTimer.reset();
}

}  // namespace vny
