// One engine frame at 640 x 1024 on the software renderer: 500 filled
// rectangles and 50 cached text lines, measured to the end of GL work, as a
// ratio to the same rectangles and text textures drawn with plain GL ES
// calls (one quad each, the same blending, scissor and matrices) in the same
// run, so the figure tells what the engine adds to the GL work itself.
#include <GLES/gl.h>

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

constexpr int kWidth = 640, kHeight = 1024;
constexpr int kRects = 500, kLines = 50;
constexpr int kRounds = 30;

struct Rect {
  int x, y, w, h;
  unsigned colour;
};

using Lines = std::vector<std::unique_ptr<zelframe::GLTextTexture>>;

double enginePaint(const std::vector<Rect>& rects, const Lines& lines) {
  auto t0 = std::chrono::steady_clock::now();
  zelGlLoadIdentity();
  int saved[4];
  zelBeginScissor(0, 0, kWidth, kHeight, saved);
  for (const Rect& r : rects) fillRect(r.x, r.y, r.w, r.h, r.colour, 0);
  for (auto& t : lines)
    drawBitmap(int(t->getGLTextureID()), t->getGLVertexBuffer(), t->getGLTexCoordBuffer());
  zelEndScissor(saved);
  glFinish();
  return zelbench::msSince(t0);
}

// The same pixels with nothing but GL ES: the engine's matrices (the model
// view moved down by the view height, y negated), its blending, one scissor.
double plainPaint(const std::vector<Rect>& rects, const Lines& lines) {
  auto t0 = std::chrono::steady_clock::now();
  glLoadIdentity();
  glTranslatef(0.0f, float(kHeight), 0.0f);
  glScissor(0, 0, kWidth, kHeight);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  for (const Rect& r : rects) {
    const float l = float(r.x), t = -float(r.y), rt = float(r.x + r.w), b = -float(r.y + r.h);
    const GLfloat quad[8] = {l, t, rt, t, l, b, rt, b};
    glColor4ub(GLubyte(r.colour >> 16), GLubyte(r.colour >> 8), GLubyte(r.colour), GLubyte(r.colour >> 24));
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (auto& t : lines) {
    glBindTexture(GL_TEXTURE_2D, t->getGLTextureID());
    glVertexPointer(3, GL_FLOAT, 0, t->getGLVertexBuffer().getBuffer());
    glTexCoordPointer(2, GL_FLOAT, 0, t->getGLTexCoordBuffer().getBuffer());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glFinish();
  return zelbench::msSince(t0);
}

}  // namespace

int main() {
  if (!zelbench::wanted("frame-paint")) return 0;
  zelframe::HeadlessGL gl;
  if (!gl.create(kWidth, kHeight)) {
    fprintf(stderr, "frame_paint: %s\n", gl.error().c_str());
    return 1;
  }
  setViewWidth(kWidth);
  setViewHeight(kHeight);
  initGUIEnv(kWidth, kHeight, 0, 0);

  std::mt19937 rng(7);
  std::vector<Rect> rects;
  for (int i = 0; i < kRects; ++i) {
    int w = 20 + int(rng() % 200), h = 20 + int(rng() % 200);
    rects.push_back(
        Rect{int(rng() % 600), int(rng() % 1000), w, h, unsigned(0x80000000u | (rng() & 0xFFFFFFu))});
  }
  const std::string gbk = ZAduzev::G_CodeConverter::toGbk("主公，第");
  Lines lines;
  for (int i = 0; i < kLines; ++i) {
    lines.emplace_back(new zelframe::GLTextTexture);
    std::string text = gbk + std::to_string(i) + ZAduzev::G_CodeConverter::toGbk(" 行文字在这里");
    drawText(*lines.back(), text.c_str(), 10, 10 + i * 20, 0xFFFFFFFFu, 24, 0, 0, 0.0f);
  }
  enginePaint(rects, lines);  // warm up both
  plainPaint(rects, lines);
  // Taken in turns, so that a slower stretch of the machine hits both.
  std::vector<double> engine, plain;
  for (int i = 0; i < kRounds; ++i) {
    engine.push_back(enginePaint(rects, lines));
    plain.push_back(plainPaint(rects, lines));
  }
  const double e = zelbench::median(engine), p = zelbench::median(plain);
  zelbench::report("frame-paint", e, "ms", e / p, "plain-gles");
  return 0;
}
