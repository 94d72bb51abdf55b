// The dialog of a tapped enemy city: the fight panel's page without the
// forage line, and its attack button by the city's attack state. It keeps
// the city's id, not its record: the model rebuilds its records on every
// notification, and the screen closes the dialog on each.
#pragma once
#include "client/Scene/TerritoryScene/CastleFightPanelScene.h"

namespace zelframe {

class EnemyTerritoryMainScene;

class EnemyCityDialog : public CastleFightPanelScene {
 public:
  explicit EnemyCityDialog(int cityId);

  void setParentWindow(EnemyTerritoryMainScene* screen) { m_screen = screen; }
  void initUI() override;
  bool startFight(ZelNode* node, ZelNode* sender) override;
  bool callBackClose(ZelNode* node, ZelNode* sender) override;
  int cityId() const { return m_cityId; }

 private:
  // The model's record of the city now, or null.
  CityInfo* currentCity() const;

  EnemyTerritoryMainScene* m_screen = nullptr;
  int m_cityId;
};

}  // namespace zelframe
