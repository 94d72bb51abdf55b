// The real-time buffer: its count threshold and timer on a set clock, the
// user's and the strategy's settings, merging, packing under a byte limit
// and the app-driven uploader.
#include <gtest/gtest.h>

#include <atomic>

#include "compat/foundation/RunLoop.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnaModel.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/EventRecordHandler.h"
#include "sources/eventrecord/model/NSEventRecord.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "sources/eventrecord/strategy/AnaEventStrategy.h"
#include "support/clock/FakeClock.h"
#include "support/vnypeer/VnyPeer.h"

namespace vnytest {
namespace {

using vny::AnaRealTimeEventHandler;
using vny::EventRecordHandler;

// A listener that takes the buffer as the uploader would.
class Taker : public vny::AnaUplaodNotifier {
 public:
  void reachMaxsize() override {
    ++told;
    auto pkg = AnaRealTimeEventHandler::sharedInstance()->getUploadPkg(-1);
    auto body = pkg ? std::dynamic_pointer_cast<vny::NSEventRecordPackage>(pkg->sBuffer) : nullptr;
    taken += body ? int(body->list.size()) : 0;
  }
  std::atomic<int> told{0};
  std::atomic<int> taken{0};
};

class RealTimeTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    resetAll();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<vny::NSEventRecord>(2);
    rt()->setMaxSizeDataListener(&taker_);
  }
  void TearDown() override {
    resetAll();
    VnyTest::TearDown();
  }
  static void resetAll() {
    AnaRealTimeEventHandler::resetForTesting();
    vny::AnaRealTimeEventUploader::resetForTesting();
    vny::Analytics::resetForTesting();
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  }
  static AnaRealTimeEventHandler* rt() { return AnaRealTimeEventHandler::sharedInstance(); }
  static bool record(const std::string& name) {
    return EventRecordHandler::getDefaultHandler()->recordUserEventAndUpload(name, true, 1, 2, nullptr);
  }
  static void pump() {
    fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.02);
  }
  void advance(int64_t ms) {
    clock_.advance(ms);
    pump();
  }
  static void useServerRules(bool on) {
    vny::Analytics::getDefualtAnalytics()->localStrategy()->useServer = on;
  }

  zeltest::FakeClock clock_;
  Taker taker_;
};

TEST_F(RealTimeTest, TheTenthRecordIsSentAtOnce) {
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(record("e" + std::to_string(i)));
  pump();
  EXPECT_EQ(0, taker_.told);
  EXPECT_EQ(60, rt()->timerInterval());
  ASSERT_TRUE(record("e9"));
  EXPECT_EQ(1, taker_.told);
  EXPECT_EQ(10, taker_.taken);
  EXPECT_EQ(0, rt()->timerInterval()) << "a flush clears the timer";
}

TEST_F(RealTimeTest, ASingleRecordIsSentWhenTheMinuteIsOver) {
  ASSERT_TRUE(record("alone"));
  pump();
  advance(59 * 1000);
  EXPECT_EQ(0, taker_.told);
  advance(1000);
  EXPECT_EQ(1, taker_.told);
  EXPECT_EQ(1, taker_.taken);
  // The next record arms a new timer.
  ASSERT_TRUE(record("next"));
  pump();
  EXPECT_EQ(60, rt()->timerInterval());
}

