#include "support/vny/VnyNetFixture.h"

#include <chrono>
#include <exception>

#include "base/system/zelSettings.h"
#include <net/if.h>
#include <sys/socket.h>

#include "compat/foundation/RunLoop.h"
#include "compat/foundation/net/NetworkFacts.h"
#include "compat/foundation/net/Reachability.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnaLogUploadHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaNetworkUtil.h"

namespace vnytest {

void TextBody::setDataToBuffer(vny::AnaWyzOutputStream* jout) {
  if (jout) jout->write(text_, 0);
}

void TextReply::initLocalObjWithHixBuffer(vny::AnaWyzInputStream* jin) {
  try {
    jin->read(text, 0, true);
  } catch (const std::exception& e) {
    error = e.what();
  }
}

std::string textBodyBytes(const std::string& text) {
  vny::AnaWyzOutputStream os;
  os.write(text, 0);
  return std::string(os.getBuffer(), os.getBuffer() + os.getLength());
}

void VnyNetTest::SetUp() {
  VnyTest::SetUp();
  vny::AnaNetworkUtil::resetForTesting();
  fnd::NetworkReachability::setFlagsForTesting(fnd::kReachabilityReachable);
  // A Wi-Fi interface with an address: the path counts as Wi-Fi.
  fnd::setInterfacesForTesting(std::vector<fnd::InterfaceAddress>{{"wlan0", AF_INET, "10.0.0.7", IFF_UP}});
  zelframe::Settings::set("net.interface.en0", "wlan0");
  peer_.reset(new zeltest::SdkPeer());
  vnyPeer_.reset(new zeltest::VnyPeer(*peer_, script_));
  ASSERT_TRUE(peer_->start()) << peer_->error();
  zelframe::Settings::set(vny::kVnyReportUrlSetting, reportUrl());
}

void VnyNetTest::TearDown() {
  if (peer_) peer_->stop();
  vnyPeer_.reset();
  peer_.reset();
  zelframe::Settings::unset(vny::kVnyReportUrlSetting);
  fnd::NetworkReachability::setFlagsForTesting(std::nullopt);
  fnd::setInterfacesForTesting(std::nullopt);
  zelframe::Settings::unset("net.interface.en0");
  vny::AnaNetworkUtil::resetForTesting();
  vny::AnaProtocolDataRegister::sharedInstance()->resetForTesting();
  VnyTest::TearDown();
}

void VnyNetTest::resetReportingCore() {
  vny::AnaLogUploadHandler::resetForTesting();
  vny::Analytics::resetForTesting();
  vny::AnaMixDataUploader::resetForTesting();
  vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
  vny::AnaLocalDataRecordInterface::resetForTesting();
  vny::AnaSqlitePersistHandler::resetForTesting();
  vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
}

bool VnyNetTest::pumpUntil(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.005);
  }
  return true;
}

}  // namespace vnytest
