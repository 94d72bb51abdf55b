// The platform layer's reporting clients against the SDK test peer: a data
// folder of the test's own, the QIV and VNY endpoints on the peer, and the
// resets that end a run (the process's objects go, the files stay).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BVPlatform/BVPlatform/BVPlatform.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "compat/foundation/NSBundle.h"
#include "compat/foundation/NSUserDefaults.h"
#include "compat/foundation/net/Reachability.h"
#include "lumo-openapi/QivServices.h"
#include "qiv/QIV.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/network/AnaRealTimeEventUploader.h"
#include "support/fs/TestDir.h"
#include "support/sdkpeer/QivPeer.h"
#include "support/vnypeer/VnyPeer.h"

namespace zelframe {
namespace platformtest {

class PlatformWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string home = zeltest::testFile("home");
    Settings::set("zel.data_dir", home);
    Settings::set("zel.rom_root", home + "/Documents");
    Settings::set("zel.flash_root", home + "/Caches");
    Settings::set("zel.pasteboard_dir", zeltest::testFile("pasteboards"));
    // A failed request would otherwise retry for ten minutes, reaching a
    // later test's peer (which may take this peer's port) on its own.
    Settings::set("vny.request_deadline_s", "1");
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
    for (const char* k : {"zel.data_dir", "zel.rom_root", "zel.flash_root", "zel.pasteboard_dir",
                          "qiv.report_url", "vny.report_url", "vny.request_deadline_s"})
      Settings::unset(k);
    reload();
  }
  static void resetVny() {
    vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    vny::Analytics::resetForTesting();
    vny::AnaMixDataUploader::resetForTesting();
    // The store notices that reset waited for may have started uploads:
    // they end against the store they read from.
    vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
    vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
    // The writer stops before the store goes: a batch it still writes
    // would use the store freed.
    vny::AnaLocalDataRecordInterface::resetForTesting();
    vny::AnaSqlitePersistHandler::resetForTesting();
    // The event module another test enabled would query on its own.
    vny::AnalyticsEventModule::resetForTesting();
    vny::AnaRealTimeEventHandler::resetForTesting();
    vny::AnaRealTimeEventUploader::resetForTesting();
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

}  // namespace platformtest
}  // namespace zelframe
