// The buffered record writer: records of many small kinds (events, speed
// results, summaries) wait in a bounded queue and go to the record store as
// one batch when the queue is full, when a one-shot timer fires, or when
// the application enters the background. A stored batch is told to the
// persist listener (the mixed data uploader). A batch that meets a full
// store, or a store that fails to write it, is dropped with an error line
// and counted (droppedRecordCount).
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace fnd {
class NSOperationQueue;
}

namespace vny {

class AnaSqlitePersistHandler;

// A two-list bounded buffer: priorities 0 and 1 in the head list, 2 and 3
// in the tail list; a full queue gives way to the head by evicting the
// newest tail record.
class AnaDataPersistQueue {
 public:
  static const int kDefaultMaxSize = 20;

  static AnaDataPersistQueue* sharedInstance();
  void setMaxSize(int size);
  int getMaxSize() const { return m_maxSize; }
  int getCurrSize() const { return m_currSize; }
  bool isFUll() const;
  // Whether the record was admitted; a dropped one answers false.
  bool addObject(const PersistObjectPtr& object);
  PersistObjects fetchAllObjectsAndClean();
  PersistObjects getAllObjects() const;
  // The first record (head, then tail) whose `text` answers `value`;
  // records it answers nothing for are passed over.
  PersistObjectPtr findObjBySelector(
      const std::function<std::optional<std::string>(const AnalyticsPersistObject&)>& text,
      const std::string& value) const;

 private:
  mutable std::recursive_mutex m_lock;
  PersistObjects m_headList;
  PersistObjects m_tailList;
  std::atomic<int> m_maxSize{kDefaultMaxSize};
  std::atomic<int> m_currSize{0};
};

class AnaPersistListener {
 public:
  virtual ~AnaPersistListener() = default;
  virtual void onPersist() = 0;
};

class AnaLocalDataRecordInterface {
 public:
  static const int kDefaultMaxTime = 30;
  static const int kDefaultDbMaxSize = 400;

  static AnaLocalDataRecordInterface* sharedInstance();
  virtual ~AnaLocalDataRecordInterface() = default;

  // Whether the record was queued: false when disabled or not admitted,
  // so a caller never reports a dropped record as recorded.
  virtual bool saveObject(const PersistObjectPtr& object);
  void saveObjects(const PersistObjects& objects);
  bool isFull() const;
  void flushObjectsToDB();
  // Held weakly: a notice queued for a listener that has gone since is
  // dropped, never delivered to what is freed.
  void setPersistListener(const std::shared_ptr<AnaPersistListener>& listener);
  void setMaxSize(int size);
  void setMaxTriggerTime(int seconds) { m_maxTime = seconds; }
  void setDisabled();
  PersistObjectPtr findObjBySelector(
      const std::function<std::optional<std::string>(const AnalyticsPersistObject&)>& text,
      const std::string& value) const;
  // Runs `work` under the lock a batch is taken out under, so a queued
  // record it changes is never being written meanwhile.
  void performLocked(const std::function<void()>& work);

  // Where the store's bound comes from (the common strategy's dbMaxSize;
  // the core sets it at its start).
  static void setDbMaxSizeSource(std::function<int()> source);
  // Records dropped at a full or failing store since the start.
  static long droppedRecordCount();
  // Tests: a writer as a new run makes it (pending work of the old one is
  // dropped).
  static void resetForTesting();

  void notifyToPersist();
  void doPersist();

 protected:
  AnaLocalDataRecordInterface();

 private:
  void initTimer();
  void clearTimer();
  void dropBatch(size_t count, const char* why);

  int m_maxTime = kDefaultMaxTime;
};

}  // namespace vny
