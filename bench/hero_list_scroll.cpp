// A list of 200 hero rows (heads, names, profession, quality frames, rank
// badges, values and train buttons over the demo heroes package) scrolled
// by a drag on the screens harness's stage: the median painted frame (the
// drag step, the frame's work and its paint, to the end of GL work)
// against the same frames' pictures drawn minimally (gles_minimal.h).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "engine_frame.h"
#include "gles_replay.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

constexpr int kRows = 200;
constexpr int kWarmFrames = 60, kFrames = 300;
constexpr float kFrameSecs = 1.0f / 60;
constexpr int kDragStep = 7, kDragTop = 100, kDragBottom = 900, kDragX = 300;

}  // namespace

int main() {
  if (!zelbench::wanted("hero-list-scroll")) return 0;
  screens::Stage stage;
  if (!stage.ok()) {
    return zelbench::missing("hero-list-scroll", stage.error());
  }
  LumoGameSystem& sys = stage.system();
  auto* page = new StudioWindow();
  page->setProject(ResManager::sharedInstance()->loadRes("Heros.pakx"));
  page->loadMapScene(0);
  CABase* listArea = page->getBaseInLayout(0, 10);
  CABase* rowArea = page->getBaseInLayout(0, 11);
  std::vector<THeroParam*>& heroes = HeroModel::sharedModel()->getHeroParamList();
  if (!listArea || !rowArea || heroes.empty()) {
    return zelbench::missing("hero-list-scroll", "no list scene or no demo heroes");
  }
  std::vector<std::unique_ptr<HeroListItem>> rows;
  std::vector<Component*> raw;
  for (int i = 0; i < kRows; ++i) {
    rows.emplace_back(new HeroListItem(heroes[size_t(i) % heroes.size()]));
    HeroListItem* row = rows.back().get();
    row->initBound(rowArea->getX() - listArea->getX(), rowArea->getY(), rowArea->getWidth(),
                   rowArea->getHeight());
    row->init(page, nullptr, rowArea);
    raw.push_back(row);
  }
  auto* list = new List();
  list->initBound(listArea->getX(), listArea->getY(), listArea->getWidth(), listArea->getHeight());
  list->setList(List::IMPLICIT, raw);
  page->append(list);
  stage.adopt(page);

  int y = kDragBottom;
  list->touchEventDown(kDragX, y);
  auto frame = [&]() {
    y -= kDragStep;
    if (y < kDragTop) {  // a new drag from the bottom
      list->touchEventUp(kDragX, y);
      list->stopScroll();
      y = kDragBottom;
      list->touchEventDown(kDragX, y);
    }
    list->touchEventMoved(kDragX, y);
    stage.advance(int(kFrameSecs * 1000));
    zelbench::engineFrame(sys, kFrameSecs);
  };
  for (int i = 0; i < kWarmFrames; ++i) frame();
  zelbench::FramePair frames("hero-list-scroll");
  for (int i = 0; i < kFrames; ++i) frames.run(frame);
  frames.report();
  page->remove(list);
  delete list;
  rows.clear();
  ResManager::sharedInstance()->releaseRes("Heros.pakx");
  return 0;
}
