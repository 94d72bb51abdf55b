#include "ZEL_Platform/platform/zelRender.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "base/util/zelLog.h"
#include "support/gl/GLFixture.h"

namespace {

using zeltest::GLTest;
using zeltest::Pixel;

bool isRed(Pixel p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool isBlack(Pixel p) { return p.r < 20 && p.g < 20 && p.b < 20; }

class RenderTest : public GLTest {};

TEST_F(RenderTest, ZoomIsScreenOverViewPerAxis) {
  ZEL_START_GL(1536, 2048, 640, 1024);
  EXPECT_FLOAT_EQ(getWidthZoom(), 2.4f);
  EXPECT_FLOAT_EQ(getHeightZoom(), 2.0f);
  EXPECT_EQ(getScreenWidth(), 1536);
  EXPECT_EQ(getScreenHeight(), 2048);
  EXPECT_FALSE(zelGetGLRenderer().empty());
  int box[4];
  zelGetScissorBox(box);
  EXPECT_EQ(box[2], 1536);
  EXPECT_EQ(box[3], 2048);
}

TEST_F(RenderTest, FillRectStretchesEachAxisByItsOwnZoom) {
  ZEL_START_GL(64, 128, 32, 32);  // zoom 2 across, 4 down
  zelResetDrawCount();
  fillRect(4, 4, 8, 8, 0xFFFF0000u, 0);
  EXPECT_EQ(zelGetDrawCount(), 1);
  auto px = readPixels();
  // Logical (4, 4)-(12, 12) covers physical x 8..23 and y 16..47, y downwards.
  EXPECT_TRUE(isRed(atIn(px, 8, 16)));
  EXPECT_TRUE(isRed(atIn(px, 23, 47)));
  EXPECT_TRUE(isBlack(atIn(px, 7, 30)));
  EXPECT_TRUE(isBlack(atIn(px, 24, 30)));
  EXPECT_TRUE(isBlack(atIn(px, 15, 15)));
  EXPECT_TRUE(isBlack(atIn(px, 15, 48)));
}

// A draw that cannot change a pixel is not made: at alpha 0, of a clear
// colour, or wholly outside the scissor box (known while nothing is
// rotated or scaled); one that reaches into the box is.
TEST_F(RenderTest, DrawsThatCannotShowAreNotMade) {
  ZEL_START_GL(64, 64, 32, 32);  // zoom 2
  zelResetDrawCount();
  fillRect(0, 0, 4, 4, 0x00FF0000u, 0);
  zelBeginAlpha(0.0f);
  fillRect(0, 0, 4, 4, 0xFFFF0000u, 0);
  drawBitmap(1, 8, 8, 0, 0, 4, 4, 0, 0, 8, 0, 0, 8, 8, 8);
  zelEndAlpha();
  EXPECT_EQ(zelGetDrawCount(), 0);
  int saved[4];
  zelGlTranslate(4, 4);
  zelBeginScissor(0, 0, 8, 8, saved);     // view (4, 4)-(12, 12)
  fillRect(8, 0, 4, 4, 0xFFFF0000u, 0);   // right of it
  fillRect(0, 8, 4, 4, 0xFFFF0000u, 0);   // below it
  fillRect(-4, 0, 4, 4, 0xFFFF0000u, 0);  // left of it
  fillRect(0, -4, 4, 4, 0xFFFF0000u, 0);  // above it
  EXPECT_EQ(zelGetDrawCount(), 0);
  fillRect(7, 7, 4, 4, 0xFFFF0000u, 0);  // its corner
  EXPECT_EQ(zelGetDrawCount(), 1);
  zelBeginRotate(90.0f, 0, 0);
  fillRect(-20, 0, 4, 4, 0xFFFF0000u, 0);  // turned: left to the renderer
  zelEndRotate();
  EXPECT_EQ(zelGetDrawCount(), 2);
  zelEndScissor(saved);
  zelGlTranslate(-4, -4);
  auto px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 22, 22)));  // the corner's pixels, in the box
  EXPECT_TRUE(isBlack(atIn(px, 24, 24)));
}

