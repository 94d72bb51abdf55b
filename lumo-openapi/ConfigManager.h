// The SDK's remote policy: built-in defaults, a cached copy in
// Documents/OVSdkConfig.plist, a fresh copy asked for at every facade
// creation and whenever the cached one is older than its refresh period.
// The one switch with an effect enables the usage report.
#pragma once
#include <memory>
#include <string>

#include "compat/foundation/Value.h"

namespace lumo {

class APIBase;
class APIResponse;

class ConfigManager {
 public:
  static ConfigManager* GetInstance();

  // Defaults, path and system version, then the cached copy.
  void init();
  void loadLocalConfig();
  void saveLocalConfig();
  bool requestConfig();
  void requestConfigResponse(const APIResponse& response);
  void updateConfig();
  bool isDataReportEnable() const;

  // Null when the cache file held no dictionary.
  const fnd::Value& config() const { return config_; }
  void setConfig(const fnd::Value& c) { config_ = c; }
  const std::string& appid() const { return appid_; }
  void setAppid(const std::string& a) { appid_ = a; }
  const std::string& path() const { return path_; }

 private:
  ConfigManager() { init(); }
  fnd::Value config_;
  std::string appid_, iosver_, path_;
  std::unique_ptr<APIBase> apiRequest_;
};

}  // namespace lumo
