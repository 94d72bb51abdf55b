#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/system/zelSettings.h"
#include "compat/foundation/Application.h"
#include "compat/foundation/Date.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/Notification.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVStore.h"
#include "qiv/QivFixture.h"

namespace qivtest {
namespace {

using qiv::QIV;
using qiv::QIVConfig;

class QivFacade : public QivTest {
 protected:
  // Everything of a previous start forgotten, the database file too.
  void fresh() {
    QIV::resetForTesting();
    ::unlink(qiv::QIVStore::databasePath().c_str());
    fnd::NSUserDefaults::standardUserDefaults()->removeObjectForKey("QIV_SDK_DATA_SENT_TS");
    reports->clear();
  }
  void start(int strategy) {
    QIVConfig::getInstance()->setReportStrategy(strategy);
    QIV::startWithAppkey("K");
    drain();
  }
  // The events of a type in the database.
  int storedOf(int type) {
    int n = 0;
    for (const Row& r : rows()) n += parse(r.content)["et"].asInt() == type;
    return n;
  }
  int sentOf(int type) {
    std::vector<int> t = sentTypes();
    return int(std::count(t.begin(), t.end(), type));
  }
  void custom(const char* id = "x") {
    QIV::trackCustomEvent(id, std::nullopt);
    drain();
  }
};

TEST_F(QivFacade, EachStrategyRoutesAnEventByTheNetwork) {
  enum Fate { Sent, Stored, Dropped };
  struct Case {
    int strategy;
    Net net;
    bool smart;
    Fate fate;
  };
  const Case cases[] = {
      {1, Net::Wifi, true, Sent},    {1, Net::Cell, true, Sent},    {1, Net::None, true, Stored},
      {2, Net::Cell, true, Stored},  {2, Net::Wifi, true, Sent},    {2, Net::Wifi, false, Stored},
      {3, Net::Cell, true, Stored},  {3, Net::Wifi, true, Sent},    {4, Net::Cell, true, Stored},
      {4, Net::Wifi, false, Sent},   {5, Net::Cell, true, Stored},  {6, Net::Cell, true, Stored},
      {6, Net::Wifi, true, Sent},    {7, Net::Cell, true, Stored},  {7, Net::None, true, Stored},
      {7, Net::Wifi, false, Sent},   {8, Net::Wifi, true, Dropped}, {8, Net::Cell, true, Dropped},
      {0, Net::Cell, true, Dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("strategy " + std::to_string(c.strategy) + " net " + std::to_string(int(c.net)) + " smart " +
                 std::to_string(c.smart));
    fresh();
    setNet(c.net);
    QIVConfig::getInstance()->setSmartReporting(c.smart);
    start(c.strategy);
    reports->clear();
    custom();
    EXPECT_EQ(c.fate == Sent ? 1 : 0, sentOf(1000));
    EXPECT_EQ(c.fate == Stored ? 1 : 0, storedOf(1000));
  }
}

TEST_F(QivFacade, AFailedInstantSendIsKeptAlsoUnderWifiOnly) {
  for (int strategy : {1, 7}) {
    SCOPED_TRACE(strategy);
    fresh();
    script.reply = zeltest::QivPeerScript::Reply::ServerError;
    start(strategy);
    custom();
    EXPECT_EQ(1, storedOf(1000));
    // Sent with the next event once the endpoint takes it again.
    script.reply = zeltest::QivPeerScript::Reply::Empty;
    reports->clear();
    custom("y");
    EXPECT_EQ(2, sentOf(1000));
    EXPECT_EQ(0, storedOf(1000));
  }
}

TEST_F(QivFacade, BatchSendsOnceThirtyWait) {
  setNet(Net::Cell);
  start(qiv::QIVStrategyBatch);
  EXPECT_EQ(1, storedOf(2));
  for (int i = 0; i < 28; ++i) QIV::trackCustomEvent("x", std::nullopt);
  drain();
  EXPECT_TRUE(reports->reports().empty());
  custom();
  ASSERT_EQ(1u, reports->reports().size());
  EXPECT_EQ(30u, reports->reports()[0].events.size());
  EXPECT_TRUE(rows().empty());
}

TEST_F(QivFacade, SessionStartSendsTheCacheAtEveryNewSession) {
  setNet(Net::Cell);
  start(qiv::QIVStrategySessionStart);
  custom();
  EXPECT_TRUE(reports->reports().empty());
  clock.advance(29000);
  QIV::startNewSession();
  drain();
  EXPECT_TRUE(reports->reports().empty());
  clock.advance(30000);
  QIV::startNewSession();
  drain();
  EXPECT_EQ(1, sentOf(1000));
  EXPECT_GE(sentOf(2), 1);
}

TEST_F(QivFacade, PeriodSendsOnlyOncePeriodHasPassed) {
  setNet(Net::Cell);
  start(qiv::QIVStrategyPeriod);
  // The first event after installation only stamps the time.
  EXPECT_EQ(uint32_t(kStartMs / 1000),
            fnd::NSUserDefaults::standardUserDefaults()->integerForKey("QIV_SDK_DATA_SENT_TS"));
  custom();
  clock.advance(1439LL * 60 * 1000);
  custom();
  EXPECT_TRUE(reports->reports().empty());
  clock.advance(60 * 1000);
  custom();
  EXPECT_EQ(3, sentOf(1000));
  EXPECT_TRUE(rows().empty());
}

TEST_F(QivFacade, DeveloperSendsOnlyWhenAsked) {
  setNet(Net::Cell);
  start(qiv::QIVStrategyDeveloper);
  custom();
  custom();
  EXPECT_TRUE(reports->reports().empty());
  QIV::commitCachedStats(-1);
  drain();
  EXPECT_EQ(2, sentOf(1000));
}

TEST_F(QivFacade, WithoutAnEndpointNothingLeavesAndEventsStayWithinTheLimit) {
  zelframe::Settings::unset(qiv::kReportUrlSetting);
  QIVConfig::getInstance()->setMaxStoreEventCount(5);
  start(qiv::QIVStrategyInstant);
  for (int i = 0; i < 8; ++i) {
    clock.advance(1000);
    custom();
  }
  EXPECT_TRUE(peer->requests().empty());
  EXPECT_LE(rows().size(), 6u);
  EXPECT_GE(rows().size(), 5u);
}

TEST_F(QivFacade, SessionIdsComeFromTheGameRandomSource) {
  start(qiv::QIVStrategyInstant);
  std::vector<Json::Value> sent = reports->events();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(2, sent[0]["et"].asInt());
  EXPECT_EQ(1000u, sent[0]["si"].asUInt());
  custom();
  EXPECT_EQ(1000u, reports->events().back()["si"].asUInt());
}

TEST_F(QivFacade, AnExceptionTakesAFreshIdWithoutRestartingTheSessionsCount) {
  QIVConfig::getInstance()->setMaxSessionStatReportCount(3);
  start(qiv::QIVStrategyInstant);
  custom("first");
  QIV::trackException("boom", {"frame 1", "frame 2"});
  drain();
  custom("second");
  std::vector<Json::Value> sent = reports->events();
  ASSERT_EQ(3u, sent.size());
  EXPECT_EQ(3, sent[2]["et"].asInt());
  EXPECT_EQ("boom\nframe 1\nframe 2", sent[2]["er"].asString());
  EXPECT_NE(sent[0]["si"].asUInt(), sent[2]["si"].asUInt());
  EXPECT_EQ(sent[0]["si"].asUInt(), sent[1]["si"].asUInt());
}

TEST_F(QivFacade, LocalMidnightOpensANewSessionUnderTheSetTimeZone) {
  fnd::NSTimeZone::setDefaultTimeZone(fnd::NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
  // 2023-11-15 06:13:20 at +08:00: midnight comes in 17 h 46 min 40 s.
  const int64_t toMidnightMs = (17 * 3600 + 46 * 60 + 40) * 1000LL;
  start(qiv::QIVStrategyInstant);
  clock.advance(toMidnightMs - 1000);
  custom("before");
  clock.advance(1000);
  custom("after");
  fnd::NSTimeZone::resetDefaultTimeZone();
  std::vector<Json::Value> sent = reports->events();
  ASSERT_EQ(4u, sent.size());
  EXPECT_EQ(sent[0]["si"], sent[1]["si"]);
  EXPECT_EQ(2, sent[2]["et"].asInt());
  EXPECT_NE(sent[0]["si"], sent[2]["si"]);
  EXPECT_EQ(sent[2]["si"], sent[3]["si"]);
  EXPECT_EQ("after", sent[3]["ei"].asString());
}

TEST_F(QivFacade, EventsBeforeTheStartWaitInOrderUpTo128) {
  setNet(Net::Cell);
  for (int i = 0; i < 130; ++i) QIV::trackError("e" + std::to_string(i));
  EXPECT_EQ(nullptr, QIV::existingInstance());
  start(qiv::QIVStrategySessionStart);
  // They go ahead of the next event.
  EXPECT_TRUE(rows().empty());
  custom();
  std::vector<Row> r = rows();
  // The first session's environment came first, then 127 errors in order.
  EXPECT_EQ(1, storedOf(2));
  EXPECT_EQ(127, storedOf(3));
  EXPECT_EQ(1000, parse(r.back().content)["et"].asInt());
  EXPECT_EQ("e0", parse(r[1].content)["er"].asString());
  EXPECT_EQ("e126", parse(r[127].content)["er"].asString());
}

TEST_F(QivFacade, StartsKeysAndTheVersionCheck) {
  EXPECT_FALSE(QIV::startWithAppkeyCheckedSdkVersion("A", "1.2.10"));
  EXPECT_FALSE(QIVConfig::getInstance()->statEnable());
  QIVConfig::getInstance()->setStatEnable(true);
  EXPECT_TRUE(QIV::startWithAppkeyCheckedSdkVersion("A", "1.2.6"));
  QIV::startWithAppkey("");
  QIV::startWithAppkey("B");
  EXPECT_EQ("A|B", QIVConfig::getInstance()->appkey());
}

TEST_F(QivFacade, PagesTimeTheirViewsAndFollowTheApplication) {
  start(qiv::QIVStrategyInstant);
  QIV::trackPageViewBegin("Home");
  QIV::trackPageViewEnd("Home");
  clock.advance(1000);
  QIV::trackPageViewBegin("Shop");
  clock.advance(4000);
  fnd::NSNotificationCenter::defaultCenter()->postNotificationName(
      fnd::UIApplicationWillResignActiveNotification);
  EXPECT_EQ("Shop", QIV::existingInstance()->qivCurrentPage());
  QIV::trackPageViewEnd("Nowhere");
  drain();
  std::vector<Json::Value> views;
  for (const Json::Value& e : reports->events()) {
    if (e["et"].asInt() == 1) views.push_back(e);
  }
  ASSERT_EQ(2u, views.size());
  EXPECT_EQ(1, views[0]["du"].asInt());
  EXPECT_FALSE(views[0].isMember("rf"));
  EXPECT_EQ("Shop", views[1]["pi"].asString());
  EXPECT_EQ(4, views[1]["du"].asInt());
  EXPECT_EQ("Home", views[1]["rf"].asString());
}

TEST_F(QivFacade, TimedEventsNeedTheirOwnArguments) {
  start(qiv::QIVStrategyInstant);
  fnd::Array args{fnd::Value("a"), fnd::Value(2)};
  QIV::trackCustomEventBegin("t", args);
  clock.advance(3000);
  QIV::trackCustomEventEnd("t", fnd::Array{fnd::Value("b")});
  QIV::trackCustomEventEnd("t", args);
  fnd::Dictionary props{{"k", fnd::Value("v")}};
  QIV::trackCustomKeyValueEventBegin("kv", props);
  QIV::trackCustomKeyValueEventEnd("kv", props);
  drain();
  std::vector<Json::Value> sent = reports->events();
  ASSERT_EQ(3u, sent.size());
  EXPECT_EQ(3, sent[1]["du"].asInt());
  EXPECT_EQ("a", sent[1]["ar"][0].asString());
  EXPECT_EQ(1, sent[2]["du"].asInt());
  EXPECT_EQ("v", sent[2]["kv"]["k"].asString());
  EXPECT_EQ("t[a2", qiv::getCustomeEventKey("t", args));
  EXPECT_EQ("kv{kv", qiv::getCustomeKeyValueEventKey("kv", props));
}

TEST_F(QivFacade, TheAccountGoesOutAsTheAdditionEvent) {
  start(qiv::QIVStrategyInstant);
  QIV::reportLumo("L42");
  drain();
  std::vector<Json::Value> sent = reports->events();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(1001, sent.back()["et"].asInt());
  EXPECT_EQ("L42", sent.back()["lumo"].asString());
}

}  // namespace
}  // namespace qivtest
