#include "sources/crashhandler/CrashHandler.h"

#include <gtest/gtest.h>

#include "compat/foundation/Text.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/crashhandler/CrashFixture.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/CrashReportData.h"
#include "sources/crashhandler/model/exceptionupload.h"
#include "sources/crashhandler/model/AnaSummaryInfo.h"
#include "support/clock/FakeClock.h"
#include "support/clock/UtcZone.h"

namespace vnytest {
namespace {

const int64_t kNoon = (zeltest::kUtcMidnight + 12 * 3600) * 1000LL;
const int64_t kYesterday = kNoon - 24 * 3600 * 1000LL;

class CrashHandlerTest : public CrashTest {
 protected:
  vny::CrashHandler* records() { return vny::CrashHandler::sharedInstance(); }
  std::string timesLog(const vny::NSExpUpload& r) {
    auto a = r.attachmentNamed("crash_times.log");
    return a ? fnd::stringOf(a->data.value_or(fnd::Bytes())) : "none";
  }
  zeltest::UtcZone utc_;
  zeltest::FakeClock clock_{uint64_t(kNoon)};
};

TEST_F(CrashHandlerTest, EqualCrashesMergeIntoOneCountedRecordWithItsTimes) {
  ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 3000)));
  ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 2000)));
  ASSERT_EQ(1u, storedCrashes());
  auto stored = records()->getAllCrashes(5);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(-1, stored[0]->count()) << "one repeat, never uploaded";
  EXPECT_EQ(std::to_string(kNoon - 3000) + ";" + std::to_string(kNoon - 2000), timesLog(*stored[0]));

  ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 1000)));
  stored = records()->getAllCrashes(5);
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(-2, stored[0]->count());
  EXPECT_EQ(kNoon - 1000, stored[0]->time()) << "the record moves to the repeat";
  EXPECT_EQ(kNoon - 1000, stored[0]->cashTime);
  EXPECT_EQ(
      std::to_string(kNoon - 3000) + ";" + std::to_string(kNoon - 2000) + ";" + std::to_string(kNoon - 1000),
      timesLog(*stored[0]));
  EXPECT_TRUE(stored[0]->attachmentNamed("crash.log")) << "the report text stays attached";

  ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "745", kNoon)));
  EXPECT_EQ(2u, storedCrashes()) << "other offsets are another crash";
}

TEST_F(CrashHandlerTest, ACrashRepeatedBeforeItsFirstUploadIsStillUploadedWithItsRepeats) {
  struct Case {
    const char* name;
    bool uploadedFirst;  // an upload between the crash and its repeat
    int count;           // the record's count after the repeat
    size_t dueToday;     // records selected today
    size_t dueTomorrow;  // records selected the next day
    int64_t sentCount;   // the count the upload carries
  } cases[] = {
      {"repeated before its upload", false, -1, 1, 1, 1},
      {"repeated after its upload", true, 2, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
    clock_.set(uint64_t(kNoon));
    ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 3000)));
    if (c.uploadedFirst) {
      ASSERT_TRUE(records()->doUploadPostProcess(records()->getCrashedNeedUpload(5)));
    }
    ASSERT_TRUE(records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 2000)));
    auto stored = records()->getAllCrashes(5);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(c.count, stored[0]->count());
    EXPECT_EQ(c.dueToday, records()->getCrashedNeedUpload(5).size());
    EXPECT_EQ(c.dueToday > 0, records()->expExist());

    clock_.set(uint64_t(kNoon + 24 * 3600 * 1000LL));
    EXPECT_TRUE(records()->expExist()) << "not deleted as uploaded the next day";
    auto due = records()->getCrashedNeedUpload(5);
    ASSERT_EQ(c.dueTomorrow, due.size());
    vny::NSExceptionUploadPackage package;
    package.list = due;
    exceptionupload::ExceptionUploadPackage sent;
    package.createHIXModel(&sent);
    ASSERT_EQ(1u, sent.list.size());
    EXPECT_EQ(c.sentCount, sent.list[0].count);
    ASSERT_TRUE(records()->doUploadPostProcess(due));
    EXPECT_EQ(0u, storedCrashes()) << "an older record goes once uploaded";
  }
}

