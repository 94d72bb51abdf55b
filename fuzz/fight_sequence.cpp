// The campaign fight reply as the client reads it, and the fight in it
// replayed on the headless stage (demo battle packages, set clock) for a
// bounded number of frames: neither reading nor the replay may fault on
// whatever indices, counts and values the reply carries. A reply with a
// non-zero result is not played, as the client shows only its error.
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/system/zelTime.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Fight/FightScene.h"
#include "client/Scene/Fight/GameItem/CallFuncManager.h"
#include "client/Scene/Fight/Grid/GridManager.h"
#include "client/Scene/Util/Setting.h"
#include "tools/screens/Stage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

// Enough frames for the fixtures' longest fight to end at normal speed;
// a longer one is cut off there.
const int kFrameBound = 1500;

bool g_over = false;

screens::Stage& stage() {
  static screens::Stage* s = [] {
    setLogToStderr(false);
    // No sound device: the fight's music and effects play to nothing.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto* st = new screens::Stage();
    if (!st->ok()) {
      std::fprintf(stderr, "fight_sequence: no stage: %s\n", st->error().c_str());
      std::abort();
    }
    Setting::sharedInstance()->setFightSpeed(0);
    CardManager::setTraceSink([](const FightTraceEvent& e) { g_over = g_over || e.event == "fight over"; });
    return st;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  screens::Stage& st = stage();
  gs::TPVERsp rsp;
  try {
    oyb::WyzReader is(data, size);
    rsp.readFrom(is);
  } catch (const oyb::WyzException&) {
    return 0;
  }
  if (rsp.iReturn != 0) return 0;
  // The opening chat picks its speakers from the campaign's last fight.
  FightRegistry::setSequenceSource(PVE_FIGHT_TYPE, [&rsp] { return &rsp.stFightSequence; });
  LumoGameSystem& sys = st.system();
  // The references the loading dialog hands on to the scene.
  ResManager::sharedInstance()->loadRes("FightEffect.pakx");
  ResManager::sharedInstance()->loadRes("FightRes.pakx");
  g_over = false;
  auto* scene = new FightScene(nullptr, &rsp.stFightSequence, false, PVE_FIGHT_TYPE, false);
  sys.append(scene);
  scene->showNotify();
  for (int i = 0; i < kFrameBound && !g_over; ++i) {
    TestClock::advance(screens::kFrameMs);
    sys.handle(screens::kFrameMs / 1000.0f);
  }
  sys.remove(scene);
  delete scene;
  SystemManager::gc();
  // What the fight left behind is none of the next one's.
  CallFuncManager::destroyInstance();
  GridManager::destroyInstance();
  FightRegistry::clear();
  return 0;
}
