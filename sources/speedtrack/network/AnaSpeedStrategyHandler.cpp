#include "sources/speedtrack/network/AnaSpeedStrategyHandler.h"

#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/speedtrack/AnalyticsSpeedModule.h"
#include "sources/speedtrack/SpeedTrackHandler.h"
#include "sources/speedtrack/model/NSSpeedMonitorSource.h"

namespace vny {

const char* const kSpeedStrategyHandlerKey = "AnaSpeedStrategyHandler";

std::shared_ptr<AnaSpeedStrategyHandler> AnaSpeedStrategyHandler::sharedInstance() {
  static std::mutex lock;
  static std::shared_ptr<AnaSpeedStrategyHandler> handler;
  std::lock_guard<std::mutex> g(lock);
  if (!handler) {
    handler = std::make_shared<AnaSpeedStrategyHandler>();
    registHandler();
  }
  return handler;
}

void AnaSpeedStrategyHandler::registHandler() {
  AnaNetWorkHandlerQueue::sharedInstance()->registHandlerClass<AnaSpeedStrategyHandler>(
      kSpeedStrategyHandlerKey);
}

void AnaSpeedStrategyHandler::startStrategyQuery() {
  auto package = NSRequestPackage::fromModel(kCmdSpeedStrategy, nullptr);
  std::optional<std::string> url = AnalyticsSpeedModule::sharedInstance()->uploadUrl();
  if (!url) {
    std::string strategyUrl = Analytics::getDefualtAnalytics()->localStrategy()->url;
    if (!strategyUrl.empty()) url = strategyUrl;
  }
  auto request =
      std::make_shared<AnaRequestDataPackage>(package, kSpeedStrategyPriority, kSpeedStrategyHandlerKey, url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
}

void AnaSpeedStrategyHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) {
    vnyLog("ERROR: AnaSpeedStrategyHandler failed with nil rsponse");
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: AnaSpeedStrategyHandler failed with  error result code %d ", int(response->result));
    return;
  }
  processStrategy(response);
  AnalyticsSpeedModule::sharedInstance()->executeFunction();
}

void AnaSpeedStrategyHandler::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: AnaSpeedStrategyHandler failed with eror %s", error->description().c_str());
  } else {
    vnyLog("ERROR: AnaSpeedStrategyHandler failed with unkown eror");
  }
}

bool AnaSpeedStrategyHandler::processStrategy(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) return false;
  if (response->cmd != kStrategyKeySpeed) return true;
  if (auto source = std::dynamic_pointer_cast<NSSpeedMonitorSource>(response->sBuffer))
    AnaSpeedStrategyProcesser::sharedInstance()->processStrategy(source);
  return true;
}

std::shared_ptr<AnaSpeedStrategyProcesser> AnaSpeedStrategyProcesser::sharedInstance() {
  static std::shared_ptr<AnaSpeedStrategyProcesser> processer = std::make_shared<AnaSpeedStrategyProcesser>();
  return processer;
}

bool AnaSpeedStrategyProcesser::processStrategy(const StrategyPtr& strategy) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!AnalyticsSpeedModule::speedModuleEnabled()) return false;
  auto source = std::dynamic_pointer_cast<NSSpeedMonitorSource>(strategy);
  if (!source) return false;
  std::shared_ptr<SpeedTrackHandler> handler = SpeedTrackHandler::getDefaultHandler();
  // The store then updates the one row instead of adding a second.
  if (std::shared_ptr<NSSpeedMonitorSource> current = handler->speedsource()) {
    if (current->id() != 0) source->setId(current->id());
  }
  handler->setSpeedsource(source);
  AnaStrategyProcessFactory::sharedInstance()->updateStrategy(source);
  return true;
}

}  // namespace vny
