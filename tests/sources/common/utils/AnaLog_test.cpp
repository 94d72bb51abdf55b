#include "sources/common/utils/AnaLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "support/vny/VnyFixture.h"
#include "compat/foundation/Operation.h"
#include "compat/foundation/Paths.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/utils/AnaErrorPopulator.h"

namespace {

using vny::AnaBufferedLog;
using vny::AnaFileBufferLog;
using vny::AnaVnyLoggerManager;

struct Recorder : vny::AnaVnyLogListener {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> inside;
  void onLog(const std::string& text) override {
    lines.push_back(text);
    if (inside) inside(text);
  }
  bool isEnabled() const override { return true; }
};

class AnaLogTest : public vnytest::VnyTest {
 protected:
  void SetUp() override {
    VnyTest::SetUp();
    vny::setVnySystemLogWriter([this](const std::string& line) { shown.push_back(line); });
  }
  void TearDown() override {
    AnaFileBufferLog::sharedInstance()->closeLog();
    AnaFileBufferLog::sharedInstance()->setBufferSize(AnaBufferedLog::kDefaultBufferSize);
    vny::AnaUploadBufferLog::sharedInstance()->closeLog();
    AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(&recorder);
    vny::setVnySystemLogWriter(nullptr);
    vny::vnyLogLevel = 0;
    VnyTest::TearDown();
  }
  std::vector<std::string> shown;
  Recorder recorder;
};

TEST_F(AnaLogTest, TheLevelDecidesWhatReachesTheSystemLog) {
  struct Case {
    int level;
    bool error, warn, info;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, false},
               {3, true, true, false},   {4, true, true, true},   {5, true, true, true}};
  for (const Case& c : cases) {
    shown.clear();
    vny::vnyLogLevel = c.level;
    vny::vnyLog("ERROR: e %d", 1);
    vny::vnyLog("WARN: w");
    vny::vnyLog("INFO: i");
    std::vector<std::string> want;
    if (c.error) want.push_back("ERROR: e 1");
    if (c.warn) want.push_back("WARN: w");
    if (c.info) want.push_back("INFO: i");
    EXPECT_EQ(want, shown) << "level " << c.level;
  }
}

TEST_F(AnaLogTest, ListenersGetEveryLineWhateverTheLevel) {
  AnaVnyLoggerManager* manager = AnaVnyLoggerManager::sharedInstance();
  vny::vnyLog("ERROR: before");
  EXPECT_FALSE(manager->isEnabled());
  manager->registVnyLogListerners(&recorder);
  manager->registVnyLogListerners(&recorder);
  EXPECT_TRUE(manager->isEnabled());
  vny::vnyLog("ERROR: one");
  vny::vnyLog("WARN: two");
  vny::vnyLog("INFO: three %s", "x");
  EXPECT_EQ((std::vector<std::string>{"ERROR: one", "WARN: two", "INFO: three x"}), recorder.lines);
  EXPECT_TRUE(shown.empty());

  Recorder other;
  manager->regMoveLogListerners(&other);
  EXPECT_TRUE(manager->isEnabled());
  manager->regMoveLogListerners(&recorder);
  EXPECT_FALSE(manager->isEnabled());
  vny::vnyLog("ERROR: after");
  EXPECT_EQ(3u, recorder.lines.size());
}

// A listener may log, or leave the list, from inside its own call: the
// manager's lock is not held then.
TEST_F(AnaLogTest, AListenerMayLogAndLeaveFromInsideItsCall) {
  AnaVnyLoggerManager* manager = AnaVnyLoggerManager::sharedInstance();
  int depth = 0;
  recorder.inside = [&](const std::string&) {
    if (depth++ == 0) vny::vnyLog("INFO: from inside");
    manager->regMoveLogListerners(&recorder);
  };
  manager->registVnyLogListerners(&recorder);
  vny::vnyLog("INFO: outside");
  EXPECT_EQ((std::vector<std::string>{"INFO: outside", "INFO: from inside"}), recorder.lines);
  EXPECT_FALSE(manager->isEnabled());
}

