// Base of the actions that do their work in one go (show, hide, place,
// call-backs...): duration 0, done after their first step.
#pragma once
#include "ZEL_Framework/framework/actions/ZCAction.h"

namespace zelframe {

class ZCActionInstant : public ZCFiniteTimeAction {
 public:
  ZCActionInstant() {}

  ZelObject* copyWithZone(ZCZone* zone) override;
  void update(float t) override;
  bool isDone() override;
  void step(float dt) override;
  // A fresh copy: an instant plays the same both ways.
  ZCFiniteTimeAction* reverse() override;
};

}  // namespace zelframe
