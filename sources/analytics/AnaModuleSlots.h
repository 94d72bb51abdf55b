// Where the event, speed-test and crash modules plug into the core: each
// module kind is made by the factory its library registers, and the
// event recording and speed tests the facade forwards to go to the
// services registered here. Until one is registered, the facade leaves
// that module out and refuses its calls with a log line.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/Value.h"

namespace vny {

class AnalyticsModule;
class AnaUploader;
class AnaUplaodNotifier;

using AnaModuleFactory = std::function<std::shared_ptr<AnalyticsModule>()>;
// kModuleEvent, kModuleSpeed or kModuleCrash; the module is made once.
void setAnaModuleFactory(int moduleKey, AnaModuleFactory factory);
std::shared_ptr<AnalyticsModule> anaModuleOfKind(int moduleKey);

// The event recorder of the event module.
class AnaEventRecording {
 public:
  virtual ~AnaEventRecording() = default;
  virtual bool recordUserEvent(const std::string& name, bool ok, long elapse, long size,
                               const fnd::Dictionary& p) = 0;
  virtual bool recordTempUserEvent(const std::string& name, bool ok, long elapse, long size,
                                   const fnd::Dictionary& p) = 0;
  virtual bool recordUserEventAndUpload(const std::string& name, bool ok, long elapse, long size,
                                        const fnd::Dictionary& p) = 0;
  virtual bool recordAndMergeUserEvent(const std::string& name, bool ok, long elapse, long size,
                                       const fnd::Dictionary& p) = 0;
  virtual bool recordAndMergeTempUserEvent(const std::string& name, bool ok, long elapse, long size,
                                           const fnd::Dictionary& p) = 0;
  virtual bool recordAndMergeUserEventAndUpload(const std::string& name, bool ok, long elapse, long size,
                                                const fnd::Dictionary& p) = 0;

  // The real-time buffer's user settings (count 5..50, seconds 5..600;
  // others are ignored), its uploader for the app that uploads itself, and
  // the listener told when the buffer is due.
  virtual void setUserRealEventCount(int count) { (void)count; }
  virtual void setUserRealEventDuration(int seconds) { (void)seconds; }
  virtual std::shared_ptr<AnaUploader> realTimeEventDataUploader() { return nullptr; }
  virtual void setRealTimeMaxSizeDataListener(AnaUplaodNotifier* listener) { (void)listener; }
  // The event module's switches: usage statistics, access-point refresh,
  // launch events sent at once.
  virtual void setKrellStatisReportEnabled(bool on) { (void)on; }
  virtual void setApnRefresh(bool on) { (void)on; }
  virtual void setAppLuachEventUplaodImmediate(bool on) { (void)on; }
};
void setAnaEventRecording(std::shared_ptr<AnaEventRecording> recording);
std::shared_ptr<AnaEventRecording> anaEventRecording();

// The speed tests of the speed module.
class AnaSpeedTracking {
 public:
  virtual ~AnaSpeedTracking() = default;
  virtual bool testSpeedIp(const std::vector<std::string>& list) = 0;
  virtual bool testSpeedDomain(const std::vector<std::string>& list) = 0;
  virtual bool testSpeedHost(const std::vector<std::string>& list) = 0;
  virtual void setMaxDaySpeedTrackCount(int count) = 0;
};
void setAnaSpeedTracking(std::shared_ptr<AnaSpeedTracking> tracking);
std::shared_ptr<AnaSpeedTracking> anaSpeedTracking();

// Tests: every slot empty again.
void resetAnaModuleSlotsForTesting();

}  // namespace vny
