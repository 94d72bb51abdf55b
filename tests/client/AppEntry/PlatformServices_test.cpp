// The running client's analytics: the platform SDK's reports reach the
// report endpoint through the QIV client put behind lumo::setQivServices,
// and its VNY calls the VNY client put behind belvo::setVnyReporting.
#include "client/AppEntry/PlatformServices.h"

#include <gtest/gtest.h>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "ZEL_Platform/platform/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/net/Reachability.h"
#include "lumo-openapi/QivServices.h"
#include "qiv/QIV.h"
#include "qiv/QIVConfig.h"
#include "support/fs/TestDir.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "support/sdkpeer/QivPeer.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "support/vnypeer/VnyPeer.h"

namespace zelframe {
namespace {

const char* const kSettings[] = {"zel.data_dir",       "zel.rom_root",   "zel.flash_root",
                                 "zel.pasteboard_dir", "qiv.report_url", "vny.report_url"};

class PlatformAnalytics : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string home = zeltest::testFile("home");
    Settings::set("zel.data_dir", home);
    Settings::set("zel.rom_root", home + "/Documents");
    Settings::set("zel.flash_root", home + "/Caches");
    Settings::set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
    reload();
    fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
    ASSERT_TRUE(peer.start());
    Settings::set("qiv.report_url", peer.url(zeltest::kQivReportPath));
    Settings::set("vny.report_url", peer.url(zeltest::kVnyReportPath));
    resetVny();
    qiv::QIV::resetForTesting();
    belvo::BVPlatform::resetForTesting();
  }
  void TearDown() override {
    belvo::BVPlatform::resetForTesting();
    qiv::QIV::resetForTesting();
    qiv::QIV::setRandomSource(nullptr);
    lumo::setQivServices(nullptr);
    belvo::setVnyReporting(nullptr);
    resetVny();
    fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
    peer.stop();
    for (const char* k : kSettings) Settings::unset(k);
    reload();
  }
  static void resetVny() {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    vny::Analytics::resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
  }
  static void reload() {
    reloadStorageRoots();
    fnd::NSBundle::mainBundle()->reload();
    fnd::NSUserDefaults::standardUserDefaults()->reload();
  }

  zeltest::SdkPeer peer;
  zeltest::QivPeerScript script;
  zeltest::QivPeer reports{peer, script};
  zeltest::VnyPeerScript vnyScript;
  zeltest::VnyPeer vnyServer{peer, vnyScript};
};

TEST_F(PlatformAnalytics, ThePlatformSdksReportsReachTheEndpoint) {
  installPlatformServices(nullptr);
  lumo::clearDroppedQivCalls();
  belvo::BVPlatform::GetInstance()->BVReportEvent("openShop", "{\"a\":1}", false);
  qiv::QIV::drainQueues();
  EXPECT_TRUE(lumo::droppedQivCalls().empty());
  bool session = false, custom = false;
  for (const Json::Value& e : reports.events()) {
    session = session || e["et"].asInt() == 2;
    if (e["et"].asInt() == 1000 && e["ei"].asString() == "openShop") {
      custom = true;
      EXPECT_EQ("{\"a\":1}", e["kv"]["evtBody"].asString());
    }
  }
  EXPECT_TRUE(session);
  EXPECT_TRUE(custom);
  // The platform switches QIV's own exception capture off.
  EXPECT_FALSE(qiv::QIVConfig::getInstance()->autoExceptionCaught());
}

TEST_F(PlatformAnalytics, ThePlatformSdkEnablesVnyWhichQueriesItsStrategy) {
  installPlatformServices(nullptr);
  belvo::BVPlatform::GetInstance();
  ASSERT_TRUE(vnyServer.waitForUploads(1));
  auto uploads = vnyServer.uploads();
  ASSERT_TRUE(uploads[0].opened) << uploads[0].error;
  EXPECT_EQ(200, uploads[0].cmd);
  EXPECT_EQ("1.7.2", uploads[0].sdkVersion);
  for (const auto& kv : belvo::droppedServiceCalls())
    EXPECT_EQ(std::string::npos, kv.first.find("VNY")) << kv.first;
  EXPECT_TRUE(vny::Analytics::getDefualtAnalytics()->analyticsEnabled);
}

TEST_F(PlatformAnalytics, TheRunningClientRegistersTheSpeedModule) {
  installPlatformServices(nullptr);
  belvo::BVPlatform::GetInstance();
  ASSERT_TRUE(vnyServer.waitForUploads(1));
  bool speed = false;
  for (const auto& m : vny::Analytics::getDefualtAnalytics()->anaModules())
    speed = speed || m->moduleKey() == 2;
  EXPECT_TRUE(speed);
  EXPECT_TRUE(vny::anaSpeedTracking());
}

}  // namespace
}  // namespace zelframe
