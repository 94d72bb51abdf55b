// The event module's own events: launch events on start and resume, the
// exit event, the temporary store before any strategy, its timers and the
// traffic events of the client's own requests.
#include <gtest/gtest.h>

#include "compat/foundation/RunLoop.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/AnaNetFlowRecorder.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/eventrecord/AnaNetFlowEventRecorder.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"
#include "support/clock/FakeClock.h"
#include "support/vnypeer/VnyPeerEvents.h"

namespace vnytest {
namespace {

using vny::AnalyticsEventModule;

const int64_t kT = 1700000000000;

class EventModuleLifeTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    resetAll();
    core()->analyticsEnabled = true;
    core()->workType = vny::kAnaWorkWithoutNetwork;
  }
  void TearDown() override {
    resetAll();
    VnyTest::TearDown();
  }
  static void resetAll() {
    AnalyticsEventModule::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::Analytics::resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    vny::AnaMixStrategyQueryHandler::sharedInstance()->resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnaNetFlowRecorder::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  }
  static vny::Analytics* core() { return vny::Analytics::getDefualtAnalytics(); }
  static std::shared_ptr<AnalyticsEventModule> module() { return AnalyticsEventModule::sharedInstance(); }
  static void allowModule() {
    auto m = std::make_shared<vny::AnaModuleStrategy>();
    m->moduleKey = 1;
    core()->localStrategy()->addModuleStrategy(m);
  }
  static void startModule() {
    allowModule();
    ASSERT_TRUE(module()->checkAndEnable());
    ASSERT_TRUE(module()->isEnabled());
  }
  static std::shared_ptr<vny::NSEventRecord> queued(const std::string& name) {
    return std::dynamic_pointer_cast<vny::NSEventRecord>(
        vny::AnaLocalDataRecordInterface::sharedInstance()->findObjBySelector(
            [](const vny::AnalyticsPersistObject& o) -> std::optional<std::string> {
              return static_cast<const vny::NSEventRecord&>(o).eventName;
            },
            name));
  }
  static size_t launches() {
    return module()->isEnabled() &&
                   vny::AnaRealTimeEventHandler::sharedInstance()->findObjectByName("vny_applaunched")
               ? 1
               : 0;
  }
  // Background at `back`, resume at `resume` (ms).
  static void backAndResume(int64_t back, int64_t resume) {
    core()->backGroundTime = back;
    module()->appVNYEnterBack();
    core()->resumeTime = resume;
    module()->appVNYResumed();
  }

  zeltest::FakeClock clock_{uint64_t(kT)};
};

TEST_F(EventModuleLifeTest, AResumeMakesALaunchEventOnlyAfterAMinuteAway) {
  startModule();
  backAndResume(kT, kT + 59000);
  EXPECT_EQ(0u, launches()) << "59 s away";
  backAndResume(kT + 100000, kT + 161000);
  ASSERT_EQ(1u, launches()) << "61 s away";
  auto launch = vny::AnaRealTimeEventHandler::sharedInstance()->findObjectByName("vny_applaunched");
  std::string a45, a58, a21, a14;
  for (const auto& kv : zeltest::vnyPeerEventPairs(launch->eventValue)) {
    if (kv.first == "A45") a45 = kv.second;
    if (kv.first == "A58") a58 = kv.second;
    if (kv.first == "A21") a21 = kv.second;
    if (kv.first == "A14") a14 = kv.second;
  }
  EXPECT_FALSE(a45.empty());
  EXPECT_EQ(a45, a58);
  EXPECT_EQ("Y", a21) << "the first use of this install";
  EXPECT_FALSE(a14.empty());
  EXPECT_FALSE(vny::AnaModel::getDefualtAnaModel()->isnew()) << "cleared after the launch event";
  EXPECT_TRUE(queued("vny_appexited")) << "each background entry stores an exit event";
}

TEST_F(EventModuleLifeTest, OneLaunchEventASecondAtMost) {
  startModule();
  core()->resumeTime = kT;
  module()->recordAppLaunchEvent();
  auto rt = vny::AnaRealTimeEventHandler::sharedInstance();
  size_t first = rt->bufferedCount();
  core()->resumeTime = kT + 999;
  module()->recordAppLaunchEvent();
  EXPECT_EQ(first, rt->bufferedCount());
  core()->resumeTime = kT + 1000;
  module()->recordAppLaunchEvent();
  EXPECT_EQ(first + 1, rt->bufferedCount());
}

TEST_F(EventModuleLifeTest, BeforeAnyStrategyLaunchEventsGoToTheTemporaryStoreWithoutParameters) {
  for (bool before : {true, false}) {
    SCOPED_TRACE(before);
    resetAll();
    core()->recordBeforStrategy = before;
    core()->resumeTime = kT;
    module()->recordAppLaunchEvent();
    auto r = queued("vny_applaunched");
    EXPECT_EQ(before, bool(r));
    if (r) {
      EXPECT_EQ(vny::kPersistEventRecordBeforeStrategy, r->type());
      EXPECT_EQ(std::string::npos, r->eventValue.find("A21=")) << "no launch parameters";
    }
  }
}

