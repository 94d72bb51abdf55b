// The end of the login road against the local server on loopback, on the
// demo resource set and the software renderer: from the start button of the
// zone screen (router booking, game login, data centre, main screen) to the
// first painted frame of the main screen, against six frames of 16.7 ms;
// the start is tapped 300 ms after the zone screen shows. And the zone
// screen's longest frame while it readies the main screen's pictures,
// against a 16.7 ms frame (the median of the rounds' longest).
// Each round logs out to the zone screen and starts again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelTask.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Scene/AccessSdks/Belvo/TL/Lumo/CLumoLoginManager.h"
#include "client/Scene/Login/LoginManager.h"
#include "client/Scene/Login/LoginScenes.h"
#include "client/Scene/MainScene/RootScene.h"
#include "engine_frame.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelTime.h"
#include "server/GameTestServer.h"
#include "server/LoginService.h"
#include "server/PlayerFile.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

constexpr double kFrameBudgetMs = 16.7;
constexpr int kFirstFrameBudget = 6;
constexpr int kRounds = 5;
constexpr float kFrameSecs = 1.0f / 60;
constexpr int kFrameMs = 17;
constexpr int kWaitFrames = 20000;
constexpr int kTapAfterMs = 300;
constexpr std::chrono::seconds kWaitLimit(60);
const char* const kBodyKey = "0123456789ABCDEF";

bool mainScreenShown() {
  return RootScene::shareRootScene() && SystemManager::getRoot() == RootScene::shareRootScene();
}

// One frame; true when the main screen was on the system object as the
// frame painted (shown by this frame's own work, it is painted in it).
bool frame(LumoGameSystem& sys, int advanceMs = kFrameMs) {
  // The stage's clock stands still unless moved: a frame is its length.
  zelframe::TestClock::advance(advanceMs);
  mainThreadTasks().execute();
  sys.handle(kFrameSecs);
  const bool mainPainted = mainScreenShown();
  zelbench::enginePaint(sys);
  return mainPainted;
}

