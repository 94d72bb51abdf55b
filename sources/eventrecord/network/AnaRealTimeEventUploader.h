// Sends the real-time buffer (command 11) when it is handed over, and
// serves the app that uploads by itself (work mode 1) with the packed
// request bytes. Every failure gives the records to the record store, so
// they go out with the next mixed upload.
#pragma once
#include <memory>
#include <mutex>
#include <optional>

#include "sources/analytics/mixdata/AnaMixDataUploader.h"
#include "sources/analytics/network/AnalyticsNetwokHandler.h"

namespace vny {

extern const char* const kRealTimeUploaderKey;  // "AnaRealTimeEventUploader"

class AnaRealTimeEventUploader : public AnalyticsNetwokHandler, public AnaUplaodNotifier, public AnaUploader {
 public:
  static constexpr int kUploadPriority = 1;

  static std::shared_ptr<AnaRealTimeEventUploader> sharedInstance();
  // Tests: no pending package.
  static void resetForTesting();

  void reachMaxsize() override;
  std::optional<fnd::Bytes> getUploadData(bool clean, fnd::NSError* error) override;
  bool uploadFinishWithResult(bool ok, fnd::NSError* error) override;
  void failWithError(const fnd::NSError& error) override;

 protected:
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;
  void onRequestCancel() override;

 private:
  void keepSentRecords();
};

}  // namespace vny
