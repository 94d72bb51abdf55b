#include "qiv/QIV.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "compat/foundation/Application.h"
#include "compat/foundation/Clock.h"
#include "compat/foundation/Crypto.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/Description.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Notification.h"
#include "compat/foundation/Text.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVCrashReporter.h"
#include "qiv/QIVDispatcher.h"
#include "qiv/QIVHelper.h"
#include "qiv/QIVStore.h"

namespace qiv {

namespace {

constexpr size_t kMaxPendingEvents = 128;
const char* const kDataSentKey = "QIV_SDK_DATA_SENT_TS";

std::atomic<QIV*> g_instance{nullptr};
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}

// The facade's file-scope tables and session, each under its own lock.
struct FacadeState {
  std::mutex pendingLock;
  std::deque<std::shared_ptr<QIVEvent>> pending;
  std::mutex pageLock;
  std::map<std::string, uint32_t> pageTimers;
  std::mutex eventLock;
  std::map<std::string, uint32_t> eventTimers;
  std::mutex sessionLock;
  uint32_t sessionId = 0;
  uint32_t lastActiveTs = 0;
  uint32_t sessionEndTs = 0;
  std::atomic<int> sessionEventCount{0};
  std::atomic<bool> additionSent{false};
  std::mutex drawLock;
  std::function<uint32_t()> draw;
};

FacadeState& state() {
  static FacadeState* s = new FacadeState();
  return *s;
}

uint32_t now32() { return uint32_t(fnd::Clock::now()); }

uint32_t drawSessionId() {
  FacadeState& s = state();
  std::function<uint32_t()> draw;
  {
    std::lock_guard<std::mutex> g(s.drawLock);
    draw = s.draw;
  }
  if (draw) return draw();
  uint32_t v = 0;
  fnd::randomBytes(&v, sizeof v);
  return v;
}

bool statOn() { return QIVConfig::getInstance()->statEnable(); }

std::string formatted(const fnd::Value& v) { return fnd::descriptionOf(v); }

void tryReportAdditionInfo(bool force) {
  if (!statOn()) return;
  FacadeState& s = state();
  if (!force && s.additionSent) return;
  s.additionSent = true;
  if (QIVConfig::getInstance()->lumo().empty()) return;
  auto event = std::make_shared<QIVAdditionEvent>();
  {
    std::lock_guard<std::mutex> g(s.sessionLock);
    event->sid = s.sessionId;
  }
  reportEvent(event);
}

void newSessionActions(uint32_t sid) {
  if (sid != 0 && QIVConfig::getInstance()->reportStrategy() == QIVStrategySessionStart) {
    QIVStore::getInstance()->sendCachedEvents(-1);
  }
  auto env = std::make_shared<QIVSessionEnv>();
  env->sid = sid;
  env->mid = QIVHelper::getInstance()->getMid();
  reportEvent(env);
  tryReportAdditionInfo(true);
}

uint32_t durationSince(uint32_t begin) {
  uint32_t now = now32();
  return now > begin ? now - begin : 1;
}

void storeQuietly(const std::shared_ptr<QIVEvent>& event) {
  QIVStore::getInstance()->storeEvent(event, nullptr);
}

void instantPath(const std::shared_ptr<QIVEvent>& event) {
  QIVStore* store = QIVStore::getInstance();
  if (store->storedEventCount() != 0) {
    // Older events go first.
    store->storeEvent(event, [store] { store->sendCachedEvents(-1); });
    return;
  }
  QIVDispatcher::getInstance()->sendEvent(event, [event](SendOutcome outcome) {
    if (outcome == SendOutcome::Accepted) {
      QIVStore::getInstance()->sendCachedEvents(-1);
    } else if (outcome != SendOutcome::TooLarge) {
      storeQuietly(event);
    }
  });
}

void periodStrategy(const std::shared_ptr<QIVEvent>& event) {
  storeQuietly(event);
  fnd::NSUserDefaults* defaults = fnd::NSUserDefaults::standardUserDefaults();
  long long sent = defaults->integerForKey(kDataSentKey);
  long long now = now32();
  long long period = (long long)QIVConfig::getInstance()->sendPeriodMinutes() * 60;
  if (sent != 0 && now - sent < period) return;
  if (sent != 0) QIVStore::getInstance()->sendCachedEvents(-1);
  defaults->setInteger(now, kDataSentKey);
  defaults->synchronize();
}

void route(const std::shared_ptr<QIVEvent>& event) {
  QIVConfig* cfg = QIVConfig::getInstance();
  if (!cfg->statEnable()) return;
  if (cfg->debugEnable()) qivDebug("Report event :%s", event->toJsonString().c_str());
  int strategy = cfg->reportStrategy();
  Reach reach = internetReach();
  if (strategy == QIVStrategyWifiOnly) {
    // Kept until Wi-Fi is there and the endpoint takes it.
    if (!reach.wifi) {
      qivDebug("Store event since no active wifi network.");
      storeQuietly(event);
    } else {
      instantPath(event);
    }
    return;
  }
  if (!reach.reachable) {
    qivLog("Store event since no active network.");
    storeQuietly(event);
    return;
  }
  if (cfg->smartReporting() && reach.wifi && strategy >= QIVStrategyInstant &&
      strategy <= QIVStrategyDeveloper) {
    strategy = QIVStrategyInstant;
  }
  QIVStore* store = QIVStore::getInstance();
  switch (strategy) {
    case QIVStrategyInstant: instantPath(event); break;
    case QIVStrategyBatch:
      store->storeEvent(event, [store] {
        uint32_t min = QIVConfig::getInstance()->minBatchReportCount();
        if (store->storedEventCount() >= min) {
          store->sendCachedEvents(int(min));
        } else {
          qivDebug("Stored event count:%u", store->storedEventCount());
        }
      });
      break;
    case QIVStrategySessionStart:
    case QIVStrategyDeveloper: storeQuietly(event); break;
    case QIVStrategyInstantOnWifi:
      if (reach.wifi) {
        instantPath(event);
      } else {
        storeQuietly(event);
      }
      break;
    case QIVStrategyPeriod: periodStrategy(event); break;
    default: qivLog("Not supported report strategy:%d", strategy); break;
  }
}

}  // namespace

