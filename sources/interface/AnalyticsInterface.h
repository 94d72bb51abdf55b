// The reporting client's one public entry: class calls that enable it,
// switch its modules, set identities, record events and reach the
// uploaders. Every call is safe before enabling; what needs an enabled
// client refuses with a log line (NO, or null for a getter).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/foundation/NSError.h"
#include "compat/foundation/Value.h"

namespace vny {

class AnaMixDataUploader;
class AnaUploader;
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

  // Further identities of the facts model, and moving the record store.
  static void setGUID(const std::optional<std::string>& guid);
  static void setGameCPAppId(const std::optional<std::string>& id);
  static void setUserDefinedId(const std::optional<std::string>& id);
  static void setOLTAN(const std::optional<std::string>& oltan);
  static std::string getOLTAN();
  static void setContact(const std::optional<std::string>& contact);
  // The store's error goes to `error` when one is given.
  static bool setDBPathAndReBuild(const std::string& path, fnd::NSError* error);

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

  // Crash capture. The crash library fills the slot at its installation;
  // until then these refuse with a log line.
  struct CrashCalls {
    std::function<std::shared_ptr<AnaUploader>()> uploader;
    std::function<void(bool)> setSummaryEnabled;
  };
  static void setCrashCalls(CrashCalls calls);
  // Work mode 1 only: the crash reporter.
  static std::shared_ptr<AnaUploader> getCrashDataUploader();
  static bool setEnableCrashStatics(bool on);
  // The event module: its switches, the named user actions, the real-time
  // buffer's settings and, in work mode 1, its uploader and listener.
  static bool setEnableKrellReport(bool on);
  static bool setRefresAPN(bool on);
  static bool setImmeidateUploadStartEvent(bool on);
  static bool onUploadPicture(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool onWriteBlog(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool onStart(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool onWrite(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool onRefresh(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool onRender(bool ok, long elapse, long size, const fnd::Dictionary& params);
  static bool setRealTimeEventUploaMaxCount(int count);
  static bool setRealTimeEventUploadDuration(int minutes);
  static void setUserRealEventDurationSecond(int seconds);
  static std::shared_ptr<AnaUploader> getRealTimeEventDataUploader();
  static bool registRealTimeEventDataUploadNotifier(AnaUplaodNotifier* notifier);
  // Speed module: strategy runs allowed per local day (a negative value is
  // ignored).
  static bool setDayMaxSpeedTrackCount(int count);
};

}  // namespace vny
