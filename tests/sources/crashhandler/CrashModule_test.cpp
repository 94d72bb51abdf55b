#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/AnaAssertHandler.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/interface/AnalyticsInterface.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/model/AnaCrashStrategy.h"
#include "sources/crashhandler/model/AnaSummaryInfo.h"
#include "sources/crashhandler/model/crashstrategy.h"
#include "sources/crashhandler/network/AnaUserInfoUploadHandler.h"
#include "support/clock/FakeClock.h"
#include "support/clock/UtcZone.h"
#include "support/vnypeer/VnyPeerCrash.h"

namespace vnytest {
namespace {

const uint64_t kNoonMs = (zeltest::kUtcMidnight + 12 * 3600) * 1000ull;

class CrashModuleTest : public CrashTest {
 protected:
  std::shared_ptr<vny::AnalyticsCrashModule> module() { return vny::AnalyticsCrashModule::sharedInstance(); }
  std::vector<std::shared_ptr<vny::AnaSummaryInfo>> storedSummaries() {
    vny::AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
    std::vector<std::shared_ptr<vny::AnaSummaryInfo>> out;
    for (const auto& r : store()->getObjectsWithCountOfTypes({30, 40}, 100, nullptr))
      if (auto s = std::dynamic_pointer_cast<vny::AnaSummaryInfo>(r)) out.push_back(s);
    return out;
  }
  void storeSummaries(int n, int64_t time) {
    for (int i = 0; i < n; ++i) {
      vny::AnaSummaryInfo s;
      s.startTime = time + i;
      s.setTime(time + i);
      s.startType = 2;
      ASSERT_TRUE(store()->saveObject(s, nullptr));
    }
  }
  void waitForOperations() {
    waitFor([] { return vny::AnalyticsOperationCenter::sharedInstance()->pendingOperationCount() == 0; }, 2);
  }
  zeltest::UtcZone utc_;
};

TEST_F(CrashModuleTest, StartsAndReturnsMakeSummariesOnTheSetClock) {
  zeltest::FakeClock clock(kNoonMs);
  vny::Analytics* core = vny::Analytics::getDefualtAnalytics();
  vny::AnaModel::getDefualtAnaModel()->setLumoua("10001");
  core->startTime = int64_t(kNoonMs);
  module()->appVNYStarted();
  auto start = vny::AnaUserInfoUploadHandler::sharedInstance()->startSm();
  ASSERT_TRUE(start);
  EXPECT_EQ(1, start->startType);
  EXPECT_EQ(int64_t(kNoonMs), start->startTime);
  EXPECT_EQ("10001", start->lumoua.value_or(""));
  EXPECT_TRUE(storedSummaries().empty()) << "the start summary is not stored";

  core->resumeTime = int64_t(kNoonMs) + 999;
  module()->appVNYResumed();
  waitForOperations();
  EXPECT_TRUE(storedSummaries().empty()) << "a return within a second makes none";
  clock.advance(1000);
  core->resumeTime = int64_t(kNoonMs) + 1000;
  module()->appVNYResumed();
  ASSERT_TRUE(waitFor([&] { return storedSummaries().size() == 1; }));
  auto resume = storedSummaries()[0];
  EXPECT_EQ(2, resume->startType);
  EXPECT_EQ(int64_t(kNoonMs) + 1000, resume->startTime);
  EXPECT_EQ(40, resume->type()) << "before the server's strategy";

  // The strategy holds the module off: no summaries.
  core->hasSyncServer = true;
  EXPECT_FALSE(module()->creatSummaryInfo(2));
}

TEST_F(CrashModuleTest, DaysOfUseAreCountedAtLocalMidnight) {
  zeltest::FakeClock clock((zeltest::kUtcMidnight + 86400 - 30) * 1000ull);
  EXPECT_DOUBLE_EQ(30.0, vny::AnalyticsCrashModule::secondsToNextMidnight());
  module()->enableModule();  // no network mode: no timers of its own
  EXPECT_FALSE(module()->hasDailySummaryTimer());
  clock.advance(30000);
  module()->dpInsertDailySummaryInfo();
  auto days = storedSummaries();
  ASSERT_EQ(1u, days.size());
  EXPECT_EQ(3, days[0]->startType);
  EXPECT_EQ(30, days[0]->type()) << "made while the module runs";
  EXPECT_EQ(int64_t(zeltest::kUtcMidnight + 86400) * 1000, days[0]->startTime);
  EXPECT_TRUE(module()->hasDailySummaryTimer()) << "armed again for the next midnight";
  module()->disableModule();
  EXPECT_FALSE(module()->hasDailySummaryTimer());
}

TEST_F(CrashModuleTest, SummariesGoTenAtATimeWithTheStartSummaryFirst) {
  vny::AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<vny::AnaUserInfoUploadHandler>(
      vny::kAnaUserInfoUploadHandlerKey);
  storeSummaries(12, 1000);
  auto start = std::make_shared<vny::AnaSummaryInfo>();
  start->startType = 1;
  start->startTime = 5;
  auto handler = vny::AnaUserInfoUploadHandler::sharedInstance();
  handler->setStartSm(start);
  // The network queue holds the first package on its way: on a loaded
  // machine it could otherwise be answered before the second call.
  fnd::NSOperationQueue& network = vny::AnalyticsOperationCenter::sharedInstance()->reqQueue();
  network.setSuspended(true);
  handler->startUserInfoUpload();
  handler->startUserInfoUpload();  // while one is on its way: nothing more
  EXPECT_EQ(1u, network.operationCount());
  network.setSuspended(false);
  ASSERT_TRUE(waitFor([&] { return uploadsOf(110) == 1 && !vny::AnaUserInfoUploadHandler::isUploading(); }));
  auto sent = zeltest::vnySummaries(vnyPeer_->uploads().at(0));
  ASSERT_TRUE(sent);
  ASSERT_EQ(11u, sent->summaryInfos.size());
  EXPECT_EQ(1, sent->summaryInfos[0].startType);
  EXPECT_EQ(1, sent->type) << "the first package of the process";
  EXPECT_EQ(2u, storedSummaries().size()) << "the ten sent are deleted";

  handler->startUserInfoUpload();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(110) == 2 && !vny::AnaUserInfoUploadHandler::isUploading(); }));
  EXPECT_EQ(2, zeltest::vnySummaries(vnyPeer_->uploads().at(1))->type);
  handler->startUserInfoUpload();
  EXPECT_FALSE(vny::AnaUserInfoUploadHandler::isUploading()) << "nothing left: nothing on its way";
  EXPECT_EQ(2u, uploadsOf(110));
}

