// One request for the handler queue: the package to send, its priority, the
// handler that sends it, where it goes, the envelope's names and the retry
// settings.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace vny {

class NSRequestPackage;

// The report server: a setting with no default, so that nothing is sent
// until a deployment names its server.
extern const char* const kVnyReportUrlSetting;  // "vny.report_url"
// The report URL, or nothing when none is set.
std::optional<std::string> vnyReportServerUrl();

class AnaRequestDataPackage {
 public:
  static const int kDefaultPriority = 1;
  static const int kDefaultRetryCount = 3;
  static constexpr double kDefaultRetryDuration = 30.0;

  AnaRequestDataPackage();
  AnaRequestDataPackage(std::shared_ptr<NSRequestPackage> package, int priority,
                        std::optional<std::string> handlerKey, std::optional<std::string> serverUrl);
  AnaRequestDataPackage(std::shared_ptr<NSRequestPackage> package, int priority,
                        std::optional<std::string> serverUrl);
  // Back to the defaults (the package and handler key stay), then the names.
  AnaRequestDataPackage& setHixPackageKey(const std::string& key, const std::string& service,
                                          const std::string& func);

  std::shared_ptr<NSRequestPackage> requestPackage;
  int priority = kDefaultPriority;
  std::optional<std::string> handlerKey;
  bool needRetry = false;
  int retryCount = kDefaultRetryCount;
  double retryDuratuion = kDefaultRetryDuration;
  std::optional<std::string> serverUrl;
  std::optional<std::string> reqKey;
  std::optional<std::string> reqService;
  std::optional<std::string> reqFunc;

 private:
  void setDefaults();
};

}  // namespace vny
