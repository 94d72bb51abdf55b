#include "sources/speedtrack/SpeedTrackHandler.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <exception>
#include <thread>

#include "compat/foundation/Clock.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Text.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/AnalyticsModule.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"

namespace vny {

const char* const kSpeedCountDayKey = "AnaSpeedTrackCountDayKey";
const char* const kSpeedCountValKey = "AnaSpeedTrackCountDayVal";

namespace {

const char* const kNoNetwork = "ERROR: speed track check:net work not avaliable";
const char* const kMaxReached = "WARN: maxDaySpeedTrackCount reached, will not start speed track again";

std::mutex& handlerLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::shared_ptr<SpeedTrackHandler>& handlerSlot() {
  static auto* h = new std::shared_ptr<SpeedTrackHandler>;
  return *h;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The text's leading integer (blanks, a sign, digits), 0 without one.
int intValue(const std::string& s) {
  long v = std::strtol(s.c_str(), nullptr, 10);
  if (v > 0x7fffffffL) return 0x7fffffff;
  if (v < -0x7fffffffL - 1) return -0x7fffffff - 1;
  return static_cast<int>(v);
}

// The writer drops what comes while its full batch is being written; a
// run's results wait for that write (bounded), on the request queue.
const int kWriterWaitSliceMs = 5;
const int kWriterWaitSlices = 400;

void storeResult(const std::shared_ptr<NSSpeedResult>& result) {
  AnaLocalDataRecordInterface* writer = AnaLocalDataRecordInterface::sharedInstance();
  for (int i = 0; i < kWriterWaitSlices && writer->isFull(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(kWriterWaitSliceMs));
  writer->saveObject(result);
}

// The user event of a direct test, when the event module records.
void recordEvent(const char* name, const NSSpeedResult& r) {
  std::shared_ptr<AnalyticsModule> events = anaModuleOfKind(kModuleEvent);
  std::shared_ptr<AnaEventRecording> recording = anaEventRecording();
  if (!events || !recording || !events->isEnabled()) return;
  recording->recordUserEventAndUpload(name, r.resultCode == 0, static_cast<int32_t>(r.getTestElapse()),
                                      r.netFlowUsed, r.eventParams());
}

}  // namespace

std::shared_ptr<SpeedTrackHandler> SpeedTrackHandler::getDefaultHandler() {
  std::lock_guard<std::mutex> g(handlerLock());
  if (!handlerSlot()) handlerSlot() = std::make_shared<SpeedTrackHandler>();
  return handlerSlot();
}

void SpeedTrackHandler::resetForTesting() {
  std::lock_guard<std::mutex> g(handlerLock());
  handlerSlot().reset();
}

std::shared_ptr<NSSpeedMonitorSource> SpeedTrackHandler::speedsource() const {
  std::lock_guard<std::mutex> g(m_sourceLock);
  return m_source;
}

void SpeedTrackHandler::setSpeedsource(std::shared_ptr<NSSpeedMonitorSource> source) {
  std::lock_guard<std::mutex> g(m_sourceLock);
  m_source = std::move(source);
}

int SpeedTrackHandler::maxDaySpeedTrackCount() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_max;
}

void SpeedTrackHandler::setMaxDaySpeedTrackCount(int count) {
  std::lock_guard<std::mutex> g(m_lock);
  m_max = count;
}

int SpeedTrackHandler::daySpeedTrackcount() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_count;
}

std::string SpeedTrackHandler::dayStr() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_dayStr;
}

bool SpeedTrackHandler::loadSpeedCountData() {
  std::lock_guard<std::mutex> g(m_lock);
  m_dayStr = AnaDeviceUtil::getDayTimeStr();
  m_hasDay = true;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  fnd::Value day = model->getKey(kSpeedCountDayKey);
  if (day.isNull()) return true;
  if (day.isString() && day.stringValue() == m_dayStr) {
    fnd::Value count = model->getKey(kSpeedCountValKey);
    if (count.isNumber()) m_count = static_cast<int>(count.intValue());
  } else {
    model->unSetKey(kSpeedCountDayKey);
    model->unSetKey(kSpeedCountValKey);
  }
  return true;
}

void SpeedTrackHandler::persistLocked() {
  if (!m_hasDay) return;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  model->setKey(kSpeedCountDayKey, fnd::Value(m_dayStr));
  if (m_count > 0) model->setKey(kSpeedCountValKey, fnd::Value(m_count));
}

bool SpeedTrackHandler::persistSpeedCountData() {
  std::lock_guard<std::mutex> g(m_lock);
  persistLocked();
  return true;
}

