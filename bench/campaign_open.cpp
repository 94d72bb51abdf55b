// The campaign screen's opening with ten chapter maps on the demo packages
// and the software renderer: from the progress reply (the package loaded,
// as the screen loads it when made) through the maps' building to the
// first frame painted with them, the best of several, against the work that
// frame cannot do without: the package's scene 0 and the shown chapter's
// map, their images decoded and painted plainly in one frame.
#include <chrono>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/PVEScene/ChapterScene.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/PVEScene/PVEScene.h"
#include "client/Scene/Util/Page.h"
#include "engine_frame.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {
constexpr int kFrameMs = 16;
constexpr int kRuns = 8;
constexpr int kChapters = 10;
constexpr int kStagesPerChapter = 5;
constexpr int kFrameCap = 2000;
const char* const kPackage = "PVESceneRes.pakx";

// The demo quests hold three chapters: the model gets ten, each open with
// its stages in the demo's first chapter's kinds.
void tenChapters(pve::PVEModel* model) {
  const pve::ChapterModel* first = model->getChapter(0);
  for (int i = model->getChapterSize(); i < kChapters; ++i) {
    auto* c = new pve::ChapterModel();
    c->number = i;
    c->chapterSceneId = i + pve::ChapterModel::kFirstChapterScene;
    for (int j = 0; j < kStagesPerChapter; ++j) {
      auto* s = new pve::StageModel();
      s->number = j;
      s->id = 100000 + i * 100 + j;
      const pve::StageModel* like = first ? first->getStage(j) : nullptr;
      if (like) {
        s->type = like->type;
        s->commonType = like->commonType;
      }
      s->chapter_ptr = c;
      c->stageList.push_back(s);
    }
    model->chapterList.push_back(c);
  }
}

GameSvrClientProto::TPVEProgressRsp openedProgress() {
  GameSvrClientProto::TPVEProgressRsp r;
  for (int c = 0; c < 3; ++c) {
    GameSvrClientProto::TBigGapPVEInfo& ch = r.mapBigGapPVEInfo[c];
    ch.iChapterID = c;
    for (int s = 0; s < 3; ++s) {
      GameSvrClientProto::TPVEMonsterInfo& m = ch.mapPVEMonsterInfo[s];
      m.iChapterID = c;
      m.iStageID = s;
      m.iWinResultValue = 3;
    }
  }
  return r;
}

}  // namespace

int main() {
  if (!zelbench::wanted("campaign-open")) return 0;
  screens::Stage stage;
  if (!stage.ok()) return zelbench::missing("campaign-open", "no stage: " + stage.error());
  LumoGameSystem& sys = stage.system();
  ResManager* res = ResManager::sharedInstance();
  std::vector<double> opened, plain;
  for (int run = 0; run < kRuns; ++run) {
    auto* page = new pve::PVEScene();
    pve::PVEModel* model = page->getController()->getPVEModel();
    tenChapters(model);
    for (pve::ChapterModel* c : model->chapterList) c->isLock = false;
    sys.append(page);
    GameSvrClientProto::TPVEProgressRsp reply = openedProgress();
    auto t0 = std::chrono::steady_clock::now();
    page->getController()->parsePVEProgressMsg(&reply);
    // At least one frame: the figure ends with the built screen painted.
    int frames = 0;
    do {
      TestClock::advance(kFrameMs);
      zelbench::engineFrame(sys, kFrameMs / 1000.0f);
    } while (!page->isLoaded() && ++frames < kFrameCap);
    opened.push_back(zelbench::msSince(t0));
    if (!page->isLoaded() || page->getChapterScenes().size() != static_cast<size_t>(kChapters))
      return zelbench::missing("campaign-open", "the screen did not build its ten maps");
    const int shown = page->getPage()->getCurPageIndex();
    const int mapScene = page->getChapterScenes()[size_t(shown)]->getChapterModel()->chapterSceneId;
    sys.remove(page);
    delete page;
    SystemManager::gc();

    // The reference: the package afresh (its images not decoded yet), then,
    // timed, its scene 0 over the shown chapter's map, plainly.
    res->removeRes(kPackage);
    CProject* project = res->loadRes(kPackage);
    t0 = std::chrono::steady_clock::now();
    StudioWindow* map = new StudioWindow();
    map->setProject(project);
    map->loadMapScene(mapScene);
    StudioWindow* plainWindow = new StudioWindow();
    plainWindow->setProject(project);
    plainWindow->loadMapScene(pve::PVEScene::kScene);
    sys.append(map);
    sys.append(plainWindow);
    TestClock::advance(kFrameMs);
    zelbench::engineFrame(sys, kFrameMs / 1000.0f);
    plain.push_back(zelbench::msSince(t0));
    sys.remove(plainWindow);
    sys.remove(map);
    delete plainWindow;
    delete map;
    res->releaseRes(kPackage);
    SystemManager::gc();
  }
  double best = opened[0], ref = plain[0];
  for (double t : opened) best = t < best ? t : best;
  for (double t : plain) ref = t < ref ? t : ref;
  zelbench::report("campaign-open", best, "ms", ref > 0 ? best / ref : 0,
                   "painting PVESceneRes.pakx's scene 0 over the shown map");
  return 0;
}
