// The base of every real handler: it asks the core's upload confirmer
// before each attempt (a refusal cancels the request) and sends with the
// cipher settings of the common strategy in force.
#pragma once
#include <memory>

#include "sources/common/network/AnaNetworkHandlerBase.h"

namespace vny {

class AnaLocalObjInitWithHixProtocol;

class AnalyticsNetwokHandler : public AnaNetworkHandlerBase {
 protected:
  void prepare(const std::shared_ptr<AnaRequestDataPackage>& request) override;
  void retryRequest() override;
  // A request the confirmer refused.
  virtual void onRequestCancel() {}

 private:
  bool confirmed();
};

// A reply body read by an object of a strategy kind that reads itself.
template <class T>
std::shared_ptr<T> replyBodyAs(const std::shared_ptr<AnaLocalObjInitWithHixProtocol>& body) {
  return std::dynamic_pointer_cast<T>(body);
}

}  // namespace vny
