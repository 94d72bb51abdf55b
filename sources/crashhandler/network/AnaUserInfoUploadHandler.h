// Gathers the waiting usage summaries (the start summary and up to ten
// stored ones) into one package, sends it as command 110, and deletes the
// sent summaries once the server accepted them. No second package is built
// until the outcome of the first is handled, the deletion included.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "sources/analytics/network/AnalyticsNetwokHandler.h"
#include "sources/crashhandler/model/AnaSummaryInfo.h"

namespace vny {

extern const char* const kAnaUserInfoUploadHandlerKey;  // "AnaUserInfoUploadHandler"
const int kUserInfoUploadCmd = 110;
const int kUserInfoPackageStoredMax = 10;

class AnaUserInfoUploadHandler : public AnalyticsNetwokHandler {
 public:
  static std::shared_ptr<AnaUserInfoUploadHandler> sharedInstance();

  std::shared_ptr<AnaSummaryInfo> startSm() const;
  void setStartSm(std::shared_ptr<AnaSummaryInfo> summary);
  std::shared_ptr<AnaUserInfoPackage> getStartUploadData();
  void startUserInfoUpload();
  bool cleanUserInfoData(const std::shared_ptr<AnaUserInfoPackage>& package);
  void finishWithResponse(const std::shared_ptr<NSResponsePackage>& response) override;
  void failWithResponse(const fnd::NSError* error) override;

  static bool isUploading();
  // Tests: the process-wide state of a new run.
  static void resetForTesting();

 private:
  mutable std::recursive_mutex m_lock;
  std::shared_ptr<AnaSummaryInfo> m_startSm;
};

}  // namespace vny
