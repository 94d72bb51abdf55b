// Ends one crash upload: the reply's result decides whether the uploaded
// records are cleaned (or re-stored, when they were cleaned before the
// upload), the reply's crash strategy is applied, the reporter's delegate
// is told, and the reporter's uploading flag is always cleared.
#pragma once
#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/crashhandler/model/NSExpUpload.h"

namespace vny {

class AnaCrashUploadHandler : public AnalyticsNetwokHandler {
 public:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
  void doFailOperation();

 private:
  std::optional<ExpUploads> records() const;
};

}  // namespace vny