TEST_F(EventModuleLifeTest, AStrategyThatKeepsTheModuleOffStopsLaunchAndExitEvents) {
  core()->hasLocalDB = true;
  backAndResume(kT, kT + 120000);
  module()->appVNYStarted();
  clock_.advance(3000);
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  EXPECT_FALSE(queued("vny_appexited"));
  EXPECT_FALSE(queued("vny_applaunched"));
}

TEST_F(EventModuleLifeTest, WithoutUsageStatisticsNoLaunchOrExitEventIsMade) {
  startModule();
  module()->setKrellStatisReportEnabled(false);
  backAndResume(kT, kT + 120000);
  EXPECT_EQ(0u, launches());
  EXPECT_FALSE(queued("vny_appexited"));
  EXPECT_TRUE(module()->isEnabled());
}

TEST_F(EventModuleLifeTest, TheUsageAndNetInfoTimersRunWhileTheModuleRuns) {
  core()->workType = vny::kAnaWorkNetwork;
  startModule();
  EXPECT_EQ(3600, module()->usageTimerInterval());
  EXPECT_EQ(60, module()->netInfoTimerInterval());
  EXPECT_TRUE(module()->doReportAppUsageEvent());
  auto usage = vny::AnaRealTimeEventHandler::sharedInstance()->findObjectByName("vny_useInfoEvent");
  ASSERT_TRUE(usage);
  EXPECT_NE(std::string::npos, usage->eventValue.find("A44=" + std::to_string(kT) + "&"))
      << usage->eventValue;
  core()->localStrategy()->moduleStrategys.clear();
  EXPECT_TRUE(module()->checkAndEnable()) << "the strategy no longer names the module";
  EXPECT_FALSE(module()->isEnabled());
  EXPECT_EQ(0, module()->usageTimerInterval());
  EXPECT_EQ(0, module()->netInfoTimerInterval());
  EXPECT_FALSE(module()->doReportAppUsageEvent());
}

TEST_F(EventModuleLifeTest, TrafficEventsAddUpUntilTheirRowIsUploaded) {
  startModule();
  auto flow = vny::AnaNetFlowEventRecorder::sharedInstance();
  for (int i = 0; i < 3; ++i) flow->onNetFlowHappened("u", "OK", 1, false, 100, 1000, 0);
  vny::AnaSqlitePersistHandler* store = vny::AnaSqlitePersistHandler::getDefaultHandler();
  auto row = std::dynamic_pointer_cast<vny::NSEventRecord>(store->getObjectById(-1, nullptr));
  ASSERT_TRUE(row);
  EXPECT_EQ("vny_upload_nowifi_consumed", row->eventName);
  EXPECT_EQ(3000, row->packageSize);
  EXPECT_NE(std::string::npos, row->eventValue.find("upconsumed=300&")) << row->eventValue;
  EXPECT_NE(std::string::npos, row->eventValue.find("timescounted=3&"));
  EXPECT_NE(std::string::npos, row->eventValue.find("starttime=" + std::to_string(kT) + "&"));
  ASSERT_TRUE(store->deleteObjectById(-1, nullptr));
  flow->onNetFlowHappened("u", "OK", 1, false, 100, 1000, 0);
  row = std::dynamic_pointer_cast<vny::NSEventRecord>(store->getObjectById(-1, nullptr));
  ASSERT_TRUE(row);
  EXPECT_NE(std::string::npos, row->eventValue.find("timescounted=1&")) << "counting starts again";
  EXPECT_EQ(1000, row->packageSize);
  EXPECT_FALSE(store->getObjectById(-2, nullptr)) << "no Wi-Fi traffic";
}

TEST_F(EventModuleLifeTest, TheDayLimitRefusesEventsButItsOwnAlarmGoesOut) {
  startModule();
  vny::AnaNetFlowRecorder::sharedInstance()->enable(true);
  vny::AnaNetFlowRecorder::sharedInstance()->setDayFlowRetained(true);
  auto rt = vny::AnaRealTimeEventHandler::sharedInstance();
  EXPECT_FALSE(
      vny::EventRecordHandler::getDefaultHandler()->recordUserEventAndUpload("e", true, 0, 0, nullptr));
  vny::AnaNetFlowEventRecorder::sharedInstance()->onDayNetFlowOverload("2023-11-14", 7, 2097153, 500);
  auto alarm = rt->findObjectByName("vny_upload_maxdayflow_reached");
  ASSERT_TRUE(alarm);
  EXPECT_EQ(2097153, alarm->packageSize);
  EXPECT_NE(std::string::npos, alarm->eventValue.find("day=2023-11-14&downConsumed=500&counts=7&"))
      << alarm->eventValue;
  EXPECT_EQ(1u, rt->bufferedCount());
  vny::AnaNetFlowRecorder::sharedInstance()->enable(false);
}

}  // namespace
}  // namespace vnytest
