// The stored crashes: each crash becomes one record of type 3 in the
// encrypted record store, or, when merging is on, counts as a repeat of a
// stored record with the same merge key (with a log of the repeat times).
// Upload picks the records due, and cleans, marks or re-stores them after.
// Two facts of the last crash live in the model's key/value store.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/crashhandler/model/NSExpUpload.h"

// Set by the host: a build number (null unless set) and a function called
// after a crash was stored (null unless set).
extern "C" {
extern const char* str_internal_build_number;
extern void (*exp_call_back_func)(void);
}

namespace vny {

class CrashReportData;

extern const char* const kLastCrashReportedKey;  // "last_crash_reported"
extern const char* const kLastCrashTimeKey;      // "last_crash_time"
const int kMaxStoredCrashes = 20;

class CrashHandler {
 public:
  static CrashHandler* sharedInstance();

  // Stores the shared crash record (or the given one, rebuilt from what a
  // crashed run wrote).
  bool saveCrashData();
  bool saveCrashData(const CrashReportData& data);
  std::shared_ptr<NSExpUpload> generateExpUploadObj(const CrashReportData& data);
  std::string createMemoData();
  bool persistCrashToDB(const std::shared_ptr<NSExpUpload>& record);
  bool updateCrash(const PersistObjectPtr& record);
  void checkDBSizeAndClean();

  std::shared_ptr<NSExpUpload> getCrashWithMD5(int64_t md5);
  std::shared_ptr<NSExpUpload> getCrashByTime(int64_t time);
  ExpUploads getCrashWithZeroCount(int limit);
  ExpUploads getCrashBeforeTodayWithMoreThanOneCount(int limit);
  ExpUploads getCrashBeforeTodayWithOneCount();
  ExpUploads getAllCrashes(int limit);
  ExpUploads getCrashedNeedUpload(int limit);
  bool expExist();

  bool doUploadPostProcess(const ExpUploads& records);
  bool doUploadFailProcess(const ExpUploads& records);
  bool cleanCrashReport(int32_t id);
  bool cleanAllCrashReport();
  bool cleanCrashReports(const ExpUploads& records);
  bool reSaveCrashReport(const std::shared_ptr<NSExpUpload>& record);
  bool reSaveCrashReports(const ExpUploads& records);
  bool cleanInvalidExp();

  static int64_t getTimeOfTodayStart();
  // The merge key of a digest text: its 32-bit hash, the upper half 0.
  static int64_t mergeKeyOf(const std::string& hash);

  void persistLastCrashNeedReport(bool need);
  bool hasLastCrashNeedReport();
  void persistLastCrashTime(int64_t time);
  int64_t getLastCrashTime();

  OptText attachLog() const;
  void setAttachLog(const OptText& log);
  std::optional<std::vector<std::string>> excludeShortNames() const;
  void setExcludeShortNames(const std::optional<std::vector<std::string>>& names);
  bool excludeSave() const;
  void setExcludeSave(bool save);
  OptText strBuildStr() const;
  void setStrBuildStr(const OptText& text);

  // Tests: the properties back to their start.
  void resetForTesting();

 private:
  CrashHandler() = default;
  bool isMerge() const;
  ExpUploads query(const fnd::Dictionary& condition, const char* errorLine);

  mutable std::mutex m_lock;
  OptText m_attachLog;
  std::optional<std::vector<std::string>> m_excludeShortNames;
  bool m_excludeSave = false;
  OptText m_strBuildStr;
};

}  // namespace vny