// Frames of `advanceMs` each until `done`, giving the server's thread the
// processor between them; false when it does not hold within a minute.
bool frameUntil(LumoGameSystem& sys, const std::function<bool()>& done, int advanceMs = kFrameMs) {
  const auto until = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    frame(sys, advanceMs);
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

int main() {
  if (!zelbench::wanted("login-road")) return 0;
  screens::Stage stage;
  if (!stage.ok()) {
    return zelbench::missing("login-road", stage.error());
  }
  LumoGameSystem& sys = stage.system();
  zeltest::GameTestServer::Options so;
  so.sessionKey = kBodyKey;
  zeltest::GameTestServer server(so);
  zeltest::LoginService::Options lo;
  if (!zeltest::readLoginFile(demores::replyPath("login"), lo.player)) {
    return zelbench::missing("login-road", "no demo login");
  }
  zeltest::LoginService login(lo);
  login.install(server);
  if (!server.start()) return 1;
  // Where the start-up's look-up would have pointed the connection.
  sys.getCommunicationMgr()->setServerAddress(0x7F000001);
  sys.getCommunicationMgr()->setServerPort(server.port());
  // The account as the safe login leaves it.
  _RspAccountFromLumo* a = CLumoLoginManager::sharedLoginManager()->getAccountFromLumo();
  a->uin = 10001;
  a->skeylen = 4;
  std::copy(kBodyKey, kBodyKey + 4, a->skey);
  a->enckeylen = 16;
  std::copy(kBodyKey, kBodyKey + 16, a->enckey);
  sys.setAppStartPlatform(LoginManager::kLumoPlatform);
  LoginManager* m = LoginManager::sharedInstance();
  m->notifyVerifyAccountSucc();

  // The road's steps in the best round: the wait up to the frame that
  // takes the game login's answer (router booking and game login over
  // loopback; the transfer thread sends one message per 100 ms pass), that
  // frame (the data centre filled, the main screen built and shown, and
  // painted when it is the same frame), the frame that first paints the
  // main screen; and the longest single frame.
  struct Steps {
    double answered = 0, answerFrame = 0, painted = 0, paintFrame = 0, longestFrame = 0;
    int framesBeforeAnswer = 0;
    const char* longestStep = "";
  };
  Steps bestSteps;
  std::vector<double> zoneFrames;  // each round's longest readying frame
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    auto zoneShown = [&] { return m->zoneScene() && SystemManager::getRoot() == m->zoneScene(); };
    // The first round waits for the zone list's reply on clock-still
    // frames: nearly empty, they would otherwise run the zone list's
    // timeout out before a busy machine's server answers.
    if ((round == 0 && !frameUntil(sys, zoneShown, 0)) || !frameUntil(sys, zoneShown)) {
      return zelbench::missing("login-road", "no zone screen");
    }
    // The player taps start 300 ms of the test clock after the zone screen
    // shows (none taps sooner), whether the main screen's pictures are
    // ready or not; the zone screen's frames that ready them are timed.
    double zoneLongest = 0;
    for (int at = 0; at < kTapAfterMs;) {
      const int step = std::min(kFrameMs, kTapAfterMs - at);
      const bool readying = !m->isMainScreenPreloaded();
      auto f0 = std::chrono::steady_clock::now();
      frame(sys, step);
      if (readying) zoneLongest = std::max(zoneLongest, zelbench::msSince(f0));
      at += step;
      std::this_thread::yield();
    }
    if (zoneLongest > 0) zoneFrames.push_back(zoneLongest);
    zelResetMilestones();
    Steps steps;
    auto t0 = std::chrono::steady_clock::now();
    m->zoneScene()->gameLoginStartCallback(nullptr, nullptr);
    double tapMs = zelbench::msSince(t0);
    steps.longestFrame = tapMs;
    steps.longestStep = "the start tap";
    bool painted = false;
    for (int i = 0; i < kWaitFrames && !painted; ++i) {
      auto f0 = std::chrono::steady_clock::now();
      painted = frame(sys);
      const double frameMs = zelbench::msSince(f0);
      const double now = zelbench::msSince(t0);
      const char* step = "a wait between steps";
      if (steps.answered == 0 && zelMilestoneReached("game-login-answered")) {
        steps.answered = now - frameMs;
        steps.answerFrame = frameMs;
        step = "the game login's answer";
      } else if (steps.answered == 0) {
        ++steps.framesBeforeAnswer;
      }
      if (painted) {
        steps.painted = now - frameMs;
        steps.paintFrame = frameMs;
        step = steps.painted == steps.answered ? "the game login's answer and the first paint"
                                               : "the first paint";
      }
      if (frameMs > steps.longestFrame) {
        steps.longestFrame = frameMs;
        steps.longestStep = step;
      }
      std::this_thread::yield();
    }
    if (!painted) {
      return zelbench::missing("login-road", "no main screen");
    }
    const double total = zelbench::msSince(t0);
    if (total < best) {
      best = total;
      bestSteps = steps;
    }
    m->loginOut(false);
  }
  zelbench::report("login-road", best, "ms", best / (kFirstFrameBudget * kFrameBudgetMs),
                   "six frames of 16.7 ms");
  std::printf("bench login-road-wait-for-answer: %.3f ms over %d frames\n", bestSteps.answered,
              bestSteps.framesBeforeAnswer);
  zelbench::report("login-road-answer-frame", bestSteps.answerFrame, "ms");
  zelbench::report("login-road-answer-to-main-screen",
                   std::max(0.0, bestSteps.painted - bestSteps.answered - bestSteps.answerFrame), "ms");
  zelbench::report("login-road-first-paint", bestSteps.paintFrame, "ms");
  std::printf("bench login-road-longest-frame: %.3f ms ending %s\n", bestSteps.longestFrame,
              bestSteps.longestStep);
  if (zoneFrames.empty()) {
    zelbench::missing("login-road-zone-frame", "no zone screen frame readied the main screen");
  } else {
    const double zone = zelbench::median(zoneFrames);
    zelbench::report("login-road-zone-frame", zone, "ms", zone / kFrameBudgetMs, "a 16.7 ms frame");
  }
  LoginManager::destroy();
  server.stop();
  return 0;
}
