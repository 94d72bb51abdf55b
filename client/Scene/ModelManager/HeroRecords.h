// Display records of heroes, souls, skills, equipment pieces and formation
// slots, as screens and icons read them. The hero, skill, equipment and
// formation models fill them; until those exist, callers fill them by hand.
// Only the fields that screens of this layer read are here.
#pragma once
#include <string>

#include "client/Scene/DBSearcher/GameDBConfigProto.h"

namespace zelframe {

// One owned equipment piece.
struct _TEquipmentPara {
  int equipID = 0;  // the TEquip row's key
  int equipIconID = -1;
  std::string name;
  int quality = 0;
  int equipLevel = 1;
  int iEvolutionLevel = 0;  // rank
};

// One owned skill.
struct _TSkillPara {
  int skillIconID = -1;
  int quality = 0;
  int skillLevel = 1;
};

// One hero as the hero screens see it.
struct THeroParam {
  int gHeroID = 0;  // instance id
  int heroID = 0;   // general id, the TGeneral row's key
  int level = 1;
  int iconID = -1;
  int category = 0;  // quality
  int profession = -1;
  float attack = -1.0f, defence = -1.0f, hp = -1.0f;
  int rank = 0;  // evolution level

  int getAttack() const { return (int)attack; }
  int getDefence() const { return (int)defence; }
  int getHP() const { return (int)hp; }
  int getRank() const { return rank; }
  bool hasRank() const { return rank > 0; }
};

// One kind of soul the player holds; `heroID` is the general it recruits.
struct TSoulParam : THeroParam {
  int soulID = 0;
  int count = 0;
  GameDBConfigProto::TSoul tSoul;
};

// What a hero head shows; -1 leaves a number out.
struct THeroHeadParam {
  int iconID = -1;
  int level = -1;
  int soulCount = -1;
  int category = -1;
  int evolutionLevel = -1;
  bool isNPC = false;
  bool mask = false;

  bool hasRank() const { return evolutionLevel > 0; }
  // From a hero and then a soul; either may be null. A soul takes the
  // picture of the general it recruits when that general's row exists.
  void setValue(THeroParam* hero, TSoulParam* soul);
};

// What a hero card shows: the head, then the numbers (-1 = not shown).
struct THeroHeadCardParam : THeroHeadParam {
  int profession = -1;
  int blood = -1;
  int attack = -1;
  int defence = -1;
  bool hasPreview = false;
  int bloodPreview = 0, attackPreview = 0, defencePreview = 0;  // gains
  int evolutionLevelPreview = -1;

  bool hasRankPreview() const { return evolutionLevelPreview > 0; }
  int getRankPreview() const { return evolutionLevelPreview; }
};

// One occupied place of the formation.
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
