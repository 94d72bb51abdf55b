// A 1,000-item paged list flung page after page at 640 x 1024: one frame is
// the engine's handle and paint of the list, measured to the end of GL work,
// as a ratio to the same frames' pictures drawn minimally. Each item is an item icon (image,
// frame and count) from packages written for the run.
#include <GLES/gl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "gles_replay.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/IconPackages.h"
#include "client/Scene/Util/Page.h"
#include "support/package/IconPack.h"
#include "support/package/PackageDir.h"

namespace {
constexpr int kScreenW = 640, kScreenH = 1024;
constexpr int kItems = 1000;
constexpr int kFrames = 120;
constexpr int kQualities = 4;

using namespace zeltest;

class Packages : public zelframe::IconPackageSource {
 public:
  zelframe::CProject* takePackage(const char* name) override {
    auto it = projects.find(name);
    return it == projects.end() ? nullptr : it->second.get();
  }
  void releasePackage(const char*) override {}
  std::map<std::string, std::unique_ptr<zelframe::CProject>> projects;
};

// shop.pakx with an image per quality and a frame per quality, and the
// digits of Character.pakx.
bool writePackages(const PackageDir& dir, Packages& out) {
  IconPack shop("/res/Bench/shop.pakx");
  std::vector<std::pair<int, int>> images, frames;
  for (int q = 0; q < kQualities; q++) {
    images.push_back({60000 + q, shop.image(dir, 90, 90, 0xFF203040u + 0x00301010u * (unsigned)q)});
    frames.push_back({q, shop.image(dir, 100, 100, 0x80E0C060u)});
  }
  shop.table(images);
  for (int t = 1; t < 5; t++) shop.table({});
  shop.table(frames);
  IconPack chars("/res/Bench/Character.pakx");
  const int digit = chars.image(dir, 10, 14, 0xFFFFFFFFu);
  for (int s = 0; s < 24; s++) {
    SpriteRec sp;
    if (s >= 20) sp.actions.assign(11, digit);
    chars.writer.addSprite(sp);
  }
  for (IconPack* p : {&shop, &chars}) {
    if (!dir.put(p->writer, p->path)) return false;
    auto project = std::make_unique<zelframe::CProject>(p->path, 0);
    if (!project->isLoaded()) return false;
    out.projects[p->path.substr(p->path.rfind('/') + 1)] = std::move(project);
  }
  return true;
}
}  // namespace

int main() {
  if (!zelbench::wanted("paged-list")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(kScreenW, kScreenH)) {
    fprintf(stderr, "paged_list: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(kScreenW);
  setViewHeight(kScreenH);
  initGUIEnv(kScreenW, kScreenH, 0, 0);
  zelframe::TestClock::setFake(1700000000000ull);

  PackageDir dir;
  Packages packages;
  if (!writePackages(dir, packages)) {
    fprintf(stderr, "paged_list: could not write the icon packages\n");
    return 1;
  }
  zelframe::setIconPackageSource(&packages);

  zelframe::Page page(zelframe::UPORDOWN, zelframe::orect(0, 0, kScreenW, kScreenH));
  page.setStartPointAndItemSize(zelframe::opoint(10, 10), zelframe::osize(110, 110));
  page.setLineNumAndPageMaxSHowNum(5, 40);
  page.setLRAndTBDis(16, 16, 10, 10);
  std::vector<std::unique_ptr<zelframe::ItemIcon>> icons;
  const zelframe::orect rect(0, 0, 110, 110);
  for (int i = 0; i < kItems; i++) {
    const int q = i % kQualities;
    icons.emplace_back(new zelframe::ItemIcon("", 60000 + q, q, -1, -1));
    icons.back()->init(&rect);
    icons.back()->setItemCount(&rect, i * 3 + 1);
    page.addComponent(icons.back().get(), -1);
  }

  bool forward = true;
  int settlingFrames = 0;
  auto frame = [&]() {
    if (page.getState() == zelframe::Page::kIdle) {
      // A new fling of three quick moves, past a fifth of the height so
      // that it turns the page, towards the far end and then back.
      if (!page.isCanPageNext()) forward = false;
      if (!page.isCanPagePrev()) forward = true;
      const int sign = forward ? -1 : 1;
      int y = forward ? 800 : 200;
      page.touchEventDown(300, y);
      for (int step : {100, 100, 60}) {
        zelframe::TestClock::advance(4);
        y += sign * step;
        page.touchEventMoved(300, y);
      }
      page.touchEventUp(300, y);
    }
    zelframe::TestClock::advance(16);
    page.handle(0.016f);
    if (page.getState() == zelframe::Page::kSettling) settlingFrames++;
    zelGlLoadIdentity();
    page.draw();
    glFinish();
  };
  for (int i = 0; i < 30; i++) frame();  // warm the glyph cache
  zelbench::FramePair frames("paged-list");
  for (int i = 0; i < kFrames; i++) frames.run(frame);
  frames.report();
  fprintf(stderr, "paged_list: %d of %d frames settling, page %d of %d\n", settlingFrames, kFrames + 30,
          page.getCurPageIndex(), page.getPageCount());
  page.removeAllPageItem();
  icons.clear();
  zelframe::setIconPackageSource(nullptr);
  zelframe::TestClock::useReal();
  return 0;
}
