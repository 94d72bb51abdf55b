// The device identifier sync: sends the device's identifiers (command 15)
// and keeps the identifier the server answers in the model and the
// keychain.
#pragma once
#include "sources/analytics/network/AnalyticsNetwokHandler.h"

namespace vny {

extern const char* const kOltanHandlerKey;  // "AnaOltanNetWokHandlerKey"

class AnaOltanSyncHandler : public AnalyticsNetwokHandler {
 public:
  static constexpr int kRequestPriority = 1;
  static bool requestOltan();

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

}  // namespace vny
