#include <algorithm>
#include <limits>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "base/util/zelLog.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Actions/NumberAction.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/FightTypes.h"
#include "client/Scene/Fight/SkillAction/SkillManager.h"

namespace zelframe {

namespace {

const unsigned char kHurtRed = 255;
const int kMsPerSecond = 1000;

ZCFiniteTimeAction* hurtCallback(const HurterDataPara& h) {
  if (!h.callback) return ExtraAction::create();
  return ZCCallFuncN::create(h.listener, h.callback);
}

// The skill's hurt delay before a step, when it has one.
ZCAction* afterHurtDelay(const HurterDataPara& h, ZCFiniteTimeAction* step) {
  int ms = h.skill ? h.skill->hurtDelayMs : 0;
  if (ms < 1) return step;
  return ZCSequence::create(ZCDelayTime::create(static_cast<float>(ms) / kMsPerSecond), step, nullptr);
}

}  // namespace

HeroCard* HurterActionFactory::hurtCard(const HurterDataPara& h) {
  if (h.hurtIndex < 0 || h.hurtIndex >= static_cast<int>(h.targets.size())) return nullptr;
  HeroCard* c = h.targets[static_cast<size_t>(h.hurtIndex)];
  return c && c->cardItem ? c : nullptr;
}

ZCAction* HurterActionFactory::createCardAction(const HurterDataPara& h) {
  HeroCard* card = hurtCard(h);
  if (!card) {
    log(kFightLogTag, "a hurt on no card (index %d of %zu): skipped", h.hurtIndex, h.targets.size());
    return nullptr;
  }
  ZCFiniteTimeAction* shake = nullptr;
  if (!h.cardManager || !h.cardManager->checkCardIsDieByRowCol(card->row, card->col))
    shake = zcKeepAs<ZCFiniteTimeAction>(RockActionFactory::sharedInstance()->createHurtRockAction(&h, card));
  if (!shake) shake = ExtraAction::create();
  CardItem* picture = card->cardItem;
  // The loss shows negated; a damage at the integer limit has no negation
  // in an int, and shows as the largest number instead.
  const int shown = card->lastDamage == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                        : -card->lastDamage;
  ZCFiniteTimeAction* number =
      NumberAction::create(kNumberSeconds, h.layer, shown, opoint(picture->getX(), picture->getY()),
                           osize(picture->getWidth(), picture->getHeight()), card->isCritical, false);
  ZCFiniteTimeAction* tint =
      h.skill && h.skill->tintOnHurt
          ? static_cast<ZCFiniteTimeAction*>(ZCTintDelay::create(kTintSeconds, kHurtRed, 0, 0))
          : ExtraAction::create();
  return afterHurtDelay(h, ZCSequence::create(ZCSpawn::create(shake, tint, number, nullptr),
                                              ZCDelayTime::create(0), hurtCallback(h), nullptr));
}

float HurterActionFactory::bloodRatio(int soldiers, int maxSoldiers, int barWidth) {
  // A card that started without soldiers has no bar to fill.
  if (maxSoldiers <= 0) return 0;
  int left = std::min(soldiers, maxSoldiers);
  if (left <= 0) return 0;
  float ratio = static_cast<float>(left) / maxSoldiers;
  if (barWidth > 0) ratio = std::max(ratio, 1.0f / barWidth);
  return ratio;
}

ZCAction* HurterActionFactory::createBloodBarAction(const HurterDataPara& h) {
  HeroCard* card = hurtCard(h);
  if (!card) {
    log(kFightLogTag, "a blood bar of no card: skipped");
    return nullptr;
  }
  CAction* front = card->cardItem->getBloodFront();
  float ratio = bloodRatio(card->soldiers, card->maxSoldiers, front ? front->getWidth() : 0);
  return afterHurtDelay(h, ZCScaleTo::create(kBloodSeconds, ratio, 1.0f));
}

opoint HurterActionFactory::getBossSkillHurtActionPosition(const HurterDataPara& h) {
  return fightfx::centreOf(hurtCard(h));
}

opoint HurterActionFactory::getNormalHurtActionPosition(const HurterDataPara& h) {
  return fightfx::centreOf(hurtCard(h));
}

opoint HurterActionFactory::getSkillHurtActionPosition(const HurterDataPara& h) {
  if (h.isMiss || h.profession != E_PROFESSION_1) return fightfx::centreOf(hurtCard(h));
  // A general of profession 1 strikes the rearmost row: the first target
  // with the greatest row.
  HeroCard* deepest = nullptr;
  for (HeroCard* t : h.targets)
    if (t && t->cardItem && (!deepest || t->row > deepest->row)) deepest = t;
  return fightfx::centreOf(deepest ? deepest : hurtCard(h));
}

bool HurterActionFactory::isHurtActionRotate(const HurterDataPara& h) {
  HeroCard* card = hurtCard(h);
  if (!card || !h.attacker || !h.attacker->cardItem || !h.skill) return false;
  return h.attacker->cardItem->getY() < card->cardItem->getY() && h.skill->rotateHurt;
}

ZCAction* HurterActionFactory::createHurtAction(HurterDataPara& h, float& duration) {
  h.effectNode = nullptr;
  duration = 0;
  HeroCard* card = hurtCard(h);
  if (!card || !h.skill) return nullptr;
  CAction* pattern = h.isMiss ? h.skill->missAction : h.skill->hurtAction;
  if (!h.isMiss && h.skill->attackAsHitWhenNoDamage && card->lastDamage < 1) pattern = h.skill->attackAction;
  CAction* copy = fightfx::freshCopy(h.layer, pattern);
  if (!copy) return nullptr;
  h.effectNode = copy;
  opoint at = h.skillClass == E_SKILL_CLASS_GENERAL ? getSkillHurtActionPosition(h)
              : h.skillClass == E_SKILL_CLASS_BOSS  ? getBossSkillHurtActionPosition(h)
                                                    : getNormalHurtActionPosition(h);
  duration = copy->GetActionTotalTimeOfSecond();
  return fightfx::effectAt(h.layer, copy, at, isHurtActionRotate(h), false);
}

ZCAction* HurterActionFactory::createAfterSkillAction(HurterDataPara& h, float) {
  float duration = 0;
  ZCFiniteTimeAction* hit = zcKeepAs<ZCFiniteTimeAction>(createHurtAction(h, duration));
  if (!hit) hit = ExtraAction::create();
  return ZCSequence::create(hit, ZCDelayTime::create(0), hurtCallback(h), nullptr);
}

void HurterActionFactory::createMoveBackAction(const HurterDataPara& h, float wait) {
  if (!h.skill || !h.skill->isMove || !h.attacker || !h.attacker->cardItem) return;
  h.attacker->runAction(
      ZCSequence::create(ZCCallFuncND::create(h.attacker, callfuncND_selector(HeroCard::startTrailAction),
                                              h.attacker->keepTrailPoint(h.attackerHome)),
                         ZCEaseSineIn::create(ZCMoveTo::create(kMoveBackSeconds, h.attackerHome)),
                         ZCCallFunc::create(h.attacker, callfunc_selector(HeroCard::clearTrailEffect)),
                         ZCDelayTime::create(wait + kMoveBackSeconds), hurtCallback(h), nullptr));
}

ZCAction* HurterActionFactory::createParryAction(HurterDataPara& h) {
  h.effectNode = nullptr;
  HeroCard* card = hurtCard(h);
  if (!h.isParry || !card || !h.skill) return nullptr;
  CAction* copy = fightfx::freshCopy(h.layer, h.skill->parryAction);
  if (!copy) return nullptr;
  h.effectNode = copy;
  return fightfx::effectAt(h.layer, copy, fightfx::centreOf(card), false, false);
}

ZCAction* HurterActionFactory::createBgEffectAction(const HurterDataPara& h, int priority) {
  if (!h.skill || !h.skill->hasBgEffect || !h.skill->bgEffectAction) return nullptr;
  h.skill->bgEffectAction->setShowPriority(priority);
  if (h.layer) h.layer->sortSubComponent();
  return fightfx::effectAt(h.layer, h.skill->bgEffectAction, opoint(0, 0), false, false);
}

}  // namespace zelframe
