// The hero and soul models: the player's heroes and souls of the data
// centre as display records, the hero model's working copy of the
// formation, and the local changes screens make to it.
#pragma once
#include <vector>

#include "base/util/Geometry.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// Puts the equipment, skill, hero and soul models into the model registry;
// done when the library is linked.
void installHeroModels();

class HeroModel final : public Model {
 public:
  enum CHANGE_TYPE {
    CHANGE_WEAPON = 0,
    CHANGE_ARMOR = 1,
    CHANGE_SPECIAL = 2,
    CHANGE_SKILL = 3,
    CHANGE_HERO = 4
  };
  enum E_DESTINY_TYPE { E_DESTINY_TYPE_GENERAL = 0, E_DESTINY_TYPE_EQUIP = 1, E_DESTINY_TYPE_SKILL = 2 };

  HeroModel();
  ~HeroModel();
  HeroModel(const HeroModel&) = delete;
  HeroModel& operator=(const HeroModel&) = delete;

  // The registry's hero model, or null.
  static HeroModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  // In the registry's hero model, whichever model it is asked of.
  static THeroParam* getHeroParam(int gHeroID);
  THeroParam* searchHeroById(int gHeroID) const;
  std::vector<THeroParam*>& getHeroParamList() { return m_heros; }
  const std::vector<int>& getGroupHeros() const { return m_groupHeros; }
  std::vector<GameSvrClientProto::TUserBattle>& getUserBattles() { return m_battles; }
  bool isDataChanged() const { return m_dataChanged; }
  void setDataChanged(bool changed) { m_dataChanged = changed; }

  GameSvrClientProto::TUserBattle* findUserBattle(int id, CHANGE_TYPE kind);
  bool changeWeaponEquip(int gHeroID, int equipId) { return change(gHeroID, equipId, CHANGE_WEAPON); }
  bool changeArmorEquip(int gHeroID, int equipId) { return change(gHeroID, equipId, CHANGE_ARMOR); }
  bool changeSpecialEquip(int gHeroID, int equipId) { return change(gHeroID, equipId, CHANGE_SPECIAL); }
  bool changeSkill(int gHeroID, int skillId) { return change(gHeroID, skillId, CHANGE_SKILL); }
  bool change(int gHeroID, int id, CHANGE_TYPE kind);
  void changeHero(opoint cell, int oldGHeroID, int newGHeroID);
  void changeBattlePos(std::vector<GameSvrClientProto::TUserBattle>& entries);

  // Whether the general has a destiny of that type with the partner that
  // holds: for generals, with this model's formation.
  static bool hasDestiny(int generalId, int partner, int type);
  // Who wears what a formation entry holds: "主公" and the lord's head, or
  // the name and head of its hero's general (the row's own text); false
  // when the hero has no record or its general no row.
  static bool entryWearer(const GameSvrClientProto::TUserBattle& entry, const char** name, int* iconId);
  // A record of a hero that need not be owned, with the row's own stats.
  static THeroParam searchHeroDetailById(const GameSvrClientProto::TGameHeroInfo* info);

  void resetGroupHeros();
  void updateHeroParamWithGHeroID(int gHeroID);

 private:
  void freeRetired();

  std::vector<THeroParam*> m_heros;
  // The records of the last rebuild but one: screens may still point at the
  // previous generation, never at an older one.
  std::vector<THeroParam*> m_retired;
  std::vector<GameSvrClientProto::TUserBattle> m_battles;
  std::vector<int> m_groupHeros;
  bool m_dataChanged = false;
};

class SoulModel final : public Model {
 public:
  SoulModel();
  ~SoulModel();
  SoulModel(const SoulModel&) = delete;
  SoulModel& operator=(const SoulModel&) = delete;

  static SoulModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  static TSoulParam* getSoulParam(int soulID);
  static TSoulParam searchSoulDetailById(const GameSvrClientProto::TUserHeroSoul* soul);
  std::vector<TSoulParam*>& getSoulParamList() { return m_souls; }
  bool isDataChanged() const { return m_dataChanged; }
  void setDataChanged(bool changed) { m_dataChanged = changed; }

 private:
  std::vector<TSoulParam*> m_souls;
  std::vector<TSoulParam*> m_retired;
  bool m_dataChanged = false;
};

}  // namespace zelframe
