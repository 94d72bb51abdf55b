// The Tavvi link's utilities: property-list conversion, the device tests
// that choose the pasteboard variant, and the URLs of both apps.
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace tavvi {

class TavviApiUtil {
 public:
  static std::optional<fnd::Value> propertyListFromData(const std::optional<fnd::Bytes>& data);
  // Binary property list.
  static std::optional<fnd::Bytes> dataFromPropertyList(const fnd::Value& list);
  // The system version above 6.9 (read once).
  static bool isiOS7plus();
  static bool is2xScreen();
  // Forgets the kept device answers (tests).
  static void resetForTesting();

  static std::optional<std::string> getTavviUrl(const std::string& appId);
  static std::optional<std::string> getTavviUrl(const std::string& appId, const std::string& extra);
  static std::string getAppUrl(const std::string& appId);
  static bool isAppOpenUrl(const std::string& url, const std::string& appId);
  static bool isAppInstalled(const std::string& appId);
  static bool launchApp(const std::string& appId);
  static std::string getAppUrlWithPlatformId(const std::string& appId,
                                             const std::string& otherArgs = std::string());
  static bool isTAVVIAppSupportApi();
  static std::string getSDKVersion();
};

}  // namespace tavvi
