// The Tavvi link's registration: every app using the link leaves its name,
// bundle identifier, icon and launch times under its app id on the
// persistent pasteboard "tavvi_register".
#pragma once
#include <optional>
#include <string>

#include "compat/foundation/Value.h"

namespace fnd {
class UIPasteboard;
}

namespace tavvi {

class ZRApiRegister {
 public:
  static std::string getRegisterPasteboardName() { return "tavvi_register"; }
  static std::optional<fnd::Dictionary> getRegisterDictionary(fnd::UIPasteboard* pasteboard);
  static std::optional<std::string> getIconString();
  static fnd::Dictionary buildAppDictionary(const std::string& appId,
                                            const std::optional<fnd::Dictionary>& old);
  static bool registerApp(const std::string& appId,
                          const std::optional<std::string>& description = std::nullopt);
};

}  // namespace tavvi
