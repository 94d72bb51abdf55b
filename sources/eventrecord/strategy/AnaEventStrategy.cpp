#include "sources/eventrecord/strategy/AnaEventStrategy.h"

#include <exception>

#include "compat/foundation/NSKeyedArchiver.h"
#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/network/AnaNetWorkHandlerQueue.h"
#include "sources/common/network/AnaRequestDataPackage.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/AnaEventUploadUrl.h"
#include "sources/eventrecord/AnaRealTimeEventHandler.h"
#include "sources/eventrecord/AnalyticsEventModule.h"
#include "sources/eventrecord/strategy/eventstrategy.h"

namespace vny {

const char* const kEventStrategyHandlerKey = "AnaEventStrategyHandler";

namespace {
bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

AnaEventStrategy::AnaEventStrategy() { setType(kPersistEventStrategy); }

void AnaEventStrategy::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  strategy::EventStrategy model;
  model.maxSize = model.realDelay = model.realMax = 0;
  if (jin) {
    try {
      model.readFrom(*jin);
    } catch (const std::exception& e) {
      vnyLog("ERROR: got AnaEventStrategy processResponse exception %s", e.what());
    }
  }
  maxSize = model.maxSize;
  realDelay = model.realDelay;
  realMax = model.realMax;
}

std::optional<Bytes> AnaEventStrategy::encodeData() const {
  fnd::NSKeyedArchiver coder;
  coder.encodeInt(maxSize, "maxSize");
  coder.encodeInt(realDelay, "realDelay");
  coder.encodeInt(realMax, "realMax");
  return coder.finishEncoding();
}

bool AnaEventStrategy::setEncodeData(const Bytes& data) {
  if (data.empty()) {
    vnyLog("WARN: data is nil, can not instance LocalStrateg");
    return false;
  }
  fnd::NSKeyedUnarchiver coder(data);
  if (!coder.ok()) return false;
  if (coder.containsValueForKey("maxSize")) maxSize = coder.decodeIntForKey("maxSize");
  if (coder.containsValueForKey("realDelay")) realDelay = coder.decodeIntForKey("realDelay");
  if (coder.containsValueForKey("realMax")) realMax = coder.decodeIntForKey("realMax");
  return true;
}

void AnaEventStrategy::apply() const {
  if (within(maxSize, kEventMaxSizeMin, kEventMaxSizeMax))
    AnaMixDataUploader::sharedInstance()->setMaxPkgSize(maxSize);
  AnaRealTimeEventHandler* rt = AnaRealTimeEventHandler::sharedInstance();
  if (within(realDelay, kEventRealDelayMin, kEventRealDelayMax)) rt->setRealEventDuration(realDelay);
  if (within(realMax, kEventRealMaxMin, kEventRealMaxMax)) rt->setRealEventMaxCount(realMax);
}

std::shared_ptr<AnaEventStrategyHandler> AnaEventStrategyHandler::sharedInstance() {
  static std::shared_ptr<AnaEventStrategyHandler>* h =
      new std::shared_ptr<AnaEventStrategyHandler>(std::make_shared<AnaEventStrategyHandler>());
  return *h;
}

void AnaEventStrategyHandler::startStrategyQuery() {
  std::optional<std::string> url = anaEventUploadUrl();
  if (!url) {
    vnyLog("WARN: no report server, event strategy not queried");
    return;
  }
  auto request =
      std::make_shared<AnaRequestDataPackage>(NSRequestPackage::fromModel(kCmdEventStrategyQuery, nullptr),
                                              kQueryPriority, kEventStrategyHandlerKey, url);
  request->needRetry = true;
  AnaNetWorkHandlerQueue::sharedInstance()->addRequest(request);
}

void AnaEventStrategyHandler::finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) {
    vnyLog("ERROR: AnaEventStrategyHandler failed with nil rsponse");
    return;
  }
  if (response->result != 0) {
    vnyLog("ERROR: AnaEventStrategyHandler failed with  error result code %c ", response->result);
    return;
  }
  processStrategy(response);
}

void AnaEventStrategyHandler::failWithResponse(const fnd::NSError* error) {
  if (error) {
    vnyLog("ERROR: AnaEventStrategyHandler failed with eror %s", error->description().c_str());
  } else {
    vnyLog("ERROR: AnaEventStrategyHandler failed with unkown eror");
  }
}

bool AnaEventStrategyHandler::processStrategy(const std::shared_ptr<NSResponsePackage>& response) {
  if (!response) return false;
  if (response->cmd != kStrategyKeyEvent) return true;
  if (auto body = std::dynamic_pointer_cast<AnaEventStrategy>(response->sBuffer))
    AnaEventStrategyProcesser::sharedInstance()->processStrategy(body);
  return true;
}

std::shared_ptr<AnaEventStrategyProcesser> AnaEventStrategyProcesser::sharedInstance() {
  static std::shared_ptr<AnaEventStrategyProcesser>* p =
      new std::shared_ptr<AnaEventStrategyProcesser>(std::make_shared<AnaEventStrategyProcesser>());
  return *p;
}

bool AnaEventStrategyProcesser::processStrategy(const StrategyPtr& given) {
  std::lock_guard<std::mutex> g(m_lock);
  std::shared_ptr<AnalyticsEventModule> module = AnalyticsEventModule::sharedInstance();
  auto strategy = std::dynamic_pointer_cast<AnaEventStrategy>(given);
  if (!module->isEnabled() || !strategy) return false;
  std::shared_ptr<AnaEventStrategy> held = module->strategy();
  if (held && held->id() != 0) strategy->setId(held->id());
  module->setStrategy(strategy);
  strategy->apply();
  AnaStrategyProcessFactory::sharedInstance()->updateStrategy(strategy);
  return true;
}

}  // namespace vny