// Runs `call` once, on the thread that logs the first line holding `text`.
class OnceAtLine : public vny::AnaVnyLogListener {
 public:
  OnceAtLine(std::string text, std::function<void()> call) : text_(std::move(text)), call_(std::move(call)) {
    vny::AnaVnyLoggerManager::sharedInstance()->registVnyLogListerners(this);
  }
  ~OnceAtLine() override { vny::AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(this); }
  void onLog(const std::string& line) override {
    if (line.find(text_) != std::string::npos && !done_.exchange(true)) call_();
  }
  bool isEnabled() const override { return true; }

 private:
  std::string text_;
  std::function<void()> call_;
  std::atomic<bool> done_{false};
};

TEST_F(CrashModuleTest, NoPackageIsBuiltWhileTheSentSummariesAreStillStored) {
  vny::AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<vny::AnaUserInfoUploadHandler>(
      vny::kAnaUserInfoUploadHandlerKey);
  storeSummaries(12, 1000);
  auto handler = vny::AnaUserInfoUploadHandler::sharedInstance();
  // Another upload asked for as the reply comes in, before the ten it
  // accepted are deleted: it must not send them again.
  OnceAtLine again("success finish request", [&] { handler->startUserInfoUpload(); });
  handler->startUserInfoUpload();
  fnd::NSOperationQueue& network = vny::AnalyticsOperationCenter::sharedInstance()->reqQueue();
  ASSERT_TRUE(waitFor(
      [&] { return network.operationCount() == 0 && !vny::AnaUserInfoUploadHandler::isUploading(); }));
  EXPECT_EQ(1u, uploadsOf(110)) << "the ten accepted are not sent again";
  EXPECT_EQ(2u, storedSummaries().size());
}

TEST_F(CrashModuleTest, AssertsMergeByKeyAndGoAtTheCountOrTheTime) {
  zeltest::FakeClock clock(kNoonMs);
  vny::AnaAssertHandler* asserts = vny::AnaAssertHandler::sharedInstance();
  auto group = [](const std::string& name) {
    auto g = std::make_shared<vny::NSMergedAssertInfo>();
    g->assertName = name;
    return g;
  };
  auto detail = [](const std::string& message) {
    auto d = std::make_shared<vny::NSAssertDetailInfo>();
    d->message = message;
    return d;
  };
  EXPECT_FALSE(asserts->saveAssert("k", detail("x"), std::make_shared<vny::NSMergedAssertInfo>()))
      << "a group needs a name";

  for (int i = 0; i < 49; ++i)
    ASSERT_TRUE(asserts->saveAssert("k", detail("m" + std::to_string(i)), group("A")));
  EXPECT_TRUE(asserts->hasTimer());
  ASSERT_TRUE(asserts->saveAssert("k", detail("m49"), group("A")));
  ASSERT_TRUE(waitFor([&] { return uploadsOf(208) == 1; }));
  EXPECT_FALSE(asserts->hasTimer());
  auto sent = zeltest::vnyAsserts(vnyPeer_->uploads().at(0));
  ASSERT_TRUE(sent);
  ASSERT_EQ(1u, sent->mergetAssertList.size());
  EXPECT_EQ(50u, sent->mergetAssertList[0].assertDetails.size());
  EXPECT_EQ("m49", sent->mergetAssertList[0].assertDetails[49].message);

  // Another name under the same key is dropped; the time sends the batch.
  asserts->saveAssert("j", detail("first"), group("B"));
  asserts->saveAssert("j", detail("dropped"), group("C"));
  clock.advance(59000);
  waitFor([] { return false; }, 0.1);
  EXPECT_EQ(1u, uploadsOf(208));
  clock.advance(1000);
  ASSERT_TRUE(waitFor([&] { return uploadsOf(208) == 2; }));
  auto timed = zeltest::vnyAsserts(vnyPeer_->uploads().at(1));
  ASSERT_TRUE(timed);
  ASSERT_EQ(1u, timed->mergetAssertList.size());
  EXPECT_EQ("B", timed->mergetAssertList[0].assertName);
  EXPECT_EQ(1u, timed->mergetAssertList[0].assertDetails.size());
}

