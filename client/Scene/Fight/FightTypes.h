// The kinds the battle tells apart: professions, card buffs and skill
// classes (and the fight kinds), with the numbers the server and the packages use.
#pragma once
#include "client/Scene/Util/FightType.h"

namespace zelframe {

// A hero's profession; 0 to 3 have art of their own.
enum E_PROFESSION {
  E_PROFESSION_NONE = -1,  // no master, or a number the art does not know
  E_PROFESSION_0 = 0,
  E_PROFESSION_1 = 1,
  E_PROFESSION_2 = 2,
  E_PROFESSION_3 = 3,
};
const int kProfessionsWithArt = 4;
// The profession a reply's number names: the reply's numbers are anyone's,
// and an enum holding one it does not list is undefined.
inline E_PROFESSION professionOf(int number) {
  return number >= 0 && number < kProfessionsWithArt ? static_cast<E_PROFESSION>(number) : E_PROFESSION_NONE;
}

// A harem beauty's buff on a card: none, or one of two borders.
enum _E_ADDITIONAL_BUFF {
  E_ADDITIONAL_BUFF_NONE = 0,
  E_ADDITIONAL_BUFF_1 = 1,
  E_ADDITIONAL_BUFF_2 = 2,
};

enum E_SKILL_CLASS {
  E_SKILL_CLASS_COMMON = 1,
  E_SKILL_CLASS_GENERAL = 2,
  E_SKILL_CLASS_BOSS = 3,
};

// Attack side 0 is the player's (the lower half of the board).
const int E_F_SELF_SIDE = 0;

// The log tag of the battle's pieces.
extern const char* const kFightLogTag;

}  // namespace zelframe
