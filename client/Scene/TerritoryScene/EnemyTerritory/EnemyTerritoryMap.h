// The matched enemy's map: the enemy's cities by size, the cities outside
// its territory marked, the attackable ones with the attack mark and the
// taken ones in ruins.
#pragma once
#include "client/Scene/TerritoryScene/AbstractTerritoryMap.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class EnemyTerritoryMap : public AbstractTerritoryMap {
 public:
  static constexpr int kRuinsSprite = 135;

  explicit EnemyTerritoryMap(AbstractTerritoryModel* model);
  ~EnemyTerritoryMap() override;

  int toCityState(CityInfo* city, CityUI* ui) override;
  void createRuinsAni(CityUI* ui);
  // 0 up to level 4, 1 for 5 to 7, 2 from 8.
  static int sizeClass(int level) { return level <= 4 ? 0 : (level <= 7 ? 1 : 2); }

 private:
  ScreenKit m_kit;
};

}  // namespace zelframe
