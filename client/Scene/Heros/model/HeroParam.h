// The display records of heroes and souls, and what a hero head or a hero
// card shows. The hero and soul models (HeroModel.h) make them from the
// data centre's server records and the configuration tables.
#pragma once
#include <string>
#include <vector>

#include "base/util/Geometry.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DBSearcher/GameDBConfigProto.h"

// Buff properties (the iProperty of a TBuff row), beside the protocol's
// other enumerations.
namespace GameEnum {
enum E_PROP_NAME {
  E_PROP_BASE_ATTACK = 1000001,
  E_PROP_BASE_DEFENSE = 1000002,
  E_PROP_BASE_HP = 1000003,
  E_PROP_EXTRA_ATTACK = 1000011,
  E_PROP_EXTRA_DEFENSE = 1000012,
  E_PROP_EXTRA_HP = 1000013,
  E_PROP_BASE_ATTACK_ADD = 1040001,
  E_PROP_BASE_DEFENSE_ADD = 1040002,
  E_PROP_BASE_HP_ADD = 1040003,
  E_PROP_FINAL_ATTACK_ADD = 1040101,
  E_PROP_FINAL_DEFENSE_ADD = 1040102,
  E_PROP_FINAL_HP_ADD = 1040103,
};
}  // namespace GameEnum

namespace zelframe {

struct HeroDestiny;
struct _TEquipmentPara;
struct _TSkillPara;

// The sum of the fValue of the hero's buffs (every group of its map) whose
// property is `property`.
float getBuffTotalValue(GameEnum::E_PROP_NAME property, const std::map<int32_t, std::vector<int32_t>>& buffs);

// The lord's name as the wearer of an item ("主公"), in the engine's encoding.
const std::string& lordWearerName();

// One owned hero. A soul record is deleted as a hero record too.
struct THeroParam : zelscript::TrackedRecord {
  THeroParam() = default;
  THeroParam(const THeroParam&) = default;
  THeroParam& operator=(const THeroParam&) = default;
  virtual ~THeroParam() = default;

  int gHeroID = 0;  // instance id
  int heroID = 0;   // general id, the TGeneral row's key
  int level = 1;
  int iconID = -1;
  std::string heroName;
  int category = 0;  // quality
  int experience = 0;
  int profession = -1;
  std::string destiny;  // the general's destiny ids, "|"-separated
  GameSvrClientProto::TBattlePos battlePos;
  _TEquipmentPara* weaponInfo = nullptr;  // the equipment model's
  _TEquipmentPara* armorInfo = nullptr;
  _TEquipmentPara* specialInfo = nullptr;
  _TSkillPara* skillInfo = nullptr;  // the skill model's
  float baseAttack = 0.0f, baseDefence = 0.0f, baseHP = 0.0f;
  float attack = -1.0f, defence = -1.0f, hp = -1.0f;
  int rank = 0;       // evolution level
  int evolution = 0;  // evolution progress

  // `row` must not be null.
  void updateBaseInfo(const GameSvrClientProto::TGameHeroInfo* info, const GameDBConfigProto::TGeneral* row);
  void updateCarriage(const GameSvrClientProto::TGameHeroInfo* info);
  void initLua();
  void initPreviewLua(const std::vector<int>& heroIds);
  void clearLua();

  int getAttack() const;
  int getDefence() const;
  int getHP() const;
  void setAttack(float v) { attack = v; }
  void setDefence(float v) { defence = v; }
  void setHp(float v) { hp = v; }
  // Gains of the pending evolution (after initPreviewLua).
  int getAttackPreview() const;
  int getDefencePreview() const;
  int getHPPreview() const;
  int getRankPreview() const;
  bool hasRankPreview() const { return getRankPreview() > 0; }
  bool isPreviewRankGreater() const { return rank < getRankPreview(); }

  int getLevel() const { return level; }
  int getRank() const { return rank; }
  int getEvolution() const { return evolution; }
  bool hasRank() const { return rank > 0; }
  bool hasExp() const { return level >= 2 || experience > 0; }
  bool hasBattlePos() const { return battlePos.nRow != -1 && battlePos.nCol != -1; }
  opoint getBattlePos() const { return opoint(battlePos.nRow, battlePos.nCol); }
  _TEquipmentPara* getEquip() const { return weaponInfo; }
  _TEquipmentPara* getArmor() const { return armorInfo; }
  _TEquipmentPara* getSpecail() const { return specialInfo; }
  _TSkillPara* getSkill() const { return skillInfo; }
  bool canEvolution() const;
  std::string getHeroBrief() const;
  // The destinies as rich text: active ones white, the others grey.
  std::string getInfinityInfo() const;
  // The destinies with their activation hints, appended to `out`.
  void getInfinityForGroup(std::vector<HeroDestiny>* out) const;

 private:
  // Configuration ids of the worn items, -1 for empty places.
  void wornIds(int& weapon, int& armor, int& special, int& skill) const;
};

// One kind of soul held; `heroID` is the general it recruits.
struct TSoulParam : THeroParam {
  int soulID = 0;
  int count = 0;
  GameDBConfigProto::TSoul tSoul;

  void updateBaseInfo(const GameSvrClientProto::TUserHeroSoul* soul, const GameDBConfigProto::TSoul* row,
                      const GameDBConfigProto::TGeneral* general);
  void initDetailInfo();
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
  void setValue(const THeroParam* hero, const TSoulParam* soul);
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
  // Previews too when `hasPreview` is set (after the preview script's init).
  void setValueWithHeroParam(const THeroParam* hero);
};

}  // namespace zelframe
