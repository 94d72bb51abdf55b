// The platform adapter for Tavvi: it asks the Tavvi app for authorisation
// through the Tavvi link, hands the code that comes back to the platform
// web service (which stores and reports the login), and turns share
// answers and the Tavvi app's launch and show requests into share and
// wake-up results. Only a callback of the login it started counts: the
// request carries a random state that the answer must echo.
#pragma once
#include <memory>
#include <string>

#include "BVPlatform/BVPlatform/BVInterfaceImpl.h"
#include "BVPlatform/BVPlatform/BVServices.h"
#include "SDK/TAVVIApi.h"

class UIImage;

namespace belvo {

class TAVVIInterface : public BVInterfaceImpl, public tavvi::TAVVIApiDelegate {
 public:
  static constexpr const char* kScope = "tvapi_userinfo,tvapi_friend,tvapi_message";
  static constexpr const char* kLaunchMessageExt = "bvTAVVIGameRecommend";
  static constexpr int kThumbLimit = 32768;     // app-content thumbnail, exclusive
  static constexpr int kPhotoLimit = 10485760;  // photo share, exclusive

  TAVVIInterface();
  ~TAVVIInterface() override;

  void doInit();
  void doAuth(uint32_t permissionBits) override;
  bool doHandleOpenURL(const std::string& url) override;
  void sendAppContentMediaTagName(int scene, const char* title, const char* desc, const char* url,
                                  const char* mediaTagName, const uint8_t* imgData, int imgDataLen) override;
  void sendPhotoContent(int scene, const char* mediaTagName, const uint8_t* imgData, int imgDataLen) override;
  // A fifth of the image's width and height.
  static std::shared_ptr<UIImage> imageWithImage(const std::shared_ptr<UIImage>& image);

  void onReq(const tavvi::BaseReq& req) override;
  void onResp(const tavvi::BaseResp& resp) override;

  // The state the pending login waits for ("" when none waits; tests).
  const std::string& pendingState() const { return m_state; }

 private:
  bool reportMissingApp(bool login);
  void sendShare(int scene, const std::shared_ptr<tavvi::TAVVIMediaMessage>& message);
  std::string m_state;
};

// The Tavvi link as the facade asks it.
class TavviLinkBridge : public TavviLink {
 public:
  bool registerApp(const std::string& appId) override { return tavvi::TAVVIApi::registerApp(appId); }
  bool isTAVVIAppInstalled() override { return tavvi::TAVVIApi::isTAVVIAppInstalled(); }
  bool isTAVVIAppSupportApi() override { return tavvi::TAVVIApi::isTAVVIAppSupportApi(); }
  std::string getApiVersion() override { return tavvi::TAVVIApi::getApiVersion(); }
};

}  // namespace belvo
