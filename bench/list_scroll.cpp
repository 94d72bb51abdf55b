// Scrolling a 1,000-row list of text rows: one frame is a drag step, the
// list's handle and its paint, measured to the end of GL work, against
// the same frames' pictures drawn minimally (gles_minimal.h).
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "base/system/zelTime.h"
#include "bench_report.h"
#include "gles_replay.h"

int main() {
  if (!zelbench::wanted("list-scroll")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(640, 1024)) {
    fprintf(stderr, "list_scroll: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);
  zelframe::TestClock::setFake(1700000000000ull);

  std::vector<std::unique_ptr<zelframe::StringItem>> rows;
  std::vector<zelframe::Component*> raw;
  for (int i = 0; i < 1000; i++) {
    rows.emplace_back(new zelframe::StringItem());
    rows.back()->setSize(600, 0);
    rows.back()->setString(
        ("Row " + std::to_string(i) + " of the ranking, score " + std::to_string(i * 37)).c_str());
    raw.push_back(rows.back().get());
  }
  zelframe::List list;
  list.setSize(640, 1024);
  list.setList(zelframe::List::IMPLICIT, raw);

  list.touchEventDown(100, 900);
  int y = 900;
  auto frame = [&]() {
    y -= 7;
    if (y < 100) {  // start a new drag from the bottom
      list.touchEventUp(100, y);
      list.stopScroll();
      y = 900;
      list.touchEventDown(100, y);
    }
    list.touchEventMoved(100, y);
    zelframe::TestClock::advance(16);
    list.handle(0.016f);
    zelGlLoadIdentity();
    list.draw();
    glFinish();
  };
  for (int i = 0; i < 60; i++) frame();  // every visible row rendered once
  zelbench::FramePair frames("list-scroll");
  for (int i = 0; i < 300; i++) frames.run(frame);
  frames.report();
  zelframe::TestClock::useReal();
  return 0;
}