TEST_F(RenderTest, TranslateMovesTheCursorAndDrawing) {
  ZEL_START_GL(32, 32);
  zelGlTranslate(10, 5);
  zelGlTranslate(2, 3);
  int cx = 0, cy = 0;
  zelGetCursorPos(cx, cy);
  EXPECT_EQ(cx, 12);
  EXPECT_EQ(cy, 8);
  fillRect(0, 0, 2, 2, 0xFFFF0000u, 0);
  auto px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 12, 8)));
  EXPECT_TRUE(isRed(atIn(px, 13, 9)));
  EXPECT_TRUE(isBlack(atIn(px, 11, 8)));
  EXPECT_TRUE(isBlack(atIn(px, 12, 10)));
  zelGlLoadIdentity();
  zelGetCursorPos(cx, cy);
  EXPECT_EQ(cx + cy, 0);
}

TEST_F(RenderTest, TintAndAlphaMultiplyAndUnwind) {
  ZEL_START_GL(16, 16);
  zelBeginAlpha(0.5f);
  zelBeginTexColor(int(0x80FFFFFFu));
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_NEAR(c[3], 0.25f, 0.01f);
  EXPECT_NEAR(zelGetCurrentAlpha(), 0.25f, 0.01f);
  EXPECT_EQ(unsigned(zelGetTexColor()), 0x80FFFFFFu);
  zelEndTexColor();
  zelEndAlpha();
  EXPECT_FLOAT_EQ(zelGetCurrentAlpha(), 1.0f);
  EXPECT_EQ(unsigned(zelGetTexColor()), 0xFFFFFFFFu);
  // Ending with empty stacks keeps what is there.
  zelEndAlpha();
  zelEndTexColor();
  EXPECT_FLOAT_EQ(zelGetCurrentAlpha(), 1.0f);
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_FLOAT_EQ(c[3], 1.0f);
}

TEST_F(RenderTest, FillUnderAlphaBlendsOntoWhatIsThere) {
  ZEL_START_GL(16, 16);
  zelBeginAlpha(0.5f);
  fillRect(0, 0, 16, 16, 0x80FFFFFFu, 0);  // 0.5 x 128/255 of white over black
  zelEndAlpha();
  Pixel p = at(8, 8);
  EXPECT_NEAR(p.r, 64, 3);
  EXPECT_NEAR(p.g, 64, 3);
  fillRect(0, 0, 8, 16, 0xFF0000FFu, 0);  // opaque blue replaces it
  p = at(2, 2);
  EXPECT_EQ(p.b, 255);
  EXPECT_EQ(p.r, 0);
}

TEST_F(RenderTest, NestedScissorsIntersectAndAnOutsideChildDrawsNothing) {
  ZEL_START_GL(64, 64);
  int parentSaved[4], childSaved[4], box[4];
  zelGlTranslate(10, 10);
  zelBeginScissor(0, 0, 20, 20, parentSaved);  // physical x 10..29, rows 10..29
  zelGetScissorBox(box);
  EXPECT_EQ(box[0], 10);
  EXPECT_EQ(box[1], 64 - 30);
  EXPECT_EQ(box[2], 20);
  EXPECT_EQ(box[3], 20);

  zelGlTranslate(15, 15);
  zelBeginScissor(0, 0, 20, 20, childSaved);  // only 25..29 of it is inside the parent
  zelGetScissorBox(box);
  EXPECT_EQ(box[0], 25);
  EXPECT_EQ(box[2], 5);
  EXPECT_EQ(box[3], 5);
  fillRect(-100, -100, 300, 300, 0xFFFF0000u, 0);
  zelEndScissor(childSaved);

  zelGlTranslate(100, 100);
  int outsideSaved[4];
  zelBeginScissor(0, 0, 10, 10, outsideSaved);
  zelGetScissorBox(box);
  EXPECT_EQ(box[2], 0);
  EXPECT_EQ(box[3], 0);
  fillRect(-300, -300, 600, 600, 0xFF00FF00u, 0);
  zelEndScissor(outsideSaved);
  zelGlTranslate(-115, -115);
  zelEndScissor(parentSaved);
  zelGetScissorBox(box);
  EXPECT_EQ(box[2], 64);

  auto px = readPixels();
  int red = 0, green = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Pixel p = atIn(px, x, y);
      if (isRed(p)) {
        ++red;
        EXPECT_TRUE(x >= 25 && x < 30 && y >= 25 && y < 30) << x << "," << y;
      }
      if (p.g > 100) ++green;
    }
  EXPECT_EQ(red, 25);
  EXPECT_EQ(green, 0);
}

