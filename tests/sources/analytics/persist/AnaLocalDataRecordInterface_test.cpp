#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "support/vny/VnyFixture.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/persist/NamedRecord.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "support/clock/FakeClock.h"

namespace vnytest {
namespace {

using vny::AnaDataPersistQueue;
using vny::AnaLocalDataRecordInterface;
using vny::PersistObjectPtr;

const int kStoredRecordType = 2;

std::shared_ptr<NamedRecord> rec(const std::string& name, int priority) {
  auto r = std::make_shared<NamedRecord>();
  r->name = name;
  r->setPriority(priority);
  r->setType(kStoredRecordType);
  return r;
}

std::string names(const vny::PersistObjects& list) {
  std::string out;
  for (const PersistObjectPtr& o : list) out += (out.empty() ? "" : " ") + static_cast<NamedRecord&>(*o).name;
  return out;
}

class Listener : public vny::AnaPersistListener {
 public:
  void onPersist() override { ++told; }
  std::atomic<int> told{0};
};

TEST(AnaDataPersistQueueTest, AFullQueueGivesWayToHighPrioritiesOnly) {
  struct Step {
    const char* name;
    int priority;
    const char* after;  // head records, then tail records
    bool admitted;
  } steps[] = {
      {"h1", 1, "h1", true},        {"t1", 2, "h1 t1", true},
      {"t2", 3, "h1 t1 t2", true},                                 // the queue holds 3: full
      {"t3", 2, "h1 t1 t2", false},                                // a low one is dropped
      {"h2", 0, "h1 h2 t1", true},                                 // the newest tail record gives way
      {"h3", 1, "h1 h2 h3", true},  {"h4", 1, "h1 h2 h3", false},  // no tail left: dropped
      {"x", 4, "h1 h2 h3", false},  {"y", -1, "h1 h2 h3", false},
  };
  AnaDataPersistQueue q;
  q.setMaxSize(3);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.admitted, q.addObject(rec(s.name, s.priority)));
    EXPECT_EQ(s.after, names(q.getAllObjects()));
  }
  EXPECT_TRUE(q.isFUll());
  EXPECT_EQ(3, q.getCurrSize());
  EXPECT_EQ("h1 h2 h3", names(q.fetchAllObjectsAndClean()));
  EXPECT_EQ(0, q.getCurrSize());
  AnaDataPersistQueue never;
  never.addObject(rec("p4", 4));
  never.addObject(rec("pm", -1));
  EXPECT_EQ(0, never.getCurrSize()) << "other priorities are never buffered";
}

class WriterTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<NamedRecord>(
        kStoredRecordType);
    AnaLocalDataRecordInterface::resetForTesting();
    writer()->setPersistListener(listener_);
    store()->deleteObjectsByType(kStoredRecordType, nullptr);
  }
  void TearDown() override {
    AnaLocalDataRecordInterface::resetForTesting();
    AnaLocalDataRecordInterface::setDbMaxSizeSource(nullptr);
    vny::AnaSqlitePersistHandler::resetForTesting();
    vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
    VnyTest::TearDown();
  }
  static AnaLocalDataRecordInterface* writer() { return AnaLocalDataRecordInterface::sharedInstance(); }
  static vny::AnaSqlitePersistHandler* store() { return vny::AnaSqlitePersistHandler::getDefaultHandler(); }
  static int stored() { return store()->getObjectCountOfType(kStoredRecordType, nullptr); }
  // Turns this (the main) thread's loop until `done` or real time runs out.
  static bool until(const std::function<bool()>& done) {
    return fnd::NSRunLoop::currentRunLoop()->runUntil(done, 5.0);
  }
  std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

TEST_F(WriterTest, TheTwentiethRecordWritesTheBatchAtOnce) {
  for (int i = 0; i < 19; ++i) writer()->saveObject(rec("e" + std::to_string(i), i % 2 ? 1 : 2));
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  EXPECT_EQ(0, stored());
  writer()->saveObject(rec("e19", 1));
  ASSERT_TRUE(until([] { return stored() == 20; }));
  EXPECT_TRUE(until([&] { return listener_->told == 1; }));
}

