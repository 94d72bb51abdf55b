// The speed module of the reporting core (module key 2): it owns the speed
// strategy (what to test), fetches it with its own request or takes it
// from the mixed answers, decides when a strategy run may start and queues
// it on the core's request queue; its results go up in the mixed upload.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/analytics/AnalyticsModule.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace vny {

class NSSpeedMonitorPackage;
class NSSpeedMonitorSource;

const int kSpeedModuleKey = 2;
const int kSpeedStrategyType = 201;
const int kSpeedRunPriority = 4;

class AnalyticsSpeedModule : public AnalyticsModule,
                             public std::enable_shared_from_this<AnalyticsSpeedModule> {
 public:
  static std::shared_ptr<AnalyticsSpeedModule> sharedInstance();
  // Tests: a module as a new run makes it (flags cleared, types registered anew).
  static void resetForTesting();
  // The record, reply and upload types of the module, with the core's
  // registries (again after a test emptied them).
  static void registTypes();

  // Process-wide flags.
  static bool speedModuleEnabled();
  static bool speedTestRunning();

  int moduleKey() const override { return kSpeedModuleKey; }
  bool isEnabled() const override;
  bool answers(Hook hook) const override;

  bool checkAndEnable() override;
  void enableModule();
  void disableModule();
  bool executeFunction() override;
  bool needStrategy() const;
  bool queryStrategy() override;
  bool uploadModuleHistoryData() override;
  std::vector<int> getModuleUploadPersistTypes() const override;
  std::shared_ptr<NSSpeedMonitorPackage> getModuleUploadPackage(const AnaRecordList& records) const;
  int getModuleStrateyType() const override;
  bool fetchSpeedStrategyFormDB();
  std::shared_ptr<NSSpeedMonitorSource> getCurrDBStrategy();
  void startSpeedTest();

  bool isUserEnabled() const override;
  void setUserEnabled(bool on) override;
  std::optional<std::string> uploadUrl() const override;
  void setUploadUrl(const std::optional<std::string>& url) override;

 private:
  mutable std::recursive_mutex m_lock;
  bool m_userEnabled = true;
  std::optional<std::string> m_uploadUrl;
};

// Fills the core's speed slots (module factory, speed tests) for the
// running client.
void installSpeedModule();

}  // namespace vny
