#include "sources/speedtrack/AnalyticsSpeedModule.h"

#include <gtest/gtest.h>

#include <string>

#include "base/system/zelSettings.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/interface/AnalyticsInterface.h"
#include "sources/speedtrack/SpeedFixture.h"
#include "sources/speedtrack/SpeedTrackHandler.h"
#include "sources/speedtrack/model/NSSpeedMonitor.h"
#include "sources/speedtrack/model/NSSpeedMonitorPackage.h"
#include "sources/speedtrack/network/AnaSpeedStrategyHandler.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"
#include "support/vnypeer/SpeedTargets.h"
#include "support/vnypeer/VnyPeerSpeed.h"

namespace vnytest {
namespace {

using Kind = zeltest::SpeedTarget::Kind;
using vny::AnalyticsSpeedModule;

std::shared_ptr<AnalyticsSpeedModule> module() { return AnalyticsSpeedModule::sharedInstance(); }
std::shared_ptr<vny::SpeedTrackHandler> handler() { return vny::SpeedTrackHandler::getDefaultHandler(); }
vny::Analytics* core() { return vny::Analytics::getDefualtAnalytics(); }

void allowSpeedModule() {
  auto m = std::make_shared<vny::AnaModuleStrategy>();
  m->moduleKey = vny::kModuleSpeed;
  core()->localStrategy()->addModuleStrategy(m);
}

class AnalyticsSpeedModuleTest : public SpeedTest {};

TEST_F(AnalyticsSpeedModuleTest, ItIsEnabledOnlyWhileCoreUserAndServerAllow) {
  struct Case {
    bool core, user, server;
  } cases[] = {{true, true, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    resetAll();
    core()->analyticsEnabled = c.core;
    module()->setUserEnabled(c.user);
    if (c.server) allowSpeedModule();
    bool all = c.core && c.user && c.server;
    EXPECT_EQ(all, module()->checkAndEnable());
    EXPECT_EQ(all, module()->isEnabled());
    EXPECT_FALSE(module()->checkAndEnable());  // no change the second time
    if (all) {
      EXPECT_EQ((std::vector<int>{0, 1}), module()->getModuleUploadPersistTypes());
      module()->setUserEnabled(false);
      EXPECT_EQ(-1, module()->getModuleStrateyType());  // while still enabled
      EXPECT_TRUE(module()->checkAndEnable());
      EXPECT_FALSE(module()->isEnabled());
    }
    EXPECT_TRUE(module()->getModuleUploadPersistTypes().empty());
  }
  EXPECT_EQ(1u, lines_.count("INFO: speed track module is enabled"));
  EXPECT_EQ(1u, lines_.count("INFO: speed track module is disabled"));
}

TEST_F(AnalyticsSpeedModuleTest, AtMostOneRunIsQueuedAndARefusedCheckQueuesNone) {
  EXPECT_FALSE(module()->executeFunction());  // disabled
  enableModule();
  EXPECT_TRUE(module()->executeFunction());  // no source: refused, nothing queued
  EXPECT_FALSE(AnalyticsSpeedModule::speedTestRunning());

  zeltest::SpeedTarget stall(Kind::HttpStall);
  handler()->setSpeedsource(source(0, 1, 0, stall.port()));
  EXPECT_TRUE(module()->executeFunction());
  EXPECT_TRUE(AnalyticsSpeedModule::speedTestRunning());
  EXPECT_FALSE(module()->executeFunction());
  ASSERT_TRUE(waitFor([] { return !AnalyticsSpeedModule::speedTestRunning(); }));
  EXPECT_EQ(1u, stall.received().size());
}

TEST_F(AnalyticsSpeedModuleTest, TheUploadPackageTakesTheGivenRecords) {
  EXPECT_FALSE(module()->getModuleUploadPackage({}));
  auto ip = std::make_shared<vny::NSIPMonitor>();
  auto package = module()->getModuleUploadPackage({ip});
  ASSERT_TRUE(package);
  EXPECT_EQ(vny::AnaRecordList{ip}, package->getPkgElements());
}

TEST_F(AnalyticsSpeedModuleTest, ANewSourceReplacesTheOldOneUnderItsRecordId) {
  auto reply = [](int cmd, std::shared_ptr<vny::AnaLocalObjInitWithHixProtocol> body) {
    auto r = std::make_shared<vny::NSResponsePackage>();
    r->cmd = cmd;
    r->sBuffer = std::move(body);
    return r;
  };
  auto first = source(1, 0, 0, 9);
  first->setId(42);
  auto strategyHandler = vny::AnaSpeedStrategyHandler::sharedInstance();
  // Disabled: the processor refuses.
  EXPECT_TRUE(strategyHandler->processStrategy(reply(303, first)));
  EXPECT_FALSE(handler()->speedsource());

  enableModule();
  EXPECT_TRUE(strategyHandler->processStrategy(reply(303, first)));
  EXPECT_EQ(first, handler()->speedsource());
  auto second = source(2, 0, 0, 9);
  EXPECT_TRUE(strategyHandler->processStrategy(reply(300, second)));  // another command
  EXPECT_EQ(first, handler()->speedsource());
  EXPECT_TRUE(strategyHandler->processStrategy(reply(303, std::make_shared<vny::NSMixPackage>())));
  EXPECT_EQ(first, handler()->speedsource());
  EXPECT_TRUE(strategyHandler->processStrategy(reply(303, second)));
  EXPECT_EQ(second, handler()->speedsource());
  EXPECT_EQ(42, second->id());
  EXPECT_FALSE(strategyHandler->processStrategy(nullptr));
}

TEST_F(AnalyticsSpeedModuleTest, TheStoreHoldsOneStrategyRecordAtMost) {
  EXPECT_FALSE(module()->getCurrDBStrategy());
  EXPECT_EQ(1u, lines_.count("WARN: got 0 SpeedStrategy record"));
  vny::AnaSqlitePersistHandler* store = vny::AnaSqlitePersistHandler::getDefaultHandler();
  auto one = source(1, 1, 0, 9);
  ASSERT_TRUE(store->saveObject(*one, nullptr));
  auto read = module()->getCurrDBStrategy();
  ASSERT_TRUE(read);
  EXPECT_EQ(1u, read->ipList->size());
  ASSERT_TRUE(store->saveObject(*source(2, 0, 0, 9), nullptr));
  EXPECT_FALSE(module()->getCurrDBStrategy());
  EXPECT_EQ(1u, lines_.count("ERROR: got more than one SpeedStrategy record, now clean all"));
  EXPECT_EQ(0, store->getObjectCountOfTypes({201}, nullptr));
}

// The client's own wiring: the speed module installed as the running
// client installs it, the facade enabling VNY against the report server,
// the speed strategy fetched, a run against the targets and the results
// uploaded under each of the common strategy's upload modes.
class SpeedUploadTest : public SpeedTest, public ::testing::WithParamInterface<int> {
 protected:
  // These runs must measure, not time out: a loaded machine may take longer
  // than the fixture's short time-outs (kept for the stalling targets) to
  // answer even a target on the loopback.
  void SetUp() override {
    SpeedTest::SetUp();
    zelframe::Settings::set(vny::kSpeedConnectTimeoutSetting, "10000");
    zelframe::Settings::set(vny::kSpeedIoTimeoutSetting, "10000");
  }
  static std::string commonStrategy(int uploadMode) {
    strategy::CommonStrategy s;
    strategy::ModuleStrategy speed;
    speed.moduleKey = vny::kModuleSpeed;
    s.moduleList.push_back(speed);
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
  size_t uploadsOf(int cmd) const {
    size_t n = 0;
    for (const auto& u : vnyPeer_->uploads()) n += u.cmd == cmd ? 1 : 0;
    return n;
  }
  void start() {
    vny::installSpeedModule();
    ASSERT_TRUE(vny::AnalyticsInterface::enableAnalytics(std::string("10001"), std::nullopt));
  }
};

TEST_P(SpeedUploadTest, ResultsReachTheReportServer) {
  const int mode = GetParam();
  zeltest::SpeedTarget echo(Kind::Echo);
  zeltest::SpeedTarget http(Kind::HttpAnswer);
  zeltest::VnyPeerAnswer common;
  common.cmd = 300;
  common.body = commonStrategy(mode);
  script_.answers[200] = common;
  script_.answers[207] = zeltest::VnyPeerAnswer();
  // Enough results for the modes that wait for a full package (25 on Wi-Fi).
  strategy::SpeedMonitorSource src;
  for (int i = 0; i < 25; ++i) {
    strategy::IpSource s;
    s.ip = "127.0.0.1";
    s.port = echo.port();
    s.protocolType = 1;
    src.ipList.push_back(s);
  }
  src.domainUrlList.push_back("http://127.0.0.1:" + std::to_string(http.port()) + "/speed");
  zeltest::answerSpeedStrategy(script_, src);

  start();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(203) == 1 && http.received().size() == 1; }));
  ASSERT_TRUE(waitFor([] { return !AnalyticsSpeedModule::speedTestRunning(); }));
  ASSERT_TRUE(handler()->speedsource());
  EXPECT_EQ(25u, handler()->speedsource()->ipList->size());
  if (mode == 2) {
    // Uploads only at a start: the next run's start sends what is stored.
    // The run ends as the app goes to the background.
    core()->appEnterBackground();
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(0u, uploadsOf(207));
    quiesceAndReset();
    restart();
    vny::AnalyticsSpeedModule::registTypes();
    start();
  } else {
    // The writer's batch goes to the store as its timer would send it.
    vny::AnaLocalDataRecordInterface::sharedInstance()->doPersist();
  }
  // Results may come in more than one package (the writer stores 20 at a
  // time); each later batch is stored as the writer's timer would.
  zeltest::VnyPeerSpeedResults results;
  auto arrived = [&] {
    results = zeltest::speedResultsOf(*vnyPeer_);
    return results.ips.size() >= 25 && !results.domains.empty();
  };
  for (int i = 0; i < 50 && !arrived(); ++i) {
    if (mode != 2) vny::AnaLocalDataRecordInterface::sharedInstance()->doPersist();
    waitFor(arrived, 0.2);
  }
  ASSERT_TRUE(arrived()) << "mode " << mode << ": " << results.ips.size() << " IP results";
  EXPECT_TRUE(results.error.empty()) << results.error;
  for (const auto& r : results.ips) {
    EXPECT_EQ("127.0.0.1", r.destIp);
    EXPECT_EQ(echo.port(), r.destPort);
    EXPECT_EQ(0, r.resultCode);
    EXPECT_EQ(1, r.protocolType);
    EXPECT_GT(r.testTime, 0);
  }
  EXPECT_EQ("http://127.0.0.1:" + std::to_string(http.port()) + "/speed", results.domains[0].destDomain);
  EXPECT_EQ("127.0.0.1", results.domains[0].targetIp);
  EXPECT_TRUE(results.hosts.empty());
}

TEST_F(SpeedUploadTest, ASpeedSourceInTheUploadsMixedAnswerStartsARun) {
  zeltest::SpeedTarget echo(Kind::Echo);
  zeltest::VnyPeerAnswer common;
  common.cmd = 300;
  common.body = commonStrategy(0);
  script_.answers[200] = common;
  strategy::SpeedMonitorSource src;
  strategy::IpSource s;
  s.ip = "127.0.0.1";
  s.port = echo.port();
  s.protocolType = 1;
  src.ipList.push_back(s);
  script_.answers[207] = zeltest::speedMixAnswer(src);
  // A result of an earlier run waits in the store: the start uploads it.
  auto stored = std::make_shared<vny::NSIPMonitor>();
  stored->destIp = "127.0.0.9";
  stored->testTime = 1000;
  ASSERT_TRUE(vny::AnaSqlitePersistHandler::getDefaultHandler()->saveObject(*stored, nullptr));

  start();
  ASSERT_TRUE(waitFor([&] { return uploadsOf(207) >= 1 && echo.received().size() == 1; }));
  ASSERT_TRUE(waitFor([] { return !AnalyticsSpeedModule::speedTestRunning(); }));
  ASSERT_TRUE(handler()->speedsource());
  EXPECT_EQ(1u, handler()->speedsource()->ipList->size());
  EXPECT_EQ(0u, uploadsOf(203));  // the strategy came with the upload's answer
  zeltest::VnyPeerSpeedResults first;
  for (const auto& u : vnyPeer_->uploads()) {
    if (u.cmd == 207 && first.ips.empty()) {
      ASSERT_TRUE(zeltest::readSpeedResults(u, first)) << first.error;
    }
  }
  ASSERT_EQ(1u, first.ips.size());
  EXPECT_EQ("127.0.0.9", first.ips[0].destIp);
}

INSTANTIATE_TEST_SUITE_P(UploadModes, SpeedUploadTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace vnytest