TEST_F(AnaLogTest, TheFileLogKeepsTheLastFullBuffer) {
  AnaFileBufferLog* log = AnaFileBufferLog::sharedInstance();
  log->setBufferSize(1024);
  log->openLog();
  std::string path = log->path();
  EXPECT_EQ(caches() + "/vny_log.log", path);
  std::string line(99, 'a');  // 100 characters with its line end
  for (int i = 0; i < 10; ++i) vny::vnyLog("INFO: %s", line.substr(6).c_str());
  EXPECT_FALSE(fnd::readFile(path)) << "1000 characters stay in the buffer";
  vny::vnyLog("ERROR: %s", line.substr(7).c_str());
  std::optional<std::vector<uint8_t>> file = fnd::readFile(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(1100u, file->size());
  EXPECT_EQ('\n', file->back());
  EXPECT_EQ("", log->bufferedText());
  vny::vnyLog("WARN: next");
  EXPECT_EQ("WARN: next\n", log->bufferedText());

  log->closeLog();
  vny::vnyLog("WARN: closed");
  EXPECT_EQ("", log->bufferedText());
}

TEST_F(AnaLogTest, ABufferSizeOfZeroNeverFlushes) {
  AnaFileBufferLog* log = AnaFileBufferLog::sharedInstance();
  log->setBufferSize(0);
  log->openLog();
  std::string line(500, 'b');
  for (int i = 0; i < 10; ++i) vny::vnyLog("INFO: %s", line.c_str());
  EXPECT_FALSE(fnd::readFile(log->path()));
  EXPECT_EQ(10u * 507u, log->bufferedText().size());
}

TEST_F(AnaLogTest, TheUploadLogHandsItsFullBufferToTheSender) {
  std::vector<std::string> sent;
  vny::AnaUploadBufferLog::setUploadSender([&](const std::string& lines) {
    sent.push_back(lines);
    if (sent.size() == 1) vny::vnyLog("INFO: the sender logs too");
  });
  vny::AnaUploadBufferLog* log = vny::AnaUploadBufferLog::sharedInstance();
  log->setBufferSize(10);
  log->openLog();
  vny::vnyLog("INFO: 12345");
  vny::AnaUploadBufferLog::setUploadSender(nullptr);
  log->setBufferSize(AnaBufferedLog::kDefaultBufferSize);
  EXPECT_EQ((std::vector<std::string>{"INFO: 12345\n", "INFO: the sender logs too\n"}), sent);
  EXPECT_EQ("", log->bufferedText());
}

TEST(AnaErrorPopulatorTest, FillsTheGivenPlaceOnly) {
  EXPECT_FALSE(vny::AnaErrorPopulator::populateError(nullptr, 3, "x"));
  fnd::NSError error;
  ASSERT_TRUE(vny::AnaErrorPopulator::populateError(&error, 4, "database is nil"));
  EXPECT_EQ("AnalyticsErrorDomain", error.domain());
  EXPECT_EQ(4, error.code());
  EXPECT_EQ("database is nil", error.localizedDescription());
  ASSERT_TRUE(vny::AnaErrorPopulator::populateError(&error, 5, nullptr));
  EXPECT_TRUE(error.userInfo().empty());
}

TEST(AnalyticsOperationCenterTest, CancelledNetworkDropsRequestsUntilRestored) {
  vny::AnalyticsOperationCenter* center = vny::AnalyticsOperationCenter::sharedInstance();
  EXPECT_EQ("Vny Operation Queue", center->opQueue().name());
  EXPECT_EQ(3, center->opQueue().maxConcurrentOperationCount());
  EXPECT_EQ(1, center->reqQueue().maxConcurrentOperationCount());
  EXPECT_EQ(1, center->netInfoRefreshQueue().maxConcurrentOperationCount());
  std::atomic<int> ran{0};
  auto op = [&] { return fnd::NSBlockOperation::blockOperationWithBlock([&] { ++ran; }); };

  center->cancelNetReq();
  auto dropped = op();
  center->addReqOperation(dropped);
  auto general = op();
  center->addOperation(general);
  general->waitUntilFinished();
  EXPECT_EQ(1, ran.load());
  EXPECT_FALSE(dropped->isFinished());

  center->restoreNetReq();
  auto taken = op();
  center->addReqOperation(taken);
  taken->waitUntilFinished();
  EXPECT_EQ(2, ran.load());
  center->addReqOperation(nullptr);
  center->addOperation(nullptr);
}

}  // namespace
