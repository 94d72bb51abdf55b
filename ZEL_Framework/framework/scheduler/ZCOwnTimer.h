// A repeating timer that calls its owner without holding it: the scheduler
// holds this node, not the owner, so an owner that a script deletes or
// collects is not kept alive by its own timer. The owner deletes it, which
// also unschedules it in the middle of its own tick.
#pragma once
#include <functional>
#include <utility>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace zelframe {

class ZCOwnTimer final : public ZelNode {
 public:
  ZCOwnTimer(std::function<void(float)> tick, float interval) : m_tick(std::move(tick)) {
    if (ZCScheduler* scheduler = getScheduler())
      scheduler->scheduleSelector(static_cast<SEL_SCHEDULE>(&ZCOwnTimer::fire), this, interval, false);
  }

 private:
  void fire(float dt) { m_tick(dt); }
  std::function<void(float)> m_tick;
};

}  // namespace zelframe
