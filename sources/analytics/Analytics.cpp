#include "sources/analytics/Analytics.h"

#include "compat/foundation/Application.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Dispatch.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnaLogUploadHandler.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"

namespace vny {

namespace {

const int kStoredStrategyLimit = 10;
const double kNotifierDelaySeconds = 2.0;
const int64_t kResumeNoticeMs = 1000;

std::atomic<bool> g_isFirstStart{false};
std::atomic<int64_t> g_lastResumeRecordTime{0};
std::function<bool()>& crashSource() {
  static std::function<bool()>* f = new std::function<bool()>;
  return *f;
}

std::mutex& coreLock() {
  static std::mutex m;
  return m;
}
Analytics*& coreSlot() {
  static Analytics* a = nullptr;
  return a;
}

int64_t nowMs() { return int64_t(fnd::Clock::now() * 1000.0); }

// What the strategy processors need of the core.
class CoreStrategyHost : public AnaStrategyHost {
 public:
  std::shared_ptr<AnaLocalStrategy> localStrategy() override {
    return Analytics::getDefualtAnalytics()->localStrategy();
  }
  void setLocalStrategy(const std::shared_ptr<AnaLocalStrategy>& strategy) override {
    Analytics::getDefualtAnalytics()->setLocalStrategy(strategy);
  }
  std::vector<int> moduleStrategyTypes() override {
    std::vector<int> types;
    for (const auto& m : Analytics::getDefualtAnalytics()->anaModules()) {
      types.push_back(m->answers(AnalyticsModule::kGetModuleStrateyType) ? m->getModuleStrateyType() : -1);
    }
    return types;
  }
  void setModuleUploadUrl(int moduleKey, const std::string& url) override {
    std::shared_ptr<AnalyticsModule> m = Analytics::getDefualtAnalytics()->getModuleByKey(moduleKey);
    if (m && m->answers(AnalyticsModule::kSetUploadUrl)) m->setUploadUrl(url);
  }
  void setMixUploadUrl(const std::string& url) override {
    AnaMixDataUploader::sharedInstance()->setUploadUrl(url);
  }
  void setHasLocalDB(bool has) override { Analytics::getDefualtAnalytics()->hasLocalDB = has; }
};

}  // namespace

void setLastCloseByCrashSource(std::function<bool()> source) { crashSource() = std::move(source); }

Analytics::Analytics() : m_localStrategy(std::make_shared<AnaLocalStrategy>()) {}

Analytics* Analytics::getDefualtAnalytics() {
  std::lock_guard<std::mutex> g(coreLock());
  if (!coreSlot()) coreSlot() = new Analytics;
  return coreSlot();
}

void Analytics::resetForTesting() {
  static std::vector<Analytics*>* retired = new std::vector<Analytics*>;
  std::lock_guard<std::mutex> g(coreLock());
  // Work queued by the old core may still name it: it is kept.
  if (coreSlot()) retired->push_back(coreSlot());
  coreSlot() = nullptr;
  g_isFirstStart = false;
  g_lastResumeRecordTime = 0;
}

std::shared_ptr<AnaLocalStrategy> Analytics::localStrategy() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_localStrategy;
}

void Analytics::setLocalStrategy(std::shared_ptr<AnaLocalStrategy> strategy) {
  if (!strategy) return;
  std::lock_guard<std::mutex> g(m_lock);
  m_localStrategy = std::move(strategy);
}

std::vector<std::shared_ptr<AnalyticsModule>> Analytics::anaModules() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_modules;
}

void Analytics::addModule(std::shared_ptr<AnalyticsModule> module) {
  if (!module) return;
  std::lock_guard<std::mutex> g(m_lock);
  m_modules.push_back(std::move(module));
}

std::shared_ptr<AnaUploadConformer> Analytics::uploadConfirmer() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_uploadConfirmer;
}

void Analytics::setUploadConfirmer(std::shared_ptr<AnaUploadConformer> confirmer) {
  std::lock_guard<std::mutex> g(m_lock);
  m_uploadConfirmer = std::move(confirmer);
}

std::optional<std::string> Analytics::testServerUrl() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_testServerUrl;
}

void Analytics::setTestServerUrl(std::optional<std::string> url) {
  std::lock_guard<std::mutex> g(m_lock);
  m_testServerUrl = std::move(url);
}

