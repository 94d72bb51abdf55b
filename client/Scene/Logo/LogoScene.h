// The first screen: the logo of "LoginRes.pakx" (map scene 0) over the
// start-up controller it owns and listens to. Its notices become dialogs;
// at the end it hands over to the login manager.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Logo/LogoController.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

extern const char* const kUpgradeAskText;  // "是否版本升级？"
const int kLogoMapScene = 0;

class LogoScene : public StudioWindow, public LogoController::ControllerListener {
 public:
  LogoScene();
  ~LogoScene() override;

  bool itemAction(Component* sender, Component* data) override;

  void gotoNextScene() override;
  void onDnsTimeout(std::string text) override;
  void onZoneTimeout(std::string text) override;
  void onCfgFileTimeout(std::string text) override;
  void onPackageUpdate(std::string& text) override;
  void onResUpdate(ResUpgradeCfg& cfg, int stamp) override;

  void showNextScene();
  void showLoginScene();
  bool dnsDialogBtnItemAction(ZelNode* button, ZelNode* dialog);
  bool zoneDialogBtnItemAction(ZelNode* button, ZelNode* dialog);
  bool packageUpgradeComfirm(ZelNode* button, ZelNode* dialog);

  LogoController& getController() { return m_controller; }

 private:
  ScreenKit m_kit;  // first: it goes last
  LogoController m_controller;
  Component* m_update = nullptr;  // the update scene while it is shown
};

// Makes the logo the game's first scene and the start-up the end of the
// tutorial's resource copy.
void installStartup();

}  // namespace zelframe
