// One frame of the scheduler, which runs the action manager first: 10,000
// running actions spread over 2,000 components (five each: move, rotate,
// scale, fade and tint), all long enough to stay running while measured.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "bench_report.h"

using namespace zelframe;

int main() {
  if (!zelbench::wanted("actions-update")) return 0;
  const int kComponents = 2000;
  std::vector<std::unique_ptr<Component>> comps;
  for (int i = 0; i < kComponents; ++i) {
    comps.emplace_back(new Component());
    Component* c = comps.back().get();
    c->initBound(i % 640, (i * 7) % 1024, 20, 20);
    c->runAction(ZCRepeatForever::create(ZCMoveBy::create(2.0f, opoint(50, 30))));
    c->runAction(ZCRepeatForever::create(ZCRotateBy::create(3.0f, 360)));
    c->runAction(ZCScaleTo::create(1000.0f, 2.0f));
    c->runAction(ZCFadeTo::create(1000.0f, 10));
    c->runAction(ZCTintTo::create(1000.0f, 10, 200, 30));
  }
  ZCScheduler* scheduler = ZelNode::sharedScheduler();
  const float dt = 1.0f / 60;
  for (int i = 0; i < 5; ++i) scheduler->update(dt);  // first ticks, warm caches
  std::vector<double> us;
  for (int i = 0; i < 200; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    scheduler->update(dt);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  zelbench::report("actions-update", us[us.size() / 2], "us");
  ZelNode::sharedActionManager()->removeAllActions();
  return 0;
}
