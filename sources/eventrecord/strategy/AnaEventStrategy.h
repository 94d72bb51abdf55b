// The event module's strategy from the report server (reply 301, stored as
// record type 202): records per mixed package and the real-time buffer's
// interval and count. Values outside their ranges change nothing.
#pragma once
#include <memory>
#include <mutex>

#include "compat/foundation/Value.h"
#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/analytics/persist/AnalyticsPersistObject.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"
#include "sources/common/model/AnaHixProtocols.h"

namespace vny {

extern const char* const kEventStrategyHandlerKey;  // "AnaEventStrategyHandler"
const int kCmdEventStrategyQuery = 201;

// Ranges a strategy's values must fall in to apply.
const int kEventMaxSizeMin = 20, kEventMaxSizeMax = 100;
const int kEventRealDelayMin = 1, kEventRealDelayMax = 10;
const int kEventRealMaxMin = 5, kEventRealMaxMax = 50;

class AnaEventStrategy : public AnalyticsPersistObject, public AnaLocalObjInitWithHixProtocol {
 public:
  AnaEventStrategy();
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  std::optional<Bytes> encodeData() const override;
  bool setEncodeData(const Bytes& data) override;
  // The three limits put in force.
  void apply() const;

  int32_t maxSize = 50;
  int32_t realDelay = 1;
  int32_t realMax = 10;
  fnd::Dictionary valueMap;  // neither read from the wire nor stored
};

class AnaEventStrategyHandler : public AnalyticsNetwokHandler {
 public:
  static constexpr int kQueryPriority = 2;
  static std::shared_ptr<AnaEventStrategyHandler> sharedInstance();
  void startStrategyQuery();
  bool processStrategy(const std::shared_ptr<NSResponsePackage>& response);

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

class AnaEventStrategyProcesser : public AnaStrategyProcesser {
 public:
  static std::shared_ptr<AnaEventStrategyProcesser> sharedInstance();
  int getProcesserKey() const override { return kStrategyKeyEvent; }
  bool processStrategy(const StrategyPtr& strategy) override;

 private:
  std::mutex m_lock;
};

}  // namespace vny
