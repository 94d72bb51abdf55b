#include <gtest/gtest.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Text.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/CrashHandler.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/AnaCrashFile.h"
#include "support/clock/FakeClock.h"
#include "support/vnypeer/VnyPeerCrash.h"

extern char** environ;

namespace vnytest {
namespace {

std::string strategyEnablingCrash() {
  strategy::CommonStrategy s;
  s.uploadStrategy = 3;
  s.queryInterval = 6;
  s.security.encKey = "%~=Q&Z+?";
  s.security.encPubKey = "R[+W-J=]";
  s.security.encAlg = 1;
  s.security.zipAlg = 2;
  strategy::ModuleStrategy crash;
  crash.moduleKey = 3;
  s.moduleList.push_back(crash);
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

class Outcome : public vny::CrashUploadResultDelegete {
 public:
  void onUploadCrashSuccess() override { ++successes; }
  void onUploadCrashFail(const std::string& text) override { failures.push_back(text); }
  std::atomic<int> successes{0};
  std::vector<std::string> failures;
};

class CrashUploadTest : public CrashTest {
 protected:
  void SetUp() override {
    CrashTest::SetUp();
    zeltest::VnyPeerAnswer a;
    a.cmd = 300;
    a.body = strategyEnablingCrash();
    script_.answers[200] = a;
    script_.answers[206] = zeltest::VnyPeerAnswer();
  }
  vny::CrashReporter* reporter() { return vny::CrashReporter::sharedInstance(); }
  std::vector<exceptionupload::ExceptionUploadPackage> crashUploads() {
    std::vector<exceptionupload::ExceptionUploadPackage> out;
    for (const auto& u : vnyPeer_->uploads())
      if (auto p = zeltest::vnyCrashRecords(u)) out.push_back(*p);
    return out;
  }
  // A record whose payload is about `bytes` long.
  void storeSized(int64_t time, size_t bytes) {
    auto r = storeRecord(time, 0);
    r->callStack = std::string(bytes, 'x');
    // Rewritten with the long text under the id the store gave it.
    auto stored = vny::CrashHandler::sharedInstance()->getCrashByTime(time);
    ASSERT_TRUE(stored);
    stored->callStack = r->callStack;
    ASSERT_TRUE(store()->updateObject(*stored, nullptr));
  }
  // The end of a run and the start of the next, on the same data.
  void newRun() {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    resetAll();
    vnyPeer_->clear();
  }
  void waitUntilUploadEnds() {
    ASSERT_TRUE(waitFor([&] { return !reporter()->isUploading(); }));
  }
};

TEST_F(CrashUploadTest, TheNextStartStoresMergesAndUploadsWhatACrashedRunLeft) {
  auto crashRun = [&] {
    std::string child = VNY_CRASH_CHILD;
    char* args[] = {child.data(), const_cast<char*>("segv"), home_.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, child.c_str(), nullptr, nullptr, args, environ));
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGSEGV, WTERMSIG(status)) << "the process still ends with its signal";
  };
  crashRun();
  ASSERT_EQ(1u, vny::AnaCrashFile::pendingFiles().size());

  enableCore();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(206) == 1; }));
  waitUntilUploadEnds();
  for (const auto& u : vnyPeer_->uploads()) {
    std::string why;
    EXPECT_TRUE(zeltest::checkVnyCrashBody(u, &why)) << why;
  }
  auto sent = crashUploads();
  ASSERT_EQ(1u, sent.size());
  ASSERT_EQ(1u, sent[0].list.size());
  const exceptionupload::ExceptionUpload& r = sent[0].list[0];
  EXPECT_EQ("SIGSEGV", r.exceptionType);
  EXPECT_EQ("0x0000002c", r.excepitonAddress);
  EXPECT_EQ("100", r.crashType);
  ASSERT_FALSE(r.attachmentList.empty());
  EXPECT_EQ("crash.log", r.attachmentList[0].fileName);
  EXPECT_EQ(11, r.attachmentList[0].type);
  EXPECT_TRUE(vny::AnaCrashFile::pendingFiles().empty()) << "the file became a record";
  EXPECT_EQ(1, vny::CrashHandler::sharedInstance()->getAllCrashes(5).at(0)->count()) << "marked as uploaded";
  EXPECT_EQ("10001", vnyPeer_->uploads().back().lumoua);

  // The same crash in the next run merges into the uploaded record.
  newRun();
  crashRun();
  enableCore();
  ASSERT_TRUE(waitFor([] { return vny::AnalyticsCrashModule::sharedInstance()->isEnabled(); }));
  ASSERT_TRUE(waitFor([] {
    return vny::CrashHandler::sharedInstance()->getAllCrashes(5).size() == 1u &&
           vny::CrashHandler::sharedInstance()->getAllCrashes(5)[0]->count() == 2;
  }));
  auto merged = vny::CrashHandler::sharedInstance()->getAllCrashes(5)[0];
  auto times = merged->attachmentNamed("crash_times.log");
  ASSERT_TRUE(times);
  EXPECT_NE(std::string::npos, fnd::stringOf(*times->data).find(';'));
}

