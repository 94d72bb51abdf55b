// The main screen on the demo resource set and the software renderer, from
// a data centre filled by the demo login (the screens harness's stage): the
// first painted frame of the main city (package load, page build, first
// paint) against six frames of 16.7 ms, and the median frame of the main
// city afterwards against the same frame's picture drawn minimally.
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "bench_report.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/RootScene.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

constexpr double kFrameBudgetMs = 16.7;
constexpr int kFirstFrameBudget = 6;
constexpr int kFirstRounds = 5;
constexpr int kFrames = 120;
constexpr float kFrameSecs = 1.0f / 60;

void frame(LumoGameSystem& sys) { zelbench::engineFrame(sys, kFrameSecs); }

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  const bool wantFirst = zelbench::wanted("main-screen-first");
  const bool wantFrame = zelbench::wanted("main-screen-frame");
  if (!wantFirst && !wantFrame) return 0;
  screens::Stage stage;
  if (!stage.ok()) {
    return zelbench::missing("main-screen", stage.error());
  }
  LumoGameSystem& sys = stage.system();

  // Each round builds the main screen anew: the packages are loaded again.
  double first = 1e30;
  RootScene* root = nullptr;
  for (int round = 0; round < kFirstRounds; ++round) {
    if (root) {
      sys.remove(root);
      delete root;
      SystemManager::gc();
    }
    auto t0 = std::chrono::steady_clock::now();
    root = new RootScene();
    SystemManager::show(root);
    frame(sys);
    first = std::min(first, msSince(t0));
  }
  if (!dynamic_cast<MainCityScene*>(root->getMainUI())) {
    return zelbench::missing("main-screen", "the root scene shows no main city");
  }
  if (wantFirst)
    zelbench::report("main-screen-first", first, "ms", first / (kFirstFrameBudget * kFrameBudgetMs),
                     "six frames of 16.7 ms");

  zelbench::FramePair frames("main-screen-frame");
  for (int i = 0; i < kFrames; ++i) frames.run([&] { frame(sys); });
  if (wantFrame) frames.report();
  sys.remove(root);
  delete root;
  SystemManager::gc();
  return 0;
}
