// The fight scene replaying the skills fixture (a general's skill under the
// mask, a charge, a volley, the boss's skills) on the demo battle packages
// and the software renderer: the median painted frame over the replay,
// against the same frames' pictures drawn minimally (gles_minimal.h).
#include <chrono>
#include <cstdio>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/Card/CardManager.h"
#include "client/Scene/Fight/FightScene.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "server/FightFixtures.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {
constexpr int kFrameMs = 16;
constexpr int kMaxFrames = 3000;
}  // namespace

int main() {
  if (!zelbench::wanted("fight-frame")) return 0;
  screens::Stage stage;
  GameSvrClientProto::TPVERsp fight;
  if (!stage.ok() || !zeltest::fightFixtureReply("skills", fight)) {
    return zelbench::missing("fight-frame", "no stage or no skills fixture");
  }
  LumoGameSystem& sys = stage.system();
  bool over = false;
  CardManager::setTraceSink([&over](const FightTraceEvent& e) { over = over || e.event == "fight over"; });
  // The loading dialog's two references, handed on to the scene.
  ResManager::sharedInstance()->loadRes("FightEffect.pakx");
  ResManager::sharedInstance()->loadRes("FightRes.pakx");
  FightScene* scene = new FightScene(nullptr, &fight.stFightSequence, true, PVE_FIGHT_TYPE, false);
  SystemManager::show(scene);
  zelbench::FramePair frames("fight-frame");
  for (int i = 0; i < kMaxFrames && !over; ++i) {
    TestClock::advance(kFrameMs);
    frames.run([&] { zelbench::engineFrame(sys, kFrameMs / 1000.0f); });
  }
  CardManager::setTraceSink(nullptr);
  frames.report();
  sys.remove(scene);
  delete scene;
  SystemManager::gc();
  return 0;
}
