#include "sources/analytics/AnaNetFlowRecorder.h"

#include <atomic>
#include <vector>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/RunLoop.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaDeviceUtil.h"

namespace vny {

namespace {

const int kMobile = 0;
const int kWifi = 1;

std::atomic<AnaCommunicationNetFlowDelegate*> g_monitor{nullptr};

// The stored keys of one period: its text, then upload, download and count
// of the mobile network and of Wi-Fi.
struct PeriodKeys {
  const char* text;
  const char* values[2][3];
};
const PeriodKeys kDayKeys = {
    "AnaNetFlowDayKey",
    {{"AnaNetFlowDayVal", "AnaDownNetFlowDayVal", "AnaNetFlowDayCountVal"},
     {"AnaNetFlowDayWiFiVal", "AnaDownNetFlowDayWiFiVal", "AnaNetFlowDayCountWiFiVal"}}};
const PeriodKeys kMonthKeys = {
    "AnaNetFlowMonthKey",
    {{"AnaNetFlowMonthVal", "AnaDownNetFlowMonthVal", "AnaNetFlowMonthCountVal"},
     {"AnaNetFlowMonthWiFiVal", "AnaDownNetFlowMonthWiFiVal", "AnaNetFlowMonthCountWiFiVal"}}};

int* fieldOf(AnaNetFlowRecorder::Counters& c, int i) {
  return i == 0 ? &c.upFlow : i == 1 ? &c.downFlow : &c.count;
}

void unsetPeriod(AnaModel* model, const PeriodKeys& keys) {
  model->unSetKey(keys.text);
  for (auto& kind : keys.values) {
    for (const char* k : kind) model->unSetKey(k);
  }
}

// Loads a period's counters when its stored text is `now`; forgets the
// stored period when it is another.
void loadPeriod(AnaModel* model, const PeriodKeys& keys, const std::string& now,
                AnaNetFlowRecorder::Counters (&counters)[2]) {
  fnd::Value stored = model->getKey(keys.text);
  if (stored.isNull()) return;
  if (stored.stringValue() != now) {
    unsetPeriod(model, keys);
    return;
  }
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < 3; ++i) {
      fnd::Value v = model->getKey(keys.values[kind][i]);
      if (v.isNumber()) *fieldOf(counters[kind], i) = v.intValue();
    }
  }
}

void persistPeriod(AnaModel* model, const PeriodKeys& keys, const std::string& text,
                   AnaNetFlowRecorder::Counters (&counters)[2]) {
  if (text.empty()) return;
  model->setKey(keys.text, fnd::Value(text));
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < 3; ++i) {
      int v = *fieldOf(counters[kind], i);
      if (v > 0) model->setKey(keys.values[kind][i], fnd::Value(v));
    }
  }
}

// Counts one request into a period, starting the period afresh when its
// text is not `now`.
void countInto(AnaModel* model, const PeriodKeys& keys, const std::string& now, std::string& text,
               AnaNetFlowRecorder::Counters (&counters)[2], int kind, long up, long down) {
  if (text != now) {
    text = now;
    counters[kMobile] = AnaNetFlowRecorder::Counters();
    counters[kWifi] = AnaNetFlowRecorder::Counters();
    unsetPeriod(model, keys);
  }
  counters[kind].upFlow += int(up);
  counters[kind].downFlow += int(down);
  counters[kind].count += 1;
}

AnaNetFlowRecorder*& recorderSlot() {
  static AnaNetFlowRecorder* r = nullptr;
  return r;
}
std::mutex& recorderLock() {
  static std::mutex m;
  return m;
}

}  // namespace

void setAnaNetFlowMonitor(AnaCommunicationNetFlowDelegate* monitor) { g_monitor = monitor; }
AnaCommunicationNetFlowDelegate* anaNetFlowMonitor() { return g_monitor; }

AnaNetFlowRecorder* AnaNetFlowRecorder::sharedInstance() {
  std::lock_guard<std::mutex> guard(recorderLock());
  if (!recorderSlot()) recorderSlot() = new AnaNetFlowRecorder;
  return recorderSlot();
}

void AnaNetFlowRecorder::resetForTesting() {
  std::lock_guard<std::mutex> guard(recorderLock());
  if (recorderSlot() && g_monitor == recorderSlot()) g_monitor = nullptr;
  // Timers may still name the old one: it is kept for the process.
  static std::vector<AnaNetFlowRecorder*>* retired = new std::vector<AnaNetFlowRecorder*>;
  if (recorderSlot()) retired->push_back(recorderSlot());
  recorderSlot() = nullptr;
}

bool AnaNetFlowRecorder::enable(bool on) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_enabled = on;
  if (on) {
    setAnaNetFlowMonitor(this);
  } else {
    if (g_monitor == this) setAnaNetFlowMonitor(nullptr);
    m_hisDataLoaded = false;
  }
  return true;
}

void AnaNetFlowRecorder::setOtherNotifier(std::shared_ptr<AnaCommunicationNetFlowDelegate> notifier) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_other = std::move(notifier);
}

