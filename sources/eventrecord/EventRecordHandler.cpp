#include "sources/eventrecord/EventRecordHandler.h"

#include <cmath>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Text.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/AnaLocalDataRecordInterfaceWithEventMerge.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"

namespace vny {

namespace {

const char* const kNilName = "ERROR: got nil event name when create event reocord object";
// What a value may not hold unescaped: it would end the pair or the key.
const char* const kPairSeparators = "&=";

bool hasKey(const fnd::Dictionary* p, const char* key) { return p && p->find(fnd::Value(key)); }

// Escapes only what would make the pair ambiguous (model facts are plain
// texts, sent as they are otherwise).
std::string escapeSeparators(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '&' || c == '=') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[(unsigned char)c >> 4];
      out += hex[(unsigned char)c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

bool isReserved(const std::vector<std::string>& reserved, const std::string& key) {
  for (const auto& r : reserved)
    if (r == key) return true;
  return false;
}

int64_t numberOr0(const fnd::Dictionary& d, const char* key) {
  const fnd::Value* v = d.find(fnd::Value(key));
  return v && v->isNumber() ? v->longLongValue() : 0;
}

}  // namespace

EventRecordHandler* EventRecordHandler::getDefaultHandler() {
  static EventRecordHandler* h = new EventRecordHandler;
  return h;
}

EventRecordHandler::EventRecordHandler()
    : m_reserved{"vnyUT", "vnyEC", "vnyTE", "vnyTS", "vnyFC", "vnyFE", "vnyFS"} {}

bool EventRecordHandler::record(Store store, const std::string& name, bool ok, long elapse, long size,
                                const fnd::Dictionary* params) {
  if (anaNetFlowMonitor() && AnaNetFlowRecorder::sharedInstance()->dayFlowRetained()) {
    vnyLog("ERROR: got max day flow set ,will not enable event recortd");
    return false;
  }
  bool merging = store == Store::Merge || store == Store::MergeTemp || store == Store::MergeRealTime;
  if (store == Store::Local || store == Store::LocalTemp) {
    if (AnaLocalDataRecordInterface::sharedInstance()->isFull()) return false;
  } else if (store == Store::Merge || store == Store::MergeTemp) {
    if (AnaLocalDataRecordInterfaceWithEventMerge::sharedInstance()->isFull()) return false;
  }
  if (name.empty()) {
    vnyLog("%s", kNilName);
    return false;
  }
  auto r = std::make_shared<NSEventRecord>();
  createRecordObject(r.get(), name, ok, elapse, size, merging ? nullptr : params);
  if (merging) r->params = params ? *params : fnd::Dictionary();
  bool temp = store == Store::LocalTemp || store == Store::MergeTemp;
  r->setType(temp ? kPersistEventRecordBeforeStrategy : kPersistEventRecord);
  bool stored = store == Store::Local || store == Store::LocalTemp;
  r->setPriority(stored ? kEventPriorityStored : kEventPriorityRealTime);
  r->eventType = merging ? kEventTypeMerge : kEventTypePlain;
  bool saved = true;
  switch (store) {
    case Store::Local:
    case Store::LocalTemp: saved = AnaLocalDataRecordInterface::sharedInstance()->saveObject(r); break;
    case Store::RealTime: AnaRealTimeEventHandler::sharedInstance()->saveObject(r); break;
    case Store::RealTimeNow: AnaRealTimeEventHandler::sharedInstance()->saveObjectAndPerformUpload(r); break;
    case Store::Merge:
    case Store::MergeTemp:
      saved = AnaLocalDataRecordInterfaceWithEventMerge::sharedInstance()->saveObject(r);
      break;
    case Store::MergeRealTime: AnaRealTimeMergeEventHandler::sharedInstance()->saveObject(r); break;
  }
  if (!saved) vnyLog("ERROR: record writer full, event %s not recorded", name.c_str());
  return saved;
}

bool EventRecordHandler::recordUserEvent(const std::string& n, bool ok, long e, long s,
                                         const fnd::Dictionary* p) {
  return record(Store::Local, n, ok, e, s, p);
}
bool EventRecordHandler::recordTempUserEvent(const std::string& n, bool ok, long e, long s,
                                             const fnd::Dictionary* p) {
  return record(Store::LocalTemp, n, ok, e, s, p);
}
bool EventRecordHandler::recordUserEventAndUpload(const std::string& n, bool ok, long e, long s,
                                                  const fnd::Dictionary* p) {
  return record(Store::RealTime, n, ok, e, s, p);
}
bool EventRecordHandler::recordUserEventAndImmediateUpload(const std::string& n, bool ok, long e, long s,
                                                           const fnd::Dictionary* p) {
  return record(Store::RealTimeNow, n, ok, e, s, p);
}
bool EventRecordHandler::recordAndMergeUserEvent(const std::string& n, bool ok, long e, long s,
                                                 const fnd::Dictionary* p) {
  return record(Store::Merge, n, ok, e, s, p);
}
bool EventRecordHandler::recordAndMergeTempUserEvent(const std::string& n, bool ok, long e, long s,
                                                     const fnd::Dictionary* p) {
  return record(Store::MergeTemp, n, ok, e, s, p);
}
bool EventRecordHandler::recordAndMergeUserEventAndUpload(const std::string& n, bool ok, long e, long s,
                                                          const fnd::Dictionary* p) {
  return record(Store::MergeRealTime, n, ok, e, s, p);
}

void EventRecordHandler::createRecordObject(NSEventRecord* r, const std::string& name, bool ok, long elapse,
                                            long size, const fnd::Dictionary* params) {
  if (!r) return;
  if (name.empty()) {
    vnyLog("%s", kNilName);
    return;
  }
  r->setType(kPersistEventRecord);
  r->setPriority(kEventPriorityStored);
  r->eventName = name;
  r->isSuccess = ok;
  r->elapse = int64_t(elapse);
  r->packageSize = int64_t(size);
  AnaModel* model = AnaModel::getDefualtAnaModel();
  r->srcIp = model->gatewayIP();
  std::string apn = model->apn();
  r->apn = apn.empty() ? std::string("unkown") : apn;
  double t = fnd::Clock::now();
  if (model->gotServerTime()) t += double(model->serverTimeDelta());
  r->eventTime = int64_t(t * 1000.0);
  r->setTime(r->eventTime);
  r->eventValue = createEventResultFromParam(params);
}

void EventRecordHandler::appendStringWithUrlEncoding(std::string* out, const std::string* key,
                                                     const std::string* value, bool escape) {
  if (!out || !key || !value) return;
  *out += *key;
  *out += '=';
  *out += escape ? fnd::percentEscape(*value, kPairSeparators) : *value;
  *out += '&';
}

std::string EventRecordHandler::createEventResultFromParam(const fnd::Dictionary* params) const {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  std::string out;
  std::string ua = model->lumoua();
  if (!ua.empty() && !hasKey(params, "A8")) {
    std::string key = "A8";
    appendStringWithUrlEncoding(&out, &key, &ua, true);
  }
  const std::pair<const char*, std::string> defaults[] = {
      {"A3", model->oltan()},    {"A19", model->apn()},   {"A23", model->channel_id()},
      {"A5", model->openudid()}, {"A6", model->macadd()}, {"A50", model->udidVendor()},
      {"A51", model->advUid()},
  };
  for (const auto& d : defaults) {
    if (d.second.empty() || hasKey(params, d.first)) continue;
    out += std::string(d.first) + "=" + escapeSeparators(d.second) + "&";
  }
  if (params) {
    for (const auto& entry : *params) {
      std::string key = fnd::percentEscape(entry.first.description(), kPairSeparators);
      std::string value = entry.second.isNull() ? std::string() : entry.second.description();
      out += key + "=" + fnd::percentEscape(value, kPairSeparators) + "&";
    }
  }
  if (!hasKey(params, "prod_ver")) out += "prod_ver=" + escapeSeparators(model->appVersion()) + "&";
  return out;
}

bool EventRecordHandler::initMergeEvent(NSEventRecord* r) const {
  if (!r) {
    vnyLog("ERROR:  event is nil, will not init merge event");
    return false;
  }
  fnd::Dictionary& p = r->params;
  p.setObject(fnd::Value((long long)r->eventTime), fnd::Value("vnyUT"));
  p.setObject(fnd::Value(1), fnd::Value("vnyEC"));
  bool ok = r->isSuccess;
  p.setObject(fnd::Value((long long)(ok ? r->elapse : 0)), fnd::Value("vnyTE"));
  p.setObject(fnd::Value((long long)(ok ? r->packageSize : 0)), fnd::Value("vnyTS"));
  p.setObject(fnd::Value((long long)(ok ? 0 : r->elapse)), fnd::Value("vnyFE"));
  p.setObject(fnd::Value((long long)(ok ? 0 : r->packageSize)), fnd::Value("vnyFS"));
  p.setObject(fnd::Value(ok ? 0 : 1), fnd::Value("vnyFC"));
  r->eventValue = createEventResultFromParam(&p);
  return true;
}

bool EventRecordHandler::mergeEvent(NSEventRecord* o, const NSEventRecord* n) const {
  if (!o || !n || o->eventName != n->eventName) {
    vnyLog("ERROR: two event has not same name, will not merge");
    return false;
  }
  o->elapse += n->elapse;
  o->packageSize += n->packageSize;
  fnd::Dictionary& p = o->params;
  p.setObject(fnd::Value((long long)n->eventTime), fnd::Value("vnyUT"));
  const fnd::Value* count = p.find(fnd::Value("vnyEC"));
  p.setObject(fnd::Value(count && count->isNumber() ? count->intValue() + 1 : 1), fnd::Value("vnyEC"));
  if (n->isSuccess) {
    p.setObject(fnd::Value((long long)(numberOr0(p, "vnyTE") + n->elapse)), fnd::Value("vnyTE"));
    p.setObject(fnd::Value((long long)(numberOr0(p, "vnyTS") + n->packageSize)), fnd::Value("vnyTS"));
  } else {
    const fnd::Value* failed = p.find(fnd::Value("vnyFC"));
    p.setObject(fnd::Value(failed && failed->isNumber() ? failed->intValue() + 1 : 1), fnd::Value("vnyFC"));
    p.setObject(fnd::Value((long long)(numberOr0(p, "vnyFE") + n->elapse)), fnd::Value("vnyFE"));
    p.setObject(fnd::Value((long long)(numberOr0(p, "vnyFS") + n->packageSize)), fnd::Value("vnyFS"));
  }
  for (const auto& entry : n->params) {
    if (!entry.first.isString() || isReserved(m_reserved, entry.first.stringValue())) continue;
    if (!entry.second.isNumber()) continue;
    const fnd::Value* mine = p.find(entry.first);
    if (mine && mine->isNumber()) {
      p.setObject(fnd::Value(mine->doubleValue() + entry.second.doubleValue()), entry.first);
    } else {
      p.setObject(entry.second, entry.first);
    }
  }
  o->eventValue = createEventResultFromParam(&p);
  return true;
}

}  // namespace vny