void reportOneEvent(std::shared_ptr<QIVEvent> event) {
  if (!event) {
    qivDebug("[WARN]NULL event to report.");
    return;
  }
  FacadeState& s = state();
  int limit = QIVConfig::getInstance()->maxSessionStatReportCount();
  if (limit > 0 && s.sessionEventCount >= limit) return;
  ++s.sessionEventCount;
  QIV* qiv = g_instance;
  qivAsync(qiv->m_queue, [event] { route(event); });
}

void reportEvent(std::shared_ptr<QIVEvent> event) {
  FacadeState& s = state();
  if (g_instance) {
    std::deque<std::shared_ptr<QIVEvent>> pending;
    {
      std::lock_guard<std::mutex> g(s.pendingLock);
      pending.swap(s.pending);
    }
    for (auto& e : pending) reportOneEvent(e);
    reportOneEvent(std::move(event));
    return;
  }
  qivLog("[WARN]QIV's init method is NOT invoked.");
  std::lock_guard<std::mutex> g(s.pendingLock);
  if (s.pending.size() < kMaxPendingEvents) {
    s.pending.push_back(std::move(event));
  } else {
    qivLog("[ERROR]Too many cached sending events befor QIV started.");
  }
}

uint32_t generateSessionID() {
  FacadeState& s = state();
  s.sessionEventCount = 0;
  uint32_t now = now32();
  {
    std::lock_guard<std::mutex> g(s.sessionLock);
    s.sessionEndTs = uint32_t(
        fnd::NSCalendar::currentCalendar().startOfNextDay(fnd::NSDate(double(now))).timeIntervalSince1970());
  }
  return drawSessionId();
}

