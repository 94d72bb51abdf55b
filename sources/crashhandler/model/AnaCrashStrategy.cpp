#include "sources/crashhandler/model/AnaCrashStrategy.h"

#include "compat/foundation/NSKeyedArchiver.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/AnaAssertHandler.h"
#include "sources/crashhandler/AnalyticsCrashModule.h"
#include "sources/crashhandler/model/crashstrategy.h"

namespace vny {

void AnaCrashStrategy::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  strategy::CrashStrategy wire;
  if (jin) {
    try {
      wire.readFrom(*jin);
    } catch (const std::exception& e) {
      vnyLog("ERROR: got AnaCrashStrategy processResponse exception %s", e.what());
    }
  }
  isMerge = wire.isMerge;
  useAssert = wire.useAssert;
  assertUploadCount = wire.assertUploadCount;
  assertUploadTime = wire.assertUploadTime;
}

std::optional<Bytes> AnaCrashStrategy::encodeData() const {
  fnd::NSKeyedArchiver coder;
  coder.encodeBool(isMerge, "isMerge");
  coder.encodeBool(useAssert, "useAssert");
  coder.encodeInt(assertUploadTime, "assertUploadTime");
  coder.encodeInt(assertUploadCount, "assertUploadCount");
  if (valueMap) coder.encodeObject(fnd::Value(*valueMap), "valueMap");
  return coder.finishEncoding();
}

bool AnaCrashStrategy::setEncodeData(const Bytes& data) {
  if (data.empty()) {
    vnyLog("WARN: data is nil, can not instance LocalStrateg");
    return false;
  }
  fnd::NSKeyedUnarchiver coder(data);
  if (!coder.ok()) return false;
  if (coder.containsValueForKey("isMerge")) isMerge = coder.decodeBoolForKey("isMerge");
  if (coder.containsValueForKey("useAssert")) useAssert = coder.decodeBoolForKey("useAssert");
  if (coder.containsValueForKey("assertUploadTime"))
    assertUploadTime = coder.decodeIntForKey("assertUploadTime");
  if (coder.containsValueForKey("assertUploadCount"))
    assertUploadCount = coder.decodeIntForKey("assertUploadCount");
  if (coder.containsValueForKey("valueMap")) {
    fnd::Value v = coder.decodeValueForKey("valueMap");
    if (v.isDictionary()) valueMap = v.dict();
  }
  return true;
}

std::shared_ptr<AnaCrashStrategyProcesser> AnaCrashStrategyProcesser::sharedInstance() {
  static std::shared_ptr<AnaCrashStrategyProcesser> instance = std::make_shared<AnaCrashStrategyProcesser>();
  return instance;
}

bool AnaCrashStrategyProcesser::processStrategy(const StrategyPtr& strategy) {
  std::lock_guard<std::mutex> guard(m_lock);
  std::shared_ptr<AnalyticsCrashModule> module = AnalyticsCrashModule::sharedInstance();
  if (!module->isEnabled() || !strategy) return false;
  auto crash = std::dynamic_pointer_cast<AnaCrashStrategy>(strategy);
  if (!crash) return false;
  if (std::shared_ptr<AnaCrashStrategy> current = module->strategy())
    if (current->id() != 0) crash->setId(current->id());
  module->setStrategy(crash);
  if (crash->assertUploadCount >= 6 && crash->assertUploadCount <= 49)
    AnaAssertHandler::sharedInstance()->setMaxCount(crash->assertUploadCount);
  if (crash->assertUploadTime >= 6 && crash->assertUploadTime <= 599)
    AnaAssertHandler::sharedInstance()->setMaxTime(crash->assertUploadTime);
  AnaStrategyProcessFactory::sharedInstance()->updateStrategy(crash);
  return true;
}

}  // namespace vny
