// The reporting core's user-event module (key 1): it registers the event
// record, strategy and device-identifier kinds, records the app's launch,
// exit and hourly usage events with the device's facts, keeps the access
// point fresh, applies its strategy and sends the device identifier
// request once the common strategy has come.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"
#include "sources/analytics/AnalyticsModule.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"

namespace fnd {
class NSTimer;
}

namespace vny {

class AnaEventStrategy;
class NSEventRecordPackage;

class AnalyticsEventModule : public AnalyticsModule,
                             public std::enable_shared_from_this<AnalyticsEventModule> {
 public:
  static const int kModuleKey = 1;
  static constexpr double kLaunchEventDelaySeconds = 3;
  static const int64_t kMinBackgroundForLaunchMs = 60001;
  static const int64_t kLaunchEventSpacingMs = 1000;
  static const int64_t kOltanRefreshSeconds = 86400;
  static constexpr double kUsageReportSeconds = 3600;
  static constexpr double kNetInfoSeconds = 60;

  static std::shared_ptr<AnalyticsEventModule> sharedInstance();
  // Tests: the module and its process state as a new run has them.
  static void resetForTesting();
  ~AnalyticsEventModule() override;

  int moduleKey() const override { return kModuleKey; }
  bool isEnabled() const override;
  bool answers(Hook hook) const override;
  int getModuleStrateyType() const override;
  bool checkAndEnable() override;
  void enableModule();
  void disableModule();
  bool uploadModuleHistoryData() override;
  bool queryStrategy() override;
  bool needStrategy() const;
  bool fetchEventStrategyFormDB();
  std::vector<int> getModuleUploadPersistTypes() const override;
  std::shared_ptr<NSEventRecordPackage> getModuleUploadPackage(const PersistObjects& records) const;
  bool cleanInvalidData() override;
  void appVNYStarted() override;
  void appVNYResumed() override;
  void appVNYEnterBack() override;

  void recordAppLaunchEvent();
  fnd::Dictionary createAppLaunchEventParam();
  void initKrellProperties();
  bool isFirstUsage();
  void saveAfterFirstUsage();
  void startAppUsageReportTask();
  void stopAppUsageTask();
  void reportAppUsageEvent();
  bool doReportAppUsageEvent();
  void startRefreshNetfnfoTimer();
  void stopRefreshNetInfoTimer();
  void onAsynRefreshNetInfoCallBack();
  void refreshNetInfo();

  bool isUserEnabled() const override { return m_userEnabled; }
  void setUserEnabled(bool on) override { m_userEnabled = on; }
  std::optional<std::string> uploadUrl() const override;
  // Only the configured report server, or an https address on its host.
  void setUploadUrl(const std::optional<std::string>& url) override;
  bool krellStatisReportEnabled() const { return m_krellStatisReportEnabled; }
  void setKrellStatisReportEnabled(bool on) { m_krellStatisReportEnabled = on; }
  bool apnRefresh() const { return m_apnRefresh; }
  void setApnRefresh(bool on) { m_apnRefresh = on; }
  void setAppLuachEventUplaodImmediate(bool on);
  std::shared_ptr<AnaEventStrategy> strategy() const;
  void setStrategy(std::shared_ptr<AnaEventStrategy> strategy);

  // The usage and net-info timers' intervals, 0 when none runs (tests).
  double usageTimerInterval() const;
  double netInfoTimerInterval() const;

 private:
  AnalyticsEventModule();
  bool coreHasStrategy() const;

  mutable std::recursive_mutex m_lock;
  std::shared_ptr<AnaEventStrategy> m_strategy;
  std::optional<std::string> m_uploadUrl;
  std::atomic<bool> m_userEnabled{true};
  std::atomic<bool> m_krellStatisReportEnabled{true};
  std::atomic<bool> m_apnRefresh{true};
  // Set when a reset ends this module's run: its pending launch event
  // would land in the next run's writer.
  std::atomic<bool> m_runEnded{false};
  std::shared_ptr<fnd::NSTimer> m_usageTimer;
  std::shared_ptr<fnd::NSTimer> m_netInfoTimer;
};

}  // namespace vny
