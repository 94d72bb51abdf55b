#include "ZEL_Framework/framework/studio/ZCActionData.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"

namespace zelframe {

namespace {
ZCFiniteTimeAction* bare() { return ZCFiniteTimeAction::create(); }
ZCActionInterval* empty() { return ZCActionInterval::create(0); }
ZCAction* fromTable(signed char code) { return ZCActionData::getDefaultZCActionByClassType(code); }
}  // namespace

void ZCActionData::install() {
  if (ZCAction::getDefaultActionMaker() != &fromTable) ZCAction::setDefaultActionMaker(&fromTable);
}

ZCSequence* ZCActionData::getDefaultZCSequence() { return ZCSequence::createWithTwoActions(bare(), bare()); }
ZCSpawn* ZCActionData::getDefaultZCSpawn() { return ZCSpawn::createWithTwoActions(bare(), bare()); }
ZCRepeat* ZCActionData::getDefaultZCRepeat() { return ZCRepeat::create(bare(), 1); }
ZCReverseTime* ZCActionData::getDefaultZCReverseTime() { return ZCReverseTime::create(bare()); }
ZCRepeatForever* ZCActionData::getDefaultZCRepeatForever() { return ZCRepeatForever::create(empty()); }
ZCSpeed* ZCActionData::getDefaultZCSpeed() { return ZCSpeed::create(empty(), 1.0f); }
ZCActionEase* ZCActionData::getDefaultZCEaseBackIn() { return ZCEaseBackIn::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseBackInOut() { return ZCEaseBackInOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseBackOut() { return ZCEaseBackOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseBounceIn() { return ZCEaseBounceIn::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseBounceInOut() { return ZCEaseBounceInOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseBounceOut() { return ZCEaseBounceOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseElasticIn() { return ZCEaseElasticIn::create(empty(), 0.3f); }
ZCActionEase* ZCActionData::getDefaultZCEaseElasticInOut() {
  return ZCEaseElasticInOut::create(empty(), 0.3f);
}
ZCActionEase* ZCActionData::getDefaultZCEaseElasticOut() { return ZCEaseElasticOut::create(empty(), 0.3f); }
ZCActionEase* ZCActionData::getDefaultZCEaseExponentialIn() { return ZCEaseExponentialIn::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseExponentialInOut() {
  return ZCEaseExponentialInOut::create(empty());
}
ZCActionEase* ZCActionData::getDefaultZCEaseExponentialOut() { return ZCEaseExponentialOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseIn() { return ZCEaseIn::create(empty(), 0.5f); }
ZCActionEase* ZCActionData::getDefaultZCEaseInOut() { return ZCEaseInOut::create(empty(), 0.5f); }
ZCActionEase* ZCActionData::getDefaultZCEaseOut() { return ZCEaseOut::create(empty(), 0.5f); }
ZCActionEase* ZCActionData::getDefaultZCEaseSineIn() { return ZCEaseSineIn::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseSineInOut() { return ZCEaseSineInOut::create(empty()); }
ZCActionEase* ZCActionData::getDefaultZCEaseSineOut() { return ZCEaseSineOut::create(empty()); }
ZCCallFuncNormal* ZCActionData::getDefaultZCCallFuncNormal() {
  return ZCCallFuncNormal::create(std::string(), 0);
}
SuperZCAction* ZCActionData::getDefaultSuperZCAction() {
  return SuperZCAction::create(0, nullptr, opoint(0, 0), 0, 0, 0, 255, true, nullptr, true);
}

ZCAction* ZCActionData::getDefaultZCActionByClassType(signed char code) {
  switch (static_cast<unsigned char>(code)) {
    case 1: return getDefaultZCSequence();
    case 2: return getDefaultZCSpawn();
    case 3: return getDefaultZCRepeat();
    case 4: return getDefaultZCReverseTime();
    case 5: return getDefaultZCRepeatForever();
    case 6: return getDefaultZCSpeed();
    case 7: return ZCMoveTo::create(1, opoint(500, 300));
    case 8: return ZCMoveBy::create(1, opoint(80, 80));
    case 9: return ZCScaleTo::create(2, 0.5f);
    case 10: return ZCScaleBy::create(2, 2.0f);
    case 11: return ZCFadeIn::create(1);
    case 12: return ZCFadeOut::create(1);
    case 13: return ZCFadeTo::create(1, 1);
    case 14: return ZCJumpBy::create(2, opoint(300, 0), 50, 4);
    case 15: return ZCJumpTo::create(1, opoint(0, 0), 100, 1);
    case 16: return ZCRotateBy::create(2, 360);
    case 17: return ZCRotateTo::create(2, 45);
    case 20: return ZCBlink::create(2, 10);
    case 21: return ZCDelayTime::create(1);
    case 23: return ZCHide::create();
    case 24: return ZCShow::create();
    case 25: return ZCPlace::create(opoint(200, 200));
    case 26: return ZCToggleVisibility::create();
    case 27: return getDefaultZCEaseBackIn();
    case 28: return getDefaultZCEaseBackInOut();
    case 29: return getDefaultZCEaseBackOut();
    case 30: return getDefaultZCEaseBounceIn();
    case 31: return getDefaultZCEaseBounceInOut();
    case 32: return getDefaultZCEaseBounceOut();
    case 33: return getDefaultZCEaseElasticIn();
    case 34: return getDefaultZCEaseElasticInOut();
    case 35: return getDefaultZCEaseElasticOut();
    case 36: return getDefaultZCEaseExponentialIn();
    case 37: return getDefaultZCEaseExponentialInOut();
    case 38: return getDefaultZCEaseExponentialOut();
    case 39: return getDefaultZCEaseIn();
    case 40: return getDefaultZCEaseInOut();
    case 41: return getDefaultZCEaseOut();
    case 42: return getDefaultZCEaseSineIn();
    case 43: return getDefaultZCEaseSineInOut();
    case 44: return getDefaultZCEaseSineOut();
    case 45: return getDefaultZCCallFuncNormal();
    case 46: return ZCStudioAction::create(0, nullptr, 0);
    case 47: return getDefaultSuperZCAction();
    case 48: return ZCRoundBy::create(0, opoint(0, 0), 0, 0, 0, 0);
    default: return nullptr;
  }
}

}  // namespace zelframe
