// Other applications of the family: whether they are installed (by the URL
// schemes they answer), opening them with a command and parameters, and
// reading a launch URL. The installed schemes come from the setting
// "apps.installed_schemes" (comma separated) when it is set.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Ordered string pairs; a key set again keeps its first place.
typedef std::vector<std::pair<std::string, std::string>> AppParameters;

class AppLaunchOptions {
 public:
  std::string openid;   // the URL's scheme
  std::string command;  // the URL's host
  AppParameters parameters;
  // The value of `key`, or null when there is none.
  const std::string* parameter(const std::string& key) const;
};

enum eAppInstallState { APP_NOT_INSTALLED = 1, APP_OTHER_VERSION = 2, APP_INSTALLED = 3 };

class AppUtility {
 public:
  static int checkApplication(const std::string& scheme);
  static int checkApplication(const std::string& scheme, int minVer, int maxVer);
  static bool openApplication(const std::string& scheme);
  static bool openApplication(const std::string& scheme, const std::string& command,
                              const AppParameters& parameters);
  static bool launchSarn();
  static bool launchDunmere();
  static bool canOpenSarn();
  static bool canOpenDunmere();
  static bool isSarn(const std::string& scheme);
  static bool isDunmere(const std::string& scheme);
  // Store pages from the settings "apps.ipad_hall_url" and
  // "apps.iphone_hall_url"; nothing is opened while they are empty.
  static bool visitIpadHall();
  static bool visitIphoneHall();
  // Null when the text is not a URL.
  static std::unique_ptr<AppLaunchOptions> parseLaunchOptionsFromURL(const std::string& text);
  // Two hex digits a byte, high first; a non-digit counts 0, an odd last
  // digit is a high half. At most 256 bytes: later digits are ignored.
  static std::vector<uint8_t> DataWithHexString(const std::string& text);
};

// Hands the setting's installed schemes to the URL opener (when set).
void zelLoadInstalledSchemes();