TEST_F(CrashHandlerTest, OutsideMergeModeEveryCrashIsStored) {
  vny::CrashReporter::sharedInstance()->setExpMergeUpload(false);
  records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 2000));
  records()->saveCrashData(crash("SIGSEGV", "744", kNoon - 1000));
  EXPECT_EQ(2u, storedCrashes());
}

TEST_F(CrashHandlerTest, TheRecordCarriesTheCrashAndTheModelFacts) {
  vny::AnaModel* model = vny::AnaModel::getDefualtAnaModel();
  model->setAppId("app");
  model->setAppVersion("1.0");
  model->setAppVerbuild("9");
  model->setLumoua("");
  model->setDeviceName("my phone");
  model->setContact("a b");
  records()->setAttachLog(std::string("host log"));
  vny::CrashReportData d = crash("SIGABRT", "12", kNoon);
  d.crashBinInfos.push_back(vny::CrashBinInfo("libc.so.6", "x86_64", "ab", "0x7f00"));
  ASSERT_TRUE(records()->saveCrashData(d));
  auto r = records()->getCrashByTime(kNoon);
  ASSERT_TRUE(r);
  EXPECT_EQ(vny::AnaEncryptUtil::MD5("app1.09SIGABRT12"), r->hash.value_or(""));
  EXPECT_EQ(vny::CrashHandler::mergeKeyOf(*r->hash), r->md5());
  EXPECT_EQ("100", r->crashType.value_or(""));
  EXPECT_EQ(1, r->priority());
  EXPECT_EQ("SEGV_MAPERR", r->causedBy.value_or(""));
  EXPECT_EQ("nil", r->callStack.value_or("")) << "no crash stack";
  EXPECT_EQ("nil;my%20phone#a%20b", r->contactInfo->all.value_or(""));
  ASSERT_TRUE(r->appInfoList);
  ASSERT_EQ(1u, r->appInfoList->size());
  EXPECT_EQ("x86_64", (*r->appInfoList)[0]->cpuArchVersion.value_or(""));
  ASSERT_TRUE(r->attachmentList);
  ASSERT_EQ(2u, r->attachmentList->size());
  EXPECT_EQ("crash.log", (*r->attachmentList)[0]->fileName.value_or(""));
  EXPECT_EQ("report of SIGABRT", fnd::stringOf(*(*r->attachmentList)[0]->data));
  EXPECT_EQ("host log", fnd::stringOf(*r->attachmentNamed("crash_attach.log")->data));
  EXPECT_EQ(kNoon, records()->getLastCrashTime());
  EXPECT_TRUE(records()->hasLastCrashNeedReport());
}

TEST_F(CrashHandlerTest, AnExcludedImageDropsTheCrashButKeepsItsTime) {
  records()->setExcludeShortNames(std::vector<std::string>{"libgame.so"});
  vny::CrashReportData d = crash("SIGSEGV", "1", kNoon);
  d.crashStackShortNames = {"varnok", "libgame.so"};
  EXPECT_FALSE(records()->saveCrashData(d));
  EXPECT_EQ(0u, storedCrashes());
  EXPECT_FALSE(records()->hasLastCrashNeedReport());
  EXPECT_EQ(kNoon, records()->getLastCrashTime());

  records()->setExcludeSave(true);
  EXPECT_TRUE(records()->saveCrashData(d));
  EXPECT_EQ(1u, storedCrashes()) << "kept, but not reported as the last crash";
  EXPECT_FALSE(records()->hasLastCrashNeedReport());
  records()->persistLastCrashTime(0);
  EXPECT_EQ(kNoon, records()->getLastCrashTime()) << "a time of 0 is not written";
}

TEST_F(CrashHandlerTest, TheStoreKeepsAtMostTwentyCrashes) {
  for (int i = 0; i < 25; ++i) storeRecord(kNoon - 100000 + i, 0);
  records()->saveCrashData(crash("SIGSEGV", "1", kNoon));
  EXPECT_EQ(20u, storedCrashes());
}