TEST_F(RenderTest, ScissorFollowsTheZoom) {
  ZEL_START_GL(64, 128, 32, 32);
  int saved[4], box[4];
  zelBeginScissor(2, 3, 4, 5, saved);
  zelGetScissorBox(box);
  EXPECT_EQ(box[0], 4);
  EXPECT_EQ(box[1], 128 - 20 - 12);
  EXPECT_EQ(box[2], 8);
  EXPECT_EQ(box[3], 20);
  zelEndScissor(saved);
}

TEST_F(RenderTest, BitmapCornersMapTexelsTheRightWayUp) {
  ZEL_START_GL(4, 4);
  // 2 x 2 texture, first row on top: red green / blue white.
  const uint8_t tex[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex);
  drawBitmap(int(id), 2, 2, 0, 0, 4, 4, 0, 0, 2, 0, 0, 2, 2, 2);
  auto px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 0, 0)));
  EXPECT_EQ(atIn(px, 3, 0).g, 255);
  EXPECT_EQ(atIn(px, 0, 3).b, 255);
  EXPECT_EQ(atIn(px, 0, 3).r, 0);
  EXPECT_EQ(atIn(px, 3, 3).r, 255);
  EXPECT_EQ(atIn(px, 3, 3).b, 255);
  // Mirrored corners flip the picture.
  clear();
  drawBitmap(int(id), 2, 2, 0, 0, 4, 4, 2, 0, 0, 0, 2, 2, 0, 2);
  EXPECT_EQ(at(0, 0).g, 255);
  glDeleteTextures(1, &id);
}

TEST_F(RenderTest, OutlineAndLineStayOnTheirEdges) {
  ZEL_START_GL(32, 32);
  drawRect(4, 4, 20, 20, 0xFFFF0000u, 0);
  drawLine(2, 28, 28, 28, 0xFF00FF00u, 1);
  auto px = readPixels();
  EXPECT_TRUE(isBlack(atIn(px, 14, 14)));  // inside stays empty
  int redOnLeftEdge = 0, greenNearLine = 0;
  for (int y = 6; y < 22; ++y) redOnLeftEdge += isRed(atIn(px, 4, y)) ? 1 : 0;
  for (int y = 26; y < 30; ++y) greenNearLine += atIn(px, 15, y).g > 200 ? 1 : 0;
  EXPECT_GE(redOnLeftEdge, 14);
  EXPECT_EQ(greenNearLine, 1);
  EXPECT_TRUE(isBlack(atIn(px, 15, 20)));
}

