#include "ZEL_Platform/platform/zelRender.h"

#include <GLES/gl.h>
#include <malloc.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelTextRender.h"
#include "base/util/zelLog.h"

using zelframe::GLTexCoordBuffer;
using zelframe::GLTextTexture;
using zelframe::GLVertexBuffer;
using zelframe::Rgb;

namespace {

struct RenderEnv {
  int viewWidth = 0, viewHeight = 0;
  int screenWidth = 0, screenHeight = 0;
  float zoomX = 1.0f, zoomY = 1.0f;
  int offsetX = 0, offsetY = 0;
  int cursorX = 0, cursorY = 0;
  int scissor[4] = {0, 0, 0, 0};
  int texColor = int(0xFFFFFFFFu);
  Rgb rgb;
  float alpha = 1.0f;
  std::vector<int> colorStack;
  std::vector<float> alphaStack;
  std::string renderer, vendor, version;
  int drawCount = 0;
  int transforms = 0;  // rotations and scales begun and not ended
};

RenderEnv& env() {
  static RenderEnv e;
  return e;
}

std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

void applyColor() {
  RenderEnv& e = env();
  glColor4f(e.rgb.r, e.rgb.g, e.rgb.b, e.alpha);
}

// Untextured drawing: texturing and the texture-coordinate array off so the
// driver reads no stale coordinate pointer.
struct Untextured {
  Untextured() {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  ~Untextured() {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
  }
};

}  // namespace

namespace zelframe {

Rgb Rgb::fromIntColor(unsigned c) {
  Rgb out;
  out.r = float((c >> 16) & 0xFF) / 255.0f;
  out.g = float((c >> 8) & 0xFF) / 255.0f;
  out.b = float(c & 0xFF) / 255.0f;
  return out;
}

GLTextTexture::~GLTextTexture() { clear(); }

void GLTextTexture::clear() {
  if (m_texture != 0) {
    GLuint id = m_texture;
    glDeleteTextures(1, &id);
    m_texture = 0;
  }
}

void GLTextTexture::initTextTexture(int textureId, int x, int y, int w, int h, int texW, int texH) {
  m_texture = unsigned(textureId);
  m_x = x;
  m_y = y;
  m_width = w;
  m_height = h;
  float* v = m_vertices.getBuffer();
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  const float vv[12] = {fx, -fy - fh, 0, fx + fw, -fy - fh, 0, fx, -fy, 0, fx + fw, -fy, 0};
  memcpy(v, vv, sizeof vv);
  float* t = m_texCoords.getBuffer();
  const float su = texW ? fw / float(texW) : 0.0f, sv = texH ? fh / float(texH) : 0.0f;
  const float tt[8] = {0, 0, su, 0, 0, sv, su, sv};
  memcpy(t, tt, sizeof tt);
  m_region.x = 0;
  m_region.y = texH - h;
  m_region.width = w;
  m_region.height = h;
  m_region.texWidth = texW;
  m_region.texHeight = texH;
  m_texWidth = w;
  m_texHeight = h;
}

}  // namespace zelframe

void setViewWidth(int w) { env().viewWidth = w; }
void setViewHeight(int h) { env().viewHeight = h; }
int getViewWidth() { return env().viewWidth; }
int getViewHeight() { return env().viewHeight; }
int getScreenWidth() { return env().screenWidth; }
int getScreenHeight() { return env().screenHeight; }
float getWidthZoom() { return env().zoomX; }
float getHeightZoom() { return env().zoomY; }
float getGlobalScreenX() { return float(env().offsetX); }
float getGlobalScreenY() { return float(env().offsetY); }
void zelGetCursorPos(int& x, int& y) {
  x = env().cursorX;
  y = env().cursorY;
}
const std::string& zelGetGLRenderer() { return env().renderer; }
const std::string& zelGetGLVendor() { return env().vendor; }
const std::string& zelGetGLVersion() { return env().version; }
void zelGetScissorBox(int box[4]) { memcpy(box, env().scissor, sizeof env().scissor); }
float zelGetCurrentAlpha() { return env().alpha; }

namespace {
// The GL driver builds each frame's command buffers anew and frees them once
// the frame is drawn. With the allocator's default trim threshold the freed
// heap went back to the system and was faulted in again every frame, which
// took about half of a list frame's main-thread time on the software
// renderer. Keeping that much free heap costs memory, not work.
constexpr int kFrameHeapKeptBytes = 64 << 20;
constexpr int kFrameHeapPadBytes = 16 << 20;
// Setting the trim threshold fixes the allocator's mapping threshold at its
// default (128 KiB): the storage the driver makes for each texture was then
// mapped afresh and faulted in, 3 ms for a 1024 x 1024 picture, and given
// back when the texture went. Blocks up to a 2048 x 2048 RGBA picture come
// from the kept heap instead, whose pages stay mapped for the next one.
constexpr int kHeapBlockMaxBytes = (16 << 20) + (64 << 10);

void keepHeapAcrossFrames() {
#ifdef __GLIBC__
  static const bool kept = mallopt(M_TRIM_THRESHOLD, kFrameHeapKeptBytes) == 1 &&
                           mallopt(M_TOP_PAD, kFrameHeapPadBytes) == 1 &&
                           mallopt(M_MMAP_THRESHOLD, kHeapBlockMaxBytes) == 1;
  (void)kept;
#endif
}
}  // namespace

void initGUIEnv(int screenWidth, int screenHeight, int viewportX, int viewportY) {
  keepHeapAcrossFrames();
  RenderEnv& e = env();
  if (e.viewWidth == 0 || e.viewHeight == 0) {
    fprintf(stderr, "initGUIEnv: the logical view size was never set\n");
    exit(0);
  }
  e.zoomX = float(screenWidth) / float(e.viewWidth);
  e.zoomY = float(screenHeight) / float(e.viewHeight);
  e.screenWidth = screenWidth;
  e.screenHeight = screenHeight;
  e.offsetX = viewportX;
  e.offsetY = viewportY;
  e.renderer = glString(GL_RENDERER);
  e.vendor = glString(GL_VENDOR);
  e.version = glString(GL_VERSION);

  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(viewportX, viewportY, screenWidth, screenHeight);
  glScissor(viewportX, viewportY, screenWidth, screenHeight);
  e.scissor[0] = viewportX;
  e.scissor[1] = viewportY;
  e.scissor[2] = screenWidth;
  e.scissor[3] = screenHeight;
  zelGlOrtho(0.0f, float(e.viewWidth), 0.0f, float(e.viewHeight), -1.0f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  applyColor();
}

void zelGlLoadIdentity() {
  RenderEnv& e = env();
  glLoadIdentity();
  glTranslatef(0.0f, float(e.viewHeight), 0.0f);
  e.cursorX = 0;
  e.cursorY = 0;
}

void zelGlTranslate(int dx, int dy) {
  glTranslatef(float(dx), float(-dy), 0.0f);
  env().cursorX += dx;
  env().cursorY += dy;
}

void zelGlOrtho(float l, float r, float b, float t, float n, float f) { glOrthof(l, r, b, t, n, f); }

void zelBeginRotate(float degrees, int cx, int cy) {
  ++env().transforms;
  glPushMatrix();
  glTranslatef(float(cx), float(-cy), 0.0f);
  glRotatef(degrees, 0.0f, 0.0f, 1.0f);
  glTranslatef(float(-cx), float(cy), 0.0f);
}

void zelEndRotate() {
  if (env().transforms > 0) --env().transforms;
  glPopMatrix();
}

void zelBeginScale(float sx, float sy, float sz, int cx, int cy) {
  ++env().transforms;
  glPushMatrix();
  glTranslatef(float(cx), float(-cy), 0.0f);
  glScalef(sx, sy, sz);
  glTranslatef(float(-cx), float(cy), 0.0f);
}

void zelEndScale() {
  if (env().transforms > 0) --env().transforms;
  glPopMatrix();
}

void zelBeginTexColor(int colour) {
  RenderEnv& e = env();
  e.colorStack.push_back(e.texColor);
  e.alphaStack.push_back(e.alpha);
  e.texColor = colour;
  e.alpha = float((unsigned(colour) >> 24) & 0xFF) / 255.0f * e.alpha;
  e.rgb = Rgb::fromIntColor(unsigned(colour));
  applyColor();
}

void zelEndTexColor() {
  RenderEnv& e = env();
  if (!e.colorStack.empty()) {
    e.texColor = e.colorStack.back();
    e.colorStack.pop_back();
  }
  e.rgb = Rgb::fromIntColor(unsigned(e.texColor));
  if (!e.alphaStack.empty()) {
    e.alpha = e.alphaStack.back();
    e.alphaStack.pop_back();
  }
  applyColor();
}

int zelGetTexColor() { return env().texColor; }

void zelBeginAlpha(float a) {
  assert((a >= 0.0f && a <= 1.0f) && "vAlpha >= 0.0f && vAlpha <= 1.0f");
  RenderEnv& e = env();
  e.alphaStack.push_back(e.alpha);
  e.alpha *= a;
  applyColor();
}

void zelEndAlpha() {
  RenderEnv& e = env();
  if (!e.alphaStack.empty()) {
    e.alpha = e.alphaStack.back();
    e.alphaStack.pop_back();
  }
  applyColor();
}

void zelBeginScissor(int x, int y, int w, int h, int saved[4]) {
  RenderEnv& e = env();
  memcpy(saved, e.scissor, sizeof e.scissor);
  const int A = int(float(x) * e.zoomX), W = int(float(w) * e.zoomX);
  const int B = int(float(y) * e.zoomY), H = int(float(h) * e.zoomY);
  const int px = int(float(A) + float(e.cursorX) * e.zoomX + float(e.offsetX));
  const int py = int(float(e.offsetY) + float(e.viewHeight) * e.zoomY - float(H) -
                     float(e.cursorY) * e.zoomY - float(B));
  int left = px > e.scissor[0] ? px : e.scissor[0];
  int bottom = py > e.scissor[1] ? py : e.scissor[1];
  const int curRight = e.scissor[0] + e.scissor[2], curTop = e.scissor[1] + e.scissor[3];
  const int right = px + W < curRight ? px + W : curRight;
  const int top = py + H < curTop ? py + H : curTop;
  int width = right - left, height = top - bottom;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left < 0) left = 0;
  if (bottom < 0) bottom = 0;
  e.scissor[0] = left;
  e.scissor[1] = bottom;
  e.scissor[2] = width;
  e.scissor[3] = height;
  glScissor(left, bottom, width, height);
}

void zelEndScissor(int saved[4]) {
  RenderEnv& e = env();
  memcpy(e.scissor, saved, sizeof e.scissor);
  glScissor(e.scissor[0], e.scissor[1], e.scissor[2], e.scissor[3]);
}

namespace {

// Whether a draw over the view rectangle [x0, x1) x [y0, y1) (from the
// cursor, y down) can change a pixel: not at alpha 0, which the blend
// leaves unseen, and, while no rotation or scale is on, not wholly outside
// the scissor box. A draw that cannot show still costs the renderer.
bool drawShows(float x0, float y0, float x1, float y1) {
  const RenderEnv& e = env();
  if (e.alpha <= 0.0f) return false;
  if (e.transforms > 0) return true;
  const float cx = float(e.cursorX), cy = float(e.cursorY), vh = float(e.viewHeight);
  const float left = (cx + x0) * e.zoomX + float(e.offsetX), right = (cx + x1) * e.zoomX + float(e.offsetX);
  const float top = float(e.offsetY) + (vh - cy - y0) * e.zoomY;
  const float bottom = float(e.offsetY) + (vh - cy - y1) * e.zoomY;
  const int* box = e.scissor;
  if (box[2] <= 0 || box[3] <= 0) return false;
  return right > float(box[0]) && left < float(box[0] + box[2]) && top > float(box[1]) &&
         bottom < float(box[1] + box[3]);
}

}  // namespace

void zelIncreaseDrawCount() { ++env().drawCount; }
int zelGetDrawCount() { return env().drawCount; }
void zelResetDrawCount() { env().drawCount = 0; }

void drawBitmap(int texture, int texW, int texH, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                int u2, int v2, int u3, int v3) {
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  if (!drawShows(fx, fy, fx + fw, fy + fh)) return;
  // Strip order: bottom left, bottom right, top left, top right.
  const GLfloat verts[8] = {fx, -(fy + fh), fx + fw, -(fy + fh), fx, -fy, fx + fw, -fy};
  const float tw = texW ? float(texW) : 1.0f, th = texH ? float(texH) : 1.0f;
  // Source corners come top left, top right, bottom left, bottom right.
  const GLfloat uv[8] = {float(u2) / tw, float(v2) / th, float(u3) / tw, float(v3) / th,
                         float(u0) / tw, float(v0) / th, float(u1) / tw, float(v1) / th};
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  glVertexPointer(2, GL_FLOAT, 0, verts);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  zelIncreaseDrawCount();
}

void drawBitmap(int texture, GLVertexBuffer const& vertices, GLTexCoordBuffer const& texCoords) {
  // Corners as x, -y, z.
  const float* v = vertices.getBuffer();
  float x0 = v[0], x1 = v[0], y0 = -v[1], y1 = -v[1];
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, v[k * 3]), x1 = std::max(x1, v[k * 3]);
    y0 = std::min(y0, -v[k * 3 + 1]), y1 = std::max(y1, -v[k * 3 + 1]);
  }
  if (!drawShows(x0, y0, x1, y1)) return;
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  glVertexPointer(3, GL_FLOAT, 0, vertices.getBuffer());
  glTexCoordPointer(2, GL_FLOAT, 0, texCoords.getBuffer());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  zelIncreaseDrawCount();
}

