// A scene built and animated by a script through the bindings: 500 windows
// under one root, each with a repeating move, a rotation and a fade, then 60
// frames of the scheduler (which runs the action manager), then the scene taken
// down. The reference is the same scene built, run and taken down from C++.
#include <cstdio>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "support/package/PackageDir.h"

using namespace zelframe;

namespace {

const int kComponents = 500;
const int kFrames = 60;
const float kFrame = 1.0f / 60;

const char kScene[] =
    "local root = Window:new()\n"
    "local sched = root:getScheduler()\n"
    "local kids = {}\n"
    "for i = 0, 499 do\n"
    "  local w = Window:new()\n"
    "  w:initBound(i % 640, (i * 7) % 1024, 20, 20)\n"
    "  root:append(w)\n"
    "  w:runAction(ZCRepeatForever:create(ZCMoveBy:create(2, opoint(50, 30))))\n"
    "  w:runAction(ZCRotateBy:create(3, 360))\n"
    "  w:runAction(ZCFadeTo:create(5, 10))\n"
    "  kids[#kids + 1] = w\n"
    "end\n"
    "for f = 1, 60 do\n"
    "  sched:update(1 / 60)\n"
    "end\n"
    "root:removeAll()\n"
    "for _, w in ipairs(kids) do w:remvoveAllActions() w:delete() end\n"
    "root:delete()\n";

void nativeScene() {
  Window* root = new Window();
  ZCScheduler* sched = root->getScheduler();
  std::vector<Window*> kids;
  for (int i = 0; i < kComponents; ++i) {
    Window* w = new Window();
    w->initBound(i % 640, (i * 7) % 1024, 20, 20);
    root->append(w);
    w->runAction(ZCRepeatForever::create(ZCMoveBy::create(2, opoint(50, 30))));
    w->runAction(ZCRotateBy::create(3, 360));
    w->runAction(ZCFadeTo::create(5, 10));
    kids.push_back(w);
  }
  for (int f = 0; f < kFrames; ++f) {
    sched->update(kFrame);
  }
  root->removeAll();
  for (Window* w : kids) {
    w->remvoveAllActions();
    delete w;
  }
  delete root;
}

}  // namespace

int main() {
  if (!zelbench::wanted("script-scene")) return 0;
  zeltest::PackageDir dirs;
  ZCLuaEngine* engine = new ZCLuaEngine();
  engine->init();
  ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
  int failures = 0;
  double script = zelbench::bestSeconds([&] { failures += engine->executeString(kScene); });
  double native = zelbench::bestSeconds(nativeScene);
  if (failures) std::fprintf(stderr, "the scene script failed\n");
  zelbench::report("script-scene", script * 1e3, "ms", script / native, "the same scene from C++");
  ZCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
  delete engine;
  return failures ? 1 : 0;
}