uint32_t getSessionID(bool renew) {
  FacadeState& s = state();
  uint32_t now = now32();
  bool fresh = false;
  uint32_t sid;
  {
    std::unique_lock<std::mutex> g(s.sessionLock);
    bool timedOut = renew && now - s.lastActiveTs >= QIVConfig::getInstance()->sessionTimeoutSecs();
    bool pastMidnight = now >= s.sessionEndTs;
    if (timedOut || pastMidnight || s.sessionId == 0) {
      if (!timedOut && !pastMidnight) qivLog("session == 0");
      g.unlock();
      uint32_t id = generateSessionID();
      g.lock();
      s.sessionId = id;
      fresh = true;
    }
    s.lastActiveTs = now;
    sid = s.sessionId;
  }
  if (fresh) newSessionActions(sid);
  return sid;
}

std::string getCustomeEventKey(const std::string& eventId, const std::optional<fnd::Array>& args) {
  std::string key = eventId + "[";
  if (args) {
    for (const fnd::Value& v : *args) key += formatted(v);
  }
  return key;
}

std::string getCustomeKeyValueEventKey(const std::string& eventId,
                                       const std::optional<fnd::Dictionary>& props) {
  std::string key = eventId + "{";
  if (props) {
    for (const auto& e : props->entries()) key += formatted(e.first) + formatted(e.second);
  }
  return key;
}

QIV* QIV::existingInstance() { return g_instance; }

QIV* QIV::getInstance() {
  std::lock_guard<std::mutex> g(instanceMutex());
  if (!g_instance) {
    QIV* q = new QIV();
    g_instance = q;
    // Once the facade stands, so that the crash's event finds it.
    q->startCrashCapture();
    // Stored events are sent only once the facade stands.
    if (QIVConfig::getInstance()->reportStrategy() == QIVStrategySessionStart) {
      QIVStore::getInstance()->sendCachedEvents(-1);
    }
  }
  return g_instance;
}

QIV::QIV() : m_queue(fnd::dispatch_queue_create("OrvexAnalysis")) {
  QIVStore* store = QIVStore::getInstance();
  QIVDataConfigHolder::initSingleton([] {});
  QIVHelper::getInstance()->getUser();
  store->launch();
  qivLog("[[NSNotificationCenter defaultCenter] start");
  fnd::NSNotificationCenter* center = fnd::NSNotificationCenter::defaultCenter();
  center->addObserver(this, fnd::UIApplicationWillResignActiveNotification, nullptr,
                      [this](const fnd::NSNotification&) { onWillApplicationResignActive(); });
  center->addObserver(this, fnd::UIApplicationDidEnterBackgroundNotification, nullptr,
                      [this](const fnd::NSNotification&) { onWillApplicationEnterBackground(); });
  center->addObserver(this, fnd::UIApplicationDidBecomeActiveNotification, nullptr,
                      [this](const fnd::NSNotification&) { onDidApplicationBecomeActive(); });
  center->addObserver(this, fnd::UIApplicationWillEnterForegroundNotification, nullptr,
                      [this](const fnd::NSNotification&) { onWillApplicationEnterForeground(); });
  center->addObserver(this, fnd::UIApplicationWillTerminateNotification, nullptr,
                      [this](const fnd::NSNotification&) { onWillApplicationWillTerminate(); });
}

QIV::~QIV() { fnd::NSNotificationCenter::defaultCenter()->removeObserver(this); }

void QIV::startCrashCapture() {
  if (!QIVConfig::getInstance()->autoExceptionCaught()) return;
  std::shared_ptr<QIVCrashReporter> reporter = QIVCrashReporter::sharedReporter();
  auto enable = [reporter] {
    fnd::NSError error("QIVErrorDomain", 1,
                       fnd::Dictionary{{fnd::NSLocalizedDescriptionKey, "no crash-report capturer"}});
    if (!reporter || !reporter->enableCrashReporter(&error))
      qivLog("Warning: Could not enable crash reporter: %s", error.description().c_str());
  };
  if (reporter && reporter->hasPendingCrashReport()) {
    qivAsync(m_queue, [this, enable] {
      handleCrashReport();
      enable();
    });
  } else {
    enable();
  }
}

