#include "sources/eventrecord/model/NSEventRecord.h"

#include <exception>

#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/model/eventrecord.h"

namespace vny {

NSEventRecord::NSEventRecord() {
  setType(kPersistEventRecord);
  setPriority(kEventPriorityStored);
}

std::shared_ptr<NSEventRecord> NSEventRecord::initWithEName(const std::string& name, const std::string& value,
                                                            const std::string& apn_,
                                                            const std::string& srcIp_, int64_t eventTime_,
                                                            int64_t elapse_, int64_t pkgSize,
                                                            bool isSuccess_) {
  auto r = std::make_shared<NSEventRecord>();
  r->eventName = name;
  r->eventValue = value;
  r->apn = apn_;
  r->srcIp = srcIp_;
  r->eventTime = eventTime_;
  r->elapse = elapse_;
  r->packageSize = pkgSize;
  r->isSuccess = isSuccess_;
  return r;
}

void NSEventRecord::createHIXModel(eventrecord::EventRecord* model) const {
  model->apn = apn;
  model->srcIp = srcIp;
  model->eventName = eventName;
  model->isSuccess = isSuccess;
  model->packageSize = packageSize;
  model->elapse = elapse;
  model->eventValue = eventValue;
  model->eventTime = eventTime;
  model->eventType = eventType;
}

void NSEventRecord::initWithHIXModel(const eventrecord::EventRecord& model) {
  apn = model.apn;
  srcIp = model.srcIp;
  eventName = model.eventName;
  isSuccess = model.isSuccess;
  packageSize = model.packageSize;
  elapse = model.elapse;
  eventValue = model.eventValue;
  eventTime = model.eventTime;
  eventType = model.eventType;
}

std::optional<Bytes> NSEventRecord::encodeData() const {
  eventrecord::EventRecord model;
  createHIXModel(&model);
  AnaWyzOutputStream os;
  model.writeTo(os);
  return os.takeBytes();
}

bool NSEventRecord::setEncodeData(const Bytes& data) {
  eventrecord::EventRecord model;
  try {
    AnaWyzInputStream is;
    is.setBuffer(reinterpret_cast<const char*>(data.data()), data.size());
    model.readFrom(is);
  } catch (const std::exception& e) {
    // A row the reader rejects is not a record: the store drops it.
    vnyLog("ERROR: stored event record unreadable %s", e.what());
    return false;
  }
  initWithHIXModel(model);
  return true;
}

void NSEventRecordPackage::addPkgElements(const AnaRecordList& elements) {
  if (elements.empty()) return;
  list.clear();
  for (const auto& e : elements) {
    if (auto r = std::dynamic_pointer_cast<NSEventRecord>(e)) list.push_back(r);
  }
}

AnaRecordList NSEventRecordPackage::getPkgElements() const { return AnaRecordList(list.begin(), list.end()); }

void NSEventRecordPackage::createHIXModel(eventrecord::EventRecordPackage* model) const {
  for (const auto& r : list) {
    model->list.emplace_back();
    r->createHIXModel(&model->list.back());
  }
}

void NSEventRecordPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: NSEventRecordPackage setDataToBuffer meet nil jout");
    return;
  }
  eventrecord::EventRecordPackage model;
  createHIXModel(&model);
  jout->write(model.list, 0);
}

}  // namespace vny
