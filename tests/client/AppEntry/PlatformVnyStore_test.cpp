// The running client's VNY store across runs: the platform SDK enables the
// reporting client, the strategy it receives is stored, and every later
// run, whatever the report server answers, starts on that stored strategy
// and keeps it whole.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/client/AppEntry/PlatformWorld.h"

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/PlatformServices.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/Reachability.h"
#include "lumo-openapi/QivServices.h"
#include "qiv/QIV.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/strategy/strategy.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "sources/interface/AnalyticsInterface.h"
#include "support/fs/TestDir.h"
#include "support/sdkpeer/QivPeer.h"
#include "support/vnypeer/VnyPeer.h"

namespace zelframe {
namespace {

using Reply = zeltest::VnyPeerScript::Reply;

// The stored strategy's mark: a mode the client's default is not.
const int kServerMode = 1;

std::string commonStrategy(int mode) {
  strategy::CommonStrategy s;
  // A strategy without module strategies is followed but never stored.
  strategy::ModuleStrategy event;
  event.moduleKey = 1;
  s.moduleList.push_back(event);
  s.uploadStrategy = mode;
  s.queryInterval = 6;
  s.security.encKey = "%~=Q&Z+?";
  s.security.encPubKey = "R[+W-J=]";
  s.security.encAlg = 1;
  s.security.zipAlg = 2;
  vny::AnaWyzOutputStream os;
  s.writeTo(os);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

class PlatformVnyStore : public platformtest::PlatformWorld {
 protected:
  void SetUp() override {
    PlatformWorld::SetUp();
    if (HasFatalFailure()) return;
    zeltest::VnyPeerAnswer strategy;
    strategy.cmd = vny::kReplyCommonStrategy;
    strategy.body = commonStrategy(kServerMode);
    vnyScript.answers[200] = strategy;
    vnyScript.slowMs = 1500;
    endRun();
  }
  void TearDown() override {
    endRun();
    PlatformWorld::TearDown();
  }
  // The end of a run: the process's objects go, the files stay.
  static void endRun() {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    belvo::BVPlatform::resetForTesting();
    qiv::QIV::resetForTesting();
    resetVny();
    vny::AnaModel::resetForTesting();
  }
  // A run as the client makes it: the platform start enables VNY, which
  // queries its strategy at once.
  void startRun() {
    vny::AnalyticsInterface::setSynchServerTimerDelay(0);
    installPlatformServices(nullptr);
    belvo::BVPlatform::GetInstance();
  }
  static bool waitFor(const std::function<bool()>& done, double seconds = 8) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.005);
    }
    return true;
  }
  size_t queries() const {
    size_t n = 0;
    for (const auto& u : vnyServer.uploads()) n += u.cmd == 200 ? 1 : 0;
    return n;
  }
  static vny::Analytics* core() { return vny::Analytics::getDefualtAnalytics(); }
  // What the core's background observer runs. The notice itself is not
  // posted: it would also reach QIV, whose background work is not this
  // test's and outlives its resets.
  static void enterBackground() { core()->appEnterBackground(); }
  // The stored common strategies' upload modes.
  static std::vector<int> storedModes() {
    vny::AnalyticsPersistObjectRegister::sharedInstance()->registPersisteObjectType<vny::AnaLocalStrategy>(
        200);
    std::vector<int> modes;
    for (const auto& r :
         vny::AnaSqlitePersistHandler::getDefaultHandler()->getObjectsWithCountOfType(200, 10, nullptr))
      modes.push_back(std::static_pointer_cast<vny::AnaLocalStrategy>(r)->uploadStrategy);
    return modes;
  }
};

TEST_F(PlatformVnyStore, TheStoredStrategySurvivesRestartsAndEveryBadReply) {
  // The first run: the server's strategy arrives and is stored when the
  // application goes to the background.
  startRun();
  ASSERT_TRUE(waitFor([] { return core()->status == vny::kAnaStatusServerStrategy; }));
  EXPECT_EQ(kServerMode, core()->localStrategy()->uploadStrategy);
  enterBackground();
  ASSERT_EQ(std::vector<int>{kServerMode}, storedModes());
  endRun();

  struct Case {
    const char* name;
    Reply reply;
    int result;
    int endStatus;  // a non-zero result leaves the status as it was
  } cases[] = {
      {"result other than 0", Reply::Answer, 3, vny::kAnaStatusLocalStrategy},
      {"empty body", Reply::Empty, 0, vny::kAnaStatusFailed},
      {"no cipher or compression fields", Reply::NoAlgorithms, 0, vny::kAnaStatusFailed},
      {"bad length prefix", Reply::BadLength, 0, vny::kAnaStatusFailed},
      {"garbage", Reply::Garbage, 0, vny::kAnaStatusFailed},
      {"500 with a body", Reply::ServerError, 0, vny::kAnaStatusFailed},
      {"slow reply", Reply::Slow, 0, vny::kAnaStatusServerStrategy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vnyScript.reply = c.reply;
    vnyScript.answers[200].result = c.result;
    vnyServer.clear();
    startRun();
    ASSERT_TRUE(waitFor([&] { return queries() == 1; }));
    EXPECT_TRUE(core()->hasLocalDB) << "the run starts on the stored strategy";
    EXPECT_EQ(kServerMode, core()->localStrategy()->uploadStrategy);
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(c.endStatus, core()->status);
    EXPECT_EQ(kServerMode, core()->localStrategy()->uploadStrategy);
    enterBackground();
    EXPECT_EQ(std::vector<int>{kServerMode}, storedModes()) << "one stored strategy, whole";
    endRun();
  }
}

}  // namespace
}  // namespace zelframe
