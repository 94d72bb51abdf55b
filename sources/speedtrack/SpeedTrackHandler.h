// Runs the speed module's tests: a strategy run tests every source of the
// current speed source in turn (at most 100 tests), counted per local day
// against a maximum that a timer resets at the next local midnight; three
// direct tests take lists the host app passes. Each result is completed,
// stored through the buffered record writer and, for strategy runs,
// reported to the net-flow recorder; direct results also become user
// events.
//
// No lock is held while a test runs: the main thread's midnight reset
// takes the handler's lock, and a frame must never wait on a socket.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sources/analytics/AnaModuleSlots.h"

namespace vny {

class NSSpeedMonitorSource;
class NSSpeedResult;

extern const char* const kSpeedCountDayKey;  // "AnaSpeedTrackCountDayKey"
extern const char* const kSpeedCountValKey;  // "AnaSpeedTrackCountDayVal"
const int kSpeedTestsPerRun = 100;
const int kSpeedNoDayLimit = -1;

class SpeedTrackHandler : public AnaSpeedTracking {
 public:
  static std::shared_ptr<SpeedTrackHandler> getDefaultHandler();
  // Tests: a handler as a new run makes it.
  static void resetForTesting();

  bool speedTrackCheck();
  void startSpeedTest();
  bool testSpeedIp(const std::vector<std::string>& list) override;
  bool testSpeedDomain(const std::vector<std::string>& list) override;
  bool testSpeedHost(const std::vector<std::string>& list) override;

  bool loadSpeedCountData();
  bool persistSpeedCountData();
  void initResetDaySpeedTrackTimer(double seconds);
  void resetDaySpeedTrackSwitch();

  std::shared_ptr<NSSpeedMonitorSource> speedsource() const;
  void setSpeedsource(std::shared_ptr<NSSpeedMonitorSource> source);
  int maxDaySpeedTrackCount() const;
  void setMaxDaySpeedTrackCount(int count) override;
  int daySpeedTrackcount() const;
  std::string dayStr() const;
  // Seconds from `now` (seconds since 1970) to the next local midnight.
  static double secondsToNextMidnight(double now);

 private:
  void countRun();
  void persistLocked();
  static void complete(NSSpeedResult& result, double t);
  static double testTime();

  mutable std::mutex m_lock;  // the count, its day and the maximum
  mutable std::mutex m_sourceLock;
  std::shared_ptr<NSSpeedMonitorSource> m_source;
  int m_max = kSpeedNoDayLimit;
  int m_count = 0;
  std::string m_dayStr;
  bool m_hasDay = false;
  std::atomic<bool> m_loadedSpeedData{false};
};

}  // namespace vny
