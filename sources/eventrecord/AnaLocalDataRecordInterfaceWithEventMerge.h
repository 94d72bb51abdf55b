// The merging record store: an action whose name is already queued in the
// record store's memory is folded into that record; otherwise the record
// starts its counters and is queued. Records already written to the
// database are out of reach, so the next action starts a new record.
#pragma once
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"

namespace vny {

class AnaLocalDataRecordInterfaceWithEventMerge : public AnaLocalDataRecordInterface {
 public:
  static AnaLocalDataRecordInterfaceWithEventMerge* sharedInstance();
  bool saveObject(const PersistObjectPtr& object) override;

 private:
  AnaLocalDataRecordInterfaceWithEventMerge() = default;
};

}  // namespace vny