void QIV::handleCrashReport() {
  std::shared_ptr<QIVCrashReporter> reporter = QIVCrashReporter::sharedReporter();
  if (!reporter) return;
  fnd::NSError error;
  std::optional<fnd::Bytes> data = reporter->loadPendingCrashReport(&error);
  if (!data) {
    qivLog("Could not load crash report: %s", error.description().c_str());
  } else if (std::shared_ptr<QIVCrashReport> report = reporter->parseCrashReport(*data, &error)) {
    auto event = std::make_shared<QIVErrorEvent>();
    // A fresh id of its own, as an exception's; the session stays.
    event->sid = drawSessionId();
    event->error = reporter->plainTextOfReport(*report);
    event->attr = 1;
    reportEvent(event);
  } else {
    qivLog("Could not parse crash report");
  }
  reporter->purgePendingCrashReport();
}

std::string QIV::qivCurrentPage() const {
  std::lock_guard<std::mutex> g(m_pageLock);
  return m_currentPage;
}

std::string QIV::lastPage() const {
  std::lock_guard<std::mutex> g(m_pageLock);
  return m_lastPage;
}

void QIV::startWithAppkey(const std::string& appKey) {
  if (!statOn()) return;
  if (appKey.empty()) {
    qivLog("[ERROR]Failed to star qiv sdk with nil/empty appkey.");
    return;
  }
  QIVConfig* cfg = QIVConfig::getInstance();
  std::string held = cfg->appkey();
  cfg->setAppkey(held.empty() ? appKey : held + "|" + appKey);
  qivLog("QIV instance started");
  getInstance();
  getSessionID(true);
}

bool QIV::startWithAppkeyCheckedSdkVersion(const std::string& appKey, const std::string& expected) {
  if (fnd::compareNumeric(expected, kQivSdkVersion) == fnd::NSOrderedDescending) {
    qivLog("[ERROR]Current SDK's version %s is lower than expected %s, use latest QIV SDK instead.",
           kQivSdkVersion, expected.c_str());
    QIVConfig::getInstance()->setStatEnable(false);
    return false;
  }
  startWithAppkey(appKey);
  return true;
}

void QIV::commitCachedStats(int maxCount) {
  if (!statOn()) return;
  if (g_instance) {
    QIVStore::getInstance()->sendCachedEvents(maxCount);
  } else {
    qivLog("[WARN]QIV's init method is NOT invoked.");
  }
}

void QIV::trackPageViewBegin(const std::string& page) {
  if (!statOn()) return;
  if (page.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty page.");
    return;
  }
  if (QIV* q = g_instance) {
    std::lock_guard<std::mutex> g(q->m_pageLock);
    q->m_currentPage = page;
  }
  trackDirectPageViewBegin(page);
}

void QIV::trackPageViewEnd(const std::string& page) {
  if (!statOn()) return;
  if (page.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty page.");
    return;
  }
  trackDirectPageViewEnd(page);
  if (QIV* q = g_instance) {
    std::lock_guard<std::mutex> g(q->m_pageLock);
    q->m_currentPage.clear();
  }
}

void QIV::trackDirectPageViewBegin(const std::string& page) {
  if (!statOn()) return;
  if (page.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty page.");
    return;
  }
  qivDebug("Trace begin page:%s", page.c_str());
  tryReportAdditionInfo(false);
  FacadeState& s = state();
  bool stored = false;
  {
    std::lock_guard<std::mutex> g(s.pageLock);
    if (s.pageTimers.count(page)) {
      qivLog("[ERROR]Duplicate entry page %s", page.c_str());
    } else if (s.pageTimers.size() < QIVConfig::getInstance()->maxParallelTimingEvents()) {
      s.pageTimers[page] = now32();
      stored = true;
    } else {
      qivLog("[ERROR]Too many parallel page events in memory.");
    }
  }
  if (stored) getSessionID(true);
}

void QIV::trackDirectPageViewEnd(const std::string& page) {
  if (!statOn()) return;
  if (page.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty page.");
    return;
  }
  FacadeState& s = state();
  std::shared_ptr<QIVPageView> event;
  {
    std::lock_guard<std::mutex> g(s.pageLock);
    auto it = s.pageTimers.find(page);
    if (it == s.pageTimers.end()) {
      qivLog("[ERROR]NULL entry for page:%s", page.c_str());
      return;
    }
    event = std::make_shared<QIVPageView>();
    event->page = page;
    QIV* q = g_instance;
    if (q) event->refer = q->lastPage();
    event->sid = getSessionID(false);
    event->duration = durationSince(it->second);
    s.pageTimers.erase(it);
    if (q) {
      std::lock_guard<std::mutex> pg(q->m_pageLock);
      q->m_lastPage = page;
    }
  }
  reportEvent(event);
}

