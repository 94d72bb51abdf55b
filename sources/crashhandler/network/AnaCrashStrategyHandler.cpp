#include "sources/crashhandler/network/AnaCrashStrategyHandler.h"

#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/model/AnaCrashStrategy.h"

namespace vny {

const char* const kAnaCrashStrategyHandlerKey = "AnaCrashStrategyHandler";

std::shared_ptr<AnaCrashStrategyHandler> AnaCrashStrategyHandler::sharedInstance() {
  static std::shared_ptr<AnaCrashStrategyHandler> instance = std::make_shared<AnaCrashStrategyHandler>();
  return instance;
}

void AnaCrashStrategyHandler::startStrategyQuery() {
  std::optional<std::string> url = AnalyticsCrashModule::sharedInstance()->uploadUrl();
  if (!url || url->empty()) url = Analytics::getDefualtAnalytics()->localStrategy()->url;
  auto request =
      std::make_shared<AnaRequestDataPackage>(NSRequestPackage::fromModel(kCrashStrategyQueryCmd, nullptr), 2,
                                              std::string(kAnaCrashStrategyHandlerKey), url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
}

bool AnaCrashStrategyHandler::processStrategy(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) return false;
  if (response->cmd == kStrategyKeyCrash) {
    if (auto crash = std::dynamic_pointer_cast<AnaCrashStrategy>(response->sBuffer))
      AnaCrashStrategyProcesser::sharedInstance()->processStrategy(crash);
  } else if (response->cmd == kMixReplyCmd) {
    processMixStrategy(std::dynamic_pointer_cast<NSMixPackage>(response->sBuffer));
  }
  return true;
}

bool AnaCrashStrategyHandler::processMixStrategy(const std::shared_ptr<NSMixPackage>& mix) {
  if (!mix || !mix->hasMixMap() || mix->mixMap().empty()) return false;
  for (const NSMixPackage::Entry& e : mix->mixMap())
    if (e.key == kStrategyKeyCrash)
      if (auto crash = std::dynamic_pointer_cast<AnaCrashStrategy>(e.reply))
        AnaCrashStrategyProcesser::sharedInstance()->processStrategy(crash);
  return true;
}

void AnaCrashStrategyHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) {
    vnyLog("ERROR: AnaCrashStrategyHandler failed with nil rsponse");
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: AnaCrashStrategyHandler failed with  error result code %c ", response->result);
    return;
  }
  processStrategy(response);
}

void AnaCrashStrategyHandler::failWithResponse(const fnd::NSError* error) {
  if (error)
    vnyLog("ERROR: AnaCrashStrategyHandler failed with eror %s", error->description().c_str());
  else
    vnyLog("ERROR: AnaCrashStrategyHandler failed with unkown eror");
}

}  // namespace vny
