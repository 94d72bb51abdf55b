// The display record of one territory city: its table row, the levels'
// values and what the server says of it now.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/TerritoryComm.h"

namespace zelframe {

// Kinds of city (table tag 22).
enum E_CITY_KIND { E_CITY_KIND_DEFENCE = 1, E_CITY_KIND_TROOP = 2, E_CITY_KIND_SILVER = 3 };

// Garrison states of an owned city.
enum E_CITY_GARRISON_STATE { E_GARRISON_NONE = 0, E_GARRISON_OPEN = 1, E_GARRISON_FRIEND = 2 };

struct CityInfo {
  int cityId = -1;
  int tag2Value = 0;
  int npcId = -1;
  int npcImage = 0;
  std::string npcName;  // GBK
  int npcQuality = 0;
  std::string cityName;  // GBK
  int cityKind = 0;
  std::vector<int> neighbourIds;
  int forageCost = 0;
  int level = 0;
  std::string levelText;  // GBK
  int maxLevel = 0;
  bool owned = false;
  bool attackable = false;
  int defence = 0;
  int troopBonus = 0;
  int silverCap = 0;
  int silverNow = 0;
  int productionPeriod = 0;
  int serverTag6 = -1;
  TerritoryComm::TUpgradeCity upgrade;  // all zero when none runs
  int garrisonState = E_GARRISON_NONE;
  int enemyState = 1;
  std::vector<int> defenceValues;  // per level, index level-1
  std::vector<int> troopValues;
  std::vector<int> storageCaps;
  std::vector<int> silverOutputs;

  // Levels outside the lists keep the level values as they were.
  void setCityLevel(int newLevel);
  // Back to the table's record `row` of the same city: only what the
  // models change is copied (the table's own fields stay as they are). A
  // field the models come to change belongs here too.
  void resetStateTo(const CityInfo& row);
  bool isUpgradingCity() const;
};

}  // namespace zelframe
