// The settings page: switches for music and effects, and buttons that log
// out or open the pages whose addresses the package's table holds.
#pragma once
#include <functional>
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;

extern const char* const kStorePackage;  // "Store.pakx"

class SettingScene : public StudioWindow {
 public:
  // An in-game web page (title kind, return kind, flag), shown over the
  // system object; filled by the layer that owns the page.
  using PageOpener = std::function<void(const std::string& url, int title, int ret, bool flag)>;
  static void setPageOpener(PageOpener opener);
  // The log-out of the login flow.
  static void setLogout(std::function<void()> logout);
  // The application id of the account line.
  static void setApplicationId(const std::string& id);

  SettingScene();
  ~SettingScene() override;

  void initUI();
  void updateSettingUI();
  bool callBackSetting(ZelNode* sender, ZelNode* other);
  bool callBackShowWebScene(ZelNode* sender, ZelNode* other);
  std::string createURL(bool local, int row);
  // The account line sent to the account page: open id, no access token
  // (a secret never goes into an address made from package data), the
  // application id and the start platform.
  static std::string accountLine();

 private:
  ScreenKit m_kit;  // first: it goes last
  CSprite* m_music = nullptr;
  CSprite* m_effect = nullptr;
};

}  // namespace zelframe