std::shared_ptr<AnalyticsModule> Analytics::getModuleByKey(int key) const {
  for (const auto& m : anaModules()) {
    if (m->moduleKey() == key) return m;
  }
  return nullptr;
}

bool Analytics::enableAnlytics(int type, const std::optional<std::string>& uin,
                               const std::optional<std::string>& gatewayIP) {
  status = kAnaStatusEnabling;
  analyticsEnabled = true;
  workType = type;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  model->setLumoua(uin && !uin->empty() ? *uin : std::string("10000"));
  model->setGatewayIP(gatewayIP && !gatewayIP->empty() ? *gatewayIP : std::string("unknown"));
  AnalyticsOperationCenter::sharedInstance()->addOperation(
      fnd::NSBlockOperation::blockOperationWithBlock([this] { initLocalService(); }));
  return true;
}

bool Analytics::fetchCommonStrategyFormDB() {
  AnaStrategyProcessFactory* factory = AnaStrategyProcessFactory::sharedInstance();
  factory->loadAllStrategy();
  auto stored =
      std::dynamic_pointer_cast<AnaLocalStrategy>(factory->getStrategyByType(kPersistLocalStrategy));
  if (!stored) return false;
  stored->checkSafe();
  setLocalStrategy(stored);
  return true;
}

std::shared_ptr<AnaLocalStrategy> Analytics::getCurrDBStrategy() {
  fnd::NSError error;
  AnaSqlitePersistHandler* store = AnaSqlitePersistHandler::getDefaultHandler();
  PersistObjects records =
      store->getObjectsWithCountOfType(kPersistLocalStrategy, kStoredStrategyLimit, &error);
  if (!error.domain().empty()) return nullptr;
  if (records.size() == 1) return std::dynamic_pointer_cast<AnaLocalStrategy>(records[0]);
  if (records.empty()) {
    vnyLog("WARN: got 0 LocalStrategy record");
    return nullptr;
  }
  vnyLog("ERROR: got more than one CommonStrategy record, now clean all");
  if (!store->deleteObjects(records, &error)) {
    vnyLog("ERROR: delete CommonStrategy failed %s", error.description().c_str());
  }
  return nullptr;
}

bool Analytics::checkSameTargetWithQuery(int moduleKey) const {
  if (!hasLocalDB) return false;
  std::shared_ptr<AnaLocalStrategy> s = localStrategy();
  if (!s) return false;
  std::shared_ptr<AnaModuleStrategy> m = s->getStrategyForKey(moduleKey);
  return m && !m->uploadUrl.empty() && !s->url.empty() && m->uploadUrl == s->url;
}

