// The local server's VNY report service as the speed module's server: with
// a speed-test host it switches the module on, names targets on its own
// port, and the client's speed module really tests them.
#include <gtest/gtest.h>

#include <string>

#include "base/system/zelSettings.h"
#include "server/VnyReportService.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaWyzStream.h"
#include "sources/interface/AnalyticsInterface.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/SpeedFixture.h"
#include "sources/speedtrack/SpeedTrackHandler.h"
#include "sources/speedtrack/model/speedmonitor.h"
#include "sources/speedtrack/model/speedsource.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"

namespace vnytest {
namespace {

template <typename T>
bool decode(const std::string& body, T* out) {
  try {
    analyticsoyb::VnyReader is;
    is.setBuffer(body.data(), body.size());
    out->readFrom(is);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

zeltest::VnyAnswer answerTo(int cmd, const std::string& host, uint16_t port) {
  zeltest::VnyUpload u;
  u.opened = true;
  u.cmd = cmd;
  zeltest::VnyAnswer a;
  EXPECT_FALSE(zeltest::VnyReportService::answerFor(u, &a, host, port)) << cmd;
  return a;
}

TEST(LocalSpeedTargets, TheStrategyNamesTheHostAtTheServicesPort) {
  // Worked by hand for host 127.0.0.1, port 4321.
  zeltest::VnyAnswer a = answerTo(203, "127.0.0.1", 4321);
  EXPECT_EQ(303, a.cmd);
  strategy::SpeedMonitorSource s;
  ASSERT_TRUE(decode(a.body, &s));
  ASSERT_EQ(1u, s.ipList.size());
  EXPECT_EQ("127.0.0.1", s.ipList[0].ip);
  EXPECT_EQ(4321, s.ipList[0].port);
  EXPECT_EQ(0, s.ipList[0].protocolType) << "a bare connection: the port speaks HTTP, not the echo probe";
  EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1:4321/analytics/speed"}, s.domainUrlList);
  EXPECT_TRUE(s.domain2List.empty());
  ASSERT_EQ(1u, s.hostList.size());
  EXPECT_EQ("127.0.0.1", s.hostList[0].ip);
  EXPECT_EQ(4321, s.hostList[0].port);
  EXPECT_EQ("/analytics/speed", s.hostList[0].url);
  EXPECT_EQ("http://127.0.0.1:4321/", s.hostList[0].host);

  struct Case {
    const char* host;
    bool speedModule;
  } cases[] = {{"127.0.0.1", true}, {"", false}};
  for (const Case& c : cases) {
    zeltest::VnyAnswer common = answerTo(200, c.host, 4321);
    ASSERT_EQ(300, common.cmd);
    strategy::CommonStrategy cs;
    ASSERT_TRUE(decode(common.body, &cs));
    bool speed = false, event = false;
    for (const auto& m : cs.moduleList) {
      speed = speed || m.moduleKey == vny::kModuleSpeed;
      event = event || m.moduleKey == vny::kModuleEvent;
    }
    EXPECT_EQ(c.speedModule, speed) << "host '" << c.host << "'";
    EXPECT_TRUE(event);
    // Without a host the speed query is left unanswered, as before.
    EXPECT_EQ(c.speedModule ? 303 : 0, answerTo(203, c.host, 4321).cmd) << "host '" << c.host << "'";
    // The mixed answer carries the speed strategy only with a host.
    const std::string mix = answerTo(204, c.host, 4321).body;
    EXPECT_EQ(c.speedModule, mix.find(zeltest::vnySpeedSourceBody("127.0.0.1", 4321)) != std::string::npos);
  }
}

class LocalSpeedRun : public SpeedTest {
 protected:
  void SetUp() override {
    SpeedTest::SetUp();
    // A loaded machine may take long even on the loopback.
    zelframe::Settings::set(vny::kSpeedConnectTimeoutSetting, "10000");
    zelframe::Settings::set(vny::kSpeedIoTimeoutSetting, "10000");
    service_.setLog(false);
    service_.setSpeedHost("127.0.0.1");
    ASSERT_TRUE(service_.start());
    zelframe::Settings::set(vny::kVnyReportUrlSetting, service_.url());
  }
  void TearDown() override {
    waitFor([] { return !vny::AnalyticsSpeedModule::speedTestRunning(); });
    quiesceAndReset();
    service_.stop();
    SpeedTest::TearDown();
  }
  zeltest::VnyReportService service_;
};

TEST_F(LocalSpeedRun, TheClientsSpeedModuleTestsTheNamedTargets) {
  vny::installSpeedModule();
  ASSERT_TRUE(vny::AnalyticsInterface::enableAnalytics(std::string("10001"), std::nullopt));
  // The domain and the host source each GET the speed path.
  ASSERT_TRUE(waitFor([&] { return service_.speedRequests() >= 2; })) << service_.speedRequests();
  ASSERT_TRUE(waitFor([] { return !vny::AnalyticsSpeedModule::speedTestRunning(); }));
  auto source = vny::SpeedTrackHandler::getDefaultHandler()->speedsource();
  ASSERT_TRUE(source);
  ASSERT_TRUE(source->ipList);
  ASSERT_EQ(1u, source->ipList->size());
  EXPECT_EQ(service_.port(), (*source->ipList)[0]->port);
  ASSERT_TRUE(source->hostList);
  EXPECT_EQ(1u, source->hostList->size());

  // The results reach the service in a mixed upload, each test a success.
  speedmonitor::SpeedMonitorPackage results;
  auto arrived = [&] {
    for (const zeltest::VnyUpload& u : service_.uploads()) {
      auto entry = u.mix.find(vny::kModuleSpeed);
      if (u.cmd == 207 && entry != u.mix.end() && decode(entry->second, &results)) return true;
    }
    return false;
  };
  for (int i = 0; i < 50 && !arrived(); ++i) {
    vny::AnaLocalDataRecordInterface::sharedInstance()->doPersist();
    waitFor(arrived, 0.2);
  }
  ASSERT_TRUE(arrived());
  ASSERT_EQ(1u, results.ipList.size());
  EXPECT_EQ("127.0.0.1", results.ipList[0].destIp);
  EXPECT_EQ(service_.port(), results.ipList[0].destPort);
  EXPECT_EQ(0, results.ipList[0].resultCode);
  ASSERT_EQ(1u, results.domainList.size());
  EXPECT_EQ(service_.url().substr(0, service_.url().rfind("/analytics/")) + "/analytics/speed",
            results.domainList[0].destDomain);
  EXPECT_EQ(0, results.domainList[0].resultCode);
  // The host test ran (its GET counted above); its results are not uploaded.
  EXPECT_TRUE(results.hostList.empty());
}

}  // namespace
}  // namespace vnytest
