// The upload log reaches the report server as command 50 once a debug
// strategy opened it: through the core's own start, against the peer.
#include "sources/analytics/network/AnaLogUploadHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "support/vny/VnyNetFixture.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/interface/AnalyticsInterface.h"
#include "server/VnyEnvelope.h"

namespace vnytest {
namespace {

template <class T>
std::string wireOf(const T& s) {
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

std::string commonStrategy() {
  strategy::CommonStrategy s;
  s.uploadStrategy = 1;
  s.queryInterval = 6;
  s.security.encKey = "%~=Q&Z+?";
  s.security.encPubKey = "R[+W-J=]";
  s.security.encAlg = 1;
  s.security.zipAlg = 2;
  return wireOf(s);
}

std::string debugStrategy(int bufferSize) {
  strategy::DebugStrategyPackage d;
  d.localLog = true;
  d.remoteLog = true;
  d.logBufferSize = bufferSize;
  d.loguploadDur = 60;
  return wireOf(d);
}

class AnaLogUploadTest : public VnyNetTest {
 protected:
  void SetUp() override {
    VnyNetTest::SetUp();
    resetReportingCore();
    zeltest::VnyPeerAnswer strategies;
    strategies.cmd = vny::kReplyCommonMix;
    strategies.body = zeltest::VnyPeer::mixBody({{300, commonStrategy()}, {40, debugStrategy(200)}});
    script_.answers[200] = strategies;
  }
  void TearDown() override {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    pumpUntil([] { return !vny::AnaLogUploadHandler::isUploading(); });
    vny::AnaUploadBufferLog::sharedInstance()->closeLog();
    vny::AnaUploadBufferLog::sharedInstance()->setBufferSize(vny::AnaBufferedLog::kDefaultBufferSize);
    vny::AnaUploadBufferLog::setUploadSender(nullptr);
    vny::vnyLogLevel = 0;
    resetReportingCore();
    VnyNetTest::TearDown();
  }
  std::vector<zeltest::VnyPeerUpload> logUploads() const {
    std::vector<zeltest::VnyPeerUpload> out;
    for (const auto& u : vnyPeer_->uploads())
      if (u.cmd == zeltest::kVnyLogUploadCmd) out.push_back(u);
    return out;
  }
};

TEST_F(AnaLogUploadTest, AFullBufferOfTheUploadLogReachesTheServerAsCommand50) {
  vny::AnalyticsInterface::setUserId(std::string("10007"));
  ASSERT_TRUE(vny::AnalyticsInterface::enableAnalytics(std::string("10007"), std::nullopt));
  ASSERT_TRUE(pumpUntil([] { return vny::AnaUploadBufferLog::sharedInstance()->isEnabled(); }))
      << "the debug strategy opens the upload log";
  ASSERT_TRUE(pumpUntil([] { return !vny::AnaLogUploadHandler::isUploading(); }));
  ASSERT_TRUE(pumpUntil(
      [] { return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusServerStrategy; }));
  pumpUntil([] { return false; }, 0.1);
  vnyPeer_->clear();

  std::string want;
  for (int i = 0; want.size() <= 200; ++i) {
    std::string line = "INFO: line " + std::to_string(i) + " of the upload log test";
    vny::vnyLog("%s", line.c_str());
    want += line + "\n";
  }
  ASSERT_TRUE(pumpUntil([&] { return logUploads().size() == 1; }));
  zeltest::VnyPeerUpload u = logUploads()[0];
  ASSERT_TRUE(u.opened) << u.error;
  EXPECT_EQ(want, u.logLines);
  EXPECT_EQ("10007", u.lumoua);
  EXPECT_EQ("1.7.2", u.sdkVersion);
  EXPECT_EQ(zeltest::kVnyReportPath, u.path);
  EXPECT_EQ("", vny::AnaUploadBufferLog::sharedInstance()->bufferedText()) << "a new buffer begins";
}

TEST_F(AnaLogUploadTest, OneLogUploadAtATime) {
  vny::AnaLogUploadHandler::install();
  ASSERT_TRUE(vny::AnaLogUploadHandler::uploadLog("INFO: first\n"));
  EXPECT_FALSE(vny::AnaLogUploadHandler::uploadLog("INFO: dropped\n")) << "the first is on its way";
  ASSERT_TRUE(pumpUntil([] { return !vny::AnaLogUploadHandler::isUploading(); }));
  ASSERT_TRUE(vny::AnaLogUploadHandler::uploadLog("INFO: second\n"));
  ASSERT_TRUE(pumpUntil([&] { return logUploads().size() == 2; }));
  pumpUntil([] { return false; }, 0.2);
  auto uploads = logUploads();
  ASSERT_EQ(2u, uploads.size());
  EXPECT_EQ("INFO: first\n", uploads[0].logLines);
  EXPECT_EQ("INFO: second\n", uploads[1].logLines);
}

TEST_F(AnaLogUploadTest, AFailingServerDoesNotKeepLogUploadsGoing) {
  // Every line fills the buffer, and every failed upload logs lines.
  script_.reply = zeltest::VnyPeerScript::Reply::ServerError;
  vny::AnaUploadBufferLog::sharedInstance()->setBufferSize(10);
  vny::AnaUploadBufferLog::sharedInstance()->openLog();
  ASSERT_TRUE(vny::AnalyticsInterface::enableAnalytics(std::string("10007"), std::nullopt));
  ASSERT_TRUE(pumpUntil([&] { return !logUploads().empty(); }));
  ASSERT_TRUE(pumpUntil([] {
    return vny::Analytics::getDefualtAnalytics()->status == vny::kAnaStatusFailed &&
           !vny::AnaLogUploadHandler::isUploading();
  }));
  pumpUntil([] { return false; }, 0.3);
  size_t settled = logUploads().size();
  pumpUntil([] { return false; }, 0.5);
  EXPECT_EQ(settled, logUploads().size()) << "the uploads stopped";
  EXPECT_LE(settled, 10u) << "a few lines of the start, not one upload per failure";
}

}  // namespace
}  // namespace vnytest