bool SpeedTrackHandler::speedTrackCheck() {
  if (!AnalyticsSpeedModule::speedModuleEnabled()) return false;
  if (!AnaNetworkUtil::networkAvaliable()) {
    vnyLog("%s", kNoNetwork);
    return false;
  }
  std::shared_ptr<NSSpeedMonitorSource> source = speedsource();
  if (!source || !source->ipList || !source->domainList ||
      (source->ipList->empty() && source->domainList->empty())) {
    vnyLog("ERROR: no speed source");
    return false;
  }
  if (!m_loadedSpeedData.exchange(true)) loadSpeedCountData();
  std::lock_guard<std::mutex> g(m_lock);
  if (m_max == kSpeedNoDayLimit || m_count < m_max) return true;
  vnyLog("%s", kMaxReached);
  return false;
}

double SpeedTrackHandler::secondsToNextMidnight(double now) {
  time_t whole = static_cast<time_t>(std::floor(now));
  struct tm t;
  localtime_r(&whole, &t);
  t.tm_mday += 1;
  t.tm_hour = 0;
  t.tm_min = 0;
  t.tm_sec = 0;
  t.tm_isdst = -1;
  return static_cast<double>(mktime(&t)) - now;
}

void SpeedTrackHandler::countRun() {
  double wait = -1;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (m_max == kSpeedNoDayLimit) return;
    std::string today = AnaDeviceUtil::getDayTimeStr();
    if (m_hasDay && m_dayStr == today) {
      ++m_count;
    } else {
      m_dayStr = today;
      m_hasDay = true;
      m_count = 1;
    }
    persistLocked();
    if (m_count >= m_max) wait = secondsToNextMidnight(fnd::Clock::now());
  }
  if (wait < 0) return;
  vnyLog("%s", kMaxReached);
  std::weak_ptr<SpeedTrackHandler> self = getDefaultHandler();
  fnd::performOnMainThread(
      [self, wait] {
        if (auto h = self.lock()) h->initResetDaySpeedTrackTimer(wait);
      },
      false);
}

void SpeedTrackHandler::initResetDaySpeedTrackTimer(double seconds) {
  std::weak_ptr<SpeedTrackHandler> self = getDefaultHandler();
  fnd::NSTimer::scheduledTimerWithTimeInterval(seconds, false, [self](fnd::NSTimer*) {
    if (auto h = self.lock()) h->resetDaySpeedTrackSwitch();
  });
}

void SpeedTrackHandler::resetDaySpeedTrackSwitch() {
  std::lock_guard<std::mutex> g(m_lock);
  m_count = 0;
}

double SpeedTrackHandler::testTime() {
  double t = fnd::Clock::now();
  AnaModel* model = AnaModel::getDefualtAnaModel();
  if (model->gotServerTime()) t += static_cast<double>(model->serverTimeDelta());
  return t;
}

void SpeedTrackHandler::complete(NSSpeedResult& result, double t) {
  result.testTime = static_cast<int64_t>(std::floor(t)) * 1000;
  result.setTime(result.testTime);
  AnaModel* model = AnaModel::getDefualtAnaModel();
  std::string gateway = model->gatewayIP();
  if (!gateway.empty()) result.srcIp = gateway;
  result.apn = model->apn();
}

void SpeedTrackHandler::startSpeedTest() {
  UrlSpeedTracker* tracker = UrlSpeedTracker::sharedInstance();
  std::shared_ptr<NSSpeedMonitorSource> source = speedsource();
  if (!tracker) {
    vnyLog("ERROR: speed test tracker not set");
    return;
  }
  if (!source) {
    vnyLog("ERROR: testSrc is nil");
    return;
  }
  if (!AnaNetworkUtil::networkAvaliable()) {
    vnyLog("%s", kNoNetwork);
    return;
  }
  countRun();

  int made = 0;
  // One test of a source; false once the run's limit is reached.
  auto each = [&](auto&& test) {
    if (made >= kSpeedTestsPerRun) {
      vnyLog("WARN: reach max speed test count %d, will stop", kSpeedTestsPerRun);
      return false;
    }
    double t = testTime();
    test(t);
    ++made;
    return true;
  };
  auto report = [](const NSSpeedResult& r, const std::string& name, double t) {
    AnaNetFlowRecorder* flow = AnaNetFlowRecorder::sharedInstance();
    if (r.netFlowUsed <= 0 || !flow->enabled()) return;
    flow->onNetFlowHappened(name, "OK", static_cast<int32_t>(r.getTestElapse()), AnaNetworkUtil::activeWLAN(),
                            r.upFlow, r.downFlow, t);
  };

  for (const auto& s : source->ipList.value_or(IPSources())) {
    bool go = each([&](double t) {
      fnd::NSError error;
      std::shared_ptr<NSIPMonitor> r = tracker->testIPConnection(s.get(), &error);
      if (!error.domain().empty()) vnyLog("ERROR: SPEED_ERR: error test ip %s", error.description().c_str());
      if (!r) return;
      complete(*r, t);
      storeResult(r);
      report(*r, s->ip.value_or("") + ":" + std::to_string(s->port), t);
    });
    if (!go) return;
  }
  for (const auto& s : source->domainList.value_or(DomainSources())) {
    bool go = each([&](double t) {
      fnd::NSError error;
      std::shared_ptr<NSDomainMonitor> r = tracker->testDomainConnection(s.get(), &error);
      if (!error.domain().empty())
        vnyLog("ERROR: SPEED_ERR:error test domain %s", error.description().c_str());
      if (!r) return;
      complete(*r, t);
      storeResult(r);
      report(*r, s->url.value_or(""), t);
    });
    if (!go) return;
  }
  for (const auto& s : source->hostList.value_or(HostSources())) {
    bool go = each([&](double t) {
      fnd::NSError error;
      std::shared_ptr<NSHostMonitor> r = tracker->testHostConnection(s.get(), &error);
      if (!error.domain().empty()) vnyLog("ERROR: SPEED_ERR:error test host %s", error.description().c_str());
      if (!r) return;
      complete(*r, t);
      storeResult(r);
      report(*r, s->url.value_or(""), t);
    });
    if (!go) return;
  }
}

