// The speed strategy's own request (command 203, answered with key 303)
// and the processor that makes a received speed source the current one.
#pragma once
#include <memory>
#include <mutex>

#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/analytics/strategy/AnaStrategyProcessFactory.h"

namespace vny {

class NSResponsePackage;

extern const char* const kSpeedStrategyHandlerKey;  // "AnaSpeedStrategyHandler"
const int kCmdSpeedStrategy = 203;
const int kSpeedStrategyPriority = 2;

class AnaSpeedStrategyHandler : public AnalyticsNetwokHandler {
 public:
  static std::shared_ptr<AnaSpeedStrategyHandler> sharedInstance();
  // Registers the handler class with the core's network queue.
  static void registHandler();

  void startStrategyQuery();
  bool processStrategy(const std::shared_ptr<NSResponsePackage>& response);

  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

class AnaSpeedStrategyProcesser : public AnaStrategyProcesser {
 public:
  static std::shared_ptr<AnaSpeedStrategyProcesser> sharedInstance();
  int getProcesserKey() const override { return kStrategyKeySpeed; }
  bool processStrategy(const StrategyPtr& strategy) override;

 private:
  std::mutex m_lock;
};

}  // namespace vny
