// The won dragon fight's result dialog with four drops (silver and three
// items) on the demo packages: from the dialog's making (the result model's
// conversion, its layout, the win animation's start) to its first painted
// frame, the best of several, against the won campaign fight's result
// dialog painted the same way in the same run.
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "engine_frame.h"
#include "server/FightFixtures.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/DragonRun.h"

using namespace zelframe;

namespace {
constexpr int kDragonBenchFrameMs = 16;
constexpr int kDragonBenchRuns = 15;

// The best time from making the dialog to its first painted frame.
double bestFirstFrame(LumoGameSystem& sys, StudioWindow* under, const std::function<StudioDialog*()>& make) {
  double best = -1;
  for (int run = 0; run < kDragonBenchRuns; ++run) {
    auto t0 = std::chrono::steady_clock::now();
    StudioDialog* d = make();
    if (!d) return -1;
    d->show(under);
    TestClock::advance(kDragonBenchFrameMs);
    zelbench::engineFrame(sys, kDragonBenchFrameMs / 1000.0f);
    const double t = zelbench::msSince(t0);
    if (best < 0 || t < best) best = t;
    under->removePopComponent(d);
    delete d;
    SystemManager::gc();
  }
  return best;
}
}  // namespace

int main() {
  if (!zelbench::wanted("dragon-result-first")) return 0;
  screens::Stage stage;
  GameSvrClientProto::TPVERsp campaign;
  if (!stage.ok() || !zeltest::fightFixtureReply("basic", campaign))
    return zelbench::missing("dragon-result-first", "no stage or no basic fixture");
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->updatePVEFightInfo(campaign);
  dc->defendDragonDataSource.updateData(screens::dragonrun::fight(true), true);
  LumoGameSystem& sys = stage.system();
  StudioWindow* under = new StudioWindow();
  under->setSize(screens::kScreenW, screens::kScreenH);
  SystemManager::show(under);
  StageModel stageModel;
  stageModel.id = 1;
  const double dragon =
      bestFirstFrame(sys, under, [] { return FightRegistry::makeResultDialog(DRAGON_FIGHT_TYPE, nullptr); });
  const double won = bestFirstFrame(
      sys, under, [&stageModel] { return FightRegistry::makeResultDialog(PVE_FIGHT_TYPE, &stageModel); });
  sys.remove(under);
  delete under;
  SystemManager::gc();
  if (dragon < 0 || won <= 0)
    return zelbench::missing("dragon-result-first", "a result dialog is not registered");
  zelbench::report("dragon-result-first", dragon, "ms", dragon / won,
                   "the won campaign fight's result dialog");
  return 0;
}
