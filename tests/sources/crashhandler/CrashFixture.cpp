#include "sources/crashhandler/CrashFixture.h"

#include <chrono>

#include "compat/foundation/RunLoop.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/AnaModel.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/crashhandler/AnaAssertHandler.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/CrashHandler.h"
#include "sources/crashhandler/CrashReporter.h"
#include "sources/crashhandler/capture/CrashReportData.h"
#include "sources/crashhandler/network/AnaUserInfoUploadHandler.h"
#include "sources/interface/AnalyticsInterface.h"

namespace vnytest {

std::string hexOf(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string hexOf(const fnd::Bytes& bytes) { return hexOf(std::string(bytes.begin(), bytes.end())); }

void CrashTest::SetUp() {
  VnyNetTest::SetUp();
  // A second run of the same version: the first one stored its version.
  vny::AnaModel::getDefualtAnaModel();
  restart();
  resetAll();
  store()->deleteObjectsByType(vny::kPersistExpUpload, nullptr);
  store()->deleteObjectsByType(vny::kPersistSummaryInfo, nullptr);
  store()->deleteObjectsByType(vny::kPersistSummaryInfoBeforeStrategy, nullptr);
}

void CrashTest::TearDown() {
  vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
  vny::AnalyticsOperationCenter::sharedInstance()->reqQueue().waitUntilAllOperationsAreFinished();
  resetAll();
  vny::setLastCloseByCrashSource(nullptr);
  vny::resetAnaModuleSlotsForTesting();
  VnyNetTest::TearDown();
}

void CrashTest::resetAll() {
  vny::Analytics::resetForTesting();
  vny::AnaMixDataUploader::resetForTesting();
  vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
  vny::AnaLocalDataRecordInterface::resetForTesting();
  vny::AnaSqlitePersistHandler::resetForTesting();
  vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  vny::AnaProtocolDataRegister::sharedInstance()->resetForTesting();
  vny::AnalyticsCrashModule::resetForTesting();
  vny::CrashReporter::resetForTesting();
  vny::CrashHandler::sharedInstance()->resetForTesting();
  vny::AnaUserInfoUploadHandler::resetForTesting();
  vny::AnaAssertHandler::sharedInstance()->resetForTesting();
  vny::setCrashCaptureHandlers({});
  vny::AnalyticsInterface::setCrashCalls({});
}

vny::AnaSqlitePersistHandler* CrashTest::store() { return vny::AnaSqlitePersistHandler::getDefaultHandler(); }

vny::CrashReportData CrashTest::crash(const std::string& type, const std::string& addresses, int64_t timeMs) {
  vny::CrashReportData d;
  d.type = type;
  d.addresses = addresses;
  d.time = timeMs;
  d.address = "0x00000010";
  d.thread = "0";
  d.error = "SEGV_MAPERR";
  d.processName = "varnok";
  d.crashlog = "report of " + type;
  return d;
}

std::shared_ptr<vny::NSExpUpload> CrashTest::storeRecord(int64_t timeMs, int count, const std::string& hash) {
  auto r = std::make_shared<vny::NSExpUpload>();
  r->setType(vny::kPersistExpUpload);
  r->setPriority(1);
  r->setTime(timeMs);
  r->cashTime = timeMs;
  r->setCount(count);
  r->exceptionType = std::string("SIGSEGV");
  r->hash = hash.empty() ? "H" + std::to_string(timeMs) : hash;
  r->setMd5(vny::CrashHandler::mergeKeyOf(*r->hash));
  EXPECT_TRUE(store()->saveObject(*r, nullptr));
  return r;
}

size_t CrashTest::storedCrashes() {
  return size_t(store()->getObjectCountOfType(vny::kPersistExpUpload, nullptr));
}

size_t CrashTest::uploadsOf(int cmd) const {
  size_t n = 0;
  for (const auto& u : vnyPeer_->uploads()) n += u.cmd == cmd ? 1 : 0;
  return n;
}

bool CrashTest::waitFor(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    fnd::NSRunLoop::currentRunLoop()->runUntil([] { return false; }, 0.005);
  }
  return true;
}

void CrashTest::enableCore() {
  vny::installVnyCrash();
  vny::Analytics* core = vny::Analytics::getDefualtAnalytics();
  core->addModule(vny::anaModuleOfKind(vny::kModuleCrash));
  core->enableAnlytics(vny::kAnaWorkNetwork, "10001", std::nullopt);
}

}  // namespace vnytest
