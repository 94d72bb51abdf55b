// A 1,000-item paged list flung page after page at 640 x 1024: one frame is
// the engine's handle and paint of the list, measured to the end of GL work,
// as a ratio to the 16.7 ms frame budget. Each item is an icon-sized tile
// with a framed background and a count text.
#include <GLES/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "ZEL_Platform/platform/zelTime.h"
#include "bench_report.h"
#include "client/Scene/Util/Page.h"

namespace {
constexpr int kScreenW = 640, kScreenH = 1024;
constexpr int kItems = 1000;
constexpr int kFrames = 120;
constexpr double kFrameBudgetMs = 16.7;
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

  zelframe::Page page(zelframe::UPORDOWN, zelframe::orect(0, 0, kScreenW, kScreenH));
  page.setStartPointAndItemSize(zelframe::opoint(10, 10), zelframe::osize(110, 110));
  page.setLineNumAndPageMaxSHowNum(5, 40);
  page.setLRAndTBDis(16, 16, 10, 10);
  std::vector<std::unique_ptr<zelframe::Component>> tiles;
  std::vector<std::unique_ptr<zelframe::StringItem>> counts;
  for (int i = 0; i < kItems; i++) {
    tiles.emplace_back(new zelframe::Component());
    tiles.back()->setBackColor((int)(0xFF203040u + (unsigned)(i % 7) * 0x00101010u));
    tiles.back()->setFrameColor((int)0xFFE0C060u);
    counts.emplace_back(new zelframe::StringItem());
    counts.back()->setMultiLine(false);
    counts.back()->setString(("x" + std::to_string(i * 3 + 1)).c_str());
    counts.back()->setPosition(50, 80);
    tiles.back()->append(counts.back().get());
    page.addComponent(tiles.back().get(), -1);
  }

  bool forward = true;
  int settlingFrames = 0;
  auto frame = [&]() {
    auto t0 = std::chrono::steady_clock::now();
    if (page.getState() == zelframe::Page::kIdle) {
      // A new fling of three quick moves, past a fifth of the height so
      // that it turns the page, towards the far end and then back.
      if (!page.isCanPageNext()) forward = false;
      if (!page.isCanPagePrev()) forward = true;
      const int dir = forward ? -1 : 1;
      int y = forward ? 800 : 200;
      page.touchEventDown(300, y);
      for (int step : {100, 100, 60}) {
        zelframe::TestClock::advance(4);
        y += dir * step;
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
    return zelbench::msSince(t0);
  };
  for (int i = 0; i < 30; i++) frame();  // warm the glyph cache
  std::vector<double> times;
  for (int i = 0; i < kFrames; i++) times.push_back(frame());
  const double med = zelbench::median(times);
  zelbench::report("paged-list", med, "ms", med / kFrameBudgetMs, "16.7 ms frame budget");
  fprintf(stderr, "paged_list: %d of %d frames settling, page %d of %d\n", settlingFrames, kFrames + 30,
          page.getCurPageIndex(), page.getPageCount());
  page.removeAllPageItem();
  for (auto& t : tiles) t->removeAll();
  zelframe::TestClock::useReal();
  return 0;
}
