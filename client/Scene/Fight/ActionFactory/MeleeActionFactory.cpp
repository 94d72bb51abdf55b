#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/Fight/ActionFactory/ActionFactory.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/Melee/Melee.h"
#include "ZEL_Framework/framework/studio/CAction.h"

namespace zelframe {

CardManager* MeleeActionFactory::pCardManager = nullptr;

namespace {

// The charge is timed in eighteenths of a second.
const float kEighteenth = 1.0f / 18;
const float kChargeScale = 1.3f;
const float kChargeStart = 1.0f, kFadeSeconds = 0.7f, kAfterFadeSeconds = 0.3f, kExtraSeconds = 2.0f;

ZCFiniteTimeAction* hop(CardManager* manager) {
  ZCFiniteTimeAction* shake =
      manager ? static_cast<ZCFiniteTimeAction*>(ZCCallFuncND::create(
                    manager, callfuncND_selector(CardManager::cardEnterCreateScreenViberate), nullptr))
              : ExtraAction::create();
  return ZCSpawn::create(ZCMoveBy::create(kEighteenth, opoint(0, -5)), ZCDelayTime::create(0.1f),
                         ZCMoveBy::create(kEighteenth, opoint(0, 3)), shake, nullptr);
}

}  // namespace

ZCAction* MeleeActionFactory::createCardAction(Melee* melee, CardManager* cardManager,
                                               const MeleeDataPara* p) {
  pCardManager = cardManager;
  if (!p) return nullptr;
  CAction* animation = p->meleeAction;
  ZCFiniteTimeAction* end =
      p->callbackTarget && p->callback
          ? static_cast<ZCFiniteTimeAction*>(ZCCallFuncND::create(p->callbackTarget, p->callback, nullptr))
          : ExtraAction::create();
  ZCFiniteTimeAction* charge =
      melee ? static_cast<ZCFiniteTimeAction*>(
                  ZCCallFuncND::create(melee, callfuncND_selector(Melee::showAnimationEndCallBack), nullptr))
            : ExtraAction::create();
  if (!animation) {
    // No animation to carry it: the charge and the end still come.
    if (melee)
      melee->runAction(ZCSequence::create(ZCDelayTime::create(kChargeStart), charge,
                                          ZCDelayTime::create(kFadeSeconds + kAfterFadeSeconds), end,
                                          nullptr));
    return nullptr;
  }
  animation->setAlpha(1.0f);
  float total = static_cast<float>(static_cast<int>(animation->GetActionTotalTimeOfSecond() + kExtraSeconds));
  animation->resetAction();
  animation->StartAnim(false);
  opoint origin(0, 0);
  ZCFiniteTimeAction* shown =
      TimeAction::create(total, p->layer, animation, &origin, nullptr, false, false, false);
  ZCAction* run = ZCSpawn::create(
      shown,
      ZCSequence::create(ZCDelayTime::create(kChargeStart), charge, ZCFadeOut::create(kFadeSeconds),
                         ZCDelayTime::create(kAfterFadeSeconds), end, nullptr),
      nullptr);
  animation->runAction(run);
  return run;
}

void MeleeActionFactory::cardMove(const MeleeDataPara* p) {
  float offset = 0;
  for (size_t i = 0; i < p->rows.size(); ++i) {
    createRowAnimation(p, p->rows, p->rows[i].first, offset);
    offset += (3.0f * i + 6) * kEighteenth;
  }
}

void MeleeActionFactory::createRowAnimation(const MeleeDataPara* p,
                                            const std::vector<std::pair<int, std::vector<HeroCard*>>>& rows,
                                            int row, float& offset) {
  for (const auto& entry : rows) {
    if (entry.first != row) continue;
    for (size_t j = 0; j < entry.second.size(); ++j) {
      offset += (0.35f * j + 3.2f) * kEighteenth;
      createCardAnimation(p, entry.second[j], offset);
    }
  }
}

void MeleeActionFactory::createCardAnimation(const MeleeDataPara*, HeroCard* card, float offset) {
  if (!card || !card->cardItem) return;
  CardItem* c = card->cardItem;
  c->setScaleCenter(c->getWidth() / 2, c->getHeight() / 2);
  c->insertHurtLight();
  opoint middle(c->getX(), getViewHeight() / 2);
  // Each card charges after its offset in the row walk.
  c->runAction(ZCSequence::create(
      ZCDelayTime::create(offset + 0.1f), ZCScaleTo::create(kEighteenth, kChargeScale),
      ZCScaleTo::create(2 * kEighteenth, 1.0f), hop(pCardManager), ZCDelayTime::create(0.05f),
      hop(pCardManager), ZCMoveBy::create(kEighteenth, opoint(0, -5)),
      ZCSpawn::create(ZCSequence::create(
                          ZCCallFuncND::create(card, callfuncND_selector(HeroCard::startTrailAction),
                                               card->keepTrailPoint(middle)),
                          ZCMoveTo::create(5 * kEighteenth, middle),
                          ZCCallFunc::create(card, callfunc_selector(HeroCard::clearTrailEffect)), nullptr),
                      ZCFadeOut::create(5 * kEighteenth), nullptr),
      ZCHide::create(), nullptr));
}

}  // namespace zelframe