// A notice waits on the operation queue; a test's reset may free the
// uploader it is for meanwhile. It then finds its listener gone and tells
// no one.
TEST_F(WriterTest, ANoticeForAListenerGoneMeanwhileTellsNoOne) {
  struct Watched : vny::AnaPersistListener {
    void onPersist() override { ++(gone ? toldWhenGone : told); }
    std::atomic<bool> gone{false};
    std::atomic<int> told{0}, toldWhenGone{0};
  } watched;
  // Its owner lets go without freeing it, so that a late call is seen.
  std::shared_ptr<vny::AnaPersistListener> held(&watched,
                                                [&](vny::AnaPersistListener*) { watched.gone = true; });
  writer()->setPersistListener(held);
  vny::AnalyticsOperationCenter* center = vny::AnalyticsOperationCenter::sharedInstance();
  struct Held {
    fnd::NSOperationQueue& q;
    ~Held() { q.setSuspended(false); }
  } notices{center->opQueue()};
  notices.q.setSuspended(true);
  const size_t before = center->pendingOperationCount();
  for (int i = 0; i < 20; ++i) writer()->saveObject(rec("g" + std::to_string(i), 1));
  ASSERT_TRUE(until([&] { return stored() == 20 && center->pendingOperationCount() > before; }));
  held.reset();
  notices.q.setSuspended(false);
  ASSERT_TRUE(center->waitForPendingOperations(std::chrono::seconds(5)));
  EXPECT_TRUE(watched.gone);
  EXPECT_EQ(0, watched.toldWhenGone);
  EXPECT_EQ(0, watched.told);
}

TEST_F(WriterTest, ASingleRecordWaitsForTheTimer) {
  zeltest::FakeClock clock;
  writer()->saveObject(rec("alone", 1));
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  clock.advance(29 * 1000);
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  EXPECT_EQ(0, stored());
  clock.advance(1000);
  EXPECT_TRUE(until([] { return stored() == 1; }));
}

TEST_F(WriterTest, ABatchMeetingAFullStoreIsDroppedAndCounted) {
  AnaLocalDataRecordInterface::setDbMaxSizeSource([] { return 3; });
  for (int i = 0; i < 3; ++i) store()->saveObject(*rec("old" + std::to_string(i), 1), nullptr);
  writer()->setMaxSize(2);
  long before = AnaLocalDataRecordInterface::droppedRecordCount();
  writer()->saveObject(rec("a", 1));
  writer()->saveObject(rec("b", 1));
  ASSERT_TRUE(until([&] { return AnaLocalDataRecordInterface::droppedRecordCount() == before + 2; }));
  EXPECT_EQ(3, stored());
  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);
  EXPECT_EQ(0, listener_->told) << "the listener hears of stored batches only";
}

TEST_F(WriterTest, ARecordTheFullQueueDropsIsNotReportedAsSaved) {
  // The lock held keeps the queued batch from being taken out meanwhile.
  writer()->performLocked([] {
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(writer()->saveObject(rec("t" + std::to_string(i), 2)));
    EXPECT_FALSE(writer()->isFull()) << "the head list alone decides";
    EXPECT_FALSE(writer()->saveObject(rec("late", 2))) << "dropped, so not saved";
  });
  ASSERT_TRUE(until([] { return stored() == 20; }));
}

TEST_F(WriterTest, ABatchFilledWhileOneIsWrittenGoesWithoutItsTimer) {
  zeltest::FakeClock clock;  // the timer never fires
  std::atomic<bool> refilled{false};
  // Asked for the bound after the first batch is taken out, so the next
  // one fills while the first is being written.
  AnaLocalDataRecordInterface::setDbMaxSizeSource([&refilled] {
    if (!refilled.exchange(true))
      for (int i = 0; i < 20; ++i) writer()->saveObject(rec("b" + std::to_string(i), 2));
    return AnaLocalDataRecordInterface::kDefaultDbMaxSize;
  });
  for (int i = 0; i < 20; ++i) writer()->saveObject(rec("a" + std::to_string(i), 2));
  EXPECT_TRUE(until([] { return stored() == 40; }));
}

TEST_F(WriterTest, TheBackgroundFlushWritesWhateverWaits) {
  writer()->saveObject(rec("a", 1));
  writer()->saveObject(rec("b", 3));
  EXPECT_FALSE(writer()->isFull()) << "no persist operation is pending";
  writer()->flushObjectsToDB();
  EXPECT_EQ(2, stored());
  writer()->setDisabled();
  EXPECT_FALSE(writer()->saveObject(rec("c", 1)));
  writer()->flushObjectsToDB();
  EXPECT_EQ(2, stored()) << "a disabled writer takes nothing";
}

}  // namespace
}  // namespace vnytest
