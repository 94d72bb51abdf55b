// The player's own territory map: city pictures by level and ownership,
// the attack and full-silver marks, the upgrade effect and countdown on
// every city being upgraded, the effect of a finished upgrade, friends'
// garrisons and the tax-collection animation.
#pragma once
#include "client/Scene/TerritoryScene/AbstractTerritoryMap.h"

namespace zelframe {

class TerritoryMap : public AbstractTerritoryMap {
 public:
  explicit TerritoryMap(AbstractTerritoryModel* model);
  ~TerritoryMap() override;

  void showNotify() override;
  void hideNotify() override;
  void updateSelf(void* param) override;
  int toCityState(CityInfo* city, CityUI* ui) override;

  void timeCheckSchedule(float dt);
  void updateUpgradeUI(void* param);
  void destroyUpgradeUI();
  void updateGarrisonUI(void* param);
  void destroyGarrisonUI();
  void createSilverAnimation();
  void onSilverAnimationEndCallBack();
  bool isShowing() const { return m_isShowing; }

  // The picture tier of a level: 0 up to 4, 1 for 5 to 7, 2 from 8.
  static int levelTier(int level);

 private:
  // The effect of object 100 over a city whose upgrade just finished.
  void playFinishEffect(CityUI* ui);

  bool m_isShowing = false;
  StudioWindow* m_heroWindow = nullptr;
  CProject* m_commonProject = nullptr;
};

// Text shortening: a GBK text wider than `maxWidth` at the font size ends
// in "..." after the characters that fit with it.
void getWidthStr(std::string& text, unsigned fontSize, unsigned maxWidth);

}  // namespace zelframe
