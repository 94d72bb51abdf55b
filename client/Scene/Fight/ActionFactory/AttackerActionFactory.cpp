#include <cmath>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "base/util/zelLog.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "client/Scene/Fight/SkillAction/SkillManager.h"
#include "client/Scene/Fight/Actions/ShootAction.h"

namespace zelframe {

const int AttackerActionFactory::kBossSideNodes[4] = {10, 16, 22, 27};

namespace {

// The board's rows the boss's prepare and attack centre on: the middle
// cell of row 3 for side 0, of row 1 for side 1.
const int kOwnBossRow = 3, kOtherBossRow = 1;
const int kMiddleColumn = 2;
// The named call the attack shakes fire as the blow lands.
const char* const kBlowCall = "fashenjineng";

ZCFiniteTimeAction* attackCallback(const AttackDataPara* p) {
  if (!p->callback) return ExtraAction::create();
  return ZCCallFuncND::create(p->callbackTarget, p->callback, const_cast<AttackDataPara*>(p));
}

void raiseAttack(const AttackDataPara* p) {
  if (p->raisePriority && p->skill && p->skill->attackAction)
    p->skill->attackAction->setShowPriority(AttackerActionFactory::kAttackPriority);
}

bool hasNamedCall(ZCAction* node, const std::string& name) {
  if (!node) return false;
  if (ZCCallFuncNormal* call = dynamic_cast<ZCCallFuncNormal*>(node))
    if (call->getKey() == name) return true;
  for (ZCAction* c : node->getChilds())
    if (hasNamedCall(c, name)) return true;
  return false;
}

}  // namespace

namespace fightfx {

opoint centreOf(HeroCard* card) {
  if (!card || !card->cardItem) return opoint();
  Component* c = card->cardItem;
  return opoint(c->getX() + c->getWidth() / 2, c->getY() + c->getHeight() / 2);
}

GridManager* gridOf(CardManager* manager) {
  return manager ? manager->getGrid() : GridManager::shareInstance();
}

opoint middleCellCentre(CardManager* manager, int row) {
  orect r = gridOf(manager)->getRectAtRowCol(row, kMiddleColumn);
  return opoint((r.iax + r.ibx) / 2, (r.iay + r.iby) / 2);
}

ZCFiniteTimeAction* effectAt(Component* layer, CAction* animation, opoint point, bool flip, bool keepPivot) {
  if (!animation) return ExtraAction::create();
  animation->resetAction();
  animation->StartAnim(false);
  return TimeAction::create(animation->GetActionTotalTimeOfSecond(), layer, animation, &point, nullptr, flip,
                            false, keepPivot);
}

CAction* freshCopy(Component* layer, CAction* animation) {
  if (!animation) return nullptr;
  CAction* copy = new CAction(animation->getProject());
  copy->CopyFrom(animation);
  copy->resetAction();
  copy->setCirclePlay(false);
  if (layer) layer->addToRecycleList(copy);
  return copy;
}

}  // namespace fightfx

ZCAction* AttackerActionFactory::createCardShakeAction(const AttackDataPara* p) {
  raiseAttack(p);
  CCombiner* combiner = RockActionFactory::sharedInstance()->attackRockCombiner(p);
  ZCAction* shake = combiner ? combiner->getZCAction() : nullptr;
  ZCFiniteTimeAction* step = shake ? zcKeepAs<ZCFiniteTimeAction>(shake) : nullptr;
  if (!step) {
    // Without its shake the blow lands at once, so that the turn goes on.
    log(kFightLogTag, "no attack shake for class %d, profession %d: the blow lands at once", p->skillClass,
        p->profession);
    step = ZCCallFuncNormal::create(kBlowCall, 0);
  } else if (!hasNamedCall(combiner->getBaseZCActionTree(), kBlowCall)) {
    log(kFightLogTag, "the attack shake names no blow: it lands when the shake ends");
    step = ZCSequence::create(step, ZCCallFuncNormal::create(kBlowCall, 0), nullptr);
  }
  return ZCSequence::create(step, attackCallback(p), nullptr);
}

ZCAction* AttackerActionFactory::createCardAttackAction(const AttackDataPara* p) {
  raiseAttack(p);
  CAction* attack = p->skill ? p->skill->attackAction : nullptr;
  if (!attack) return ZCSequence::create(ExtraAction::create(), attackCallback(p), nullptr);
  return ZCSequence::create(fightfx::effectAt(p->layer, attack, fightfx::centreOf(p->attacker), false, false),
                            attackCallback(p), nullptr);
}

float AttackerActionFactory::shootSeconds(const AttackDataPara* p) {
  CAction* attack = p->skill ? p->skill->attackAction : nullptr;
  float seconds = attack ? attack->GetActionTotalTimeOfSecond() : 0;
  HeroCard* main = CardManager::getMainTarget(p->targets);
  if (!p->attacker || !main || !p->attacker->cardItem) return seconds;
  int height = p->attacker->cardItem->getHeight();
  // A card without a height has no distance to measure by.
  if (height <= 0) return seconds;
  int dy = std::abs(fightfx::centreOf(p->attacker).iy - fightfx::centreOf(main).iy);
  return dy * kShootSecondsPerTwoCards / (2.0f * height);
}

ZCAction* AttackerActionFactory::createCardShootAction(const AttackDataPara* p) {
  HeroCard* main = CardManager::getMainTarget(p->targets);
  CAction* projectile = p->skill ? p->skill->attackAction : nullptr;
  ShootAction* shot = ShootAction::create(shootSeconds(p), p->layer, p->attacker, projectile, main, nullptr);
  ZCFiniteTimeAction* step = shot ? static_cast<ZCFiniteTimeAction*>(shot) : ExtraAction::create();
  return ZCSequence::create(step, attackCallback(p), nullptr);
}

ZCAction* AttackerActionFactory::createCardMoveAction(const AttackDataPara* p) {
  HeroCard* main = CardManager::getMainTarget(p->targets);
  if (!p->attacker || !p->attacker->cardItem || !main || !main->cardItem) {
    log(kFightLogTag, "a flight without an attacker or a target: it ends at once");
    return ZCSequence::create(ExtraAction::create(), attackCallback(p), nullptr);
  }
  CardItem* picture = p->attacker->cardItem;
  if (p->raisePriority) {
    picture->setShowPriority(kFlyingCardPriority);
    if (p->layer) p->layer->sortSubComponent();
  }
  opoint destination = fightfx::gridOf(p->cardManager)->getAttackPos(p->attacker, main);
  if (p->cardManager) p->cardManager->getHurtPara().attackerHome = opoint(picture->getX(), picture->getY());
  ZCFiniteTimeAction* trail = ZCCallFuncND::create(
      p->attacker, callfuncND_selector(HeroCard::startTrailAction),
      p->attacker->keepTrailPoint(opoint(main->cardItem->getX(), main->cardItem->getY())));
  ZCFiniteTimeAction* fly = ZCEaseSineIn::create(ZCMoveTo::create(kFlySeconds, destination));
  ZCFiniteTimeAction* clear = ZCCallFunc::create(p->attacker, callfunc_selector(HeroCard::clearTrailEffect));
  bool charge = p->skill && p->skill->hasChargeEffect;
  if (!charge)
    return ZCSequence::create(trail, fly, clear, ZCDelayTime::create(kAfterFlySeconds), attackCallback(p),
                              nullptr);
  CProject* effects = p->cardManager ? p->cardManager->getFightEffectProject() : nullptr;
  CCombiner* c =
      effects ? dynamic_cast<CCombiner*>(effects->GetObject(kChargeCombiner, ATYPE_COMBINER)) : nullptr;
  ZCFiniteTimeAction* chargeStep = c ? zcKeepAs<ZCFiniteTimeAction>(c->getZCAction()) : nullptr;
  if (!chargeStep) {
    log(kFightLogTag, "no charge combiner: the card flies at once");
    chargeStep = ExtraAction::create();
  }
  return ZCSequence::create(
      chargeStep, trail,
      ZCSpawn::create(fly, ZCEaseSineIn::create(ZCScaleTo::create(kFlySeconds, 1.0f)), nullptr), clear,
      ZCDelayTime::create(kAfterFlySeconds), attackCallback(p), nullptr);
}

void AttackerActionFactory::runBossSkillPrepareAction(const AttackDataPara* p, CProject* fightEffect) {
  if (!p->layer) return;
  Component* holder = new Component();
  p->layer->addToRecycleList(holder);
  p->layer->append(holder);
  NormalSkill* s = p->skill;
  CCombiner* c =
      fightEffect ? dynamic_cast<CCombiner*>(fightEffect->GetObject(p->attackSide, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree || !s || !s->bossPrepareAction) {
    // Nothing to wait for: the turn goes on.
    log(kFightLogTag, "no boss prepare for side %d: the boss acts at once", p->attackSide);
    if (tree) zcDiscardUnowned(tree);
    if (p->cardManager) p->cardManager->bossSkillPrepareFinished();
    return;
  }
  opoint centre =
      fightfx::middleCellCentre(p->cardManager, p->attackSide == E_F_SELF_SIDE ? kOwnBossRow : kOtherBossRow);
  Component* shown = c->getComponent();
  int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  holder->setPosition(centre.ix - w / 2, centre.iy - h / 2);
  CAction* side = s->bossSideActions[p->attackSide == E_F_SELF_SIDE ? 0 : 1];
  for (int node : kBossSideNodes)
    if (SuperZCAction* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, node)))
      if (side) n->setComponent(side, true);
  if (SuperZCAction* n =
          dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, kBossPrepareNode)))
    n->setComponent(s->bossPrepareAction, false);
  ZCAction* built = tree->newZCActionFromChilds();
  zcDiscardUnowned(tree);
  s->bossPrepareAction->runAction(ZCSequence::create(
      ZCDelayTime::create(kBossPrepareSeconds),
      ZCCallFunc::create(p->cardManager, callfunc_selector(CardManager::bossSkillPrepareFinished)), nullptr));
  if (built) holder->runAction(built);
}

