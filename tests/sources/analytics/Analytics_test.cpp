#include "sources/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/analytics/persist/NamedRecord.h"
#include "support/clock/FakeClock.h"

namespace vnytest {
namespace {

const int kRecordType = 2;

// The event module's record package, as a stand-in: it keeps the records
// of its type and writes their names.
class NamesPackage : public vny::AnaNSObjTransToWyzBufferProtocol, public vny::AnaPkgElementsProtocol {
 public:
  void addPkgElements(const vny::AnaRecordList& elements) override {
    for (const auto& e : elements) {
      if (e->type() == kRecordType) records_.push_back(e);
    }
  }
  vny::AnaRecordList getPkgElements() const override { return records_; }
  void setDataToBuffer(vny::AnaWyzOutputStream* jout) override {
    std::vector<std::string> names;
    for (const auto& r : records_) names.push_back(static_cast<NamedRecord&>(*r).name);
    jout->write(names, 0);
  }
  vny::AnaRecordList records_;
};

// A module that uploads its records as the mixed uploader's rules allow.
class UploadingModule : public vny::AnalyticsModule, public std::enable_shared_from_this<UploadingModule> {
 public:
  int moduleKey() const override { return 1; }
  bool isEnabled() const override { return running_; }
  bool answers(Hook h) const override {
    return h == kCheckAndEnable || h == kGetModuleUploadPersistTypes || h == kUploadModuleHistoryData;
  }
  bool checkAndEnable() override {
    if (running_) return false;
    running_ = true;
    vny::AnaMixDataUploader::sharedInstance()->registMixUploadModule(1, shared_from_this());
    return true;
  }
  std::vector<int> getModuleUploadPersistTypes() const override { return {kRecordType}; }
  bool uploadModuleHistoryData() override {
    auto up = vny::AnaMixDataUploader::sharedInstance();
    if (up->checkOnstartUploadWithStrategy()) up->doUpload();
    return true;
  }
  std::atomic<bool> running_{false};
};

std::string commonStrategyBody(int uploadMode) {
  strategy::CommonStrategy s;
  s.uploadStrategy = uploadMode;
  s.queryInterval = 6;
  s.security.encKey = "%~=Q&Z+?";
  s.security.encPubKey = "R[+W-J=]";
  s.security.encAlg = 1;
  s.security.zipAlg = 2;
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

class AnalyticsTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    resetAll();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<NamedRecord>(kRecordType);
    vny::AnaProtocolDataRegister::sharedInstance()->registRequestObjectType<NamesPackage>(1);
    answerStrategy(3);
    script_.answers[207] = zeltest::VnyPeerAnswer();
    // A test's runs share its data folder: each starts with an empty store.
    vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<vny::AnaLocalStrategy>(
        200);
    store()->deleteObjectsByType(200, nullptr);
    store()->deleteObjectsByType(kRecordType, nullptr);
  }
  void TearDown() override {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    resetAll();
    vny::setLastCloseByCrashSource(nullptr);
    VnyNetTest::TearDown();
  }
  static void resetAll() {
    vny::Analytics::resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  }
  void answerStrategy(int mode) {
    zeltest::VnyPeerAnswer a;
    a.cmd = 300;
    a.body = commonStrategyBody(mode);
    script_.answers[200] = a;
  }
  static vny::AnaSqlitePersistHandler* store() { return vny::AnaSqlitePersistHandler::getDefaultHandler(); }
  static void storeRecords(int n) {
    for (int i = 0; i < n; ++i) {
      NamedRecord r;
      r.name = "event" + std::to_string(i);
      r.setType(kRecordType);
      r.setPriority(1);
      ASSERT_TRUE(store()->saveObject(r, nullptr));
    }
  }
  size_t uploadsOf(int cmd) {
    size_t n = 0;
    for (const auto& u : vnyPeer_->uploads()) n += u.cmd == cmd ? 1 : 0;
    return n;
  }
  bool waitFor(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.005);
    }
    return true;
  }
  void enable(std::shared_ptr<vny::AnalyticsModule> module = nullptr) {
    if (module) vny::Analytics::getDefualtAnalytics()->addModule(module);
    vny::Analytics::getDefualtAnalytics()->enableAnlytics(vny::kAnaWorkNetwork, "10001", std::nullopt);
  }
};

TEST_F(AnalyticsTest, TheFirstQueryGoesAtOnceWithoutAStoredStrategy) {
  enable();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(200) == 1; }));
  ASSERT_TRUE(
      waitFor([] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy; }));
  EXPECT_TRUE(vny::Analytics::getDefualtAnalytics()->hasSyncServer);
  EXPECT_EQ(3, vny::Analytics::getDefualtAnalytics()->localStrategy()->uploadStrategy);
  EXPECT_EQ("10001", vnyPeer_->uploads()[0].lumoua);
  EXPECT_NEAR(21600, vny::AnalyticsStrategyQueryHandler::sharedInstance()->refreshInterval(), 5);
}