void QIV::trackException(const std::string& description, const std::vector<std::string>& callStack) {
  if (!statOn()) return;
  std::string stack;
  for (size_t i = 0; i < callStack.size(); ++i) stack += (i ? "\n" : "") + callStack[i];
  auto event = std::make_shared<QIVErrorEvent>();
  event->error = description + "\n" + stack;
  event->attr = 1;
  // A fresh id of its own; the session's counters stay as they are.
  event->sid = drawSessionId();
  reportEvent(event);
}

void QIV::trackError(const std::string& error) {
  if (!statOn()) return;
  if (error.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty error.");
    return;
  }
  auto event = std::make_shared<QIVErrorEvent>();
  event->error = error;
  event->attr = 0;
  event->sid = getSessionID(false);
  reportEvent(event);
}

namespace {

void beginTimed(const std::string& eventId, const std::string& key) {
  if (eventId.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty event_id.");
    return;
  }
  tryReportAdditionInfo(false);
  FacadeState& s = state();
  std::lock_guard<std::mutex> g(s.eventLock);
  if (s.eventTimers.count(key)) {
    qivLog("[ERROR]Duplicate key %s for event_id:%s", key.c_str(), eventId.c_str());
  } else if (s.eventTimers.size() < QIVConfig::getInstance()->maxParallelTimingEvents()) {
    s.eventTimers[key] = now32();
  } else {
    qivLog("[ERROR]Too many parallel events in memory.");
  }
}

std::shared_ptr<QIVCustomEvent> endTimed(const std::string& eventId, const std::string& key) {
  if (eventId.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty event_id.");
    return nullptr;
  }
  FacadeState& s = state();
  std::lock_guard<std::mutex> g(s.eventLock);
  auto it = s.eventTimers.find(key);
  if (it == s.eventTimers.end()) {
    qivLog("[ERROR]NULL key %s for event_id:%s", key.c_str(), eventId.c_str());
    return nullptr;
  }
  auto event = std::make_shared<QIVCustomEvent>();
  event->eventID = eventId;
  event->sid = getSessionID(false);
  event->duration = durationSince(it->second);
  s.eventTimers.erase(it);
  return event;
}

}  // namespace

void QIV::trackCustomEvent(const std::string& eventId, const std::optional<fnd::Array>& args) {
  if (!statOn()) return;
  tryReportAdditionInfo(false);
  auto event = std::make_shared<QIVCustomEvent>();
  event->eventID = eventId;
  event->args = args;
  event->sid = getSessionID(false);
  reportEvent(event);
}

void QIV::trackCustomEventBegin(const std::string& eventId, const std::optional<fnd::Array>& args) {
  if (!statOn()) return;
  beginTimed(eventId, getCustomeEventKey(eventId, args));
}

void QIV::trackCustomEventEnd(const std::string& eventId, const std::optional<fnd::Array>& args) {
  if (!statOn()) return;
  if (auto event = endTimed(eventId, getCustomeEventKey(eventId, args))) {
    event->args = args;
    reportEvent(event);
  }
}

void QIV::trackCustomKeyValueEvent(const std::string& eventId, const std::optional<fnd::Dictionary>& props) {
  if (!statOn()) return;
  if (eventId.empty()) {
    qivLog("[ERROR]Failed to trace nil/empty event_id.");
    return;
  }
  tryReportAdditionInfo(false);
  auto event = std::make_shared<QIVCustomEvent>();
  event->eventID = eventId;
  event->kvs = props;
  event->sid = getSessionID(false);
  reportEvent(event);
}

void QIV::trackCustomKeyValueEventBegin(const std::string& eventId,
                                        const std::optional<fnd::Dictionary>& props) {
  if (!statOn()) return;
  beginTimed(eventId, getCustomeKeyValueEventKey(eventId, props));
}

