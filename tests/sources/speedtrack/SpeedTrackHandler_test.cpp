#include "sources/speedtrack/SpeedTrackHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "compat/foundation/Clock.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/AnalyticsModule.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/AnaModel.h"
#include "sources/common/utils/AnaDeviceUtil.h"
#include "sources/common/utils/AnaNetworkUtil.h"
#include "sources/interface/AnalyticsInterface.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/SpeedFixture.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "base/system/zelSettings.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"
#include "support/clock/FakeClock.h"
#include "support/vnypeer/SpeedTargets.h"

namespace vnytest {
namespace {

using Kind = zeltest::SpeedTarget::Kind;
using Steady = std::chrono::steady_clock;

const char* const kIpError = "ERROR: SPEED_ERR: error test ip";
const char* const kDomainError = "ERROR: SPEED_ERR:error test domain";
const char* const kHostError = "ERROR: SPEED_ERR:error test host";
const char* const kRunLimit = "WARN: reach max speed test count 100, will stop";
const char* const kDayLimit = "WARN: maxDaySpeedTrackCount reached, will not start speed track again";

// Local noon of a day, and the next day's first seconds.
uint64_t localMs(int year, int month, int day, int hour, int minute, int second) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return uint64_t(mktime(&t)) * 1000;
}

class SpeedTrackHandlerTest : public SpeedTest {
 protected:
  std::shared_ptr<vny::SpeedTrackHandler> handler() { return vny::SpeedTrackHandler::getDefaultHandler(); }
  vny::AnaModel* model() { return vny::AnaModel::getDefualtAnaModel(); }
  // One strategy run as the module queues it: the check, then the run.
  bool run() {
    if (!handler()->speedTrackCheck()) return false;
    handler()->startSpeedTest();
    return true;
  }
};

TEST_F(SpeedTrackHandlerTest, ARunMakesAtMostOneHundredTests) {
  enableModule();
  zeltest::SpeedTarget closed(Kind::Closed);
  struct Case {
    size_t ips, domains, hosts;
    size_t hostsTested;
    bool warned;
  } cases[] = {
      {60, 30, 30, 10, true},
      {60, 30, 10, 10, false},
  };
  for (const Case& c : cases) {
    lines_.clear();
    handler()->setSpeedsource(source(c.ips, c.domains, c.hosts, closed.port()));
    ASSERT_TRUE(run());
    EXPECT_EQ(c.ips, lines_.count(kIpError));
    EXPECT_EQ(c.domains, lines_.count(kDomainError));
    EXPECT_EQ(c.hostsTested, lines_.count(kHostError));
    EXPECT_EQ(c.warned ? 1u : 0u, lines_.count(kRunLimit));
  }
}

TEST_F(SpeedTrackHandlerTest, TheCheckNeedsTheModuleANetworkAndIpOrDomainSources) {
  zeltest::SpeedTarget closed(Kind::Closed);
  handler()->setSpeedsource(source(1, 0, 0, closed.port()));
  EXPECT_FALSE(handler()->speedTrackCheck());  // module off

  enableModule();
  EXPECT_TRUE(handler()->speedTrackCheck());
  struct Case {
    std::shared_ptr<vny::NSSpeedMonitorSource> source;
    const char* what;
  } refused[] = {
      {nullptr, "none"},
      {source(0, 0, 3, closed.port()), "hosts only"},
      {std::make_shared<vny::NSSpeedMonitorSource>(), "lists not set"},
  };
  for (const Case& c : refused) {
    lines_.clear();
    handler()->setSpeedsource(c.source);
    EXPECT_FALSE(handler()->speedTrackCheck()) << c.what;
    EXPECT_EQ(1u, lines_.count("ERROR: no speed source")) << c.what;
  }

  handler()->setSpeedsource(source(0, 1, 0, closed.port()));
  fnd::NetworkReachability::setFlagsForTesting(0);
  vny::AnaNetworkUtil::resetForTesting();
  lines_.clear();
  EXPECT_FALSE(handler()->speedTrackCheck());
  EXPECT_EQ(1u, lines_.count("ERROR: speed track check:net work not avaliable"));
}

TEST_F(SpeedTrackHandlerTest, TheDayCountStopsRunsUntilLocalMidnight) {
  zeltest::FakeClock clock(localMs(2026, 3, 14, 23, 50, 0));
  enableModule();
  zeltest::SpeedTarget closed(Kind::Closed);
  handler()->setSpeedsource(source(1, 0, 0, closed.port()));
  handler()->setMaxDaySpeedTrackCount(3);
  std::string today = vny::AnaDeviceUtil::getDayTimeStr();

  EXPECT_TRUE(run());
  EXPECT_TRUE(run());
  EXPECT_EQ(0u, lines_.count(kDayLimit));
  EXPECT_TRUE(run());
  EXPECT_EQ(1u, lines_.count(kDayLimit));
  EXPECT_EQ(3, handler()->daySpeedTrackcount());
  EXPECT_EQ(today, model()->getKey(vny::kSpeedCountDayKey).stringValue());
  EXPECT_EQ(3, model()->getKey(vny::kSpeedCountValKey).intValue());
  EXPECT_FALSE(handler()->speedTrackCheck());

  // The reset is armed on the main loop for the next local midnight.
  fnd::NSRunLoop::mainRunLoop()->pump();
  EXPECT_NEAR(600.0, vny::SpeedTrackHandler::secondsToNextMidnight(fnd::Clock::now()), 0.01);
  clock.set(localMs(2026, 3, 14, 23, 59, 58));
  fnd::NSRunLoop::mainRunLoop()->pump();
  EXPECT_FALSE(handler()->speedTrackCheck());

  clock.set(localMs(2026, 3, 15, 0, 0, 1));
  fnd::NSRunLoop::mainRunLoop()->pump();
  EXPECT_EQ(0, handler()->daySpeedTrackcount());
  EXPECT_TRUE(run());
  EXPECT_EQ(1, handler()->daySpeedTrackcount());
  EXPECT_EQ(vny::AnaDeviceUtil::getDayTimeStr(), model()->getKey(vny::kSpeedCountDayKey).stringValue());
  EXPECT_NE(today, vny::AnaDeviceUtil::getDayTimeStr());
}

TEST_F(SpeedTrackHandlerTest, AStoredCountIsReadAtTheFirstCheck) {
  zeltest::FakeClock clock(localMs(2026, 3, 14, 12, 0, 0));
  zeltest::SpeedTarget closed(Kind::Closed);
  std::string today = vny::AnaDeviceUtil::getDayTimeStr();
  model()->setKey(vny::kSpeedCountDayKey, fnd::Value(today));
  model()->setKey(vny::kSpeedCountValKey, fnd::Value(3));
  enableModule();
  handler()->setSpeedsource(source(1, 0, 0, closed.port()));
  handler()->setMaxDaySpeedTrackCount(3);
  EXPECT_FALSE(handler()->speedTrackCheck());
  EXPECT_EQ(1u, lines_.count(kDayLimit));

  // A later day: the stored keys go and the next run counts 1.
  vny::SpeedTrackHandler::resetForTesting();
  clock.set(localMs(2026, 3, 16, 12, 0, 0));
  handler()->setSpeedsource(source(1, 0, 0, closed.port()));
  handler()->setMaxDaySpeedTrackCount(3);
  EXPECT_TRUE(handler()->speedTrackCheck());
  EXPECT_TRUE(model()->getKey(vny::kSpeedCountDayKey).isNull());
  EXPECT_TRUE(model()->getKey(vny::kSpeedCountValKey).isNull());
  handler()->startSpeedTest();
  EXPECT_EQ(1, handler()->daySpeedTrackcount());
}

TEST_F(SpeedTrackHandlerTest, WithoutAMaximumNothingIsCounted) {
  enableModule();
  zeltest::SpeedTarget closed(Kind::Closed);
  handler()->setSpeedsource(source(1, 0, 0, closed.port()));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(run());
  EXPECT_EQ(0, handler()->daySpeedTrackcount());
  EXPECT_TRUE(model()->getKey(vny::kSpeedCountDayKey).isNull());

  // The facade ignores a negative maximum.
  vny::setAnaSpeedTracking(handler());
  EXPECT_TRUE(vny::AnalyticsInterface::setDayMaxSpeedTrackCount(-5));
  EXPECT_EQ(-1, handler()->maxDaySpeedTrackCount());
  EXPECT_TRUE(vny::AnalyticsInterface::setDayMaxSpeedTrackCount(0));
  EXPECT_EQ(0, handler()->maxDaySpeedTrackCount());
  EXPECT_FALSE(handler()->speedTrackCheck());
}

TEST_F(SpeedTrackHandlerTest, ARunningTestHoldsNothingTheMainThreadTakes) {
  zelframe::Settings::set(vny::kSpeedIoTimeoutSetting, "1500");
  enableModule();
  zeltest::SpeedTarget stall(Kind::HttpStall);
  handler()->setSpeedsource(source(0, 1, 0, stall.port()));
  handler()->setMaxDaySpeedTrackCount(5);
  std::thread worker([&] { handler()->startSpeedTest(); });
  ASSERT_TRUE(waitFor([&] { return stall.received().size() == 1 && !stall.received()[0].empty(); }, 5));

  // The midnight reset and the count's reads, as the main thread does them.
  auto start = Steady::now();
  handler()->resetDaySpeedTrackSwitch();
  handler()->persistSpeedCountData();
  handler()->setMaxDaySpeedTrackCount(5);
  EXPECT_TRUE(handler()->speedsource());
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
  EXPECT_LT(ms, 200);
  worker.join();
  EXPECT_EQ(1u, lines_.count(kDomainError));
}

// The event module as the speed events meet it.
class EventsModule : public vny::AnalyticsModule {
 public:
  int moduleKey() const override { return vny::kModuleEvent; }
  bool isEnabled() const override { return true; }
};
class Events : public vny::AnaEventRecording {
 public:
  struct Event {
    std::string name;
    bool ok;
    long elapse, size;
    fnd::Dictionary params;
  };
  bool recordUserEvent(const std::string&, bool, long, long, const fnd::Dictionary&) override {
    return false;
  }
  bool recordTempUserEvent(const std::string&, bool, long, long, const fnd::Dictionary&) override {
    return false;
  }
  bool recordUserEventAndUpload(const std::string& name, bool ok, long elapse, long size,
                                const fnd::Dictionary& p) override {
    events.push_back({name, ok, elapse, size, p});
    return true;
  }
  bool recordAndMergeUserEvent(const std::string&, bool, long, long, const fnd::Dictionary&) override {
    return false;
  }
  bool recordAndMergeTempUserEvent(const std::string&, bool, long, long, const fnd::Dictionary&) override {
    return false;
  }
  bool recordAndMergeUserEventAndUpload(const std::string&, bool, long, long,
                                        const fnd::Dictionary&) override {
    return false;
  }
  std::vector<Event> events;
};

TEST_F(SpeedTrackHandlerTest, DirectTestsCheckTheirItemsAndBecomeUserEvents) {
  auto events = std::make_shared<Events>();
  vny::setAnaModuleFactory(vny::kModuleEvent, [] { return std::make_shared<EventsModule>(); });
  vny::setAnaEventRecording(events);
  zeltest::SpeedTarget echo(Kind::Echo);
  zeltest::SpeedTarget http(Kind::HttpAnswer);
  std::string port = std::to_string(echo.port());
  std::string base = "http://127.0.0.1:" + std::to_string(http.port());

  EXPECT_TRUE(handler()->testSpeedIp({"127.0.0.1:0", "127.0.0.1", "127.0.0.1:" + port}));
  EXPECT_EQ(1u, lines_.count("ERROR: parameter is not valid,port must > 0 but is 0 127.0.0.1:0"));
  EXPECT_EQ(1u, lines_.count("ERROR: parameter is not valid,shoudl be ip:port but is 127.0.0.1"));
  // Direct IP tests connect only.
  ASSERT_EQ(1u, events->events.size());
  EXPECT_EQ("vny_ipSpeed", events->events[0].name);
  EXPECT_TRUE(events->events[0].ok);
  EXPECT_EQ(0, events->events[0].size);
  EXPECT_EQ("127.0.0.1", events->events[0].params.objectForKey(fnd::Value("A29")).stringValue());

  // Host items use ";": the URLs hold ":".
  std::string colons = "http%3A%2F%2Flocalhost%2F:127.0.0.1:" + std::to_string(http.port()) + ":%2Fp";
  std::string good = "http%3A%2F%2Flocalhost%2F;127.0.0.1;" + std::to_string(http.port()) + ";%2Fp%3Fq%3D1";
  EXPECT_TRUE(handler()->testSpeedHost({colons, good}));
  EXPECT_EQ(1u, lines_.count("ERROR: parameter is not valid,shoudl be host;ip;port;url but is " + colons));
  ASSERT_EQ(2u, events->events.size());
  EXPECT_EQ("vny_hostSpeed", events->events[1].name);
  EXPECT_TRUE(events->events[1].ok);
  ASSERT_EQ(1u, http.received().size());
  EXPECT_EQ(0u, http.received()[0].find("GET /p?q=1 HTTP/1.1\r\nHost: localhost\r\n"));

  EXPECT_TRUE(handler()->testSpeedDomain({base + "/d"}));
  ASSERT_EQ(3u, events->events.size());
  EXPECT_EQ("vny_domainSpeed", events->events[2].name);
  EXPECT_GT(events->events[2].size, 0);

  EXPECT_FALSE(handler()->testSpeedIp({}));
  EXPECT_FALSE(handler()->testSpeedDomain({}));
  EXPECT_FALSE(handler()->testSpeedHost({}));
  EXPECT_EQ(1u, lines_.count("ERROR: No ipList"));
}

TEST_F(SpeedTrackHandlerTest, ResultsAreCompletedWithTheTestTimeAndModelFacts) {
  zeltest::FakeClock clock(1700000000750ull);
  model()->setGatewayIP("10.9.8.7");
  model()->setApn("wifi");
  model()->setGotServerTime(true);
  model()->setServerTimeDelta(100);
  enableModule();
  zeltest::SpeedTarget echo(Kind::Echo);
  handler()->setSpeedsource(source(1, 0, 0, echo.port()));
  ASSERT_TRUE(run());
  vny::AnaLocalDataRecordInterface::sharedInstance()->flushObjectsToDB();
  vny::PersistObjects stored =
      vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectsWithCountOfType(0, 10, nullptr);
  ASSERT_EQ(1u, stored.size());
  auto& r = static_cast<vny::NSIPMonitor&>(*stored[0]);
  EXPECT_EQ(1700000100000, r.testTime);
  EXPECT_EQ(1700000100000, r.time());
  EXPECT_EQ("10.9.8.7", r.srcIp);
  EXPECT_EQ("wifi", r.apn);
  EXPECT_EQ(0, r.resultCode);
}

}  // namespace
}  // namespace vnytest
