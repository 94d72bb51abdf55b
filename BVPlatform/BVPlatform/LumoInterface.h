// The platform adapter for Lumo: it turns the permission bits into Lumo
// permission names and authorises through the Lumo OAuth session it owns,
// hands an authorised login to the platform web service (which stores it
// and tells the observer), reports failed logins at once, and passes shares
// and share replies between the facade and the Lumo share API.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "lumo-openapi/OrvexOAuth.h"

namespace belvo {

class LumoInterface : public BVInterfaceImpl, public lumo::OrvexSessionDelegate, public LumoShareReplies {
 public:
  // Lifetimes of the stored tokens when the session says nothing shorter.
  static constexpr long long kAccessTokenLifetime = 7689600;  // 89 days
  static constexpr long long kPayTokenLifetime = 172800;      // 2 days
  // The whole mask stands for "all".
  static constexpr uint32_t kAllPermissions = 0x00FFFFFF;

  LumoInterface();
  ~LumoInterface() override;

  // A new OAuth session for the app id.
  void doInit();
  void doAuth(uint32_t permissionBits) override;
  bool doHandleOpenURL(const std::string& url) override;
  void sendAppContent(int scene, const char* title, const char* desc, const char* url, const uint8_t* imgData,
                      int imgDataLen) override;
  void sendPhotoContent(int scene, const char* mediaTagName, const uint8_t* imgData, int imgDataLen) override;
  // The host's alert for a send code.
  void handleSendResult(int code);

  void orvexDidLogin() override;
  void orvexDidNotLogin(bool cancelled) override;
  void orvexDidNotNetWork() override;
  void orvexDidLogout() override {}

  void onReq(int type) override;
  void onResp(int type, bool isSendMessageResp, const std::string& result) override;

  static std::vector<std::string> permissionNames(uint32_t bits);
  lumo::OrvexOAuth* session() const { return _orvexOAuth.get(); }

 private:
  void reportLoginFailure(int flag);
  void reportShare(int flag);
  void reportSendFailure(int code);

  std::unique_ptr<lumo::OrvexOAuth> _orvexOAuth;
};

}  // namespace belvo