void QIV::trackCustomKeyValueEventEnd(const std::string& eventId,
                                      const std::optional<fnd::Dictionary>& props) {
  if (!statOn()) return;
  if (auto event = endTimed(eventId, getCustomeKeyValueEventKey(eventId, props))) {
    event->kvs = props;
    reportEvent(event);
  }
}

void QIV::startNewSession() {
  if (statOn()) getSessionID(true);
}

void QIV::stopSession() {
  if (!g_instance) {
    qivLog("[WARN]QIV's init method is NOT invoked.");
    return;
  }
  FacadeState& s = state();
  std::lock_guard<std::mutex> g(s.sessionLock);
  s.lastActiveTs = 0;
}

void QIV::reportLumo(const std::string& account) {
  if (!statOn()) return;
  QIVConfig::getInstance()->setLumo(account);
  getSessionID(false);
  tryReportAdditionInfo(true);
}

void QIV::reportAppMonitorStat(std::shared_ptr<QIVAppMonitorStat> stat) {
  if (!statOn()) return;
  if (!stat || stat->interface.empty()) {
    qivLog(
        "[ERROR]Invalid arguments for reportAppMonitorStat:NULL stat object or null interface name in stat "
        "object.");
    return;
  }
  auto event = std::make_shared<QIVMonitorStatEvent>();
  event->stat = std::move(stat);
  event->sid = getSessionID(false);
  reportEvent(event);
}

void QIV::trackGameUser(const std::string& uid, const std::string& world, const std::string& level) {
  if (!statOn()) return;
  if (uid.empty()) {
    qivLog("[ERROR]Invalid arguments for trackGameUser: null uid.");
    return;
  }
  auto event = std::make_shared<QIVGameUserEvent>();
  event->uid = uid;
  event->world = world;
  event->level = level;
  event->sid = getSessionID(false);
  reportEvent(event);
}

void QIV::onWillApplicationResignActive() {
  if (!statOn()) return;
  qivDebug("onWillApplicationResignActive");
  getSessionID(false);
  std::string page = qivCurrentPage();
  if (!page.empty()) trackDirectPageViewEnd(page);
}

void QIV::onWillApplicationEnterBackground() {
  if (statOn()) getSessionID(false);
}

void QIV::onDidApplicationBecomeActive() {
  if (!statOn()) return;
  qivDebug("onDidApplicationBecomeActive");
  getSessionID(true);
  std::string page = qivCurrentPage();
  if (!page.empty()) trackDirectPageViewBegin(page);
}

void QIV::onWillApplicationEnterForeground() {
  if (statOn()) getSessionID(true);
}

void QIV::onWillApplicationWillTerminate() {
  qivDebug("QIV shutdown.");
  drainQueues();
  QIVStore::getInstance()->closeDB();
}

void QIV::setRandomSource(std::function<uint32_t()> draw) {
  FacadeState& s = state();
  std::lock_guard<std::mutex> g(s.drawLock);
  s.draw = std::move(draw);
}

void QIV::drainQueues() {
  while (qivWorkPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void QIV::resetForTesting() {
  drainQueues();
  QIV* q;
  {
    std::lock_guard<std::mutex> g(instanceMutex());
    q = g_instance.exchange(nullptr);
  }
  delete q;
  QIVDataConfigHolder::resetForTesting();
  QIVDispatcher::resetForTesting();
  QIVStore::resetForTesting();
  QIVHelper::resetForTesting();
  QIVConfig::getInstance()->resetForTesting();
  resetEventSequenceForTesting();
  FacadeState& s = state();
  {
    std::lock_guard<std::mutex> g(s.pendingLock);
    s.pending.clear();
  }
  {
    std::lock_guard<std::mutex> g(s.pageLock);
    s.pageTimers.clear();
  }
  {
    std::lock_guard<std::mutex> g(s.eventLock);
    s.eventTimers.clear();
  }
  {
    std::lock_guard<std::mutex> g(s.sessionLock);
    s.sessionId = s.lastActiveTs = s.sessionEndTs = 0;
  }
  s.sessionEventCount = 0;
  s.additionSent = false;
}

}  // namespace qiv
