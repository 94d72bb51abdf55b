#include "sources/analytics/network/AnalyticsNetwokHandler.h"

#include "sources/analytics/Analytics.h"
#include "sources/analytics/model/AnaLocalStrategy.h"

namespace vny {

bool AnalyticsNetwokHandler::confirmed() {
  std::shared_ptr<AnaUploadConformer> confirmer = Analytics::getDefualtAnalytics()->uploadConfirmer();
  if (!confirmer || confirmer->confirmUpload()) return true;
  onRequestCancel();
  endQuietly();
  return false;
}

void AnalyticsNetwokHandler::prepare(const std::shared_ptr<AnaRequestDataPackage>& request) {
  if (!confirmed()) return;
  if (!engine()) {
    std::shared_ptr<AnaLocalStrategy> s = Analytics::getDefualtAnalytics()->localStrategy();
    makeEngine(s->zipAlg, s->encAlg, s->encKey, s->encPubKey);
  }
  AnaNetworkHandlerBase::prepare(request);
}

void AnalyticsNetwokHandler::retryRequest() {
  if (!confirmed()) return;
  AnaNetworkHandlerBase::retryRequest();
}

}  // namespace vny