bool AnaNetFlowRecorder::loadData() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_hisDataLoaded) return false;
  loadLocked();
  return true;
}

void AnaNetFlowRecorder::loadLocked() {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  m_dayStr = AnaDeviceUtil::getDayTimeStr();
  loadPeriod(model, kDayKeys, m_dayStr, m_day);
  m_monthStr = AnaDeviceUtil::getMonthTimeStr();
  loadPeriod(model, kMonthKeys, m_monthStr, m_month);
  if (m_day[kMobile].upFlow > m_maxDayFlow) m_dayFlowRetained = true;
  m_hisDataLoaded = true;
}

bool AnaNetFlowRecorder::persistData() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  persistLocked();
  return true;
}

void AnaNetFlowRecorder::persistLocked() {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  persistPeriod(model, kDayKeys, m_dayStr, m_day);
  persistPeriod(model, kMonthKeys, m_monthStr, m_month);
}

bool AnaNetFlowRecorder::clean() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (int kind = 0; kind < 2; ++kind) {
    m_day[kind] = Counters();
    m_month[kind] = Counters();
  }
  return true;
}

bool AnaNetFlowRecorder::cleanPersistData() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  AnaModel* model = AnaModel::getDefualtAnaModel();
  for (const PeriodKeys* keys : {&kMonthKeys, &kDayKeys}) {
    model->removeKye(keys->text);
    for (auto& kind : keys->values) {
      for (const char* k : kind) model->removeKye(k);
    }
  }
  return true;
}

void AnaNetFlowRecorder::onNetFlowHappened(const std::string& url, const std::string& status, long,
                                           bool isWiFi, long upFlowBytes, long downFlowBytes,
                                           double reqTime) {
  std::shared_ptr<AnaCommunicationNetFlowDelegate> other;
  bool overload = false;
  std::string day;
  int counts = 0;
  long up = 0, down = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_enabled) return;
    if (!m_hisDataLoaded) loadLocked();
    AnaModel* model = AnaModel::getDefualtAnaModel();
    int kind = isWiFi ? kWifi : kMobile;
    countInto(model, kDayKeys, AnaDeviceUtil::getDayTimeStr(), m_dayStr, m_day, kind, upFlowBytes,
              downFlowBytes);
    countInto(model, kMonthKeys, AnaDeviceUtil::getMonthTimeStr(), m_monthStr, m_month, kind, upFlowBytes,
              downFlowBytes);
    persistLocked();
    other = m_other;
    if (other && !isWiFi && m_day[kMobile].upFlow > m_maxDayFlow && !m_dayFlowRetained) {
      overload = true;
      day = m_dayStr;
      counts = m_day[kMobile].count;
      up = m_day[kMobile].upFlow;
      down = m_day[kMobile].downFlow;
      m_dayFlowRetained = true;
    }
  }
  if (!other) return;
  other->onNetFlowHappened(url, status, 0, isWiFi, upFlowBytes, downFlowBytes, reqTime);
  if (!overload) return;
  other->onDayNetFlowOverload(day, counts, up, down);
  fnd::NSDate now = fnd::NSDate::date();
  double untilMidnight = fnd::NSCalendar::currentCalendar().startOfNextDay(now).timeIntervalSince1970() -
                         now.timeIntervalSince1970();
  fnd::performOnMainThread([this, untilMidnight] { initResetDayFlowTimer(untilMidnight); }, false);
}

void AnaNetFlowRecorder::initResetDayFlowTimer(double seconds) {
  fnd::NSTimer::scheduledTimerWithTimeInterval(seconds, false,
                                               [this](fnd::NSTimer*) { resetDayFlowSwitch(); });
}

void AnaNetFlowRecorder::resetDayFlowSwitch() { setDayFlowRetained(false); }

long AnaNetFlowRecorder::maxDayFlow() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_maxDayFlow;
}
void AnaNetFlowRecorder::setMaxDayFlow(long bytes) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_maxDayFlow = bytes;
}
bool AnaNetFlowRecorder::dayFlowRetained() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_dayFlowRetained;
}
void AnaNetFlowRecorder::setDayFlowRetained(bool on) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_dayFlowRetained = on;
}
bool AnaNetFlowRecorder::enabled() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_enabled;
}
void AnaNetFlowRecorder::setEnabled(bool on) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_enabled = on;
}
int AnaNetFlowRecorder::toDayFlow() const { return day(false).upFlow; }
int AnaNetFlowRecorder::totalFlow() const { return month(false).upFlow; }
AnaNetFlowRecorder::Counters AnaNetFlowRecorder::day(bool wifi) const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_day[wifi ? kWifi : kMobile];
}
AnaNetFlowRecorder::Counters AnaNetFlowRecorder::month(bool wifi) const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_month[wifi ? kWifi : kMobile];
}
std::string AnaNetFlowRecorder::dayStr() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_dayStr;
}
std::string AnaNetFlowRecorder::monthStr() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_monthStr;
}

}  // namespace vny
