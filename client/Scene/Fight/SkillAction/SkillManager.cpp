#include "client/Scene/Fight/SkillAction/SkillManager.h"

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const char* const kEffectPackage = "FightEffect.pakx";

// Plays once from its first frame; null stays null.
CAction* onceFrom(CABase* object) {
  CAction* a = dynamic_cast<CAction*>(object);
  if (!a) return nullptr;
  a->resetAction();
  a->setCirclePlay(false);
  return a;
}

CAction* spriteAction(CSprite* s, int index) { return s ? onceFrom(s->GetAction(index)) : nullptr; }

// One row of a skill table, read cell by cell; an absent cell keeps what
// the record already holds.
struct SkillRow {
  CProject* p;
  int table, key;
  bool flag(int column, bool& out) const {
    return TableDataSearcher::searchValue(p, table, SkillManager::kEffectKeyColumn, key, column,
                                          DTYPE_BOOLEAN, out);
  }
  void number(int column, int& out) const {
    TableDataSearcher::searchValue(p, table, SkillManager::kEffectKeyColumn, key, column, DTYPE_INT, out);
  }
  void text(int column, std::string& out) const {
    TableDataSearcher::searchValue(p, table, SkillManager::kEffectKeyColumn, key, column, DTYPE_STRING, out);
  }
  CSprite* sprite() const {
    return TableDataSearcher::searchComponent<CSprite>(p, table, SkillManager::kEffectKeyColumn, key, 0,
                                                       ATYPE_SPRITE);
  }
};

void stopActionsOf(CAction* a) {
  if (!a) return;
  ZCActionManager* m = a->getActionManager();
  if (!m) m = ZelNode::sharedActionManager();
  if (m) m->removeAllActionsFromTarget(a);
}

}  // namespace

NormalSkill::NormalSkill(int id, CAction* attack, CAction* hurt, CAction* extra1, CAction* extra2,
                         CAction* miss, CAction* parry)
    : attackAction(attack), hurtAction(hurt), missAction(miss), parryAction(parry), effectId(id) {
  extraActions[0] = extra1;
  extraActions[1] = extra2;
}

NormalSkill::~NormalSkill() {
  for (CAction* a : {attackAction, bgEffectAction, bossPrepareAction, extraActions[0], extraActions[1],
                     hurtAction, missAction, parryAction})
    stopActionsOf(a);
}

SkillManager::SkillManager() : m_held(kEffectPackage), m_project(m_held.project()) {}

SkillManager::~SkillManager() { replace(nullptr); }

void SkillManager::replace(NormalSkill* next) {
  delete m_current;
  m_current = next;
}

NormalSkill* SkillManager::getSkill(GameSvrClientProto::TFightTurn& turn) {
  replace(nullptr);
  SkillRow row{m_project, kSkillTable, turn.iEffectID};
  CSprite* outcomes = packageSprite(m_project, kOutcomeSprite);
  Skill* s = new Skill(turn.iEffectID, turn.iEffectID, nullptr, nullptr, nullptr, nullptr,
                       spriteAction(outcomes, 0), spriteAction(outcomes, 1));
  // Columns of the common and general skills' table; an absent cell keeps
  // the record's default.
  row.flag(2, s->isShoot);
  row.flag(3, s->rotateHurt);
  row.flag(4, s->isMove);
  row.flag(5, s->hasBgEffect);
  row.flag(6, s->hasChargeEffect);
  row.flag(7, s->attackAfterMove);
  row.number(8, s->hurtDelayMs);
  row.flag(9, s->hurtEffectOnAll);
  row.flag(10, s->unusedFlag);
  row.flag(11, s->tintOnHurt);
  row.text(12, s->text1);
  row.text(13, s->text2);
  row.number(14, s->dieDelayMs);
  CSprite* effect = row.sprite();
  s->attackAction = spriteAction(effect, 0);
  s->hurtAction = spriteAction(effect, 1);
  if (s->hasBgEffect) s->bgEffectAction = spriteAction(effect, 2);
  if (s->unusedFlag) spriteAction(effect, 3);  // read, as the table asks, but not kept
  replace(s);
  return s;
}

NormalSkill* SkillManager::getBossSkill(GameSvrClientProto::TFightTurn& turn, int iconId) {
  replace(nullptr);
  SkillRow row{m_project, kBossTable, turn.iEffectID};
  CSprite* outcomes = packageSprite(m_project, kOutcomeSprite);
  NormalSkill* s = new NormalSkill(turn.iEffectID, nullptr, nullptr, nullptr, nullptr,
                                   spriteAction(outcomes, 0), spriteAction(outcomes, 1));
  row.flag(4, s->rotateHurt);
  row.flag(5, s->isMove);  // read, but a boss never moves (below)
  row.flag(6, s->hasBgEffect);
  row.flag(7, s->attackAfterMove);
  row.number(8, s->hurtDelayMs);
  row.flag(9, s->hurtEffectOnAll);
  row.flag(10, s->unusedFlag);
  row.flag(11, s->bossFlipOnSide1);
  row.number(12, s->bossAttackArea);
  row.flag(13, s->tintOnHurt);
  row.text(14, s->text1);
  row.text(15, s->text2);
  row.flag(16, s->attackAsHitWhenNoDamage);
  row.flag(17, s->skipBossAttackAction);
  CSprite* effect = row.sprite();
  s->bossPrepareAction = spriteAction(effect, 0);
  s->attackAction = spriteAction(effect, 1);
  s->hurtAction = spriteAction(effect, 2);
  if (s->hasBgEffect) s->bgEffectAction = spriteAction(effect, 3);
  if (s->unusedFlag) spriteAction(effect, 4);
  // The boss's own prepare animations, by its icon, else the row for any.
  int key = iconId;
  if (studioFindRow(TableDataSearcher::table(m_project, kBossSideTable), kBossIconColumn, key) < 0)
    key = kAnyBossIcon;
  for (int side = 0; side < 2; ++side)
    s->bossSideActions[side] = onceFrom(TableDataSearcher::searchComponent<CAction>(
        m_project, kBossSideTable, kBossIconColumn, key, side, ATYPE_ACTION));
  s->isShoot = false;
  s->isMove = false;
  s->hasChargeEffect = false;
  replace(s);
  return s;
}

}  // namespace zelframe
