// The reporting core's crash module (key 3): switches crash capture with
// the core's state, the user's switch and the strategy; makes the usage
// summaries of the start, of each return and of each day with its two
// timers; starts the upload of stored crashes and summaries; holds the
// crash strategy and the upload address.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sources/analytics/AnalyticsModule.h"

namespace fnd {
class NSTimer;
}

namespace vny {

class AnaCrashStrategy;
class AnaSummaryInfo;

const int kCrashStartQueryCmdKey = 110;
const double kCrashNormalUploadInterval = 28800.0;
const int kSummaryUploadThreshold = 10;

class AnalyticsCrashModule : public AnalyticsModule,
                             public std::enable_shared_from_this<AnalyticsCrashModule> {
 public:
  static std::shared_ptr<AnalyticsCrashModule> sharedInstance();
  // Tests: the process-wide state of a new run (timers closed).
  static void resetForTesting();

  int moduleKey() const override { return 3; }
  bool isEnabled() const override;
  bool answers(Hook hook) const override;
  bool checkAndEnable() override;
  void appVNYStarted() override;
  void appVNYResumed() override;
  bool uploadModuleHistoryData() override;
  bool queryStrategy() override;
  bool cleanInvalidData() override;
  int getModuleStrateyType() const override;
  std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> getStartQueryAttachData() override;
  int getStartQueryAttachDataCmdKey() const override { return kCrashStartQueryCmdKey; }
  bool setStartQueryResult(bool ok, const std::shared_ptr<AnaNSObjTransToWyzBufferProtocol>& data) override;
  bool isUserEnabled() const override { return m_userEnabled; }
  void setUserEnabled(bool on) override { m_userEnabled = on; }
  std::optional<std::string> uploadUrl() const override;
  void setUploadUrl(const std::optional<std::string>& url) override;

  void enableModule();
  void disableModule();
  bool needStrategy();
  bool fetchCrashStrategyFormDB();
  std::shared_ptr<AnaCrashStrategy> getCurrDBStrategy();
  std::shared_ptr<AnaSummaryInfo> creatSummaryInfo(int startType);
  std::shared_ptr<AnaSummaryInfo> creatSummaryInfo(int startType, int64_t timeMs);
  void creatSummaryInfoAndCheckUpload(int startType);
  void initNormalUploadTimer();
  void closeNormalUploadTimer();
  void initDailySummaryInfoTimer();
  void closeDailySummaryInfodTimer();
  void checkUploadUserInfo();
  void doCheckUploadUserInfo();
  void insertDailySummaryInfo();
  void dpInsertDailySummaryInfo();
  // Seconds from now to the next local midnight.
  static double secondsToNextMidnight();

  bool userSummaryEnabled() const { return m_userSummaryEnabled; }
  void setUserSummaryEnabled(bool on) { m_userSummaryEnabled = on; }
  std::shared_ptr<AnaCrashStrategy> strategy() const;
  void setStrategy(std::shared_ptr<AnaCrashStrategy> strategy);
  bool hasNormalUploadTimer() const;
  bool hasDailySummaryTimer() const;

  AnalyticsCrashModule();

 private:
  bool gated() const;

  mutable std::recursive_mutex m_lock;
  std::atomic<bool> m_userEnabled{true};
  std::atomic<bool> m_userSummaryEnabled{true};
  std::optional<std::string> m_uploadUrl;
  std::shared_ptr<AnaCrashStrategy> m_strategy;
  std::shared_ptr<fnd::NSTimer> m_normalTimer;
  std::shared_ptr<fnd::NSTimer> m_dailyTimer;
};

// The crash library's wiring, called by the running client's start: the
// crash module's factory for the core, the core's crash-at-last-close
// question, and the capture's handlers and its crash files.
void installVnyCrash();

}  // namespace vny
