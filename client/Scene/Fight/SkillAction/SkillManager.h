// The skill record of one turn: the effect animations of the fight effect
// package and the switches that say how the attack goes, read from its
// tables by the turn's effect id.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "client/AppEntry/ResManager.h"

namespace GameSvrClientProto {
struct TFightTurn;
}

namespace zelframe {

class CAction;
class CProject;

class NormalSkill {
 public:
  NormalSkill(int id, CAction* attack, CAction* hurt, CAction* extra1, CAction* extra2, CAction* miss,
              CAction* parry);
  // Stops every engine action running on the animations it names (the
  // boss's side animations excepted); the package keeps them.
  virtual ~NormalSkill();
  NormalSkill(const NormalSkill&) = delete;
  NormalSkill& operator=(const NormalSkill&) = delete;

  std::string text1;  // prepare sound
  std::string text2;  // attack sound
  CAction* attackAction = nullptr;
  CAction* bgEffectAction = nullptr;
  CAction* bossPrepareAction = nullptr;
  CAction* bossSideActions[2] = {nullptr, nullptr};
  CAction* extraActions[2] = {nullptr, nullptr};
  CAction* hurtAction = nullptr;
  CAction* missAction = nullptr;
  CAction* parryAction = nullptr;
  int effectId;
  bool isShoot = false;
  bool rotateHurt = false;
  bool isMove = false;
  bool hasChargeEffect = false;
  bool hasBgEffect = false;
  bool attackAfterMove = false;
  int hurtDelayMs = 0;
  bool hurtEffectOnAll = true;
  int bossAttackArea = 0;
  bool bossFlipOnSide1 = false;
  bool tintOnHurt = true;
  bool attackAsHitWhenNoDamage = false;
  bool skipBossAttackAction = false;
  int dieDelayMs = 0;
  bool unusedFlag = false;
};

class Skill : public NormalSkill {
 public:
  Skill(int id, int id2, CAction* attack, CAction* hurt, CAction* extra1, CAction* extra2, CAction* miss,
        CAction* parry)
      : NormalSkill(id, attack, hurt, extra1, extra2, miss, parry), skillEffectId(id2) {}

  int skillEffectId;
  std::string skillText;
};

class SkillManager : public ZelObject {
 public:
  // Table objects of the fight effect package and their key columns.
  static constexpr int kSkillTable = 0, kBossTable = 1, kBossSideTable = 4;
  static constexpr int kEffectKeyColumn = 1, kBossIconColumn = 2;
  static constexpr int kOutcomeSprite = 0;  // actions 0 miss, 1 parry
  static constexpr int kAnyBossIcon = -1;

  SkillManager();
  ~SkillManager() override;

  // The record of a common or general turn; the manager keeps it (and
  // deletes the one before).
  NormalSkill* getSkill(GameSvrClientProto::TFightTurn& turn);
  // The record of a boss turn by the attacking card's icon id.
  NormalSkill* getBossSkill(GameSvrClientProto::TFightTurn& turn, int iconId);
  NormalSkill* getCurrent() { return m_current; }
  CProject* getProject() { return m_project; }

 private:
  void replace(NormalSkill* next);

  HeldPackage m_held;  // for the manager's life
  CProject* m_project;
  NormalSkill* m_current = nullptr;
};

}  // namespace zelframe
