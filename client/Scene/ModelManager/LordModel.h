// The lord's screen record, kept from the lord, formation, hero and main
// sources.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

struct TLordParam {
  int iIconID = 0;
  std::string sName;
  int iLevel = 0;
  int iAttackValue = 0;
  int iDefenseValue = 0;
  int iLeadTroopsValue = 0;
  int iCategory = 0;
  int iRank = 0;
  int iProfession = -1;
  std::string sFateId;  // the lord's destiny ids, "|"-separated
  // The lord's place: its formation entry's (hero 1), -1 when not placed.
  GameSvrClientProto::TBattlePos battlePos;

  TLordParam() { battlePos.nRow = battlePos.nCol = -1; }
};

class LordModel final : public Model {
 public:
  LordModel();
  ~LordModel();
  LordModel(const LordModel&) = delete;
  LordModel& operator=(const LordModel&) = delete;

  void updateSelf(void* param) override;
  // Recomputes the screen record from the sources; returns it.
  void* convertWyz2UiData(void* data) override;

  const TLordParam& getLordParam() const { return m_lordParam; }
  // The lord's working copy of the formation: taken from the formation
  // source when it changes, changed by the formation screen until saved.
  const std::vector<GameSvrClientProto::TUserBattle>& getBattles() const { return m_battles; }
  // The lord's entry (hero 1) of the working copy, or null.
  const GameSvrClientProto::TUserBattle* lordBattle() const;

  // Kinds of the worn things, as the hero model numbers them.
  enum WornKind { kWornWeapon = 0, kWornArmor = 1, kWornSpecial = 2, kWornSkill = 3 };
  // The class of an equipment piece or skill by instance id, -1 when it
  // fits every class; filled by the heroes' library (none: all fit).
  using ItemClassLookup = int (*)(int id, int kind);
  static void setItemClassLookup(ItemClassLookup lookup);

  // With hero id 1: the id goes into the lord's entry (-1 takes the thing
  // off). False for an item of another class or without a lord entry.
  bool changeWeaponEquip(int heroId, int id) { return change(heroId, id, kWornWeapon); }
  bool changeArmorEquip(int heroId, int id) { return change(heroId, id, kWornArmor); }
  bool changeSpecialEquip(int heroId, int id) { return change(heroId, id, kWornSpecial); }
  bool changeSkill(int heroId, int id) { return change(heroId, id, kWornSkill); }
  // The entries become the lord's working copy of the formation.
  void changeBattlePos(const std::vector<GameSvrClientProto::TUserBattle>& entries);
  // Whether one of the lord's destinies of that type names the partner (a
  // general for type 0, an equipment id for 1, a skill id for 2).
  bool hasDestiny(int partner, int type) const;

 private:
  bool change(int heroId, int id, int kind);
  void fillBattlePos();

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
