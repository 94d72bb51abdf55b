// The real-time buffer: events sent within a minute or so rather than with
// the next mixed upload. The buffer is handed to its listener when it
// reaches a count or when a one-shot timer on the main run loop fires; the
// listener packs it (command 11). One buffer, timer and listener serve the
// plain and the merging handler.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace vny {

class NSEventRecord;
class NSRequestPackage;

const int kCmdRealTimeUpload = 11;
const long kRealTimeMaxBytes = 30720;

class AnaRealTimeEventHandler : public AnaUplaodNotifier {
 public:
  static const int kDefaultDurationMinutes = 1;
  static const int kDefaultMaxCount = 10;
  static const int kUserDurationMin = 5, kUserDurationMax = 600;  // seconds
  static const int kUserCountMin = 5, kUserCountMax = 50;

  static AnaRealTimeEventHandler* sharedInstance();
  // Tests: buffer, timer, flags and user settings as a new run has them.
  static void resetForTesting();
  ~AnaRealTimeEventHandler() override = default;

  virtual void saveObject(const std::shared_ptr<NSEventRecord>& record);
  void saveObjectAndPerformUpload(const std::shared_ptr<NSEventRecord>& record);
  void fireSchedule();
  void initTimer();
  void clearTimer();
  // The buffer as an upload request of at most `byteLimit` stored bytes
  // (below 1: no limit); the rest goes to the record database. Empties the
  // buffer.
  std::shared_ptr<NSRequestPackage> getUploadPkg(long byteLimit);
  void flushObjectsToDB();
  static void saveObjectsToLocalDB(const std::shared_ptr<NSRequestPackage>& package);
  // Its own listener (the app uploads): the buffer goes to the record store.
  void reachMaxsize() override;
  std::shared_ptr<NSEventRecord> findObjectByName(const std::string& name) const;
  void setDisabled();
  void setMaxSizeDataListener(AnaUplaodNotifier* listener);

  void setUserRealEventDuratio(int seconds);
  int getUserRealEventDuration() const;
  void setUserRealEventCount(int count);
  int getUserRealEventCount() const;
  int realEventDuration() const { return m_realEventDuration; }
  void setRealEventDuration(int minutes) { m_realEventDuration = minutes; }
  int realEventMaxCount() const { return m_realEventMaxCount; }
  void setRealEventMaxCount(int count) { m_realEventMaxCount = count; }

  // What the buffer holds and the timer's interval in seconds (0: none).
  size_t bufferedCount() const;
  double timerInterval() const;

 protected:
  AnaRealTimeEventHandler() = default;
  enum class Next { None, Fire, Arm };
  // Appends under the shared lock and flushes or arms the timer.
  void addToBuffer(const std::shared_ptr<NSEventRecord>& record);
  // The append alone (the shared lock held), then what follows it, which
  // runs outside the lock.
  Next pushLocked(const std::shared_ptr<NSEventRecord>& record);
  void proceed(Next next);
  static std::recursive_mutex& sharedLock();

 private:
  std::atomic<int> m_realEventDuration{kDefaultDurationMinutes};
  std::atomic<int> m_realEventMaxCount{kDefaultMaxCount};
};

class AnaRealTimeMergeEventHandler : public AnaRealTimeEventHandler {
 public:
  static AnaRealTimeMergeEventHandler* sharedInstance();
  void saveObject(const std::shared_ptr<NSEventRecord>& record) override;

 private:
  AnaRealTimeMergeEventHandler() = default;
};

}  // namespace vny
