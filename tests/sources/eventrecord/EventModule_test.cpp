// The event module in the running reporting client: enabled by the
// facade, it sends its events and the device identifier request to the
// test peer's report server, and the identifier the server gave comes
// back from the keychain in the next run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/eventrecord/AnaEventInstall.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "sources/interface/AnalyticsInterface.h"
#include "support/clock/FakeClock.h"
#include "support/fs/TestDir.h"
#include "support/vnypeer/VnyPeerEvents.h"

namespace vnytest {
namespace {

using vny::AnalyticsInterface;

class EventModuleTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    zelframe::Settings::set("zel.keychain_file", zeltest::testFile("keychain") + "/keychain.plist");
    resetAll();
    vny::installAnaEventModule();
    answerStrategy(2);
  }
  void TearDown() override {
    resetAll();
    vny::resetAnaModuleSlotsForTesting();
    zelframe::Settings::unset("zel.keychain_file");
    VnyNetTest::TearDown();
  }
  static void resetAll() {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    vny::AnalyticsEventModule::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::AnaRealTimeEventUploader::resetForTesting();
    vny::Analytics::resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  }
  // A new run: the process's objects anew, files and keychain kept.
  void restart() {
    resetAll();
    VnyTest::restart();
    vny::installAnaEventModule();
  }
  void answerStrategy(int mode) {
    zeltest::VnyPeerAnswer a;
    a.cmd = 300;
    a.body = zeltest::vnyPeerCommonStrategyBody(mode, {1});
    script_.answers[200] = a;
  }
  std::vector<zeltest::VnyPeerUpload> uploadsOf(int cmd) {
    std::vector<zeltest::VnyPeerUpload> out;
    for (const auto& u : vnyPeer_->uploads())
      if (u.cmd == cmd) out.push_back(u);
    return out;
  }
  bool waitFor(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.005);
    }
    return true;
  }
  static vny::AnaModel* model() { return vny::AnaModel::getDefualtAnaModel(); }
  // The records waiting in the record store's queue.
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
  static std::string pairValue(const eventrecord::EventRecord& r, const std::string& key) {
    for (const auto& kv : zeltest::vnyPeerEventPairs(r.eventValue))
      if (kv.first == key) return kv.second;
    return "<none>";
  }
};

TEST_F(EventModuleTest, DirectActionsReachThePeerWithTheDeviceIdentifiers) {
  model()->setOpenudid("UDID-9");
  ASSERT_TRUE(AnalyticsInterface::enableAnalytics(std::string("20001"), std::nullopt));
  ASSERT_TRUE(waitFor([&] { return !model()->oltan().empty(); })) << "the identifier request is answered";
  EXPECT_TRUE(vny::AnalyticsEventModule::sharedInstance()->isEnabled());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(201).size() == 1; })) << "the event strategy is asked for";
  std::string oltan = model()->oltan();
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(AnalyticsInterface::onDirectUserAction("pay", true, i, 10,
                                                       fnd::Dictionary{{"v", fnd::Value("a&b=c")}}));
  ASSERT_TRUE(waitFor([&] { return uploadsOf(11).size() == 1; }));
  zeltest::VnyPeerUpload up = uploadsOf(11)[0];
  EXPECT_EQ("20001", up.lumoua);
  std::vector<eventrecord::EventRecord> records = zeltest::vnyPeerEventRecords(up);
  ASSERT_EQ(10u, records.size());
  EXPECT_EQ("pay", records[9].eventName);
  EXPECT_EQ(9, records[9].elapse);
  EXPECT_EQ(oltan, pairValue(records[0], "A3"));
  EXPECT_EQ("UDID-9", pairValue(records[0], "A5"));
  EXPECT_EQ("a&b=c", pairValue(records[0], "v")) << records[0].eventValue;
}

TEST_F(EventModuleTest, PlainActionsGoOutInTheMixedUploadAndAFailedRealTimeUploadFollowsThem) {
  answerStrategy(0);
  script_.answers[11].result = 3;
  ASSERT_TRUE(AnalyticsInterface::enableAnalytics(std::string("20002"), std::nullopt));
  ASSERT_TRUE(waitFor([&] { return vny::AnalyticsEventModule::sharedInstance()->isEnabled(); }));
  ASSERT_TRUE(waitFor([&] { return uploadsOf(15).size() == 1; }));
  for (int i = 0; i < 10; ++i)
    AnalyticsInterface::onDirectUserAction("direct", true, 0, 0, fnd::Dictionary());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(11).size() == 1; }));
  ASSERT_TRUE(waitFor([] { return queued() == 10; })) << "the refused records are given to the store";
  // The store's queue holds 20: the ten given back and ten plain ones make
  // a batch, which the mixed uploader sends at once (mode 0); then a batch
  // of plain ones alone. (A record that comes while a full queue is being
  // written is dropped by the store, so each batch waits for the last.)
  auto count = [&](size_t* direct, size_t* plain) {
    *direct = *plain = 0;
    for (const auto& u : uploadsOf(207))
      for (const auto& r : zeltest::vnyPeerEventRecords(u)) ++*(r.eventName == "direct" ? direct : plain);
  };
  size_t direct = 0, plain = 0;
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(AnalyticsInterface::onUserAction("plain", true, 0, 0, fnd::Dictionary()));
  ASSERT_TRUE(waitFor([&] { return count(&direct, &plain), direct == 10 && plain == 10; }))
      << direct << " " << plain;
  ASSERT_TRUE(
      waitFor([] { return queued() == 0 && !vny::AnaMixDataUploader::sharedInstance()->isUploading(); }));
  // Whatever the last batch set going (its store notice, its upload) has
  // run, as far as the queues tell: an earlier case's work may keep them
  // busy for longer, which does not hold this case up.
  waitFor([] {
    vny::AnalyticsOperationCenter* ops = vny::AnalyticsOperationCenter::sharedInstance();
    return ops->pendingOperationCount() == 0 && ops->reqQueue().operationCount() == 0 &&
           !vny::AnaMixDataUploader::sharedInstance()->isUploading();
  });
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(AnalyticsInterface::onUserAction("plain", true, 0, 0, fnd::Dictionary()));
  ASSERT_TRUE(waitFor([&] { return count(&direct, &plain), plain == 30; })) << direct << " " << plain;
  EXPECT_EQ(10u, direct);
}

