// The enemy territory's header: the troops left, the silver and honour
// taken, rolling to each new value, and the enemy's name; the troops blink
// red once they roll down to 0.
#pragma once
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CSprite;
class EnemyTerritoryMainScene;
class RollImageText;
class StringItem;

class EnemyTerritoryMainSceneHeader : public StudioWindow, public Observer {
 public:
  static constexpr int kScene = 7, kDigitSprite = 4, kMarkerSprite = 167;
  static constexpr int kTroopsItem = 7, kSilverItem = 8, kHonourItem = 10, kNameItem = 11;
  static constexpr unsigned kNameColour = 0xffc6c27eu;

  explicit EnemyTerritoryMainSceneHeader(EnemyTerritoryMainScene* screen);
  ~EnemyTerritoryMainSceneHeader() override;

  void initUI();
  void updateSelf(void* param) override;
  void showNotify() override;
  void callBackStartScroll();
  void callBackEndScroll();

  RollImageText* troopsNumber() const { return m_troops; }
  RollImageText* silverNumber() const { return m_silver; }
  RollImageText* honourNumber() const { return m_honour; }
  CSprite* rollMarker() const { return m_rollMarker; }
  StringItem* nameText() const { return m_name; }
  bool blinking() const { return m_blinking; }

 private:
  RollImageText* number(int item, CSprite* glyphs);

  ScreenKit m_kit;
  EnemyTerritoryMainScene* m_screen;
  RollImageText* m_troops = nullptr;
  RollImageText* m_silver = nullptr;
  RollImageText* m_honour = nullptr;
  CSprite* m_rollMarker = nullptr;
  StringItem* m_name = nullptr;
  bool m_blinking = false;
};

}  // namespace zelframe
