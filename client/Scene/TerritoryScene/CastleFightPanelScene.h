// The panel of a city not yet taken: picture, what taking it gives, its
// description, the forage an attack costs and the attack button. The
// enemy-territory city dialog derives from it.
#pragma once
#include "client/Scene/TerritoryScene/ACastleScene.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CABase;
class StringItem;
class TerritoryScene;
struct CityInfo;

class CastleFightPanelScene : public ACastleScene {
 public:
  static const int kScene = 2;
  static const int kAttackSprite = 0, kCloseSprite = 3;

  // For subclasses: no city, no page.
  explicit CastleFightPanelScene(bool ownMap);
  CastleFightPanelScene(int cityId, bool ownMap);
  ~CastleFightPanelScene() override;

  virtual void initUI();
  virtual bool startFight(ZelNode* node, ZelNode* sender);
  virtual bool callBackClose(ZelNode* node, ZelNode* sender);
  int updateCastle(int) override { return 0; }

  void setParentWindow(TerritoryScene* parent) { m_parent = parent; }
  void setCastleInfo(bool showCost);
  void setCastleIcon();
  static StringItem* makeStringItem(std::string text, CABase* box, int fontHeight, int colour);

  CityInfo* city() const { return m_city; }
  StringItem* typeText() const { return m_typeText; }
  StringItem* valueText() const { return m_valueText; }
  StringItem* costText() const { return m_costText; }

 protected:
  ScreenKit m_kit;
  CityInfo* m_city = nullptr;
  TerritoryScene* m_parent = nullptr;
  bool m_ownMap;

 private:
  StringItem* m_typeText = nullptr;
  StringItem* m_valueText = nullptr;
  StringItem* m_costText = nullptr;
};

}  // namespace zelframe