TEST_F(CrashUploadTest, FiveRecordsGoOnWiFiAndOneOffIt) {
  int64_t now = int64_t(fnd::Clock::nowMs());
  for (int i = 0; i < 7; ++i) storeRecord(now - 10000 + i, 0);
  ASSERT_TRUE(reporter()->doUpload());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(206) == 1; }));
  waitUntilUploadEnds();
  ASSERT_EQ(5u, crashUploads().at(0).list.size());
  EXPECT_EQ(now - 10000 + 6, crashUploads().at(0).list[0].cashTime) << "newest first";

  fnd::setInterfacesForTesting(std::vector<fnd::InterfaceAddress>{{"rmnet0", AF_INET, "10.0.0.8", IFF_UP}});
  vny::AnaNetworkUtil::resetForTesting();
  store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
  for (int i = 0; i < 3; ++i) storeRecord(now - 20000 + i, 0);
  ASSERT_TRUE(reporter()->doUpload());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(206) == 2; }));
  waitUntilUploadEnds();
  EXPECT_EQ(1u, crashUploads().at(1).list.size());
}

TEST_F(CrashUploadTest, TheSizeBudgetDecidesWhatGoesNowAndWhatFollows) {
  struct Case {
    std::vector<size_t> sizes;
    size_t taken;
    bool followUp;
  };
  const Case cases[] = {
      {{9000, 9000, 9000}, 3, false},
      {{19000, 19000}, 1, true},
      {{40000}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sizes.size()) + " records of " + std::to_string(c.sizes[0]));
    store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
    int64_t now = int64_t(fnd::Clock::nowMs());
    for (size_t i = 0; i < c.sizes.size(); ++i) storeSized(now - 1000 + int64_t(i), c.sizes[i]);
    int followUps = 0;
    vny::CrashReporter::setFollowUpScheduler([&](std::function<void()>) { ++followUps; });
    std::shared_ptr<vny::NSRequestPackage> p = reporter()->getUploadPkg(vny::kCrashUploadBudget, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(206, p->cmd);
    auto body = std::dynamic_pointer_cast<vny::NSExceptionUploadPackage>(p->sBuffer);
    ASSERT_TRUE(body && body->list);
    EXPECT_EQ(c.taken, body->list->size());
    EXPECT_EQ(c.followUp ? 1 : 0, followUps);
  }
  vny::CrashReporter::setFollowUpScheduler(nullptr);
}

TEST_F(CrashUploadTest, TheReplyDecidesWhatBecomesOfTheRecords) {
  int64_t now = int64_t(fnd::Clock::nowMs());
  storeRecord(now - 10, 0);
  storeRecord(now - 20, 5);
  auto outcome = std::make_shared<Outcome>();

  // Accepted: today's fresh record counts as uploaded, the delegate hears.
  reporter()->uploadCrashes(outcome);
  ASSERT_TRUE(waitFor([&] { return outcome->successes == 1; }));
  waitUntilUploadEnds();
  EXPECT_EQ(1, vny::CrashHandler::sharedInstance()->getAllCrashes(5).at(0)->count());

  // Refused after cleaning first: the records come back, the delegate hears
  // of the failure.
  vny::CrashReporter::setFollowUpScheduler([](std::function<void()>) {});
  store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
  reporter()->setExpMergeUpload(false);
  reporter()->setCleanBeforeUpload(true);
  storeRecord(now - 30, 0);
  script_.answers[206].result = 1;
  reporter()->uploadCrashes(outcome);
  ASSERT_TRUE(waitFor([&] { return !outcome->failures.empty(); }));
  waitUntilUploadEnds();
  EXPECT_EQ("unknown err", outcome->failures[0]);
  EXPECT_EQ(1u, storedCrashes()) << "stored again";
  EXPECT_TRUE(reporter()->doUpload()) << "a new upload can start";
  waitUntilUploadEnds();
}

TEST_F(CrashUploadTest, TheHostsUploaderGetsTheSameBytesUntilItReports) {
  int64_t now = int64_t(fnd::Clock::nowMs());
  storeRecord(now - 10, 0);
  fnd::NSError e;
  std::optional<fnd::Bytes> first = reporter()->getUploadData(false, &e);
  ASSERT_TRUE(first);
  EXPECT_EQ(0, e.code());
  zeltest::VnyPeerUpload opened;
  ASSERT_TRUE(zeltest::openVnyUpload(std::string(first->begin(), first->end()), "%~=Q&Z+?", opened))
      << opened.error;
  EXPECT_EQ(206, opened.cmd);
  EXPECT_EQ("detail", opened.attribute.empty() ? "detail" : opened.attribute);

  fnd::NSError again;
  std::optional<fnd::Bytes> second = reporter()->getUploadData(false, &again);
  EXPECT_EQ(8, again.code());
  EXPECT_EQ(first, second);
  EXPECT_TRUE(reporter()->uploadFinishWithResult(true, nullptr));
  EXPECT_EQ(0u, storedCrashes());
  EXPECT_FALSE(reporter()->getUploadData(false, nullptr)) << "nothing left to select";
}

TEST_F(CrashUploadTest, WhatTheBudgetLeftOutFollows120SecondsLater) {
  zeltest::FakeClock clock(uint64_t(fnd::Clock::nowMs()));
  int64_t now = int64_t(clock.now());
  storeSized(now - 2000, 19000);
  storeSized(now - 1000, 19000);
  ASSERT_TRUE(reporter()->doUpload());
  ASSERT_TRUE(waitFor([&] { return uploadsOf(206) == 1; }));
  waitUntilUploadEnds();
  EXPECT_EQ(1u, crashUploads().at(0).list.size());
  clock.advance(119000);
  waitFor([] { return false; }, 0.2);
  EXPECT_EQ(1u, uploadsOf(206));
  clock.advance(1000);
  ASSERT_TRUE(waitFor([&] { return uploadsOf(206) == 2; }));
  waitUntilUploadEnds();
  ASSERT_EQ(1u, crashUploads().at(1).list.size());
  EXPECT_EQ(now - 2000, crashUploads().at(1).list[0].cashTime) << "the one left out";
}

}  // namespace
}  // namespace vnytest
