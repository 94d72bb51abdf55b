#include "sources/speedtrack/SpeedFixture.h"

#include <chrono>

#include "base/system/zelSettings.h"
#include "compat/foundation/RunLoop.h"
#include "sources/analytics/AnaModuleSlots.h"
#include "sources/analytics/Analytics.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsStrategyQueryHandler.h"
#include "sources/analytics/persist/AnaLocalDataRecordInterface.h"
#include "sources/analytics/persist/AnaSqlitePersistHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/AnalyticsOperationCenter.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/SpeedTrackHandler.h"
#include "sources/speedtrack/network/UrlSpeedTracker.h"

namespace vnytest {

void SpeedLines::onLog(const std::string& text) {
  std::lock_guard<std::mutex> g(m_lock);
  m_lines.push_back(text);
}

std::vector<std::string> SpeedLines::lines() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_lines;
}

size_t SpeedLines::count(const std::string& prefix) const {
  std::lock_guard<std::mutex> g(m_lock);
  size_t n = 0;
  for (const std::string& l : m_lines) n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

void SpeedLines::clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_lines.clear();
}

void SpeedTest::SetUp() {
  VnyNetTest::SetUp();
  zelframe::Settings::set(vny::kSpeedConnectTimeoutSetting, std::to_string(kConnectMs));
  zelframe::Settings::set(vny::kSpeedIoTimeoutSetting, std::to_string(kIoMs));
  resetAll();
  vny::AnalyticsSpeedModule::registTypes();
  // A test's runs share its data folder: each starts with an empty store.
  for (int type : {0, 1, 5, 200, 201})
    vny::AnaSqlitePersistHandler::getDefaultHandler()->deleteObjectsByType(type, nullptr);
  vny::AnaVnyLoggerManager::sharedInstance()->registVnyLogListerners(&lines_);
}

void SpeedTest::TearDown() {
  quiesceAndReset();
  vny::AnaVnyLoggerManager::sharedInstance()->regMoveLogListerners(&lines_);
  zelframe::Settings::unset(vny::kSpeedConnectTimeoutSetting);
  zelframe::Settings::unset(vny::kSpeedIoTimeoutSetting);
  VnyNetTest::TearDown();
}

void SpeedTest::quiesceAndReset() {
  vny::AnaLocalDataRecordInterface::sharedInstance()->setPersistListener(nullptr);
  vny::AnalyticsStrategyQueryHandler::sharedInstance()->cleanStrategyQuery();
  // Notices already queued reach the uploader and may queue its request.
  fnd::NSRunLoop::mainRunLoop()->runUntil([] { return false; }, 0.1);
  vny::AnalyticsOperationCenter* centre = vny::AnalyticsOperationCenter::sharedInstance();
  centre->cancelNetReq();
  resetAll();
  centre->restoreNetReq();
}

void SpeedTest::resetAll() {
  // The record writer's queued notices hold the uploader by its address:
  // an uploader of an earlier test stays alive for them.
  static auto* kept = new std::vector<std::shared_ptr<vny::AnaMixDataUploader>>;
  vny::AnaLocalDataRecordInterface::sharedInstance()->setPersistListener(nullptr);
  kept->push_back(vny::AnaMixDataUploader::sharedInstance());
  vny::Analytics::resetForTesting();
  vny::AnaMixDataUploader::resetForTesting();
  vny::AnaMixStrategyQueryHandler::sharedInstance()->resetForTesting();
  vny::AnaStrategyProcessFactory::sharedInstance()->resetForTesting();
  vny::AnaLocalDataRecordInterface::resetForTesting();
  vny::AnaSqlitePersistHandler::resetForTesting();
  vny::AnalyticsPersistObjectRegister::sharedInstance()->clearForTesting();
  vny::AnalyticsSpeedModule::resetForTesting();
  vny::SpeedTrackHandler::resetForTesting();
  vny::resetAnaModuleSlotsForTesting();
}

bool SpeedTest::waitFor(const std::function<bool()>& done, double seconds) {
  return fnd::NSRunLoop::mainRunLoop()->runUntil(done, seconds);
}

void SpeedTest::enableModule() { vny::AnalyticsSpeedModule::sharedInstance()->enableModule(); }

std::shared_ptr<vny::NSIPSource> SpeedTest::ip(uint16_t port, int protocol) {
  auto s = vny::NSIPSource::initWithIP("127.0.0.1", port);
  s->protocolType = protocol;
  return s;
}

std::shared_ptr<vny::NSDomainSource> SpeedTest::domain(const std::string& url) {
  auto s = std::make_shared<vny::NSDomainSource>();
  s->url = url;
  return s;
}

std::shared_ptr<vny::NSHostSource> SpeedTest::host(const std::string& hostUrl, uint16_t port,
                                                   const std::string& url) {
  auto s = std::make_shared<vny::NSHostSource>();
  s->host = hostUrl;
  s->ip = "127.0.0.1";
  s->port = port;
  s->url = url;
  return s;
}

std::shared_ptr<vny::NSSpeedMonitorSource> SpeedTest::source(size_t ips, size_t domains, size_t hosts,
                                                             uint16_t port) {
  auto s = std::make_shared<vny::NSSpeedMonitorSource>();
  s->ipList = vny::IPSources();
  s->domainList = vny::DomainSources();
  s->hostList = vny::HostSources();
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  for (size_t i = 0; i < ips; ++i) s->ipList->push_back(ip(port));
  for (size_t i = 0; i < domains; ++i) s->domainList->push_back(domain(base + "/d" + std::to_string(i)));
  for (size_t i = 0; i < hosts; ++i) s->hostList->push_back(host(base + "/", port, "/h" + std::to_string(i)));
  return s;
}

}  // namespace vnytest
