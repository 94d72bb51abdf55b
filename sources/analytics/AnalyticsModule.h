// The protocol of the reporting client's modules (crash 3, event 1, speed
// 2): their life-cycle notices, switches, uploads and strategy hooks. Every
// hook but the key and the running state is optional: the defaults answer
// as a module that does not implement it, and `answers` tells which a
// module implements, so the core only sends what a module answers.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vny {

class AnaNSObjTransToWyzBufferProtocol;

class AnalyticsModule {
 public:
  // The optional hooks, for `answers`.
  enum Hook {
    kAppVNYStarted,
    kAppVNYResumed,
    kAppVNYEnterBack,
    kCheckAndEnable,
    kExecuteFunction,
    kUploadModuleHistoryData,
    kUploadUrl,
    kSetUploadUrl,
    kGetModuleUploadPersistTypes,
    kQueryStrategy,
    kCleanInvalidData,
    kGetModuleStrateyType,
    kStartQueryAttachData,  // getStartQueryAttachData, its key and setStartQueryResult
  };

  virtual ~AnalyticsModule() = default;
  virtual int moduleKey() const = 0;
  virtual bool isEnabled() const = 0;
  virtual bool answers(Hook hook) const {
    (void)hook;
    return false;
  }

  virtual void appVNYStarted() {}
  virtual void appVNYResumed() {}
  virtual void appVNYEnterBack() {}
  virtual bool checkAndEnable() { return false; }
  virtual bool executeFunction() { return false; }
  virtual bool uploadModuleHistoryData() { return false; }
  virtual bool isUserEnabled() const { return false; }
  virtual void setUserEnabled(bool on) { (void)on; }
  virtual void setUploadUrl(const std::optional<std::string>& url) { (void)url; }
  virtual std::optional<std::string> uploadUrl() const { return std::nullopt; }
  virtual std::vector<int> getModuleUploadPersistTypes() const { return {}; }
  virtual bool queryStrategy() { return false; }
  virtual bool cleanInvalidData() { return false; }
  virtual int getModuleStrateyType() const { return -1; }
  virtual std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> getStartQueryAttachData() { return nullptr; }
  virtual int getStartQueryAttachDataCmdKey() const { return 0; }
  virtual bool setStartQueryResult(bool ok, const std::shared_ptr<AnaNSObjTransToWyzBufferProtocol>& data) {
    (void)ok, (void)data;
    return false;
  }
};

}  // namespace vny