TEST_F(RenderTest, ScaleAndRotateAboutTheirCentreAndUnwind) {
  ZEL_START_GL(32, 32);
  zelBeginScale(2.0f, 2.0f, 1.0f, 8, 8);
  fillRect(4, 4, 8, 8, 0xFFFF0000u, 0);  // logical 4..12 grows to 0..16 about (8, 8)
  zelEndScale();
  auto px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 1, 1)));
  EXPECT_TRUE(isRed(atIn(px, 15, 15)));
  EXPECT_TRUE(isBlack(atIn(px, 17, 17)));

  clear();
  zelBeginRotate(90.0f, 16, 16);
  fillRect(16, 0, 16, 4, 0xFFFF0000u, 0);  // a bar at the top right turns to the left edge
  zelEndRotate();
  fillRect(28, 28, 4, 4, 0xFF00FF00u, 0);  // after the end nothing is turned
  px = readPixels();
  EXPECT_TRUE(isRed(atIn(px, 2, 8)));
  EXPECT_TRUE(isBlack(atIn(px, 24, 2)));
  EXPECT_EQ(atIn(px, 30, 30).g, 255);
}

std::string toGbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// Ink per row of the drawable, top row first.
std::vector<int> inkRows(const GLTest& t, const std::vector<uint8_t>& px, int w, int h) {
  std::vector<int> rows(size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[size_t(y)] += px[(size_t(y) * size_t(w) + size_t(x)) * 4] > 128;
  (void)t;
  return rows;
}

class TextDrawTest : public GLTest {
 protected:
  // Index of the widest inked row, relative to the inked band: <0.5 means upper half.
  double widestRowPosition(const char* gbk) {
    clear();
    zelframe::GLTextTexture t;
    drawText(t, gbk, 4, 4, 0xFFFFFFFFu, 40, 0, 0, 0);
    EXPECT_NE(t.getGLTextureID(), 0u);
    drawBitmap(int(t.getGLTextureID()), t.getGLVertexBuffer(), t.getGLTexCoordBuffer());
    auto rows = inkRows(*this, readPixels(), width(), height());
    int first = -1, last = -1, widest = 0;
    for (int y = 0; y < height(); ++y) {
      if (rows[size_t(y)] == 0) continue;
      if (first < 0) first = y;
      last = y;
      if (rows[size_t(y)] > rows[size_t(widest)]) widest = y;
    }
    if (first < 0 || last == first) return -1;
    return double(widest - first) / double(last - first);
  }
};

TEST_F(TextDrawTest, TextIsDrawnTheRightWayUp) {
  ZEL_START_GL(128, 64);
  double t = widestRowPosition("T");
  double l = widestRowPosition("L");
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 0.3) << "the bar of T belongs at the top";
  EXPECT_GT(l, 0.7) << "the foot of L belongs at the bottom";
}

TEST_F(TextDrawTest, ChineseTextGetsATextureSizedToItsMeasure) {
  ZEL_START_GL(128, 64);
  const std::string gbk = toGbk("主公");
  zelframe::GLTextTexture t;
  drawText(t, gbk.c_str(), 3, 5, 0xFFFFFF00u, 24, 0, 0, 0);
  ASSERT_NE(t.getGLTextureID(), 0u);
  EXPECT_EQ(t.getX(), 3);
  EXPECT_EQ(t.getY(), 5);
  EXPECT_EQ(t.getWidth(), getCharWidth(gbk.c_str(), 24));
  EXPECT_GE(t.getWidth(), 48);
  EXPECT_GE(t.getHeight(), 24);
  EXPECT_EQ(t.getTextureWidth(), t.getWidth());
  EXPECT_EQ(t.getRegion().y, 0);
  drawBitmap(int(t.getGLTextureID()), t.getGLVertexBuffer(), t.getGLTexCoordBuffer());
  auto px = readPixels();
  int yellow = 0, outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      Pixel p = atIn(px, x, y);
      bool ink = p.r > 128;
      if (ink && p.g > 128 && p.b < 40) ++yellow;
      bool inQuad = x >= 3 && x < 3 + t.getWidth() && y >= 5 && y < 5 + t.getHeight();
      if (ink && !inQuad) ++outside;
    }
  EXPECT_GT(yellow, 50);
  EXPECT_EQ(outside, 0);
  t.clear();
  EXPECT_EQ(t.getGLTextureID(), 0u);
}

