#include "ZEL_Framework/framework/actions/ZCActionInstant.h"

namespace zelframe {

ZelObject* ZCActionInstant::copyWithZone(ZCZone* zone) {
  return zcCopyPlain<ZCActionInstant, ZCFiniteTimeAction>(this, zone);
}

void ZCActionInstant::update(float) {}

bool ZCActionInstant::isDone() { return true; }

void ZCActionInstant::step(float) { update(1); }

ZCFiniteTimeAction* ZCActionInstant::reverse() { return static_cast<ZCFiniteTimeAction*>(copy()); }

}  // namespace zelframe
