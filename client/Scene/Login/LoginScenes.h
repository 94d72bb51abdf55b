// The screens between the logo and the game login, each a map scene of
// "LoginRes.pakx": the login start screen (the Lumo login button), the
// progress screen while the platform and safe login run, and the zone
// screen (account, chosen zone, version, start and switch-account buttons).
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class StringItem;

extern const char* const kZoneMusic;  // "Music/qidong.mp3"

class TLLoginScene : public StudioWindow {
 public:
  static constexpr int kMapScene = 2;
  static constexpr int kLumoButton = 1;

  TLLoginScene();
  ~TLLoginScene() override;
  void showNotify() override;
  bool playWithLumoCallback(ZelNode* sender, ZelNode* other);

 private:
  ScreenKit m_kit;  // first: it goes last
};

class TLGaugeScene : public StudioWindow {
 public:
  static constexpr int kMapScene = 3;
  static constexpr int kTipsItem = 7;
  static constexpr int kCancelButton = 4;

  TLGaugeScene();
  ~TLGaugeScene() override;
  void showNotify() override;
  void hideCancelBtn();
  bool cancelBtnItemAction(ZelNode* sender, ZelNode* other);

 private:
  ScreenKit m_kit;  // first: it goes last
};

class TLZoneScene : public StudioWindow {
 public:
  static constexpr int kMapScene = 4;
  static constexpr int kSwitchButton = 0;
  static constexpr int kStartButton = 1;
  static constexpr int kTitleSprite = 3;
  static constexpr int kAccountItem = 7;
  static constexpr int kZoneItem = 8;
  static constexpr int kVersionFont = 18;
  static constexpr unsigned kVersionColour = 0xFF7B7B7B;
  static constexpr int kBackKey = 4;
  static constexpr int kMaintenance = 4;

  TLZoneScene();
  ~TLZoneScene() override;

  void handle(float dt) override;
  void showNotify() override;

  bool gameLoginStartCallback(ZelNode* sender, ZelNode* other);
  bool logoutListAction(ZelNode* sender, ZelNode* other);
  bool zoneListAction(ZelNode* sender, ZelNode* other);
  StringItem* makeStringItem(std::string text, CABase* anchor, int fontHeight, int colour);
  void updateAccountInfo();
  void initServerIcon();
  void updateZoneInfo(std::string name);
  void showVersionInfo();
  void initAnnoucement();
  bool annoucementDiaologCallback(ZelNode* sender, ZelNode* dialog);
  bool annoucementDiaologBackKeyHandler(ZelNode* sender, ZelNode* dialog);
  void showNameAnimation();
  void nameAnimationEnd();

  int shownZoneId() const { return m_shownZoneId; }
  StringItem* accountLabel() const { return m_account; }
  StringItem* zoneLabel() const { return m_zone; }
  StringItem* versionLabel() const { return m_version; }

 private:
  ScreenKit m_kit;  // first: it goes last
  StringItem* m_account = nullptr;
  StringItem* m_zone = nullptr;
  int m_shownZoneId = -1;
  StringItem* m_version = nullptr;
};

}  // namespace zelframe
