// Assertion reports kept in memory, grouped by the caller's key, and sent
// in one request (command 208) once maxCount reports gathered or maxTime
// seconds after the first of a batch. Nothing is stored on disk.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sources/crashhandler/model/NSAssertUploadPackage.h"

namespace fnd {
class NSTimer;
}

namespace vny {

class NSRequestPackage;

extern const char* const kAnaAssertUploadHandlerKey;  // "AnaAssertUploadHandlerKey"
const int kAssertUploadCmd = 208;
using MergedAsserts = std::vector<std::shared_ptr<NSMergedAssertInfo>>;

class AnaAssertHandler {
 public:
  static AnaAssertHandler* sharedInstance();

  bool saveAssert(const std::string& key, const std::shared_ptr<NSAssertDetailInfo>& detail,
                  const std::shared_ptr<NSMergedAssertInfo>& merge);
  void uploadAsserts();
  std::shared_ptr<NSRequestPackage> createUploadPackage(const MergedAsserts& groups);
  void clearTimer();

  int maxCount() const { return m_maxCount; }
  void setMaxCount(int n) { m_maxCount = n; }
  int maxTime() const { return m_maxTime; }
  void setMaxTime(int s) { m_maxTime = s; }
  bool hasTimer() const;
  size_t pendingGroups() const;

  // Tests: the limits, groups, counter and timer of a new run.
  void resetForTesting();

 private:
  AnaAssertHandler();
  mutable std::recursive_mutex m_lock;
  std::atomic<int> m_maxCount{50};
  std::atomic<int> m_maxTime{60};
  std::vector<std::pair<std::string, std::shared_ptr<NSMergedAssertInfo>>> m_groups;  // in arrival order
  int m_counter = 0;
  std::shared_ptr<fnd::NSTimer> m_timer;
};

}  // namespace vny
