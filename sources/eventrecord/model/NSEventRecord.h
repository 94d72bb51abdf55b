// One event of the reporting client (a name, its outcome, elapsed time,
// size, time stamp and parameter string) and the package that carries a
// list of them in an upload. A stored record keeps its wire fields only:
// the merge counters of a merging record live in `params`, in memory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "compat/foundation/Value.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace eventrecord {
struct EventRecord;
struct EventRecordPackage;
}  // namespace eventrecord

namespace vny {

// Plain records and merging records.
enum NSEventRecordKind : int32_t { kEventTypePlain = 0, kEventTypeMerge = 1 };
// Priorities of stored records and of real-time and merging ones.
const int32_t kEventPriorityStored = 2;
const int32_t kEventPriorityRealTime = 1;

class NSEventRecord : public AnalyticsPersistObject {
 public:
  NSEventRecord();
  // initWithEName:eValue:apn:srcIp:eTime:elapse:pkgSize:isSuccess:
  static std::shared_ptr<NSEventRecord> initWithEName(const std::string& name, const std::string& value,
                                                      const std::string& apn, const std::string& srcIp,
                                                      int64_t eventTime, int64_t elapse, int64_t pkgSize,
                                                      bool isSuccess);

  void createHIXModel(eventrecord::EventRecord* model) const;
  void initWithHIXModel(const eventrecord::EventRecord& model);
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;

  std::string apn;
  std::string srcIp;
  std::string eventName;
  std::string eventValue;
  int64_t eventTime = 0;
  bool isSuccess = true;
  int64_t elapse = 0;
  int64_t packageSize = 0;
  int32_t eventType = kEventTypePlain;
  fnd::Dictionary params;  // merge counters and the caller's values; never stored
};

class NSEventRecordPackage : public AnaNSObjTransToWyzBufferProtocol, public AnaPkgElementsProtocol {
 public:
  void addPkgElements(const AnaRecordList& elements) override;
  AnaRecordList getPkgElements() const override;
  void createHIXModel(eventrecord::EventRecordPackage* model) const;
  void setDataToBuffer(AnaWyzOutputStream* jout) override;

  std::vector<std::shared_ptr<NSEventRecord>> list;
};

}  // namespace vny