TEST_F(AnalyticsTest, AStoredStrategyDelaysTheFirstQueryByFiveSecondsUnlessTheLastRunCrashed) {
  for (bool crashed : {false, true}) {
    SCOPED_TRACE(crashed ? "after a crash" : "after a clean run");
    {
      vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<vny::AnaLocalStrategy>(
          200);
      vny::AnaLocalStrategy stored;
      stored.uploadStrategy = 2;
      ASSERT_TRUE(store()->saveObject(stored, nullptr));
    }
    vny::setLastCloseByCrashSource([crashed] { return crashed; });
    zeltest::FakeClock clock;
    enable();
    if (!crashed) {
      ASSERT_TRUE(waitFor(
          [] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusLocalStrategy; }));
      EXPECT_EQ(2, vny::Analytics::getDefualtAnalytics()->localStrategy()->uploadStrategy)
          << "the stored one applies";
      clock.advance(4900);
      waitFor([] { return false; }, 0.1);
      EXPECT_EQ(0u, uploadsOf(200));
      // The delayed query may be armed after the status shows (a loaded
      // machine): step on until it comes, never before the five seconds.
      clock.advance(100);
      for (int step = 0; step < 60 && !waitFor([&] { return uploadsOf(200) == 1; }, 0.2); ++step)
        clock.advance(100);
    }
    EXPECT_TRUE(waitFor([&] { return uploadsOf(200) == 1; }));
    TearDown();
    SetUp();
  }
}

TEST_F(AnalyticsTest, UploadModesDecideTheStartUpUpload) {
  struct Case {
    int mode;
    bool uploads;
  } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    answerStrategy(c.mode);
    storeRecords(3);
    enable(std::make_shared<UploadingModule>());
    ASSERT_TRUE(waitFor(
        [] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy; }));
    if (c.uploads) {
      ASSERT_TRUE(waitFor([&] { return uploadsOf(207) == 1; }));
      auto uploads = vnyPeer_->uploads();
      const zeltest::VnyPeerUpload& u = uploads.back();
      ASSERT_TRUE(u.opened) << u.error;
      ASSERT_EQ(1u, u.mix.count(1));
      ASSERT_TRUE(waitFor([] { return store()->getObjectCountOfType(kRecordType, nullptr) == 0; }))
          << "the server took them";
    } else {
      waitFor([] { return false; }, 0.3);
      EXPECT_EQ(0u, uploadsOf(207));
      EXPECT_EQ(3, store()->getObjectCountOfType(kRecordType, nullptr)) << "they wait in the store";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(AnalyticsTest, AServerModeOutOfRangeKeepsTheCurrentOne) {
  answerStrategy(7);
  enable();
  ASSERT_TRUE(
      waitFor([] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy; }));
  EXPECT_EQ(3, vny::Analytics::getDefualtAnalytics()->localStrategy()->uploadStrategy);
}

TEST_F(AnalyticsTest, AStoredBatchUploadsAtTheThresholdOfItsMode) {
  answerStrategy(1);
  enable(std::make_shared<UploadingModule>());
  ASSERT_TRUE(
      waitFor([] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy; }));
  auto up = vny::AnaMixDataUploader::sharedInstance();
  storeRecords(24);
  up->onPersist();
  waitFor([] { return false; }, 0.2);
  EXPECT_EQ(0u, uploadsOf(207)) << "half of 50 on Wi-Fi is the threshold";
  storeRecords(1);
  up->onPersist();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(207) == 1; }));
  ASSERT_TRUE(waitFor([] { return !vny::AnaMixDataUploader::sharedInstance()->isUploading(); }));
  EXPECT_EQ(25, up->lastRecordCount());
}

TEST_F(AnalyticsTest, AFailedUploadKeepsEveryRecord) {
  script_.answers[207].result = 3;
  answerStrategy(0);
  storeRecords(4);
  enable(std::make_shared<UploadingModule>());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(207) == 1; }));
  ASSERT_TRUE(waitFor([] { return !vny::AnaMixDataUploader::sharedInstance()->isUploading(); }));
  EXPECT_EQ(4, store()->getObjectCountOfType(kRecordType, nullptr));
}

TEST(AnaMixDataUploaderLimits, PackagesKeepBelowTheByteLimit) {
  auto rec = [](int len) {
    auto r = std::make_shared<NamedRecord>();
    r->setEncLength(len);
    return r;
  };
  vny::PersistObjects records = {rec(20000), rec(15000), rec(100)};
  EXPECT_EQ(1u, vny::AnaMixDataUploader::doSizeProtect(records, 50, 30720).size());
  EXPECT_EQ(3u, vny::AnaMixDataUploader::doSizeProtect(records, 50, 0).size());
  vny::AnaMixDataUploader up;
  up.setMaxPkgSize(20);
  up.setMaxPkgSize(100);
  EXPECT_EQ(50, up.maxPkgSize());
  up.setMaxPkgSize(21);
  EXPECT_EQ(21, up.maxPkgSize());
}

}  // namespace
}  // namespace vnytest