TEST_F(TextDrawTest, EmptyTextCreatesNoTexture) {
  ZEL_START_GL(16, 16);
  zelframe::GLTextTexture t;
  drawText(t, "", 0, 0, 0xFFFFFFFFu, 20, 0, 0, 0);
  drawText(t, nullptr, 0, 0, 0xFFFFFFFFu, 20, 0, 0, 0);
  EXPECT_EQ(t.getGLTextureID(), 0u);
  EXPECT_EQ(t.getWidth(), 0);
}

// A line of any length is cut to the widest text texture (logged), its
// start drawn as it would be alone; a font too tall for a texture is
// refused (logged). Neither throws.
TEST_F(TextDrawTest, AnyLineIsCutToTheWidestTextureOrRefused) {
  ZEL_START_GL(128, 64);
  const int side = zelTextTextureSide();
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  EXPECT_EQ(side, std::min(int(largest), 16384));
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char*, const char* text) { lines.push_back(text); });
  const std::string cut = "is cut to the " + std::to_string(side) + " pixels";
  std::string chinese;
  for (int i = 0; i < 4 * 1024 * 1024; ++i) chinese += toGbk("主");
  struct Case {
    std::string gbk;
    unsigned size;
    std::string said;
  } cases[] = {
      {std::string(16 * 1024 * 1024, 'A'), 24, cut},
      {chinese, 24, cut},
      // Characters that measure nothing are cut all the same.
      {std::string(size_t(side) + 100, '\n') + "AB", 24, cut},
      {"A", 5000, "more than a text texture holds: not drawn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    zelframe::flushLog();
    lines.clear();
    zelframe::GLTextTexture t;
    EXPECT_NO_THROW(drawText(t, c.gbk.c_str(), 0, 0, 0xFFFFFFFFu, c.size, 0, 0, 0));
    EXPECT_LE(t.getTextureWidth(), side);
    bool said = false;
    for (const std::string& line : lines) said = said || line.find(c.said) != std::string::npos;
    EXPECT_TRUE(said);
    t.clear();
  }
  // The cut line is as wide as the widest texture allows, as high as its start.
  zelframe::GLTextTexture whole, start;
  drawText(whole, std::string(100000, 'W').c_str(), 0, 0, 0xFFFFFFFFu, 20, 0, 0, 0);
  drawText(start, std::string(10, 'W').c_str(), 0, 0, 0xFFFFFFFFu, 20, 0, 0, 0);
  EXPECT_GT(whole.getTextureWidth(), side - start.getTextureWidth());
  EXPECT_LE(whole.getTextureWidth(), side);
  EXPECT_EQ(whole.getTextureHeight(), start.getTextureHeight());
  zelframe::setLogHook(nullptr);
}

TEST(TextTexture, InitPlacesVerticesCoordinatesAndRegion) {
  zelframe::GLTextTexture t;
  t.initTextTexture(0, 10, 20, 30, 40, 64, 128);
  const float* v = t.getGLVertexBuffer().getBuffer();
  const float wantV[12] = {10, -60, 0, 40, -60, 0, 10, -20, 0, 40, -20, 0};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(v[i], wantV[i]) << i;
  const float* c = t.getGLTexCoordBuffer().getBuffer();
  const float wantC[8] = {0, 0, 30.0f / 64, 0, 0, 40.0f / 128, 30.0f / 64, 40.0f / 128};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(c[i], wantC[i]) << i;
  EXPECT_EQ(t.getRegion().y, 88);
  EXPECT_EQ(t.getRegion().texWidth, 64);
  EXPECT_EQ(t.getTextureWidth(), 30);
  EXPECT_EQ(t.getTextureHeight(), 40);
  EXPECT_FALSE(t.isNeedAddList());
}

TEST(RgbColour, FromIntTakesTheLowThreeBytes) {
  zelframe::Rgb c = zelframe::Rgb::fromIntColor(0x12FF8000u);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 128.0f / 255, 1e-6);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
}

}  // namespace