opoint AttackerActionFactory::bossAttackPoint(const AttackDataPara* p) {
  int area = p->skill ? p->skill->bossAttackArea : 0;
  if (area == 5) {
    if (p->targets.empty() || !p->targets.front()) return opoint();
    return fightfx::middleCellCentre(p->cardManager, p->targets.front()->row);
  }
  if (area == 1)
    return fightfx::middleCellCentre(p->cardManager, p->attackSide == 1 ? kOwnBossRow : kOtherBossRow);
  return fightfx::centreOf(p->attacker);
}

ZCAction* AttackerActionFactory::createBossSkillAttackAction(const AttackDataPara* p) {
  raiseAttack(p);
  CAction* attack = p->skill ? p->skill->attackAction : nullptr;
  bool flip = p->attackSide != 0 && p->skill && p->skill->bossFlipOnSide1;
  return ZCSequence::create(fightfx::effectAt(p->layer, attack, bossAttackPoint(p), flip, true),
                            attackCallback(p), nullptr);
}

void AttackerActionFactory::runBossSkillAllAttackAction(const AttackDataPara* p) {
  raiseAttack(p);
  CAction* attack = p->skill ? p->skill->attackAction : nullptr;
  if (!attack) return;
  bool flip = p->attackSide != 0 && p->skill->bossFlipOnSide1;
  for (size_t i = 0; i < p->targets.size(); ++i) {
    CAction* copy = fightfx::freshCopy(p->layer, attack);
    copy->runAction(ZCSequence::create(
        ZCDelayTime::create(static_cast<float>(i % 3) * 0.1f),
        fightfx::effectAt(p->layer, copy, fightfx::centreOf(p->targets[i]), flip, true), nullptr));
  }
}

}  // namespace zelframe
