#include "sources/analytics/AnaNetFlowRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/foundation/RunLoop.h"
#include "support/vny/VnyFixture.h"
#include "sources/common/AnaModel.h"
#include "support/clock/FakeClock.h"
#include "support/clock/UtcZone.h"

namespace vnytest {
namespace {

using vny::AnaNetFlowRecorder;

// 2023-11-30 23:59:00 UTC: a minute before a new day and a new month.
const uint64_t kLastMinuteOfNovember = (uint64_t(zeltest::kUtcMidnight) + 16 * 86400 - 60) * 1000;

class Notices : public vny::AnaCommunicationNetFlowDelegate {
 public:
  void onNetFlowHappened(const std::string& url, const std::string& status, long elapse, bool, long up, long,
                         double) override {
    flows.push_back(url + " " + status + " " + std::to_string(elapse) + " " + std::to_string(up));
  }
  void onDayNetFlowOverload(const std::string& day, int counts, long up, long down) override {
    overloads.push_back(day + " " + std::to_string(counts) + " " + std::to_string(up) + " " +
                        std::to_string(down));
  }
  std::vector<std::string> flows, overloads;
};

class AnaNetFlowRecorderTest : public VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    AnaNetFlowRecorder::resetForTesting();
    rec()->enable(true);
  }
  void TearDown() override {
    AnaNetFlowRecorder::resetForTesting();
    VnyTest::TearDown();
  }
  static AnaNetFlowRecorder* rec() { return AnaNetFlowRecorder::sharedInstance(); }
  static void request(bool wifi, long up, long down) {
    vny::anaNetFlowMonitor()->onNetFlowHappened("http://report/analytics/upload", "FINISH", 3, wifi, up, down,
                                                0);
  }

  zeltest::UtcZone utc_;
  zeltest::FakeClock clock_{kLastMinuteOfNovember};
};

TEST_F(AnaNetFlowRecorderTest, DayAndMonthCountersAcrossMidnight) {
  request(false, 100, 10);
  request(true, 1000, 50);
  request(false, 200, 20);
  EXPECT_EQ("2023-11-30", rec()->dayStr());
  EXPECT_EQ(300, rec()->day(false).upFlow);
  EXPECT_EQ(30, rec()->day(false).downFlow);
  EXPECT_EQ(2, rec()->day(false).count);
  EXPECT_EQ(1000, rec()->day(true).upFlow);
  EXPECT_EQ(300, rec()->totalFlow());

  clock_.advance(120 * 1000);  // 2023-12-01 00:01: a new day and a new month
  request(false, 7, 1);
  EXPECT_EQ("2023-12-01", rec()->dayStr());
  EXPECT_EQ("2023-12", rec()->monthStr());
  EXPECT_EQ(7, rec()->toDayFlow());
  EXPECT_EQ(1, rec()->day(false).count);
  EXPECT_EQ(0, rec()->day(true).upFlow);
  EXPECT_EQ(0, rec()->day(true).count);
  EXPECT_EQ(7, rec()->totalFlow()) << "the month began again too";

  clock_.advance(86400 * 1000);  // 2023-12-02: the month goes on
  request(false, 5, 0);
  EXPECT_EQ(5, rec()->toDayFlow());
  EXPECT_EQ(12, rec()->totalFlow());
  EXPECT_EQ(2, rec()->month(false).count);
}

TEST_F(AnaNetFlowRecorderTest, CountersSurviveARestartOfTheSameMonthButNotOfAnotherDay) {
  request(false, 100, 10);
  request(true, 40, 4);
  vny::AnaModel::getDefualtAnaModel()->persistAllKey();
  restart();
  AnaNetFlowRecorder::resetForTesting();
  rec()->enable(true);
  ASSERT_TRUE(rec()->loadData());
  EXPECT_FALSE(rec()->loadData()) << "loaded once";
  EXPECT_EQ(100, rec()->toDayFlow());
  EXPECT_EQ(40, rec()->day(true).upFlow);

  vny::AnaModel::getDefualtAnaModel()->persistAllKey();
  restart();
  AnaNetFlowRecorder::resetForTesting();
  clock_.advance(-86400 * 1000);  // the stored day is tomorrow's now: another day, the same month
  ASSERT_TRUE(rec()->loadData());
  EXPECT_EQ(0, rec()->toDayFlow());
  EXPECT_EQ(100, rec()->totalFlow());
  EXPECT_TRUE(vny::AnaModel::getDefualtAnaModel()->getKey("AnaNetFlowDayVal").isNull());
}

TEST_F(AnaNetFlowRecorderTest, OnlyNonZeroCountersAreStored) {
  rec()->cleanPersistData();
  request(true, 30, 0);
  vny::AnaModel* model = vny::AnaModel::getDefualtAnaModel();
  EXPECT_EQ("2023-11-30", model->getKey("AnaNetFlowDayKey").stringValue());
  EXPECT_EQ("2023-11", model->getKey("AnaNetFlowMonthKey").stringValue());
  EXPECT_EQ(30, model->getKey("AnaNetFlowDayWiFiVal").intValue());
  EXPECT_EQ(1, model->getKey("AnaNetFlowDayCountWiFiVal").intValue());
  EXPECT_TRUE(model->getKey("AnaDownNetFlowDayWiFiVal").isNull());
  EXPECT_TRUE(model->getKey("AnaNetFlowDayVal").isNull());
}

TEST_F(AnaNetFlowRecorderTest, TheDailyMobileLimitIsToldOnceAndLiftedAtMidnight) {
  auto notices = std::make_shared<Notices>();
  rec()->setOtherNotifier(notices);
  rec()->setMaxDayFlow(1000);
  request(true, 5000, 0);
  EXPECT_FALSE(rec()->dayFlowRetained()) << "Wi-Fi never counts against the limit";
  request(false, 600, 1);
  request(false, 600, 2);
  request(false, 600, 3);
  ASSERT_EQ(1u, notices->overloads.size());
  EXPECT_EQ("2023-11-30 2 1200 3", notices->overloads[0]);
  ASSERT_EQ(4u, notices->flows.size());
  EXPECT_EQ("http://report/analytics/upload FINISH 0 600", notices->flows[1]) << "elapsed time 0";
  EXPECT_TRUE(rec()->dayFlowRetained());
  rec()->clean();
  EXPECT_TRUE(rec()->dayFlowRetained()) << "clean leaves the flag";

  fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.05);  // the timer goes in
  clock_.advance(61 * 1000);
  EXPECT_TRUE(fnd::NSRunLoop::currentRunLoop()->runUntil([] { return !rec()->dayFlowRetained(); }, 5.0));
}

TEST_F(AnaNetFlowRecorderTest, NothingCountsWhileDisabled) {
  auto notices = std::make_shared<Notices>();
  rec()->setOtherNotifier(notices);
  rec()->onNetFlowHappened("u", "FINISH", 0, false, 10, 10, 0);
  EXPECT_EQ(10, rec()->toDayFlow());
  rec()->enable(false);
  EXPECT_EQ(nullptr, vny::anaNetFlowMonitor());
  rec()->onNetFlowHappened("u", "FINISH", 0, false, 10, 10, 0);
  EXPECT_EQ(10, rec()->toDayFlow());
  EXPECT_EQ(1u, notices->flows.size());
}

}  // namespace
}  // namespace vnytest