TEST_F(CrashHandlerTest, UploadSelectionTakesFreshRecordsThenOlderRepeats) {
  for (int i = 0; i < 3; ++i) storeRecord(kNoon - 1000 + i, 0);
  for (int i = 0; i < 4; ++i) storeRecord(kYesterday - 1000 + i * 10, 2 + i);
  storeRecord(kYesterday - 5000, 1);
  auto due = records()->getCrashedNeedUpload(5);
  ASSERT_EQ(5u, due.size());
  EXPECT_EQ(kNoon - 998, due[0]->time()) << "newest first";
  EXPECT_EQ(0, due[2]->count());
  EXPECT_EQ(kYesterday - 970, due[3]->time()) << "then the newest older repeats";
  EXPECT_EQ(kYesterday - 980, due[4]->time());
  EXPECT_EQ(3u, records()->getCrashedNeedUpload(3).size());

  vny::CrashReporter::sharedInstance()->setExpMergeUpload(false);
  auto one = records()->getCrashedNeedUpload(1);
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(kNoon - 998, one[0]->time());
}

TEST_F(CrashHandlerTest, WhetherSomethingWaitsCountsCrashRecordsOnly) {
  // A record of another kind with a count of 2 and an old time is no crash.
  auto summary = std::make_shared<vny::AnaSummaryInfo>();
  summary->setTime(kYesterday);
  summary->setCount(2);
  ASSERT_TRUE(store()->saveObject(*summary, nullptr));
  EXPECT_FALSE(records()->expExist());

  storeRecord(kYesterday, 1);
  EXPECT_FALSE(records()->expExist()) << "an older record without repeats is dropped";
  EXPECT_EQ(0u, storedCrashes());
  storeRecord(kYesterday, 3);
  EXPECT_TRUE(records()->expExist());
  store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
  storeRecord(kNoon, 1);
  EXPECT_FALSE(records()->expExist()) << "today's uploaded record waits for a repeat";
  storeRecord(kNoon, 0);
  EXPECT_TRUE(records()->expExist());

  vny::CrashReporter::sharedInstance()->setExpMergeUpload(false);
  store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
  EXPECT_FALSE(records()->expExist());
  storeRecord(kNoon, 1);
  EXPECT_TRUE(records()->expExist());
}

TEST_F(CrashHandlerTest, AfterAnUploadRecordsAreMarkedCleanedOrStoredAgain) {
  storeRecord(kNoon, 0);
  storeRecord(kNoon - 10, 4);
  storeRecord(kYesterday, 3);
  auto sent = records()->getAllCrashes(10);  // with their ids, as a selection gives them
  ASSERT_EQ(3u, sent.size());
  auto today = sent[0], old = sent[2];
  ASSERT_TRUE(records()->doUploadPostProcess(sent));
  auto left = records()->getAllCrashes(10);
  ASSERT_EQ(2u, left.size());
  EXPECT_EQ(1, left[0]->count()) << "today's fresh record counts as uploaded";
  EXPECT_EQ(4, left[1]->count()) << "today's repeats stay as they are";

  ASSERT_TRUE(records()->doUploadFailProcess({old, today}));
  EXPECT_EQ(3u, storedCrashes()) << "only the older record comes back";

  vny::CrashReporter::sharedInstance()->setExpMergeUpload(false);
  ASSERT_TRUE(records()->doUploadPostProcess(records()->getAllCrashes(10)));
  EXPECT_EQ(0u, storedCrashes());
}

TEST_F(CrashHandlerTest, ANewVersionForgetsTheLastCrash) {
  records()->persistLastCrashTime(kNoon);
  records()->persistLastCrashNeedReport(true);
  restart();
  EXPECT_TRUE(records()->hasLastCrashNeedReport());
  writeInfo(fnd::Dictionary{{"CFBundleIdentifier", fnd::Value("com.varnok.game")},
                            {"CFBundleVersion", fnd::Value("918")}});
  restart();
  EXPECT_FALSE(records()->hasLastCrashNeedReport());
  EXPECT_EQ(0, records()->getLastCrashTime());
}

}  // namespace
}  // namespace vnytest