bool SpeedTrackHandler::testSpeedIp(const std::vector<std::string>& list) {
  if (list.empty()) {
    vnyLog("ERROR: No ipList");
    return false;
  }
  for (const std::string& item : list) {
    std::vector<std::string> parts = split(item, ':');
    if (parts.size() != 2) {
      vnyLog("ERROR: parameter is not valid,shoudl be ip:port but is %s", item.c_str());
      continue;
    }
    int port = intValue(parts[1]);
    if (port <= 0) {
      vnyLog("ERROR: parameter is not valid,port must > 0 but is %d %s", port, item.c_str());
      continue;
    }
    auto source = NSIPSource::initWithIP(parts[0], port);
    double t = testTime();
    fnd::NSError error;
    std::shared_ptr<NSIPMonitor> r =
        UrlSpeedTracker::sharedInstance()->testIPConnection(source.get(), &error);
    if (!error.domain().empty())
      vnyLog("ERROR: got an error when test ip %s -- %s", item.c_str(), error.description().c_str());
    if (!r) {
      vnyLog("ERROR: pfailed got ipspeed test result for %s", item.c_str());
      continue;
    }
    complete(*r, t);
    storeResult(r);
    recordEvent("vny_ipSpeed", *r);
  }
  return true;
}

bool SpeedTrackHandler::testSpeedDomain(const std::vector<std::string>& list) {
  if (list.empty()) {
    vnyLog("ERROR: No domainList");
    return false;
  }
  for (const std::string& item : list) {
    auto source = std::make_shared<NSDomainSource>();
    source->url = item;
    double t = testTime();
    fnd::NSError error;
    std::shared_ptr<NSDomainMonitor> r =
        UrlSpeedTracker::sharedInstance()->testDomainConnection(source.get(), &error);
    if (!error.domain().empty())
      vnyLog("ERROR: got an error when test domain %s -- %s", item.c_str(), error.description().c_str());
    if (!r) {
      vnyLog("ERROR: pfailed got domainspeed test result for %s", item.c_str());
      continue;
    }
    complete(*r, t);
    storeResult(r);
    recordEvent("vny_domainSpeed", *r);
  }
  return true;
}

bool SpeedTrackHandler::testSpeedHost(const std::vector<std::string>& list) {
  if (list.empty()) {
    vnyLog("ERROR: No hostList");
    return false;
  }
  for (const std::string& item : list) {
    // ";" between the parts: the host and the path are URLs and hold ":".
    std::vector<std::string> parts = split(item, ';');
    if (parts.size() != 4) {
      vnyLog("ERROR: parameter is not valid,shoudl be host;ip;port;url but is %s", item.c_str());
      continue;
    }
    int port = intValue(parts[2]);
    if (port <= 0) {
      vnyLog("ERROR: parameter is not valid,port must > 0 but is %d %s", port, item.c_str());
      continue;
    }
    auto source = std::make_shared<NSHostSource>();
    source->host = fnd::percentUnescape(parts[0]);
    source->ip = parts[1];
    source->port = port;
    source->url = fnd::percentUnescape(parts[3]);
    double t = testTime();
    fnd::NSError error;
    std::shared_ptr<NSHostMonitor> r =
        UrlSpeedTracker::sharedInstance()->testHostConnection(source.get(), &error);
    if (!error.domain().empty())
      vnyLog("ERROR: got an error when test host %s -- %s", item.c_str(), error.description().c_str());
    if (!r) {
      vnyLog("ERROR: pfailed got hostspeed test result for %s", item.c_str());
      continue;
    }
    complete(*r, t);
    storeResult(r);
    recordEvent("vny_hostSpeed", *r);
  }
  return true;
}

}  // namespace vny
