#include "lumo-openapi/ConfigManager.h"

#include <sys/stat.h>

#include "compat/foundation/Clock.h"
#include "compat/foundation/Locks.h"
#include "compat/foundation/Paths.h"
#include "compat/foundation/PropertyList.h"
#include "compat/foundation/UIDevice.h"
#include "lumo-openapi/LumoServices.h"
#include "lumo-openapi/OrvexRequest.h"
#include "lumo-openapi/OvApiTool.h"

namespace lumo {

namespace {

const char* const kPolicyPath = "/lumoconnectopen/openapi/policy_conf";

fnd::Value defaultPolicy() {
  return fnd::Value(fnd::Dictionary{{"DataReportEnable", true},
                                    {"SafariEnable", true},
                                    {"WebViewEnable", true},
                                    {"ConfigTimeStamp", 0.0},
                                    {"ConfigTimeFrequency", 24.0},
                                    {"CommonSSo", 1},
                                    {"CommonSSoSarnVersion", "3.5.0"},
                                    {"CommonSSOSarnSchema", "newsarnsdk"}});
}

struct PolicyItem {
  const char* answer;
  const char* key;
  bool number;  // else a string
};
const PolicyItem kPolicyItems[] = {
    {"Common_ta_enable", "DataReportEnable", true},
    {"Common_frequency", "ConfigTimeFrequency", true},
    {"Common_SSO", "CommonSSo", true},
    {"Common_SSO_SarnVersion", "CommonSSoSarnVersion", false},
    {"Common_SSO_SarnSchema", "CommonSSOSarnSchema", false},
};

}  // namespace

ConfigManager* ConfigManager::GetInstance() {
  fnd::Synchronized guard("ConfigManager");
  static ConfigManager* instance = new ConfigManager();  // lives for the process
  return instance;
}

void ConfigManager::init() {
  config_ = defaultPolicy();
  path_ = fnd::documentsDirectory() + "/OVSdkConfig.plist";
  iosver_ = fnd::UIDevice::currentDevice()->systemVersion();
  loadLocalConfig();
}

void ConfigManager::loadLocalConfig() {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) return;
  std::optional<fnd::Value> read = fnd::readPropertyListFile(path_);
  config_ = read && read->isDictionary() ? *read : fnd::Value();
}

void ConfigManager::saveLocalConfig() {
  config_.mutableDict().setObject(fnd::Value(fnd::Clock::now()), fnd::Value("ConfigTimeStamp"));
  fnd::makeDirectories(fnd::folderOfPath(path_));
  fnd::writePropertyListFile(path_, config_);
}

bool ConfigManager::requestConfig() {
  OrvexParams params;
  params.set("client_id", appid_);
  if (!apiRequest_)
    apiRequest_.reset(new APIBase([this](const APIResponse& r) { requestConfigResponse(r); }, "GET"));
  apiRequest_->openUrl(connectBase() + kPolicyPath, std::string(), std::string(), appid_, params);
  return true;
}

void ConfigManager::requestConfigResponse(const APIResponse& response) {
  if (response.retCode != 0) return;
  fnd::Value ret = response.jsonResponse["ret"];
  if (ret.isNumber() && ret.doubleValue() != 0) return;
  bool copied = false;
  for (const PolicyItem& item : kPolicyItems) {
    fnd::Value v = response.jsonResponse[item.answer];
    if (item.number ? !v.isNumber() : !v.isString()) continue;
    config_.mutableDict().setObject(v, fnd::Value(item.key));
    copied = true;
  }
  if (copied) saveLocalConfig();
  OVDataReport::qivSetEnable(isDataReportEnable());
}

void ConfigManager::updateConfig() {
  double stamp = config_["ConfigTimeStamp"].doubleValue();
  double hours = config_["ConfigTimeFrequency"].doubleValue();
  if (fnd::Clock::now() - stamp > hours * 3600) requestConfig();
}

bool ConfigManager::isDataReportEnable() const { return config_["DataReportEnable"].boolValue(); }

}  // namespace lumo
