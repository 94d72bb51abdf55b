#include "sources/eventrecord/AnaEventInstall.h"

#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"

namespace vny {

namespace {

class EventRecording : public AnaEventRecording {
 public:
  bool recordUserEvent(const std::string& n, bool ok, long e, long s, const fnd::Dictionary& p) override {
    return h()->recordUserEvent(n, ok, e, s, &p);
  }
  bool recordTempUserEvent(const std::string& n, bool ok, long e, long s, const fnd::Dictionary& p) override {
    return h()->recordTempUserEvent(n, ok, e, s, &p);
  }
  bool recordUserEventAndUpload(const std::string& n, bool ok, long e, long s,
                                const fnd::Dictionary& p) override {
    return h()->recordUserEventAndUpload(n, ok, e, s, &p);
  }
  bool recordAndMergeUserEvent(const std::string& n, bool ok, long e, long s,
                               const fnd::Dictionary& p) override {
    return h()->recordAndMergeUserEvent(n, ok, e, s, &p);
  }
  bool recordAndMergeTempUserEvent(const std::string& n, bool ok, long e, long s,
                                   const fnd::Dictionary& p) override {
    return h()->recordAndMergeTempUserEvent(n, ok, e, s, &p);
  }
  bool recordAndMergeUserEventAndUpload(const std::string& n, bool ok, long e, long s,
                                        const fnd::Dictionary& p) override {
    return h()->recordAndMergeUserEventAndUpload(n, ok, e, s, &p);
  }
  void setUserRealEventCount(int count) override {
    AnaRealTimeEventHandler::sharedInstance()->setUserRealEventCount(count);
  }
  void setUserRealEventDuration(int seconds) override {
    AnaRealTimeEventHandler::sharedInstance()->setUserRealEventDuratio(seconds);
  }
  std::shared_ptr<AnaUploader> realTimeEventDataUploader() override {
    return AnaRealTimeEventUploader::sharedInstance();
  }
  void setRealTimeMaxSizeDataListener(AnaUplaodNotifier* listener) override {
    AnaRealTimeEventHandler::sharedInstance()->setMaxSizeDataListener(listener);
  }
  void setKrellStatisReportEnabled(bool on) override {
    AnalyticsEventModule::sharedInstance()->setKrellStatisReportEnabled(on);
  }
  void setApnRefresh(bool on) override { AnalyticsEventModule::sharedInstance()->setApnRefresh(on); }
  void setAppLuachEventUplaodImmediate(bool on) override {
    AnalyticsEventModule::sharedInstance()->setAppLuachEventUplaodImmediate(on);
  }

 private:
  static EventRecordHandler* h() { return EventRecordHandler::getDefaultHandler(); }
};

}  // namespace

void installAnaEventModule() {
  setAnaModuleFactory(
      kModuleEvent, [] { return std::shared_ptr<AnalyticsModule>(AnalyticsEventModule::sharedInstance()); });
  setAnaEventRecording(std::make_shared<EventRecording>());
}

}  // namespace vny
