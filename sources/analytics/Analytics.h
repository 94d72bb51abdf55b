// The reporting client's central state: its modules, the common strategy in
// force, the work mode and status, and the application's life-cycle times.
// It runs the service start the facade triggers, decides when the first
// strategy query goes out and tells the modules of start, foreground and
// background.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/analytics/AnalyticsModule.h"

namespace vny {

class AnaLocalStrategy;

// Asked before each request and each retry; false cancels the request.
class AnaUploadConformer {
 public:
  virtual ~AnaUploadConformer() = default;
  virtual bool confirmUpload() = 0;
};

enum AnaStatus : int {
  kAnaStatusIdle = 0,
  kAnaStatusEnabling = 1,
  kAnaStatusLocalStrategy = 2,
  kAnaStatusServerStrategy = 3,
  kAnaStatusFailed = 4,
};

enum AnaWorkType : int { kAnaWorkNone = -1, kAnaWorkNetwork = 0, kAnaWorkWithoutNetwork = 1 };

// Whether the previous run ended in a crash (the crash reporter's answer;
// without one, never): such a start queries the strategy at once.
void setLastCloseByCrashSource(std::function<bool()> source);

class Analytics {
 public:
  static const int kDefaultServerSyncDelay = 5;

  static Analytics* getDefualtAnalytics();
  // Tests: the next call makes a new core, as a new run would.
  static void resetForTesting();

  bool enableAnlytics(int workType, const std::optional<std::string>& uin,
                      const std::optional<std::string>& gatewayIP);
  bool initLocalService();
  std::shared_ptr<AnalyticsModule> getModuleByKey(int key) const;
  bool fetchCommonStrategyFormDB();
  std::shared_ptr<AnaLocalStrategy> getCurrDBStrategy();
  bool checkSameTargetWithQuery(int moduleKey) const;
  void registObserver();
  void appResumed();
  void appEnterBackground();
  void cleanAnalytics();

  // The common strategy in force (never null).
  std::shared_ptr<AnaLocalStrategy> localStrategy() const;
  void setLocalStrategy(std::shared_ptr<AnaLocalStrategy> strategy);
  std::vector<std::shared_ptr<AnalyticsModule>> anaModules() const;
  void addModule(std::shared_ptr<AnalyticsModule> module);
  std::shared_ptr<AnaUploadConformer> uploadConfirmer() const;
  void setUploadConfirmer(std::shared_ptr<AnaUploadConformer> confirmer);
  std::optional<std::string> testServerUrl() const;
  void setTestServerUrl(std::optional<std::string> url);

  std::atomic<bool> analyticsEnabled{false};
  std::atomic<bool> enableBeforeServerStrategy{true};
  std::atomic<int> workType{kAnaWorkNone};
  std::atomic<bool> sdkMonitorEnabled{false};
  std::atomic<int> status{kAnaStatusIdle};
  std::atomic<bool> hasLocalDB{false};
  std::atomic<bool> hasSyncServer{false};
  std::atomic<bool> recordBeforStrategy{true};
  std::atomic<int64_t> startTime{0};
  std::atomic<int64_t> serverInitTime{0};
  std::atomic<int64_t> backGroundTime{0};
  std::atomic<int64_t> resumeTime{0};
  std::atomic<int> serverSyncDelay{kDefaultServerSyncDelay};

 private:
  Analytics();
  mutable std::mutex m_lock;
  std::recursive_mutex m_lifeLock;  // resume and background never interleave
  std::shared_ptr<AnaLocalStrategy> m_localStrategy;
  std::vector<std::shared_ptr<AnalyticsModule>> m_modules;
  std::shared_ptr<AnaUploadConformer> m_uploadConfirmer;
  std::optional<std::string> m_testServerUrl;
};

}  // namespace vny
