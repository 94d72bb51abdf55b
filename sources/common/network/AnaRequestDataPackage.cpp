#include "sources/common/network/AnaRequestDataPackage.h"

#include "base/system/zelSettings.h"

namespace vny {

const char* const kVnyReportUrlSetting = "vny.report_url";

namespace {
const char* const kDefaultReqKey = "detail";
const char* const kDefaultReqService = "upload";
const char* const kDefaultReqFunc = "access";
}  // namespace

std::optional<std::string> vnyReportServerUrl() {
  std::string url = zelframe::Settings::get(kVnyReportUrlSetting);
  if (url.empty()) return std::nullopt;
  return url;
}

AnaRequestDataPackage::AnaRequestDataPackage() { setDefaults(); }

AnaRequestDataPackage::AnaRequestDataPackage(std::shared_ptr<NSRequestPackage> package, int priority_,
                                             std::optional<std::string> handlerKey_,
                                             std::optional<std::string> serverUrl_) {
  setDefaults();
  requestPackage = std::move(package);
  priority = priority_;
  handlerKey = std::move(handlerKey_);
  serverUrl = std::move(serverUrl_);
}

AnaRequestDataPackage::AnaRequestDataPackage(std::shared_ptr<NSRequestPackage> package, int priority_,
                                             std::optional<std::string> serverUrl_) {
  setDefaults();
  requestPackage = std::move(package);
  priority = priority_;
  serverUrl = std::move(serverUrl_);
}

void AnaRequestDataPackage::setDefaults() {
  priority = kDefaultPriority;
  needRetry = false;
  retryCount = kDefaultRetryCount;
  retryDuratuion = kDefaultRetryDuration;
  serverUrl = vnyReportServerUrl();
  reqKey = kDefaultReqKey;
  reqService = kDefaultReqService;
  reqFunc = kDefaultReqFunc;
}

AnaRequestDataPackage& AnaRequestDataPackage::setHixPackageKey(const std::string& key,
                                                               const std::string& service,
                                                               const std::string& func) {
  setDefaults();
  reqKey = key;
  reqFunc = func;
  reqService = service;
  return *this;
}

}  // namespace vny