std::string crashStrategyBytes(const strategy::CrashStrategy& s, bool onlyMerge) {
  vny::AnaWyzOutputStream os;
  if (onlyMerge)
    os.write(s.isMerge, 0);
  else
    s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

TEST_F(CrashModuleTest, TheCrashStrategyIsReadKeptInRangeAndStored) {
  strategy::CrashStrategy wire;
  wire.isMerge = false;
  std::string bytes = crashStrategyBytes(wire, true);
  vny::AnaWyzInputStream is;
  is.setBuffer(bytes.data(), bytes.size());
  auto s = std::make_shared<vny::AnaCrashStrategy>();
  s->initLocalObjWithHixBuffer(&is);
  EXPECT_FALSE(s->isMerge);
  EXPECT_TRUE(s->useAssert) << "absent: its default";
  EXPECT_EQ(0, s->assertUploadCount);
  EXPECT_FALSE(vny::AnaCrashStrategyProcesser::sharedInstance()->processStrategy(s)) << "the module is off";

  module()->enableModule();
  struct Case {
    int count, time;
    int maxCount, maxTime;
  };
  for (const Case& c : {Case{5, 600, 50, 60}, Case{6, 599, 6, 599}, Case{49, 6, 49, 6}, Case{50, 5, 49, 6}}) {
    auto next = std::make_shared<vny::AnaCrashStrategy>();
    next->assertUploadCount = c.count;
    next->assertUploadTime = c.time;
    ASSERT_TRUE(vny::AnaCrashStrategyProcesser::sharedInstance()->processStrategy(next));
    EXPECT_EQ(c.maxCount, vny::AnaAssertHandler::sharedInstance()->maxCount()) << c.count;
    EXPECT_EQ(c.maxTime, vny::AnaAssertHandler::sharedInstance()->maxTime()) << c.time;
    EXPECT_EQ(next, module()->strategy());
  }

  vny::AnaCrashStrategy kept;
  kept.isMerge = true;
  kept.assertUploadCount = 7;
  vny::AnaCrashStrategy back;
  ASSERT_TRUE(back.setEncodeData(*kept.encodeData()));
  EXPECT_TRUE(back.isMerge);
  EXPECT_EQ(7, back.assertUploadCount);
  EXPECT_FALSE(back.valueMap.has_value());
  EXPECT_FALSE(back.setEncodeData(fnd::Bytes()));
  module()->disableModule();
}

}  // namespace
}  // namespace vnytest

namespace vnytest {
namespace {

TEST_F(CrashTest, TheFacadeReachesTheCrashReporterOnceTheLibraryIsInstalled) {
  vny::Analytics::getDefualtAnalytics()->workType = vny::kAnaWorkWithoutNetwork;
  EXPECT_FALSE(vny::AnalyticsInterface::getCrashDataUploader()) << "not installed yet";
  vny::installVnyCrash();
  std::shared_ptr<vny::AnaUploader> uploader = vny::AnalyticsInterface::getCrashDataUploader();
  EXPECT_EQ(static_cast<vny::AnaUploader*>(vny::CrashReporter::sharedInstance()), uploader.get());
  EXPECT_TRUE(vny::AnalyticsInterface::setEnableCrashStatics(false));
  EXPECT_FALSE(vny::AnalyticsCrashModule::sharedInstance()->userSummaryEnabled());
  vny::Analytics::getDefualtAnalytics()->workType = vny::kAnaWorkNetwork;
  EXPECT_FALSE(vny::AnalyticsInterface::getCrashDataUploader()) << "work mode 1 only";
  vny::AnalyticsInterface::setCrashCalls({});
}

}  // namespace
}  // namespace vnytest
