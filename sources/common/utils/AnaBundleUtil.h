// Facts of the application bundle (its information property list) and the
// device ids kept in the model's store.
#pragma once
#include <string>

namespace vny {

class AnaBundleUtil {
 public:
  static std::string createOpenUdid();
  static std::string getAnaOpenUdid();
  // In memory; on file at the store's next write.
  static void saveAnaOpenUdid(const std::string& udid);
  static std::string getAnaOltan();
  static void saveAnaOltan(const std::string& oltan);

  // "" when the property is missing.
  static std::string getBundleId();
  static std::string getBundleName();
  static std::string getBundleVersion();
  static std::string getBundleShortVer();
  static std::string getBundleExe();
  static std::string getPYKCIBuildUUID();
  static std::string getVNYAppKey();
  static std::string getChannelId();
};

}  // namespace vny
