#include "sources/eventrecord/AnaLocalDataRecordInterfaceWithEventMerge.h"

#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"

namespace vny {

AnaLocalDataRecordInterfaceWithEventMerge* AnaLocalDataRecordInterfaceWithEventMerge::sharedInstance() {
  static AnaLocalDataRecordInterfaceWithEventMerge* store = new AnaLocalDataRecordInterfaceWithEventMerge;
  return store;
}

bool AnaLocalDataRecordInterfaceWithEventMerge::saveObject(const PersistObjectPtr& object) {
  auto fresh = std::dynamic_pointer_cast<NSEventRecord>(object);
  if (!fresh) {
    vnyLog("ERROR: obj is not a eventrecord ,will not save using AnaLocalDataRecordInterfaceWithEventMerge");
    return false;
  }
  bool saved = false;
  // Found and merged under the lock a batch is taken out under: a record
  // being written is no longer in the queue.
  performLocked([&] {
    PersistObjectPtr queued = findObjBySelector(
        [](const AnalyticsPersistObject& o) -> std::optional<std::string> {
          if (auto r = dynamic_cast<const NSEventRecord*>(&o)) return r->eventName;
          return std::nullopt;
        },
        fresh->eventName);
    EventRecordHandler* handler = EventRecordHandler::getDefaultHandler();
    if (auto target = std::dynamic_pointer_cast<NSEventRecord>(queued)) {
      handler->mergeEvent(target.get(), fresh.get());
      saved = true;
      return;
    }
    handler->initMergeEvent(fresh.get());
    saved = AnaLocalDataRecordInterface::saveObject(fresh);
  });
  return saved;
}

}  // namespace vny
