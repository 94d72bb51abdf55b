// The running client's analytics: the platform SDK's reports reach the
// report endpoint through the QIV client put behind lumo::setQivServices,
// and its VNY calls the VNY client put behind belvo::setVnyReporting.
#include "client/AppEntry/PlatformServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/client/AppEntry/PlatformWorld.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/net/Reachability.h"
#include "lumo-openapi/QivServices.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "support/fs/TestDir.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "support/sdkpeer/QivPeer.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "support/vnypeer/VnyPeer.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/common/AnaModel.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "sources/interface/AnalyticsInterface.h"
#include "support/vnypeer/VnyPeerEvents.h"

namespace zelframe {
namespace {

// The platform layer's reporting clients, each test a run of its own.
class PlatformAnalytics : public platformtest::PlatformWorld {};

TEST_F(PlatformAnalytics, ThePlatformSdksReportsReachTheEndpoint) {
  installPlatformServices(nullptr);
  lumo::clearDroppedQivCalls();
  belvo::BVPlatform::GetInstance()->BVReportEvent("openShop", "{\"a\":1}", false);
  qiv::QIV::drainQueues();
  EXPECT_TRUE(lumo::droppedQivCalls().empty());
  bool session = false, custom = false;
  for (const Json::Value& e : reports.events()) {
    session = session || e["et"].asInt() == 2;
    if (e["et"].asInt() == 1000 && e["ei"].asString() == "openShop") {
      custom = true;
      EXPECT_EQ("{\"a\":1}", e["kv"]["evtBody"].asString());
    }
  }
  EXPECT_TRUE(session);
  EXPECT_TRUE(custom);
  // The platform switches QIV's own exception capture off.
  EXPECT_FALSE(qiv::QIVConfig::getInstance()->autoExceptionCaught());
}

TEST_F(PlatformAnalytics, ThePlatformSdkEnablesVnyWhichQueriesItsStrategy) {
  installPlatformServices(nullptr);
  belvo::BVPlatform::GetInstance();
  ASSERT_TRUE(vnyServer.waitForUploads(1));
  auto uploads = vnyServer.uploads();
  ASSERT_TRUE(uploads[0].opened) << uploads[0].error;
  EXPECT_EQ(200, uploads[0].cmd);
  EXPECT_EQ("1.7.2", uploads[0].sdkVersion);
  for (const auto& kv : belvo::droppedServiceCalls())
    EXPECT_EQ(std::string::npos, kv.first.find("VNY")) << kv.first;
  EXPECT_TRUE(vny::Analytics::getDefualtAnalytics()->analyticsEnabled);
}

// The platform layer's VNY client under a common strategy of each upload
// mode: the facade's user actions are stored and reach the test peer in
// mixed uploads, by count in modes 0, 1 and 3, at the next start in modes
// 2 and 3.
class PlatformVnyUploads : public PlatformAnalytics {
 protected:
  static const int kMarkerCount = 20;
  void answerStrategy(int mode) {
    zeltest::VnyPeerAnswer a;
    a.cmd = 300;
    a.body = zeltest::vnyPeerCommonStrategyBody(mode, {1});
    vnyScript.answers[200] = a;
  }
  void start() {
    installPlatformServices(nullptr);
    vny::AnalyticsInterface::setSynchServerTimerDelay(0);
    belvo::BVPlatform::GetInstance();
  }
  void restart() {
    vny::Analytics::getDefualtAnalytics()->appEnterBackground();  // the strategy is stored
    belvo::BVPlatform::resetForTesting();
    resetVny();
    vny::AnaModel::resetForTesting();
    start();
  }
  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  size_t uploadsOf(int cmd) {
    size_t n = 0;
    for (const auto& u : vnyServer.uploads()) n += u.cmd == cmd;
    return n;
  }
  // The marked actions the peer received in mixed uploads.
  size_t markersReceived() {
    size_t n = 0;
    for (const auto& u : vnyServer.uploads())
      for (const auto& r : zeltest::vnyPeerEventRecords(u)) n += u.cmd == 207 && r.eventName == "e2eAction";
    return n;
  }
  // The records waiting in the store's queue.
  static int queued() {
    int n = 0;
    vny::AnaLocalDataRecordInterface::sharedInstance()->findObjBySelector(
        [&n](const vny::AnalyticsPersistObject&) {
          ++n;
          return std::optional<std::string>();
        },
        "");
    return n;
  }
  static bool recordMarker(int i) {
    return vny::AnalyticsInterface::onUserAction("e2eAction", true, i, 1,
                                                 fnd::Dictionary{{"i", fnd::Value(i)}});
  }
  // In batches the store's queue holds, each written before the next. A
  // record of the client's own (its delayed launch event, say) may take a
  // place in a batch: the queue then fills a marker early and refuses the
  // next one while it is written, and the last marker waits for the
  // writer's 30 s timer.
  void recordMarkers(int count) {
    for (int i = 0; i < count; ++i) {
      if (!recordMarker(i)) {
        ASSERT_TRUE(waitFor([] { return queued() < kMarkerCount; }));
        ASSERT_TRUE(recordMarker(i));
      }
      if ((i + 1) % kMarkerCount) continue;
      // The next batch starts on an empty queue: a full one gives way by
      // evicting its newest record, which would lose a marker. What is left
      // goes as the timer would send it.
      ASSERT_TRUE(waitFor([] {
        if (queued() == 0) return true;
        vny::AnaLocalDataRecordInterface::sharedInstance()->notifyToPersist();
        return false;
      }));
    }
  }
  void runMode(int mode, int recorded, bool sentInFirstRun) {
    vny::AnaModel::resetForTesting();  // the facts of this test's data folder
    answerStrategy(mode);
    start();
    ASSERT_TRUE(waitFor([&] { return uploadsOf(200) >= 1 && uploadsOf(15) >= 1; }))
        << "the strategy is queried and the event module, started by it, asks for the device identifier";
    EXPECT_TRUE(vny::AnalyticsEventModule::sharedInstance()->isEnabled());
    recordMarkers(recorded);
    if (sentInFirstRun) {
      ASSERT_TRUE(waitFor([&] { return markersReceived() >= size_t(kMarkerCount); })) << markersReceived();
      return;
    }
    // Every batch is stored and the uploader has been told of each.
    int waiting = -1, rows = -1;
    size_t operations = 0;
    ASSERT_TRUE(waitFor([&] {
      fnd::NSError error;
      waiting = queued();
      rows = vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectCount(&error);
      operations = vny::AnalyticsOperationCenter::sharedInstance()->pendingOperationCount();
      return waiting == 0 && rows >= recorded && operations == 0;
    })) << waiting
        << " queued, " << rows << " rows stored, " << operations << " operations";
    EXPECT_EQ(0u, markersReceived()) << "not by count in this mode";
    restart();
    ASSERT_TRUE(waitFor([&] { return markersReceived() == size_t(kMarkerCount); })) << markersReceived();
  }
};

TEST_F(PlatformVnyUploads, ModeZeroSendsEachStoredBatch) { runMode(0, kMarkerCount, true); }
TEST_F(PlatformVnyUploads, ModeOneSendsOnceThePackageSizeIsStored) { runMode(1, 3 * kMarkerCount, true); }
TEST_F(PlatformVnyUploads, ModeTwoSendsAtTheNextStart) { runMode(2, kMarkerCount, false); }
TEST_F(PlatformVnyUploads, ModeThreeSendsAtTheNextStartBelowThePackageSize) {
  runMode(3, kMarkerCount, false);
}

TEST_F(PlatformAnalytics, TheRunningClientRegistersTheSpeedModule) {
  installPlatformServices(nullptr);
  belvo::BVPlatform::GetInstance();
  ASSERT_TRUE(vnyServer.waitForUploads(1));
  bool speed = false;
  for (const auto& m : vny::Analytics::getDefualtAnalytics()->anaModules())
    speed = speed || m->moduleKey() == 2;
  EXPECT_TRUE(speed);
  EXPECT_TRUE(vny::anaSpeedTracking());
}

}  // namespace
}  // namespace zelframe
