// The Tavvi link: the game writes a command record into the pasteboard
// slot of its Tavvi app id and opens the Tavvi app's URL; the Tavvi app
// answers with its own record in the same slot and opens the game's URL,
// whose scheme is the app id. Class operations; main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ZRExtention/OpenApi/AppCommunicate/TAVVIApiObject.h"
#include "compat/foundation/Value.h"

namespace tavvi {

// Both operations optional: the defaults do nothing.
class TAVVIApiDelegate {
 public:
  virtual ~TAVVIApiDelegate() = default;
  virtual void onReq(const BaseReq&) {}
  virtual void onResp(const BaseResp&) {}
};

class TAVVIApi {
 public:
  static bool registerApp(const std::string& appId,
                          const std::optional<std::string>& description = std::nullopt);
  static const std::string& registeredAppId();
  static bool isTAVVIAppInstalled();
  static bool isTAVVIAppSupportApi();
  // "tavvi.install_url".
  static std::string getTAVVIAppInstallUrl();
  static std::string getApiVersion();
  static bool openTAVVIApp();
  static bool sendReq(const BaseReq* req);
  static bool sendResp(const BaseResp* resp);
  static bool safeSendReq(const BaseReq* req);
  static bool auth(const SendAuthReq* req);
  static bool handleOpenURL(const std::string& url, TAVVIApiDelegate* delegate);
  static bool handleAuthOpenUrl(const std::string& url, TAVVIApiDelegate* delegate);
  // Pieces without "=" are skipped; a value keeps only what precedes a
  // further "=".
  static fnd::Dictionary parseURLParams(const std::string& query);
  static std::optional<std::string> packReq(const BaseReq* req);
  static std::optional<std::string> packResp(const BaseResp* resp);
  // Forgets the registration and the conversation account (tests).
  static void resetForTesting();
};

}  // namespace tavvi
