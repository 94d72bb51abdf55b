#include "sources/eventrecord/AnaRealTimeEventHandler.h"

#include <vector>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/Thread.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"

namespace vny {

namespace {

// One buffer for the plain and the merging handler.
struct RealTimeState {
  std::vector<std::shared_ptr<NSEventRecord>> buffer;
  std::shared_ptr<fnd::NSTimer> timer;
  bool scheduleStart = false;
  bool disabled = false;
  AnaUplaodNotifier* listener = nullptr;
  int userDuration = 0;
  bool userDurationSet = false;
  int userCount = 0;
  bool userCountSet = false;
};

RealTimeState& state() {
  static RealTimeState* s = new RealTimeState;
  return *s;
}

bool serverRules() { return Analytics::getDefualtAnalytics()->localStrategy()->useServer; }

}  // namespace

std::recursive_mutex& AnaRealTimeEventHandler::sharedLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

AnaRealTimeEventHandler* AnaRealTimeEventHandler::sharedInstance() {
  static AnaRealTimeEventHandler* h = new AnaRealTimeEventHandler;
  return h;
}

AnaRealTimeMergeEventHandler* AnaRealTimeMergeEventHandler::sharedInstance() {
  static AnaRealTimeMergeEventHandler* h = new AnaRealTimeMergeEventHandler;
  return h;
}

void AnaRealTimeEventHandler::resetForTesting() {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  if (state().timer) state().timer->invalidate();
  state() = RealTimeState();
  sharedInstance()->m_realEventDuration = kDefaultDurationMinutes;
  sharedInstance()->m_realEventMaxCount = kDefaultMaxCount;
}

void AnaRealTimeEventHandler::saveObject(const std::shared_ptr<NSEventRecord>& record) {
  addToBuffer(record);
}

void AnaRealTimeEventHandler::addToBuffer(const std::shared_ptr<NSEventRecord>& record) {
  Next next;
  {
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    next = pushLocked(record);
  }
  proceed(next);
}

AnaRealTimeEventHandler::Next AnaRealTimeEventHandler::pushLocked(
    const std::shared_ptr<NSEventRecord>& record) {
  RealTimeState& s = state();
  if (!record || s.disabled) return Next::None;
  s.buffer.push_back(record);
  int threshold =
      s.userCount >= 1 && s.userCountSet && !serverRules() ? s.userCount : int(m_realEventMaxCount);
  if (int(s.buffer.size()) >= threshold) return Next::Fire;
  if (s.scheduleStart) return Next::None;
  s.scheduleStart = true;
  return Next::Arm;
}

void AnaRealTimeEventHandler::proceed(Next next) {
  if (next == Next::Fire) {
    fireSchedule();
  } else if (next == Next::Arm) {
    if (fnd::NSThread::isMainThread()) {
      initTimer();
    } else {
      fnd::performOnMainThread([this] { initTimer(); }, false);
    }
  }
}

void AnaRealTimeEventHandler::saveObjectAndPerformUpload(const std::shared_ptr<NSEventRecord>& record) {
  if (!record) return;
  {
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    state().buffer.push_back(record);
  }
  fireSchedule();
}

void AnaRealTimeEventHandler::initTimer() {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  RealTimeState& s = state();
  if (s.timer || s.disabled || !s.scheduleStart) return;
  double seconds = s.userDuration >= 1 && s.userDurationSet && !serverRules()
                       ? double(s.userDuration)
                       : double(m_realEventDuration) * 60;
  s.timer =
      fnd::NSTimer::scheduledTimerWithTimeInterval(seconds, false, [this](fnd::NSTimer*) { fireSchedule(); });
}

void AnaRealTimeEventHandler::clearTimer() {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  RealTimeState& s = state();
  if (s.timer) s.timer->invalidate();
  s.timer.reset();
  s.scheduleStart = false;
}

void AnaRealTimeEventHandler::fireSchedule() {
  AnaUplaodNotifier* listener = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    clearTimer();
    if (!state().buffer.empty()) listener = state().listener;
  }
  // Told outside the lock: the listener packs the buffer under its own.
  if (listener) listener->reachMaxsize();
}

