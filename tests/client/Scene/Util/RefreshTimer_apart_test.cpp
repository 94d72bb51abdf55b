// Refreshes at fixed hours of the server's day on a set clock: the first
// check past midnight, a timer made exactly at midnight, the device clock
// moved after login, and no second refresh for one midnight.
#include "client/Scene/Util/RefreshTimer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "support/clock/FakeClock.h"

using namespace zelframe;

namespace {

// 2023-11-15 00:00:00 UTC.
constexpr long kMidnight = 1700006400;
constexpr long kDay = 86400;

class Counter : public RefreshTimerListener {
 public:
  void notifyRefresh() override { count++; }
  int count = 0;
};

struct RefreshTest : ::testing::Test {
  RefreshTest() {
    const char* tz = getenv("TZ");
    if (tz) savedTz = tz, hadTz = true;
    setenv("TZ", "UTC", 1);
    tzset();
    RefreshTimer::hooks().connectionReady = [this] { return connected; };
  }
  ~RefreshTest() override {
    RefreshTimer::hooks() = RefreshTimerHooks();
    if (hadTz)
      setenv("TZ", savedTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Logs in with the server at `serverSeconds`; the device clock is elsewhere.
  void login(long serverSeconds) { RefreshTimer::resetStartTime(serverSeconds); }
  void minute(RefreshTimer& t) {
    clock.advance(60000);
    t.doCheckTime();
  }
  // Polls as the owner does each frame.
  void poll(RefreshTimer& t) {
    if (t.canRefresh()) t.doRefresh();
  }

  zeltest::FakeClock clock{5000000000000ull};  // the device far from the server
  bool connected = true;
  bool hadTz = false;
  std::string savedTz;
};

}  // namespace

TEST_F(RefreshTest, MidnightIsNoticedAtTheFirstCheckAfterIt) {
  login(kMidnight - 30);
  RefreshTimer timer(0);
  Counter c;
  timer.setListener(&c);
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight);
  clock.advance(30000);  // exactly midnight: not yet past
  timer.doCheckTime();
  EXPECT_FALSE(timer.isDue());
  minute(timer);
  EXPECT_TRUE(timer.isDue());
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight + kDay);
  poll(timer);
  poll(timer);
  EXPECT_EQ(c.count, 1);
  EXPECT_FALSE(timer.isDue());
}

TEST_F(RefreshTest, TimerMadeAtMidnightIsDueAMinuteLater) {
  login(kMidnight);
  RefreshTimer timer(0);
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight);
  minute(timer);
  EXPECT_TRUE(timer.isDue());
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight + kDay);
}

TEST_F(RefreshTest, ServerNowFollowsTheDeviceClockFromLogin) {
  login(kMidnight - 7200);
  clock.advance(3600 * 1000);  // the device clock set an hour forward
  EXPECT_EQ(RefreshTimer::serverNow(), kMidnight - 3600);
}

TEST_F(RefreshTest, ClockSetBackNeverRefreshesTheSameMidnightTwice) {
  login(kMidnight - 30);
  RefreshTimer timer(0);
  Counter c;
  timer.setListener(&c);
  minute(timer);
  poll(timer);
  ASSERT_EQ(c.count, 1);
  clock.advance(-2 * 3600 * 1000);  // back to 22:00:30 of the day before
  timer.updateRefreshTime();        // as on resume
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight + kDay);
  for (int i = 0; i < 150; i++) {  // past the same midnight again
    minute(timer);
    poll(timer);
  }
  EXPECT_EQ(c.count, 1);
}

TEST_F(RefreshTest, RefreshWaitsForTheReconnectionToEnd) {
  login(kMidnight - 30);
  RefreshTimer timer(0);
  Counter c;
  timer.setListener(&c);
  int scripted = 0;
  RefreshTimer::hooks().executeHourRefresh = [&](int id) { scripted += id; };
  timer.setScriptHandlerRefresh(5);
  minute(timer);
  connected = false;
  poll(timer);
  EXPECT_TRUE(timer.isDue());  // withheld, not lost
  connected = true;
  poll(timer);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(scripted, 5);
}

TEST_F(RefreshTest, CheckAllReachesOnlyLiveTimersAndTheSchedulerChecksEachMinute) {
  login(kMidnight - 30);
  RefreshTimer kept(0);
  { RefreshTimer gone(0); }
  clock.advance(90000);
  RefreshTimer::doCheckAllTime();
  EXPECT_TRUE(kept.isDue());
  kept.doRefresh();  // neither listener nor handler: only clears the flag
  EXPECT_FALSE(kept.isDue());

  std::vector<int> hours{1};
  RefreshTimer scheduled(hours);
  clock.advance(3600 * 1000);
  for (int i = 0; i < 3 && !scheduled.isDue(); i++)
    ZelNode::sharedScheduler()->update(RefreshTimer::kCheckInterval);
  EXPECT_TRUE(scheduled.isDue());
}

namespace {

// A refresh asked for while the connection is down is withheld, not lost:
// doRefresh leaves the timer due and tells nobody, and once the connection
// is back the next poll tells the listener and the script once.
TEST_F(RefreshTest, ARefreshAskedForWhileTheConnectionIsDownStaysDueUntilTold) {
  login(kMidnight - 30);
  RefreshTimer timer(0);
  Counter c;
  timer.setListener(&c);
  int scripted = 0;
  RefreshTimer::hooks().executeHourRefresh = [&](int id) { scripted += id; };
  timer.setScriptHandlerRefresh(5);
  minute(timer);
  ASSERT_TRUE(timer.isDue());
  connected = false;
  EXPECT_FALSE(timer.canRefresh());
  timer.doRefresh();
  EXPECT_TRUE(timer.isDue());
  EXPECT_EQ(c.count, 0);
  EXPECT_EQ(scripted, 0);
  connected = true;
  poll(timer);
  poll(timer);
  EXPECT_FALSE(timer.isDue());
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(scripted, 5);
}

// More hours added to a timer keep the first and the timer once in the
// list: a check of all timers reaches it once.
TEST_F(RefreshTest, InitAddsHoursAndKeepsTheTimerOnce) {
  login(kMidnight - 30);
  RefreshTimer timer(0);
  std::vector<int> more{1, 2};
  timer.init(more);
  ASSERT_EQ(timer.refreshPoints().size(), 3u);
  EXPECT_EQ(timer.refreshPoints()[0].next, kMidnight);
  EXPECT_EQ(timer.refreshPoints()[2].next, kMidnight + 2 * 3600);
  Counter c;
  timer.setListener(&c);
  clock.advance(90000);
  RefreshTimer::doCheckAllTime();
  poll(timer);
  EXPECT_EQ(c.count, 1);
}

}  // namespace