TEST_F(RealTimeTest, UserSettingsOutsideTheirRangesAreIgnored) {
  struct Case {
    int count, seconds;
    bool count_kept, seconds_kept;
  } cases[] = {{4, 4, false, false}, {51, 601, false, false}, {5, 5, true, true}, {50, 600, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    AnaRealTimeEventHandler::resetForTesting();
    rt()->setUserRealEventCount(c.count);
    rt()->setUserRealEventDuratio(c.seconds);
    EXPECT_EQ(c.count_kept ? c.count : 0, rt()->getUserRealEventCount());
    EXPECT_EQ(c.seconds_kept ? c.seconds : 0, rt()->getUserRealEventDuration());
  }
}

TEST_F(RealTimeTest, TheUsersIntervalAndCountApplyOnlyWithoutTheServersRules) {
  rt()->setUserRealEventDuratio(30);
  rt()->setUserRealEventCount(5);
  useServerRules(false);
  ASSERT_TRUE(record("a"));
  pump();
  EXPECT_EQ(30, rt()->timerInterval());
  for (int i = 0; i < 4; ++i) record("b");
  EXPECT_EQ(1, taker_.told) << "the user's count of 5";

  useServerRules(true);
  ASSERT_TRUE(record("c"));
  pump();
  EXPECT_EQ(60, rt()->timerInterval());
  for (int i = 0; i < 4; ++i) record("d");
  EXPECT_EQ(1, taker_.told) << "the strategy's count of 10 holds";
}

TEST_F(RealTimeTest, TheStrategysDelayAndCountApplyWithinTheirRanges) {
  struct Case {
    int maxSize, realDelay, realMax;
    double interval;
    int count;
  } cases[] = {
      {50, 3, 20, 180, 20},
      {100, 10, 50, 600, 50},
      {50, 0, 4, 60, 10},
      {50, 11, 51, 60, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realDelay);
    AnaRealTimeEventHandler::resetForTesting();
    rt()->setMaxSizeDataListener(&taker_);
    vny::AnaEventStrategy s;
    s.maxSize = c.maxSize;
    s.realDelay = c.realDelay;
    s.realMax = c.realMax;
    s.apply();
    EXPECT_EQ(c.count, rt()->realEventMaxCount());
    ASSERT_TRUE(record("x"));
    pump();
    EXPECT_EQ(c.interval, rt()->timerInterval());
  }
}

TEST_F(RealTimeTest, AMergedActionOfABufferedNameAddsNothing) {
  EventRecordHandler* h = EventRecordHandler::getDefaultHandler();
  ASSERT_TRUE(h->recordAndMergeUserEventAndUpload("tap", true, 3, 4, nullptr));
  ASSERT_TRUE(record("other"));
  ASSERT_TRUE(h->recordAndMergeUserEventAndUpload("tap", false, 5, 6, nullptr));
  EXPECT_EQ(2u, rt()->bufferedCount());
  auto tap = rt()->findObjectByName("tap");
  ASSERT_TRUE(tap);
  EXPECT_EQ(2, tap->params.objectForKey(fnd::Value("vnyEC")).intValue());
  EXPECT_EQ(1, tap->params.objectForKey(fnd::Value("vnyFC")).intValue());
  EXPECT_EQ(8, tap->elapse);
}

TEST_F(RealTimeTest, RecordsBeyondTheByteLimitGoToTheDatabase) {
  for (int i = 0; i < 4; ++i) {
    auto r = vny::NSEventRecord::initWithEName("r" + std::to_string(i), "", "", "", 0, 0, 0, true);
    r->setEncLength(100);
    rt()->saveObject(r);
  }
  auto pkg = rt()->getUploadPkg(250);
  ASSERT_TRUE(pkg);
  EXPECT_EQ(11, pkg->cmd);
  auto body = std::dynamic_pointer_cast<vny::NSEventRecordPackage>(pkg->sBuffer);
  ASSERT_TRUE(body);
  ASSERT_EQ(2u, body->list.size()) << "100 and 200 stay below 250";
  EXPECT_EQ(2, vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectCount(nullptr));
  EXPECT_EQ(0u, rt()->bufferedCount());
  EXPECT_FALSE(rt()->getUploadPkg(250)) << "nothing left";
}

TEST_F(RealTimeTest, TheBackgroundFlushWritesTheBuffer) {
  record("a");
  record("b");
  rt()->flushObjectsToDB();
  EXPECT_EQ(2, vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectCount(nullptr));
  EXPECT_EQ(0, rt()->timerInterval());
}

TEST_F(RealTimeTest, TheAppsUploaderHandsOutOnePackageUntilItIsSettled) {
  auto up = vny::AnaRealTimeEventUploader::sharedInstance();
  rt()->setMaxSizeDataListener(nullptr);
  fnd::NSError error;
  EXPECT_FALSE(up->getUploadData(false, &error)) << "nothing buffered";
  record("a");
  record("b");
  std::optional<fnd::Bytes> first = up->getUploadData(false, &error);
  ASSERT_TRUE(first);
  EXPECT_EQ(0, error.code());
  zeltest::VnyPeerUpload opened;
  ASSERT_TRUE(zeltest::openVnyUpload(std::string(first->begin(), first->end()), "%~=Q&Z+?", opened))
      << opened.error;
  EXPECT_EQ(11, opened.cmd);
  EXPECT_EQ("detail", opened.attribute);
  EXPECT_EQ("upload", opened.service);

  record("c");
  std::optional<fnd::Bytes> again = up->getUploadData(false, &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(*first, *again);
  EXPECT_EQ(8, error.code());

  // A failed upload gives its records to the record store.
  EXPECT_TRUE(up->uploadFinishWithResult(false, nullptr));
  vny::AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
  EXPECT_EQ(2, vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectCount(nullptr));
  EXPECT_TRUE(up->uploadFinishWithResult(true, nullptr)) << "nothing pending: only logged";
  ASSERT_TRUE(up->getUploadData(false, &error)) << "the next package holds c";
  EXPECT_TRUE(up->uploadFinishWithResult(true, nullptr));
  EXPECT_EQ(0u, rt()->bufferedCount());
}

TEST_F(RealTimeTest, TheHandlersOwnListenerGivesTheBufferToTheStore) {
  rt()->setMaxSizeDataListener(rt());
  for (int i = 0; i < 10; ++i) record("e");
  vny::AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
  EXPECT_EQ(10, vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectCount(nullptr));
}

}  // namespace
}  // namespace vnytest