void drawRect(int x, int y, int w, int h, unsigned colour, unsigned) {
  const float fx = float(x), fy = float(y), fw = float(w), fh = float(h);
  const GLfloat verts[10] = {fx + 0.1f,   -fy,     fx + 0.1f, 1 - fy - fh, fx + fw,
                             1 - fy - fh, fx + fw, -fy,       fx + 0.1f,   -fy};
  zelBeginTexColor(int(colour));
  {
    Untextured u;
    glVertexPointer(2, GL_FLOAT, 0, verts);
    glDrawArrays(GL_LINE_STRIP, 0, 5);
  }
  zelEndTexColor();
  zelIncreaseDrawCount();
}

void fillRect(int x, int y, int w, int h, unsigned colour, unsigned) {
  if ((colour >> 24) == 0 || !drawShows(float(x), float(y), float(x + w), float(y + h))) return;
  const float l = float(x), t = -float(y), r = float(x + w), b = -float(y + h);
  const GLfloat verts[12] = {l, t, r, t, l, b, r, t, l, b, r, b};
  zelBeginTexColor(int(colour));
  {
    Untextured u;
    glVertexPointer(2, GL_FLOAT, 0, verts);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  zelEndTexColor();
  zelIncreaseDrawCount();
}

void drawLine(int x1, int y1, int x2, int y2, unsigned colour, unsigned width) {
  const GLfloat verts[4] = {float(x1), -float(y1), float(x2 + 1), -float(y2)};
  zelBeginTexColor(int(colour));
  {
    Untextured u;
    glLineWidth(float(width));
    glVertexPointer(2, GL_FLOAT, 0, verts);
    glDrawArrays(GL_LINES, 0, 2);
  }
  zelEndTexColor();
  zelIncreaseDrawCount();
}

namespace {

const int kTextSideCap = 16384;
// A text texture's pixels at most (16 MiB while it is made).
const size_t kTextPixelsCap = size_t(4096) * 1024;

// The bytes of the first `count` characters of a GBK text (a character
// with the high bit set is two bytes; a lead byte at the end is one).
size_t gbkCharacters(const char* gbk, size_t count) {
  size_t at = 0;
  for (size_t n = 0; n < count && gbk[at]; ++n) at += (gbk[at] & 0x80) && gbk[at + 1] ? 2 : 1;
  return at;
}

}  // namespace

int zelTextTextureSide() {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  return largest > 0 ? std::min(int(largest), kTextSideCap) : kTextSideCap;
}

void drawText(GLTextTexture& t, char const* gbkText, int x, int y, unsigned colour, unsigned fontSize, int,
              unsigned bold, float) {
  if (!gbkText || !*gbkText) return;
  const int side = zelTextTextureSide();
  // Whatever its length, a line is cut to what the widest texture holds; a
  // character that shows takes a pixel at least, so no more of them than
  // its width are converted and measured.
  const size_t kept = gbkCharacters(gbkText, size_t(side));
  std::string utf8 = ZAduzev::G_CodeConverter::toUtf8(std::string(gbkText, kept));
  const bool longer = gbkText[kept] != 0;
  const Rgb rgb = Rgb::fromIntColor(colour);
  const _zelColor col = {rgb.r, rgb.g, rgb.b, 1.0f};
  const int style = bold != 0 ? 1 : 0;
  _zelRect rect = {0.0f, 0.0f, 888888.0f, 888888.0f};
  zelRenderText(utf8.c_str(), &rect, nullptr, float(fontSize), style, col, 1, nullptr);
  bool cut = longer;
  if (rect.right - rect.left > float(side)) {
    utf8.resize(zelFitText(utf8.c_str(), float(fontSize), float(side)));
    rect = {0.0f, 0.0f, 888888.0f, 888888.0f};
    zelRenderText(utf8.c_str(), &rect, nullptr, float(fontSize), style, col, 1, nullptr);
    cut = true;
  }
  const int width = int(rect.right - rect.left), height = int(rect.bottom - rect.top);
  if (width <= 0 || height <= 0) return;
  if (height > side || size_t(width) * size_t(height) > kTextPixelsCap) {
    zelframe::log("ZEL",
                  "a text of font size %u makes a %d x %d texture, more than a text texture holds: not drawn",
                  fontSize, width, height);
    return;
  }
  if (cut)
    zelframe::log("ZEL", "a text line of %zu bytes is cut to the %d pixels of the widest text texture",
                  std::strlen(gbkText), side);
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 0);
  rect = {0.0f, 0.0f, float(width), float(height)};
  zelRenderText(utf8.c_str(), &rect, nullptr, float(fontSize), style, col, 0, pixels.data());

  uploadPixels(t, pixels.data(), width, height, x, y);
}

void uploadPixels(GLTextTexture& t, const unsigned char* rgba, int width, int height, int x, int y) {
  if (!rgba || width <= 0 || height <= 0) return;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (glGetError() == GL_NO_ERROR) {
    t.initTextTexture(int(id), x, y, width, height, width, height);
  } else {
    glDeleteTextures(1, &id);
  }
}

int getCharWidth(char const* gbkText, unsigned fontSize) {
  if (!gbkText) return 0;
  const std::string utf8 = ZAduzev::G_CodeConverter::toUtf8(gbkText);
  const _zelColor white = {1.0f, 1.0f, 1.0f, 1.0f};
  _zelRect rect = {0.0f, 0.0f, 888888.0f, 888888.0f};
  zelRenderText(utf8.c_str(), &rect, nullptr, float(fontSize), 0, white, 1, nullptr);
  return int(rect.right - rect.left);
}
