// A switch among the lord page's four tabs, each to its painted frame
// (the information, skills, positions and palace tabs in turn; the panels
// already made), against one painted frame of the main city, the medians
// on the screens harness's stage; the first switch to each tab of a new
// page, which makes its panel, against the same (lord-tab-first); and the same switches against their
// frames' pictures drawn minimally (lord-tab-paint).
#include <chrono>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/LordScene/LordScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

constexpr int kLordTabWarm = 8, kLordTabRounds = 120;
constexpr float kLordTabFrameSecs = 1.0f / 60;

void lordFrame(LumoGameSystem& sys, LordScene* page, int tab) {
  if (page) page->showTabByIndex(tab);
  ZelNode::sharedScheduler()->update(kLordTabFrameSecs);
  zelbench::engineFrame(sys, kLordTabFrameSecs);
}

zelbench::FramePair lordFrames(LumoGameSystem& sys, LordScene* page, const char* name) {
  for (int i = 0; i < kLordTabWarm; ++i) lordFrame(sys, page, i % 4);
  zelbench::FramePair frames(name);
  for (int i = 0; i < kLordTabRounds; ++i) frames.run([&] { lordFrame(sys, page, i % 4); });
  return frames;
}

}  // namespace

int main() {
  if (!zelbench::wanted("lord-tab")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("lord-tab", stage.error());
  GuideCenter::sharedInstance()->setGuideEnabled(false);
  LumoGameSystem& sys = stage.system();
  RootScene* root = screens::showRootScene(stage);
  stage.frames(2);
  const double city = lordFrames(sys, nullptr, "main-city").median();

  root->gotoSelf(LORD_TAB_INFO);
  auto* page = dynamic_cast<LordScene*>(root->getMainUI());
  if (!page) return zelbench::missing("lord-tab", "no lord page");
  WaitingAnimation::destroyInstance();
  stage.frames(2);
  // The first switch to each tab the page did not open on: its panel is
  // made then.
  std::vector<double> firstMs;
  for (int tab = 1; tab < 4; ++tab) {
    const auto t0 = std::chrono::steady_clock::now();
    lordFrame(sys, page, tab);
    firstMs.push_back(zelbench::msSince(t0));
  }
  const double first = zelbench::median(firstMs);
  const zelbench::FramePair frames = lordFrames(sys, page, "lord-tab-paint");
  const double tabs = frames.median();
  zelbench::report("lord-tab", tabs, "ms", tabs / city, "a main-city frame");
  zelbench::report("lord-tab-first", first, "ms", first / city, "a main-city frame");
  frames.report();
  return 0;
}
