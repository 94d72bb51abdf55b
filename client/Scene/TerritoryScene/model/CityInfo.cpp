#include "client/Scene/TerritoryScene/model/CityInfo.h"

namespace zelframe {

namespace {

void takeLevelValue(const std::vector<int>& values, int level, int& field) {
  if (level >= 1 && level <= int(values.size())) field = values[size_t(level - 1)];
}

}  // namespace

void CityInfo::setCityLevel(int newLevel) {
  level = newLevel;
  takeLevelValue(defenceValues, newLevel, defence);
  takeLevelValue(troopValues, newLevel, troopBonus);
  takeLevelValue(storageCaps, newLevel, silverCap);
}

void CityInfo::resetStateTo(const CityInfo& row) {
  level = row.level;
  if (row.levelText.empty())
    levelText.clear();  // the usual case, without a copy
  else
    levelText = row.levelText;
  owned = row.owned;
  attackable = row.attackable;
  defence = row.defence;
  troopBonus = row.troopBonus;
  silverCap = row.silverCap;
  silverNow = row.silverNow;
  serverTag6 = row.serverTag6;
  upgrade = row.upgrade;
  garrisonState = row.garrisonState;
  enemyState = row.enemyState;
}

bool CityInfo::isUpgradingCity() const {
  // Only the signs of the running upgrade's counters say anything.
  return upgrade.iParam2 > 0 && upgrade.iParam3 > 0 && upgrade.iParam4 > 0;
}

}  // namespace zelframe
