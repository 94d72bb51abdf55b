// Ends an assert upload: only logs; the groups are gone either way.
#pragma once
#include "sources/analytics/network/AnalyticsNetwokHandler.h"

namespace vny {

class AnaAssertUploadHandler : public AnalyticsNetwokHandler {
 public:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
};

}  // namespace vny
