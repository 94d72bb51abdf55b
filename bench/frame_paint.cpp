// One engine frame at 640 x 1024 on the software renderer: 500 filled
// rectangles and 50 cached text lines, measured to the end of GL work.
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "bench_report.h"

namespace {

struct Rect {
  int x, y, w, h;
  unsigned colour;
};

double paintOnce(const std::vector<Rect>& rects, std::vector<std::unique_ptr<zelframe::GLTextTexture>>& lines) {
  auto t0 = std::chrono::steady_clock::now();
  zelGlLoadIdentity();
  int saved[4];
  zelBeginScissor(0, 0, 640, 1024, saved);
  for (const Rect& r : rects) fillRect(r.x, r.y, r.w, r.h, r.colour, 0);
  for (auto& t : lines)
    drawBitmap(int(t->getGLTextureID()), t->getGLVertexBuffer(), t->getGLTexCoordBuffer());
  zelEndScissor(saved);
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  if (!zelbench::wanted("frame-paint")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(640, 1024)) {
    fprintf(stderr, "frame_paint: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(640);
  setViewHeight(1024);
  initGUIEnv(640, 1024, 0, 0);

  std::mt19937 rng(7);
  std::vector<Rect> rects;
  for (int i = 0; i < 500; ++i) {
    int w = 20 + int(rng() % 200), h = 20 + int(rng() % 200);
    rects.push_back(Rect{int(rng() % 600), int(rng() % 1000), w, h, unsigned(0x80000000u | (rng() & 0xFFFFFFu))});
  }
  const std::string gbk = ZAduzev::G_CodeConverter::toGbk("主公，第");
  std::vector<std::unique_ptr<zelframe::GLTextTexture>> lines;
  for (int i = 0; i < 50; ++i) {
    lines.emplace_back(new zelframe::GLTextTexture);
    std::string text = gbk + std::to_string(i) + ZAduzev::G_CodeConverter::toGbk(" 行文字在这里");
    drawText(*lines.back(), text.c_str(), 10, 10 + i * 20, 0xFFFFFFFFu, 24, 0, 0, 0.0f);
  }
  paintOnce(rects, lines);  // warm up
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) times.push_back(paintOnce(rects, lines));
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  zelbench::report("frame-paint", median, "ms", median / 16.7, "16.7ms-budget");
  return 0;
}
