// The local server's VNY report service against the client's own core in
// one process: the common query takes its strategy, a log upload is
// recorded with its lines, and each command gets the answer it should.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "server/VnyAnswers.h"
#include "server/VnyReportService.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnaLogUploadHandler.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/interface/AnalyticsInterface.h"

namespace vnytest {
namespace {

class LocalVnyServerTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    resetReportingCore();
    service_.setLog(false);
    ASSERT_TRUE(service_.start());
    zelframe::Settings::set(vny::kVnyReportUrlSetting, service_.url());
  }
  void TearDown() override {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    pumpUntil([] { return !vny::AnaLogUploadHandler::isUploading(); });
    service_.stop();
    resetReportingCore();
    VnyNetTest::TearDown();
  }
  std::vector<zeltest::VnyUpload> withCommand(int cmd) const {
    std::vector<zeltest::VnyUpload> out;
    for (const auto& u : service_.uploads())
      if (u.cmd == cmd) out.push_back(u);
    return out;
  }

  zeltest::VnyReportService service_;
};

TEST_F(LocalVnyServerTest, TheCommonQueryTakesThePlainStrategy) {
  ASSERT_TRUE(vny::AnalyticsInterface::enableAnalytics(std::string("10007"), std::nullopt));
  ASSERT_TRUE(pumpUntil([] {
    return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy;
  })) << "the strategy is taken";
  auto queries = withCommand(200);
  ASSERT_FALSE(queries.empty());
  EXPECT_TRUE(queries[0].opened) << queries[0].error;
  auto strategy = vny::Analytics::getDefualtAnalytics()->localStrategy();
  ASSERT_TRUE(strategy);
  EXPECT_EQ(0, strategy->uploadStrategy);
  EXPECT_EQ(6, strategy->queryInterval);
  EXPECT_EQ(service_.url(), strategy->url) << "the client keeps this server as its upload address";
  EXPECT_TRUE(strategy->isModuleEnabled(vny::kModuleEvent));
  EXPECT_TRUE(strategy->isModuleEnabled(vny::kModuleCrash));
  EXPECT_FALSE(strategy->isModuleEnabled(vny::kModuleSpeed)) << "no speed-test targets are named";
}

TEST_F(LocalVnyServerTest, ALogUploadIsRecordedWithItsLines) {
  vny::AnaLogUploadHandler::install();
  ASSERT_TRUE(vny::AnaLogUploadHandler::uploadLog("INFO: one\nINFO: two\n"));
  ASSERT_TRUE(pumpUntil([&] { return !withCommand(zeltest::kVnyLogUploadCmd).empty(); }));
  ASSERT_TRUE(pumpUntil([] { return !vny::AnaLogUploadHandler::isUploading(); })) << "the upload ends";
  zeltest::VnyUpload u = withCommand(zeltest::kVnyLogUploadCmd)[0];
  ASSERT_TRUE(u.opened) << u.error;
  EXPECT_EQ("INFO: one\nINFO: two\n", u.logLines);
  EXPECT_EQ(zeltest::kVnyReportPath, u.path);
}

TEST(LocalVnyServerAnswers, EachCommandGetsItsAnswer) {
  struct Case {
    int cmd;
    int replyCmd;
    bool upload;
    std::string body = std::string();
  };
  const Case cases[] = {
      {200, 300, false},  // common query: the plain strategy
      {201, 301, false},  // event query: an event strategy
      {204, 304, false},  // mixed query: its event entry
      {202, 0, false},    // crash query: the client keeps its own
      {203, 0, false},    // speed query: no targets
      {207, 0, true},     // mixed upload
      {206, 0, true},     // crash upload
      {50, 0, true},      // log upload
      {110, 0, true},     // usage summaries
      {15, 15, false},    // a device-identifier request: one is made for the device
      {15, 15, false, zeltest::vnyOltanBody("OL42")},  // one that holds an identifier keeps it
  };
  for (const Case& c : cases) {
    zeltest::VnyUpload u;
    u.opened = true;
    u.cmd = c.cmd;
    u.body = c.body;
    zeltest::VnyAnswer a;
    EXPECT_EQ(c.upload, zeltest::VnyReportService::answerFor(u, &a)) << c.cmd;
    EXPECT_EQ(c.replyCmd, a.cmd) << c.cmd;
    EXPECT_EQ(0, a.result) << c.cmd;
    EXPECT_EQ(c.replyCmd != 0, !a.body.empty()) << c.cmd;
    if (c.replyCmd == 15 && !c.body.empty()) {
      EXPECT_EQ(zeltest::vnyOltanBody("OL42"), a.body) << "a device keeps the identifier it holds";
    }
  }
}

}  // namespace
}  // namespace vnytest
