// The reporting client's one public entry: class calls that enable it,
// switch its modules, set identities, record events and reach the
// uploaders. Every call is safe before enabling; what needs an enabled
// client refuses with a log line (NO, or null for a getter).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace vny {

class AnaMixDataUploader;
class AnaUploadConformer;
class AnaUplaodNotifier;

class AnalyticsInterface {
 public:
  static bool enableAnalytics(const std::optional<std::string>& userId,
                              const std::optional<std::string>& gatewayIP);
  static bool enableAnalyticsWithoutNetwork(const std::optional<std::string>& userId,
                                            const std::optional<std::string>& gatewayIP);
  static int getSDKStatus();
  static std::string getSDKVersion();
  static void setLogLevel(int level);
  static void setSynchServerTimerDelay(int seconds);
  static bool enableModuleFunctionBeforeSeverStrategy(bool on);
  static bool setAnalyticsServer(const std::string& url);
  static bool onAppLaunch() { return true; }
  static bool onAppEnterBackGround() { return true; }
  static bool onAppResuemed() { return true; }

  static bool enableCrashReport(bool on);
  static bool enableEventRecord(bool on);
  static bool enableSpeedTrack(bool on);

  static void setUserId(const std::optional<std::string>& id);
  static void setAppKey(const std::optional<std::string>& key);
  static void setChannelId(const std::optional<std::string>& id);
  static void setAppId(const std::optional<std::string>& id);
  static void setBundleId(const std::optional<std::string>& id);
  static void setBundleVersion(const std::optional<std::string>& version);
  static void setGatewayIp(const std::optional<std::string>& ip);

  static bool onUserAction(const std::string& name, bool ok, long elapse, long size,
                           const fnd::Dictionary& params);
  static bool onDirectUserAction(const std::string& name, bool ok, long elapse, long size,
                                 const fnd::Dictionary& params);
  static bool onMergeUserAction(const std::string& name, bool ok, long elapse, long size,
                                const fnd::Dictionary& params);
  static bool onMergeRealTimeUserAction(const std::string& name, bool ok, long elapse, long size,
                                        const fnd::Dictionary& params);
  static bool onLogin(bool ok, long elapse, long size, const fnd::Dictionary& params);

  static bool testSpeedIp(const std::vector<std::string>& list);
  static bool testSpeedDomain(const std::vector<std::string>& list);
  static bool testSpeedHost(const std::vector<std::string>& list);

  // Work mode 1 only.
  static std::shared_ptr<AnaMixDataUploader> getMixDataUploader();
  static bool registMixDataUploadNotifier(AnaUplaodNotifier* notifier);
  static bool setStrategyForMaxPkgSize(int maxPkgSize, int dbMaxSize);
  static bool setCleanBeforeMixUpload(bool on);
  // Work mode 0 only.
  static bool registAnaUploadConfirmer(std::shared_ptr<AnaUploadConformer> confirmer);

  static bool enableNetFlowRecord(bool on);
  static long getCurrentMonthTotalNetFlow();
  static long getToDayUsedNetFlow();
  static bool cleanNetFlowData();
  static bool setDayMaxUpFlow(long bytes);

  static bool setDBPath(const std::string& path);

  // Speed module: strategy runs allowed per local day (a negative value is
  // ignored).
  static bool setDayMaxSpeedTrackCount(int count);
};

}  // namespace vny
