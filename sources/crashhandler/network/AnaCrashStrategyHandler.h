// Asks the report server for the crash strategy (command 202) and reads
// the crash strategy out of any reply handed to it (the crash upload's
// too).
#pragma once
#include <memory>

#include "sources/analytics/network/AnalyticsNetwokHandler.h"

namespace vny {

class NSMixPackage;

extern const char* const kAnaCrashStrategyHandlerKey;  // "AnaCrashStrategyHandler"
const int kCrashStrategyQueryCmd = 202;
const int kMixReplyCmd = 10;

class AnaCrashStrategyHandler : public AnalyticsNetwokHandler {
 public:
  static std::shared_ptr<AnaCrashStrategyHandler> sharedInstance();
  void startStrategyQuery();
  bool processStrategy(const std::shared_ptr<NSResponsePackage>& response);
  bool processMixStrategy(const std::shared_ptr<NSMixPackage>& mix);
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

}  // namespace vny
