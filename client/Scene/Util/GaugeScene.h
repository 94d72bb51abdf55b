// The loading screen of a zone login: rotating tips, the selected server's
// name and a return button that shows only when the login takes long.
#pragma once
#include <functional>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class RandomTips;
class StringItem;

class GaugeScene : public StudioWindow {
 public:
  static constexpr int kGaugeScene = 6;
  static constexpr int kTipsItem = 7;
  static constexpr int kZoneNameItem = 8;
  static constexpr int kReturnButton = 0;
  static constexpr int kZoneNameOffset = 125;
  static constexpr float kCancelDelay = 5.0f;
  static constexpr float kCancelDelayFromHall = 10.0f;
  static constexpr int kBackKey = 4;

  // The login flow's way back to the zone list.
  static void setZoneSceneOpener(std::function<void()> opener);

  GaugeScene();
  ~GaugeScene() override;

  void init();
  void handle(float dt) override;
  bool keyPressed(int key) override;
  void showNotify() override;
  bool itemAction(Component* sender, Component* other) override;

  void diableGaugeSceneBtn();
  void enableGaugeSceneBtn();
  void showCancelBtnCallback(float dt);
  void updateZoneName();
  bool returnAction(ZelNode* sender, ZelNode* other);

  RandomTips* getTips() const { return m_tips; }
  StringItem* getZoneNameItem() const { return m_zoneName; }

 private:
  CSprite* returnButton();

  ScreenKit m_kit;  // first: it goes last
  RandomTips* m_tips = nullptr;
  StringItem* m_zoneName = nullptr;
};

}  // namespace zelframe
