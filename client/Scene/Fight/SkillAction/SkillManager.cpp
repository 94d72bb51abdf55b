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

SkillManager::SkillManager() { m_project = ResManager::sharedInstance()->loadRes(kEffectPackage); }

SkillManager::~SkillManager() {
  replace(nullptr);
  ResManager::sharedInstance()->releaseRes(kEffectPackage);
}

void SkillManager::replace(NormalSkill* next) {
  delete m_current;
  m_current = next;
}

NormalSkill* SkillManager::getSkill(GameSvrClientProto::TFightTurn& turn) {
  replace(nullptr);
  SkillRow row{m_project, kSkillTable, turn.iEffectID};
  // Columns of the common and general skills' table.
  bool shoot = false, rotate = false, move = false, bg = false, charge = false, afterMove = false,
       onAll = true, extra = false, tint = true;
  int delay = 0, dieDelay = 0;
  std::string prepareSound, attackSound;
  row.flag(2, shoot);
  row.flag(3, rotate);
  row.flag(4, move);
  row.flag(5, bg);
  row.flag(6, charge);
  row.flag(7, afterMove);
  row.number(8, delay);
  row.flag(9, onAll);
  row.flag(10, extra);
  row.flag(11, tint);
  row.text(12, prepareSound);
  row.text(13, attackSound);
  row.number(14, dieDelay);

  CSprite* effect = row.sprite();
  CAction* attack = spriteAction(effect, 0);
  CAction* hurt = spriteAction(effect, 1);
  CAction* background = bg ? spriteAction(effect, 2) : nullptr;
  if (extra) spriteAction(effect, 3);  // read, as the table asks, but not kept
  CSprite* outcomes = packageSprite(m_project, kOutcomeSprite);
  Skill* s = new Skill(turn.iEffectID, turn.iEffectID, attack, hurt, nullptr, nullptr,
                       spriteAction(outcomes, 0), spriteAction(outcomes, 1));
  s->bgEffectAction = background;
  s->isShoot = shoot;
  s->rotateHurt = rotate;
  s->isMove = move;
  s->hasBgEffect = bg;
  s->hasChargeEffect = charge;
  s->attackAfterMove = afterMove;
  s->hurtDelayMs = delay;
  s->hurtEffectOnAll = onAll;
  s->unusedFlag = extra;
  s->tintOnHurt = tint;
  s->text1 = prepareSound;
  s->text2 = attackSound;
  s->dieDelayMs = dieDelay;
  replace(s);
  return s;
}

NormalSkill* SkillManager::getBossSkill(GameSvrClientProto::TFightTurn& turn, int iconId) {
  replace(nullptr);
  SkillRow row{m_project, kBossTable, turn.iEffectID};
  bool rotate = false, move = false, bg = false, afterMove = false, onAll = true, extra = false, flip = false,
       tint = true, asHit = false, skip = false;
  int delay = 0, area = 0;
  std::string prepareSound, attackSound;
  row.flag(4, rotate);
  row.flag(5, move);  // read, but a boss never moves
  row.flag(6, bg);
  row.flag(7, afterMove);
  row.number(8, delay);
  row.flag(9, onAll);
  row.flag(10, extra);
  row.flag(11, flip);
  row.number(12, area);
  row.flag(13, tint);
  row.text(14, prepareSound);
  row.text(15, attackSound);
  row.flag(16, asHit);
  row.flag(17, skip);

  CSprite* effect = row.sprite();
  CSprite* outcomes = packageSprite(m_project, kOutcomeSprite);
  NormalSkill* s = new NormalSkill(turn.iEffectID, spriteAction(effect, 1), spriteAction(effect, 2), nullptr,
                                   nullptr, spriteAction(outcomes, 0), spriteAction(outcomes, 1));
  s->bossPrepareAction = spriteAction(effect, 0);
  s->bgEffectAction = bg ? spriteAction(effect, 3) : nullptr;
  if (extra) spriteAction(effect, 4);
  // The boss's own prepare animations, by its icon, else the row for any.
  int key = iconId;
  if (studioFindRow(TableDataSearcher::table(m_project, kBossSideTable), kBossIconColumn, key) < 0)
    key = kAnyBossIcon;
  for (int side = 0; side < 2; ++side)
    s->bossSideActions[side] = onceFrom(TableDataSearcher::searchComponent<CAction>(
        m_project, kBossSideTable, kBossIconColumn, key, side, ATYPE_ACTION));
  s->rotateHurt = rotate;
  s->hasBgEffect = bg;
  s->attackAfterMove = afterMove;
  s->hurtDelayMs = delay;
  s->hurtEffectOnAll = onAll;
  s->unusedFlag = extra;
  s->bossFlipOnSide1 = flip;
  s->bossAttackArea = area;
  s->tintOnHurt = tint;
  s->text1 = prepareSound;
  s->text2 = attackSound;
  s->attackAsHitWhenNoDamage = asHit;
  s->skipBossAttackAction = skip;
  s->isShoot = false;
  s->isMove = false;
  s->hasChargeEffect = false;
  replace(s);
  return s;
}

}  // namespace zelframe