bool Analytics::initLocalService() {
  startTime = int64_t(fnd::Clock::now()) * 1000;
  if (workType == kAnaWorkWithoutNetwork) {
    for (const auto& m : anaModules()) {
      if (m->answers(AnalyticsModule::kCheckAndEnable)) m->checkAndEnable();
    }
    status = kAnaStatusLocalStrategy;
    return true;
  }
  if (workType != kAnaWorkNetwork) {
    status = kAnaStatusFailed;
    return true;
  }
  AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<AnaLocalStrategy>(
      kPersistLocalStrategy);
  AnaProtocolDataRegister* reg = AnaProtocolDataRegister::sharedInstance();
  reg->registResponseObjectType<AnaLocalStrategy>(kReplyCommonStrategy);
  reg->registResponseObjectType<NSMixPackage>(kReplyCommonMix);
  reg->registResponseObjectType<AnaVnyDebugStrategy>(kStrategyKeyDebug);
  AnaNetWorkHandlerQueue* queue = AnaNetWorkHandlerQueue::sharedInstance();
  queue->registHandlerClass<AnaMixDataUploader>("AnaMixDataUploader");
  queue->registHandlerClass<AnaMixStrategyQueryHandler>("AnaMixStrategyQueryHandler");
  queue->registHandlerClass<AnalyticsStrategyQueryHandler>("AnalyticsStrategyQueryHandler");
  AnaLogUploadHandler::install();
  AnaStrategyProcessFactory::setStrategyHost(std::make_shared<CoreStrategyHost>());
  AnaStrategyProcessFactory::sharedInstance()->registProcesser(AnaCommonStrategyProcesser::sharedInstance());
  AnaStrategyProcessFactory::sharedInstance()->registProcesser(AnaLogStrategyProcesser::sharedInstance());
  AnaLocalDataRecordInterface::sharedInstance()->setPersistListener(AnaMixDataUploader::sharedInstance());
  AnaLocalDataRecordInterface::setDbMaxSizeSource(
      [] { return Analytics::getDefualtAnalytics()->localStrategy()->dbMaxSize; });

  bool stored = fetchCommonStrategyFormDB();
  if (stored) hasLocalDB = true;
  if (stored && enableBeforeServerStrategy) {
    for (const auto& m : anaModules()) {
      if (m->answers(AnalyticsModule::kCheckAndEnable)) m->checkAndEnable();
    }
    status = kAnaStatusLocalStrategy;
    vnyLog("INFO: VNY initialed with local strategy");
  }
  if (!g_isFirstStart.exchange(true)) {
    for (const auto& m : anaModules()) {
      if (m->answers(AnalyticsModule::kAppVNYStarted)) m->appVNYStarted();
    }
  }
  // One thread keeps the change notices coming for the process.
  static std::atomic<bool> notifierStarted{false};
  if (!notifierStarted.exchange(true))
    fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, int64_t(kNotifierDelaySeconds * 1e9)),
                        fnd::dispatch_get_main_queue(), [] {
                          auto op = fnd::NSBlockOperation::blockOperationWithBlock([] {
                            AnaNetworkUtil::startNotifier();
                            fnd::NSRunLoop::currentRunLoop()->run();
                          });
                          op->setName(AnalyticsOperationCenter::kNotifierOperationName);
                          AnalyticsOperationCenter::sharedInstance()->addOperation(op);
                        });
  bool crashed = crashSource() && crashSource()();
  if (!stored || crashed || serverSyncDelay < 1) {
    AnalyticsStrategyQueryHandler::sharedInstance()->startStrategyQuery();
  } else {
    fnd::dispatch_after(fnd::dispatch_time(fnd::DISPATCH_TIME_NOW, int64_t(serverSyncDelay) * 1000000000LL),
                        fnd::dispatch_get_global_queue(0, 0), [this] {
                          // Only for the core that asked: a core reset meanwhile (tests) is
                          // kept, never freed, and its query is not the new one's.
                          if (Analytics::getDefualtAnalytics() != this) return;
                          AnalyticsStrategyQueryHandler::sharedInstance()->startStrategyQuery();
                        });
  }
  AnalyticsStrategyQueryHandler::sharedInstance()->startRefreshStrategyTask();
  registObserver();
  return true;
}

void Analytics::registObserver() {
  fnd::NSNotificationCenter* center = fnd::NSNotificationCenter::defaultCenter();
  center->addObserver(this, fnd::UIApplicationDidBecomeActiveNotification, nullptr,
                      [this](const fnd::NSNotification&) { appResumed(); });
  center->addObserver(this, fnd::UIApplicationDidEnterBackgroundNotification, nullptr,
                      [this](const fnd::NSNotification&) { appEnterBackground(); });
}

void Analytics::appResumed() {
  std::lock_guard<std::recursive_mutex> g(m_lifeLock);
  int64_t now = nowMs();
  resumeTime = now;
  int64_t delta = now - g_lastResumeRecordTime;
  g_lastResumeRecordTime = now;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  model->setLastRecordTime(now);
  if (backGroundTime > 0 && now - backGroundTime > 0)
    model->setAppUseTime(model->appUseTime() + (now - backGroundTime));
  AnaStrategyProcessFactory::sharedInstance()->loadAllStrategy();
  if (delta >= kResumeNoticeMs) {
    for (const auto& m : anaModules()) {
      if (m->answers(AnalyticsModule::kAppVNYResumed)) m->appVNYResumed();
    }
  }
}

void Analytics::appEnterBackground() {
  std::lock_guard<std::recursive_mutex> g(m_lifeLock);
  int64_t now = nowMs();
  backGroundTime = now;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  model->setLastRecordTime(now);
  if (resumeTime == 0) resumeTime = int64_t(startTime);
  if (now - resumeTime > 0) model->setAppAvaTime(model->appAvaTime() + (now - resumeTime));
  model->persistAllKey();
  for (const auto& m : anaModules()) {
    if (m->answers(AnalyticsModule::kAppVNYEnterBack)) m->appVNYEnterBack();
  }
  AnaStrategyProcessFactory::sharedInstance()->saveAllUpdateStrategys();
  AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
}

void Analytics::cleanAnalytics() {
  status = kAnaStatusIdle;
  AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
}

}  // namespace vny
