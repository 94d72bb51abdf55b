// One occupied place of the formation, as its icons read it. The formation
// model fills it; until it exists, callers fill it by hand.
#pragma once

namespace zelframe {

struct _TEquipmentPara;

struct GroupItemModel {
  int gHeroId = -1;  // below 0: no hero
  int attack = 0, defense = 0, HP = 0;
  int level = 0;
  int category = -1;
  int evolutionLevel = -1;
  int iconID = -1;
  int profession = -1;
  _TEquipmentPara* weaponInfo = nullptr;  // not owned
};

}  // namespace zelframe
