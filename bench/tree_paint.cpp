// One paint of a 2,000-component tree at 640 x 1024 on the software
// renderer: 40 panels of 49 cells, with fills, frames, some alpha, clips,
// rotations and scales, measured to the end of GL work.
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "bench_report.h"

using namespace zelframe;

int main() {
  if (!zelbench::wanted("tree-paint")) return 0;
  HeadlessGL gl;
  if (!gl.create(640, 1024)) {
    std::fprintf(stderr, "tree_paint: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);

  std::vector<std::unique_ptr<Component>> all;
  auto make = [&all]() {
    all.emplace_back(new Component());
    return all.back().get();
  };
  Component* root = make();
  root->setSize(640, 1024);
  root->setBackColor((int)0xFF202020);
  for (int p = 0; p < 40; ++p) {
    Component* panel = make();
    panel->initBound((p % 5) * 128, (p / 5) * 128, 120, 120);
    panel->setBackColor((int)0xFF404080);
    panel->setFrameColor((int)0xFFFFFFFF);
    panel->setClipRectSetting(p % 2 == 0);
    if (p % 4 == 1) panel->setAlpha(0.8f);
    root->append(panel);
    for (int k = 0; k < 49; ++k) {
      Component* cell = make();
      cell->initBound((k % 7) * 17, (k / 7) * 17, 15, 15);
      cell->setBackColor((int)(0xFF000000u | (unsigned)(k * 5000 + p * 97)));
      if (k % 10 == 3) cell->setRotate(30, 7, 7);
      if (k % 10 == 7) {
        cell->setScaleCenter(7, 7);
        cell->setScale(1.2f);
      }
      panel->append(cell);
    }
  }
  auto paint = [&]() {
    auto t0 = std::chrono::steady_clock::now();
    zelGlLoadIdentity();
    int saved[4];
    zelBeginScissor(0, 0, 640, 1024, saved);
    root->draw();
    zelEndScissor(saved);
    glFinish();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  paint();  // warm up
  std::vector<double> us;
  for (int i = 0; i < 20; ++i) us.push_back(paint());
  std::sort(us.begin(), us.end());
  zelbench::report("tree-paint", us[us.size() / 2], "us");
  for (auto& c : all) c->removeAll();
  return 0;
}
