#include "sources/eventrecord/AnaNetFlowEventRecorder.h"

#include "compat/foundation/Clock.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"

namespace vny {

namespace {
std::mutex& slotLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AnaNetFlowEventRecorder>& slot() {
  static std::shared_ptr<AnaNetFlowEventRecorder>* s = new std::shared_ptr<AnaNetFlowEventRecorder>;
  return *s;
}
}  // namespace

std::shared_ptr<AnaNetFlowEventRecorder> AnaNetFlowEventRecorder::sharedInstance() {
  std::lock_guard<std::mutex> g(slotLock());
  if (!slot()) slot() = std::make_shared<AnaNetFlowEventRecorder>();
  return slot();
}

void AnaNetFlowEventRecorder::resetForTesting() {
  std::lock_guard<std::mutex> g(slotLock());
  slot().reset();
}

bool AnaNetFlowEventRecorder::enable(bool on) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_enabled = on;
  }
  AnaNetFlowRecorder::sharedInstance()->setOtherNotifier(on ? sharedInstance() : nullptr);
  return true;
}

bool AnaNetFlowEventRecorder::enabled() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_enabled;
}

bool AnaNetFlowEventRecorder::clean(bool isWiFi) {
  std::lock_guard<std::mutex> g(m_lock);
  kind(isWiFi) = Kind();
  return true;
}

bool AnaNetFlowEventRecorder::checkNetFlowEvent(bool isWiFi) {
  fnd::NSError error;
  PersistObjectPtr row = AnaSqlitePersistHandler::getDefaultHandler()->getObjectById(
      isWiFi ? kWifiRecordId : kMobileRecordId, &error);
  if (!error.domain().empty()) return false;
  if (row) return true;
  clean(isWiFi);
  return false;
}

void AnaNetFlowEventRecorder::onNetFlowHappened(const std::string&, const std::string&, long, bool isWiFi,
                                                long upFlowBytes, long downFlowBytes, double reqTime) {
  checkNetFlowEvent(isWiFi);
  if (!AnalyticsEventModule::sharedInstance()->isEnabled()) return;
  AnaModel* model = AnaModel::getDefualtAnaModel();
  double t = reqTime != 0 ? reqTime : fnd::Clock::now();
  if (model->gotServerTime()) t += double(model->serverTimeDelta());
  std::lock_guard<std::mutex> g(m_lock);
  Kind& k = kind(isWiFi);
  if (k.startTime == 0) k.startTime = int64_t(t) * 1000;
  int32_t up = int32_t(k.upFlow + upFlowBytes);
  int32_t down = int32_t(k.downFlow + downFlowBytes);
  int32_t count = k.count + 1;
  fnd::Dictionary params;
  params.setObject(fnd::Value((long)up), fnd::Value("upconsumed"));
  params.setObject(fnd::Value(int(count)), fnd::Value("timescounted"));
  params.setObject(fnd::Value((long long)k.startTime), fnd::Value("starttime"));
  if (!k.event) {
    k.event = std::make_shared<NSEventRecord>();
    k.event->setId(isWiFi ? kWifiRecordId : kMobileRecordId);
  }
  EventRecordHandler::getDefaultHandler()->createRecordObject(
      k.event.get(), isWiFi ? "vny_upload_wifi_consumed" : "vny_upload_nowifi_consumed", true, 0, down,
      &params);
  fnd::NSError error;
  if (!AnaSqlitePersistHandler::getDefaultHandler()->updateObject(*k.event, &error))
    vnyLog("ERROR: update net flow event failed %s", error.description().c_str());
  k.upFlow = up;
  k.downFlow = down;
  k.count = count;
}

void AnaNetFlowEventRecorder::onDayNetFlowOverload(const std::string& day, int counts, long upFlow,
                                                   long downFlow) {
  if (!AnalyticsEventModule::sharedInstance()->isEnabled()) return;
  fnd::Dictionary params;
  params.setObject(fnd::Value(day), fnd::Value("day"));
  params.setObject(fnd::Value(downFlow), fnd::Value("downConsumed"));
  params.setObject(fnd::Value(counts), fnd::Value("counts"));
  // The recorder raises the day limit before it tells of it, and the limit
  // refuses every recorded event: this one, which reports the limit, goes
  // to the real-time buffer directly.
  auto r = std::make_shared<NSEventRecord>();
  EventRecordHandler::getDefaultHandler()->createRecordObject(r.get(), "vny_upload_maxdayflow_reached", true,
                                                              0, upFlow, &params);
  r->setPriority(kEventPriorityRealTime);
  AnaRealTimeEventHandler::sharedInstance()->saveObject(r);
}

}  // namespace vny
