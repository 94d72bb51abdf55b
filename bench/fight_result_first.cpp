// The won campaign fight's result dialog with a 50-entry reward bag on the
// demo packages and the software renderer: from the dialog's making (the
// model's conversion, its layout, the win animation's start) to its first
// painted frame, the best of several, against six frames of 16.7 ms.
#include <chrono>
#include <cstdio>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/FightResultScene.h"
#include "engine_frame.h"
#include "server/FightFixtures.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {
constexpr double kBudgetMs = 6 * 16.7;
constexpr int kFrameMs = 16;
constexpr int kRewards = 50;
constexpr int kRuns = 15;
// The demo equipment rows run from 500.
constexpr int kFirstEquip = 500, kEquipRows = 12;
}  // namespace

int main() {
  if (!zelbench::wanted("fight-result-first")) return 0;
  screens::Stage stage;
  GameSvrClientProto::TPVERsp fight;
  if (!stage.ok() || !zeltest::fightFixtureReply("basic", fight)) {
    return zelbench::missing("fight-result-first", "no stage or no basic fixture");
  }
  fight.stRewardBag.vecEquip.clear();
  fight.stRewardBag.vecSoul.clear();
  for (int i = 0; i < kRewards; ++i) {
    GameSvrClientProto::TEquipmentInfo e;
    e.iID = 1000 + i;
    e.iEquipId = kFirstEquip + i % kEquipRows;
    fight.stRewardBag.vecEquip.push_back(e);
  }
  DataCenter::sharedDataCenter()->updatePVEFightInfo(fight);
  LumoGameSystem& sys = stage.system();
  StudioWindow* under = new StudioWindow();
  under->setSize(screens::kScreenW, screens::kScreenH);
  SystemManager::show(under);
  StageModel stageModel;
  stageModel.id = 1;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    auto t0 = std::chrono::steady_clock::now();
    StudioDialog* d = FightRegistry::makeResultDialog(PVE_FIGHT_TYPE, &stageModel);
    if (!d) {
      return zelbench::missing("fight-result-first", "no campaign result dialog registered");
    }
    d->show(under);
    TestClock::advance(kFrameMs);
    zelbench::engineFrame(sys, kFrameMs / 1000.0f);
    times.push_back(zelbench::msSince(t0));
    under->removePopComponent(d);
    delete d;
    SystemManager::gc();
  }
  double best = times.empty() ? 0 : times[0];
  for (double t : times) best = t < best ? t : best;
  zelbench::report("fight-result-first", best, "ms", best / kBudgetMs, "six frames of 16.7 ms");
  sys.remove(under);
  delete under;
  SystemManager::gc();
  return 0;
}
