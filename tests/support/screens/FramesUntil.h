// Frames on the screens harness until a condition holds.
#pragma once
#include <chrono>
#include <functional>

#include "tools/screens/Stage.h"

namespace zeltest {

// Runs frames until `done`; gives up only when `stageMs` of the stage's
// clock and as long of real time have both gone by. Animations and holds
// run on the stage's clock however slow a frame is (an instrumented build
// on a loaded machine), and a reply of the loopback server still has real
// time to come however fast the frames run.
inline bool framesUntil(screens::Stage& stage, const std::function<bool()>& done, int stageMs = 10000) {
  const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(stageMs);
  for (long long spent = 0;; spent += screens::kFrameMs) {
    stage.frames(1);
    if (done()) return true;
    if (spent >= stageMs && std::chrono::steady_clock::now() >= wallEnd) return false;
  }
}

}  // namespace zeltest
