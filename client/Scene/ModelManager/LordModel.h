// The lord's screen record, kept from the lord, formation, hero and main
// sources.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace GameDBConfigProto {
struct TDestiny;
}

namespace zelframe {

// Records of the heroes' library, known here only by pointer.
struct _TEquipmentPara;
struct _TSkillPara;

// One of the lord's fates as the lord screens show it.
struct FateInfo {
  std::string fateName;
  std::string fateDescription;
  bool fateFixed = false;      // active now
  bool fateAvailable = false;  // not active, but the player owns what it needs
  bool fateLocked = false;
  int fateId = 0;
};

struct TLordParam {
  bool initialized = false;  // true once a computation ran to its end
  int iIconID = -1;
  std::string sName;
  int iLevel = 0;
  int iCategory = 0;
  int iRank = 0;
  int iProfession = -1;
  int iAttackValue = 0;
  int iDefenseValue = 0;
  int iLeadTroopsValue = 0;
  int iWashCapsCount = 0;
  int iFateLockCount = 0;  // written by the fate-lock screens
  int iWashUsedIngotTimes = 0;
  int iNowLeftIngotWashTimes = 0;
  int iNowIngotWashAmount = 0;
  int iCurPrestige = 0;
  int iSkillSlot = 0;  // the current custom skill: a key of mapCustSkill
  std::map<int, GameSvrClientProto::TCustSkill> mapCustSkill;
  std::string sFateId;  // the lord's destiny ids, "|"-separated
  std::vector<FateInfo> vecFateInfo;
  // The lord's place: its formation entry's (hero 1), -1 when not placed.
  GameSvrClientProto::TBattlePos battlePos;
  // The worn things as the equipment and skill models hold them; null when
  // none, and after a computation that stopped early.
  _TEquipmentPara* weaponInfo_ptr = nullptr;
  _TEquipmentPara* armorInfo_ptr = nullptr;
  _TEquipmentPara* specailInfo_ptr = nullptr;
  _TSkillPara* skillInfo_ptr = nullptr;

  TLordParam() { battlePos.nRow = battlePos.nCol = -1; }

  _TEquipmentPara* getEquip() const { return weaponInfo_ptr; }
  _TEquipmentPara* getArmor() const { return armorInfo_ptr; }
  _TEquipmentPara* getSpecail() const { return specailInfo_ptr; }
  _TSkillPara* getSkill() const { return skillInfo_ptr; }
  bool isInitialized() const { return initialized; }
  bool hasBattlePos() const { return battlePos.nRow != -1 && battlePos.nCol != -1; }

  // Rebuilds the record from the data centre over the formation list.
  void updateBaseInfo(const std::vector<GameSvrClientProto::TUserBattle>& battles);
  // Whether at least the row's iGeneralNum of the listed hero type ids
  // (each counted once) are among `types`.
  static bool checkHeroDestinyWithHeroTypeIDs(const GameDBConfigProto::TDestiny* row,
                                              const std::vector<std::string>& generals,
                                              const std::vector<int>& types);
};

// What the lord's computation reads of the equipment and skill models. The
// heroes' library fills it; without it nothing is worn.
struct LordWornLookup {
  struct Equip {
    _TEquipmentPara* record = nullptr;
    int equipAttack = 0;
    int equipDefense = 0;
    int equipHP = 0;
  };
  struct Skill {
    _TSkillPara* record = nullptr;
    int iType = 0;
    int iBuffID = 0;
  };
  Equip (*equipByInstance)(int instanceId) = nullptr;
  Skill (*skillByInstance)(int instanceId) = nullptr;
  bool (*containEquip)(int equipId) = nullptr;  // by equipment type id
  bool (*containSkill)(int skillId) = nullptr;  // by skill type id
};

class LordModel final : public Model {
 public:
  // Kinds of a change (CHANGE_TYPE).
  enum CHANGE_TYPE { kWornWeapon = 0, kWornArmor = 1, kWornSpecial = 2, kWornSkill = 3 };

  LordModel();
  ~LordModel();
  LordModel(const LordModel&) = delete;
  LordModel& operator=(const LordModel&) = delete;

  void updateSelf(void* param) override;
  // Recomputes the screen record from the sources; returns it.
  void* convertWyz2UiData(void* data) override;

  const TLordParam& getLordParam() const { return m_lordParam; }
  TLordParam& lordParam() { return m_lordParam; }
  // The lord's working copy of the formation: taken from the formation
  // source when it changes, changed by the formation screen until saved.
  const std::vector<GameSvrClientProto::TUserBattle>& getBattles() const { return m_battles; }
  // The lord's entry (hero 1) of the working copy, or null.
  const GameSvrClientProto::TUserBattle* lordBattle() const;
  GameSvrClientProto::TUserBattle* findUserBattle(int heroId);

  // The class of an equipment piece or skill by instance id, -1 when it
  // fits every class; filled by the heroes' library (none: all fit).
  using ItemClassLookup = int (*)(int id, int kind);
  static void setItemClassLookup(ItemClassLookup lookup);
  static void setWornLookup(const LordWornLookup& lookup);
  static const LordWornLookup& wornLookup();

  // 1 when the id went into the hero's entry (-1 takes the thing off), 0
  // for an item of another class or without an entry for the hero.
  int changeWeaponEquip(int heroId, int id) { return change(heroId, id, kWornWeapon); }
  int changeArmorEquip(int heroId, int id) { return change(heroId, id, kWornArmor); }
  int changeSpecialEquip(int heroId, int id) { return change(heroId, id, kWornSpecial); }
  int changeSkill(int heroId, int id) { return change(heroId, id, kWornSkill); }
  // The entries become the lord's working copy of the formation.
  void changeBattlePos(const std::vector<GameSvrClientProto::TUserBattle>& entries);
  // Whether one of the registry's lord's destinies of that kind names the
  // id (a hero type for kind 0, an equipment id for 1, a skill id for 2).
  static bool hasDestiny(int id, int kind);

 private:
  int change(int heroId, int id, int kind);

  std::vector<GameSvrClientProto::TUserBattle> m_battles;
  TLordParam m_lordParam;
};

// Forwards the sale notifications (code 6004) of the equipment-sale source.
class EquipSellModel final : public Model {
 public:
  static const int kNotifySold = 6004;

  EquipSellModel();
  ~EquipSellModel();
  EquipSellModel(const EquipSellModel&) = delete;
  EquipSellModel& operator=(const EquipSellModel&) = delete;

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* data) override { return data; }
};

}  // namespace zelframe
