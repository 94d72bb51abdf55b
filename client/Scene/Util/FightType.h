// The kind of a fight: where it comes from; it picks the battle's art
// tables, music, chat and result dialog, and the tutorial's step after it.
#pragma once

namespace zelframe {

enum _E_Fight_Type {
  PVE_FIGHT_TYPE = 0,
  PVP_FIGHT_TYPE = 1,
  DRAGON_FIGHT_TYPE = 2,
  FRIEND_FIGHT_TYPE = 3,
  TERRITORY_FIGHT_TYPE = 4,
  ENEMY_TERRITORY_FIGHT_TYPE = 5,
};

}  // namespace zelframe
