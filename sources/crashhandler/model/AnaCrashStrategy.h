// The server's word on crash capture: merged crash uploads, asserts and
// the assert upload's limits. Stored as persist type 203 (a keyed
// archive), received as strategy::CrashStrategy under reply key 302, made
// current by its processor.
#pragma once
#include <memory>
#include <mutex>
#include <optional>

#include "compat/foundation/Value.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace vny {

class AnaCrashStrategy : public AnalyticsPersistObject, public AnaLocalObjInitWithHixProtocol {
 public:
  AnaCrashStrategy() { setType(kPersistCrashStrategy); }
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;

  bool isMerge = false;
  std::optional<fnd::Dictionary> valueMap;
  bool useAssert = false;
  int assertUploadTime = 0;
  int assertUploadCount = 0;
};

// Key 302.
class AnaCrashStrategyProcesser : public AnaStrategyProcesser {
 public:
  static std::shared_ptr<AnaCrashStrategyProcesser> sharedInstance();
  int getProcesserKey() const override { return kStrategyKeyCrash; }
  bool processStrategy(const StrategyPtr& strategy) override;

 private:
  std::mutex m_lock;
};

}  // namespace vny