std::shared_ptr<NSRequestPackage> AnaRealTimeEventHandler::getUploadPkg(long byteLimit) {
  std::vector<std::shared_ptr<NSEventRecord>> taken;
  {
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    taken.swap(state().buffer);
    clearTimer();
  }
  if (taken.empty()) return nullptr;
  auto package = std::make_shared<NSEventRecordPackage>();
  PersistObjects overflow;
  long sum = 0;
  bool full = false;
  for (const auto& r : taken) {
    sum += r->encLength();
    if (!full && (byteLimit < 1 || sum < byteLimit)) {
      package->list.push_back(r);
    } else {
      full = true;
      overflow.push_back(r);
    }
  }
  if (!overflow.empty()) {
    fnd::NSError error;
    if (!AnaSqlitePersistHandler::getDefaultHandler()->saveObjects(overflow, &error))
      vnyLog("ERROR: error in save dropeed datas when fetch data with byte limit %s",
             error.description().c_str());
  }
  if (package->list.empty()) return nullptr;
  return NSRequestPackage::fromModel(kCmdRealTimeUpload, package);
}

void AnaRealTimeEventHandler::flushObjectsToDB() {
  PersistObjects list;
  {
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    clearTimer();
    for (const auto& r : state().buffer) list.push_back(r);
    state().buffer.clear();
  }
  if (list.empty()) return;
  fnd::NSError error;
  if (!AnaSqlitePersistHandler::getDefaultHandler()->saveObjects(list, &error))
    vnyLog("ERROR: flush to db failed %s", error.description().c_str());
}

void AnaRealTimeEventHandler::saveObjectsToLocalDB(const std::shared_ptr<NSRequestPackage>& package) {
  auto body = package ? std::dynamic_pointer_cast<NSEventRecordPackage>(package->sBuffer) : nullptr;
  if (!body) return;
  vnyLog("INFO:  VNY Realtime event uploader failed, and save %d records to database",
         int(body->list.size()));
  AnaLocalDataRecordInterface::sharedInstance()->saveObjects(body->getPkgElements());
}

void AnaRealTimeEventHandler::reachMaxsize() {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  std::shared_ptr<NSRequestPackage> package = getUploadPkg(-1);
  auto body = package ? std::dynamic_pointer_cast<NSEventRecordPackage>(package->sBuffer) : nullptr;
  if (body) AnaLocalDataRecordInterface::sharedInstance()->saveObjects(body->getPkgElements());
}

std::shared_ptr<NSEventRecord> AnaRealTimeEventHandler::findObjectByName(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  for (const auto& r : state().buffer) {
    if (r->eventName == name) return r;
  }
  return nullptr;
}

void AnaRealTimeEventHandler::setDisabled() {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  state().disabled = true;
  clearTimer();
}

void AnaRealTimeEventHandler::setMaxSizeDataListener(AnaUplaodNotifier* listener) {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  state().listener = listener;
}

void AnaRealTimeEventHandler::setUserRealEventDuratio(int seconds) {
  if (seconds < kUserDurationMin || seconds > kUserDurationMax) return;
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  state().userDuration = seconds;
  state().userDurationSet = true;
}

int AnaRealTimeEventHandler::getUserRealEventDuration() const {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  return state().userDuration;
}

void AnaRealTimeEventHandler::setUserRealEventCount(int count) {
  if (count < kUserCountMin || count > kUserCountMax) return;
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  state().userCount = count;
  state().userCountSet = true;
}

int AnaRealTimeEventHandler::getUserRealEventCount() const {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  return state().userCount;
}

size_t AnaRealTimeEventHandler::bufferedCount() const {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  return state().buffer.size();
}

double AnaRealTimeEventHandler::timerInterval() const {
  std::lock_guard<std::recursive_mutex> g(sharedLock());
  return state().timer && state().timer->isValid() ? state().timer->timeInterval() : 0;
}

void AnaRealTimeMergeEventHandler::saveObject(const std::shared_ptr<NSEventRecord>& record) {
  if (!record) return;
  EventRecordHandler* handler = EventRecordHandler::getDefaultHandler();
  Next next;
  {
    // Found, merged or added under one lock, so one name has one record.
    std::lock_guard<std::recursive_mutex> g(sharedLock());
    if (std::shared_ptr<NSEventRecord> buffered = findObjectByName(record->eventName)) {
      handler->mergeEvent(buffered.get(), record.get());
      return;
    }
    handler->initMergeEvent(record.get());
    next = pushLocked(record);
  }
  proceed(next);
}

}  // namespace vny
