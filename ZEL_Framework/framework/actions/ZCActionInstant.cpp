#include "ZEL_Framework/framework/actions/ZCActionInstant.h"

namespace zelframe {

ZelObject* ZCActionInstant::copyWithZone(ZCZone* zone) {
    ZCZone* newZone = nullptr;
    ZCActionInstant* copy = zcCopyTarget<ZCActionInstant>(zone, newZone);
    ZCFiniteTimeAction::copyWithZone(zone);
    delete newZone;
    return copy;
}

void ZCActionInstant::update(float) {}

bool ZCActionInstant::isDone() { return true; }

void ZCActionInstant::step(float) { update(1); }

ZCFiniteTimeAction* ZCActionInstant::reverse() { return static_cast<ZCFiniteTimeAction*>(copy()); }

}  // namespace zelframe
