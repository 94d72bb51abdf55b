// One occupied place of the formation, as the formation screens and the
// icons read it. The formation models (GroupModel.h) make them.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "base/util/Geometry.h"

namespace zelframe {

struct _TEquipmentPara;
struct _TSkillPara;

// One destiny line of a place.
struct DestinyParam {
  std::string infinityName;
  std::string infinityDes;
  bool isActive = false;
  bool canActive = false;  // not in force, but the player owns what would activate it
};

// Rebuilt on every formation change: a script's box of a freed one goes
// invalid.
struct GroupItemModel : zelscript::TrackedRecord {
  opoint pos;        // (row, column)
  int gHeroId = -1;  // 1 for the lord; -1 on another player's formation
  int heroId = -1;   // the general id; -1 for the lord
  int attack = 0, defense = 0, HP = 0;
  int level = 0;
  int category = -1;
  int evolutionLevel = -1;
  int iconID = -1;
  int profession = -1;
  std::vector<DestinyParam> destinyInfo;
  // The player's own: the equipment and skill models' records (not owned).
  _TEquipmentPara* weaponInfo = nullptr;
  _TEquipmentPara* armorInfo = nullptr;
  _TEquipmentPara* specialInfo = nullptr;
  _TSkillPara* skillInfo = nullptr;
};

}  // namespace zelframe