TEST_F(EventModuleTest, TheServersIdentifierSurvivesARestart) {
  zeltest::FakeClock clock;
  ASSERT_TRUE(AnalyticsInterface::enableAnalytics(std::string("20003"), std::nullopt));
  ASSERT_TRUE(waitFor([&] { return !model()->oltan().empty(); }));
  std::string given = model()->oltan();
  oltan::IOSOLTanPackage first;
  ASSERT_TRUE(zeltest::vnyPeerOltanRequest(uploadsOf(15)[0], &first));
  EXPECT_EQ("", first.oLTAN);
  vny::Analytics::getDefualtAnalytics()->appEnterBackground();  // stores the strategy

  restart();
  vnyPeer_->clear();
  ASSERT_TRUE(AnalyticsInterface::enableAnalytics(std::string("20003"), std::nullopt));
  ASSERT_TRUE(
      waitFor([] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusLocalStrategy; }));
  // The set clock moves on until the launch event (3 s) has gathered the
  // device's facts and the delayed strategy query (5 s) has been answered.
  auto advancing = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) {
      clock.advance(500);
      waitFor([] { return false; }, 0.02);
    }
    return done();
  };
  ASSERT_TRUE(advancing([&] { return model()->oltan() == given; })) << "read from the keychain";
  ASSERT_TRUE(advancing([&] { return uploadsOf(15).size() == 1; }));
  oltan::IOSOLTanPackage second;
  ASSERT_TRUE(zeltest::vnyPeerOltanRequest(uploadsOf(15)[0], &second));
  EXPECT_EQ(given, second.oLTAN);
  EXPECT_FALSE(second.openuuid.empty()) << "gathered with the launch event";
}

TEST_F(EventModuleTest, EventsGoOnlyToTheConfiguredReportHost) {
  auto module = vny::AnalyticsEventModule::sharedInstance();
  module->setUploadUrl(std::string("http://collector.example/analytics/upload"));
  EXPECT_FALSE(module->uploadUrl());
  module->setUploadUrl(std::string("https://collector.example/analytics/upload"));
  EXPECT_FALSE(module->uploadUrl());
  module->setUploadUrl(std::string("https://127.0.0.1:1/analytics/upload"));
  EXPECT_EQ("https://127.0.0.1:1/analytics/upload", module->uploadUrl().value_or(""));
  module->setUploadUrl(reportUrl());
  EXPECT_EQ(reportUrl(), module->uploadUrl().value_or(""));
}

TEST_F(EventModuleTest, TheFacadesRealTimeSettingsAndModeBoundCalls) {
  EXPECT_TRUE(AnalyticsInterface::setRealTimeEventUploadDuration(0));
  EXPECT_TRUE(AnalyticsInterface::setRealTimeEventUploadDuration(11));
  EXPECT_EQ(0, vny::AnaRealTimeEventHandler::sharedInstance()->getUserRealEventDuration());
  EXPECT_TRUE(AnalyticsInterface::setRealTimeEventUploadDuration(10));
  EXPECT_EQ(600, vny::AnaRealTimeEventHandler::sharedInstance()->getUserRealEventDuration());
  AnalyticsInterface::setUserRealEventDurationSecond(30);
  EXPECT_EQ(30, vny::AnaRealTimeEventHandler::sharedInstance()->getUserRealEventDuration());
  EXPECT_TRUE(AnalyticsInterface::setRealTimeEventUploaMaxCount(51));
  EXPECT_EQ(0, vny::AnaRealTimeEventHandler::sharedInstance()->getUserRealEventCount());
  EXPECT_TRUE(AnalyticsInterface::setRealTimeEventUploaMaxCount(7));
  EXPECT_EQ(7, vny::AnaRealTimeEventHandler::sharedInstance()->getUserRealEventCount());
  EXPECT_FALSE(AnalyticsInterface::getRealTimeEventDataUploader()) << "before enabling";
  EXPECT_FALSE(AnalyticsInterface::setImmeidateUploadStartEvent(true)) << "the module is not running";
  ASSERT_TRUE(AnalyticsInterface::enableAnalyticsWithoutNetwork(std::nullopt, std::nullopt));
  ASSERT_TRUE(waitFor([] { return vny::AnalyticsEventModule::sharedInstance()->isEnabled(); }));
  EXPECT_EQ(vny::AnaRealTimeEventUploader::sharedInstance(),
            AnalyticsInterface::getRealTimeEventDataUploader());
  EXPECT_TRUE(AnalyticsInterface::registRealTimeEventDataUploadNotifier(nullptr));
  EXPECT_TRUE(AnalyticsInterface::setImmeidateUploadStartEvent(true));
  EXPECT_TRUE(AnalyticsInterface::onStart(true, 1, 2, fnd::Dictionary()));
}

}  // namespace
}  // namespace vnytest
