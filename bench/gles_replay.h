// A painted frame's GL ES calls, recorded as the engine paints them (the
// client arrays copied at each draw): read by the frame's minimal reference
// (gles_minimal.h) for its visible picture, and issued again to check that
// reference's pixels against the engine's.
//
// Include it in one file of a bench program only: it defines the GL ES
// entry points the engine paints with, which forward to the driver's (and
// record while a recording is on).
#pragma once
#include <GLES/gl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_report.h"

namespace zelbench {

enum class GlOp : unsigned char {
  Color4f,
  Enable,
  Disable,
  EnableClient,
  DisableClient,
  BindTexture,
  Draw,
  Scissor,
  LoadIdentity,
  Translate,
  Rotate,
  Scale,
  Push,
  Pop,
  MatrixMode,
  Ortho,
  LineWidth,
  BlendFunc,
};

struct GlCall {
  GlOp op;
  GLenum e = 0;
  GLint i[4] = {0, 0, 0, 0};
  GLfloat f[6] = {0, 0, 0, 0, 0, 0};
  // Draws: the copied vertex and texture coordinate arrays in the pool.
  size_t vertAt = 0, uvAt = 0;
  bool uv = false;
};

struct GlArray {
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void* data = nullptr;
};

// The driver's entry points, looked up past this program's own.
template <typename F>
F realGl(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  if (!p) {
    std::fprintf(stderr, "gles_replay: no %s in the GL ES library\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(p);
}

// The driver's entry point of the same name and type.
#define ZEL_REAL_GL(name) static const auto real = zelbench::realGl<decltype(&name)>(#name)

class GlesFrame {
 public:
  static GlesFrame*& current() {
    static GlesFrame* f = nullptr;
    return f;
  }
  static GlArray& vertices() {
    static GlArray a;
    return a;
  }
  static GlArray& uvs() {
    static GlArray a;
    return a;
  }
  static bool& uvOn() {
    static bool on = true;
    return on;
  }

  void start() {
    calls_.clear();
    pool_.clear();
    current() = this;
  }
  void stop() { current() = nullptr; }
  bool empty() const { return calls_.empty(); }
  const std::vector<GlCall>& calls() const { return calls_; }
  const unsigned char* pool() const { return pool_.data(); }

  void add(const GlCall& c) { calls_.push_back(c); }
  void addDraw(GLenum mode, GLint first, GLsizei count) {
    GlCall c{GlOp::Draw};
    c.e = mode;
    c.i[0] = count;
    c.i[1] = vertices().size;
    c.vertAt = copy(vertices(), first, count);
    c.uv = uvOn() && uvs().data;
    if (c.uv) {
      c.i[2] = uvs().size;
      c.uvAt = copy(uvs(), first, count);
    }
    calls_.push_back(c);
  }

  // Issues the recorded frame again and waits for the end of GL work.
  double replayMs() const;

 private:
  // The engine paints with float arrays only.
  size_t copy(const GlArray& a, GLint first, GLsizei count) {
    const size_t row = sizeof(GLfloat) * size_t(a.size), stride = a.stride ? size_t(a.stride) : row;
    const size_t at = pool_.size();
    pool_.resize(at + row * size_t(count));
    const auto* src = static_cast<const unsigned char*>(a.data) + stride * size_t(first);
    for (GLsizei k = 0; k < count; ++k)
      std::memcpy(pool_.data() + at + row * size_t(k), src + stride * size_t(k), row);
    return at;
  }

  std::vector<GlCall> calls_;
  std::vector<unsigned char> pool_;
};

inline void recordGl(const GlCall& c) {
  if (GlesFrame* f = GlesFrame::current()) f->add(c);
}

}  // namespace zelbench

#include "gles_minimal.h"

namespace zelbench {

// Times a painted frame and its minimal reference in turns, so that a
// slower stretch of the machine hits both; the figure is the medians'
// ratio, printed with the draw calls and fill of both.
class FramePair {
 public:
  explicit FramePair(std::string name) : name_(std::move(name)) {}
  // Runs `frame` recording its GL ES calls, then draws its picture
  // minimally: both timed.
  template <typename F>
  double run(F&& frame) {
    if (!checked_) check(frame);
    start_.read();
    gles_.start();
    auto t0 = std::chrono::steady_clock::now();
    frame();
    const double ms = msSince(t0);
    gles_.stop();
    engine_.push_back(ms);
    if (!minimal_.derive(start_, gles_.calls(), gles_.pool())) {
      if (why_.empty()) why_ = "its minimal frame cannot be drawn: " + minimal_.why();
      return ms;
    }
    plain_.push_back(minimal_.drawMs(start_));
    draws_.push_back(minimal_.engineDraws());
    minDraws_.push_back(minimal_.draws());
    fill_.push_back(minimal_.engineFill());
    minFill_.push_back(minimal_.fill());
    if (frames_++ % kCheckEvery == 0) checkMinimal();
    return ms;
  }
  double median() const { return zelbench::median(engine_); }
  double reference() const { return zelbench::median(plain_); }
  // Whether the recorded calls, issued again, paint what the frame painted,
  // and the minimal frame the same picture.
  bool samePixels() const { return same_ && why_.empty(); }
  const std::string& why() const { return why_; }
  void report() const {
    if (!same_) {
      zelbench::missing(name_.c_str(), "its GL ES calls issued again paint other pixels");
      return;
    }
    if (!why_.empty()) {
      zelbench::missing(name_.c_str(), why_);
      return;
    }
    const double e = median(), p = reference();
    const std::string ref = name_ + "-minimal";
    zelbench::report(name_.c_str(), e, "ms", p > 0 ? e / p : 0, ref.c_str());
    zelbench::report(ref.c_str(), p, "ms");
    const double d = zelbench::median(draws_), md = zelbench::median(minDraws_);
    zelbench::report((name_ + "-draws").c_str(), d, "draws", md > 0 ? d / md : 0, ref.c_str());
    const double f = zelbench::median(fill_), mf = zelbench::median(minFill_);
    zelbench::report((name_ + "-fill").c_str(), f, "screens", mf > 0 ? f / mf : 0, ref.c_str());
  }

 private:
  static constexpr int kCheckEvery = 16;
  // A channel may differ by this much (edges and texture coordinates land
  // a rounding apart when computed on the CPU), on this share of pixels.
  static constexpr int kChannelSlack = 2;
  static constexpr double kPixelSlack = 0.001;

  // Once, untimed: the frame and its replay, each over the same cleared
  // screen, must paint the same pixels, or the replay is not its picture.
  template <typename F>
  void check(F&& frame) {
    checked_ = true;
    clear();
    gles_.start();
    frame();
    gles_.stop();
    const std::vector<unsigned char> painted = pixels();
    clear();
    gles_.replayMs();
    same_ = pixels() == painted;
  }
  // Untimed: the minimal frame against the recorded frame's replay.
  void checkMinimal() {
    clear();
    gles_.replayMs();
    const std::vector<unsigned char> painted = pixels();
    clear();
    minimal_.drawMs(start_);
    const std::vector<unsigned char> drawn = pixels();
    size_t off = 0;
    int worst = 0;
    for (size_t k = 0; k + 3 < painted.size(); k += 4) {
      int d = 0;
      for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(painted[k + c]) - int(drawn[k + c])));
      worst = std::max(worst, d);
      off += d > kChannelSlack;
    }
    const double share = painted.empty() ? 0 : double(off) / double(painted.size() / 4);
    if (std::getenv("ZEL_BENCH_VERBOSE"))
      std::fprintf(stderr, "%s: frame %d minimal off %zu px (%.5f), worst %d, draws %d -> %d\n",
                   name_.c_str(), frames_ - 1, off, share, worst, minimal_.engineDraws(), minimal_.draws());
    if (share > kPixelSlack && why_.empty()) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "its minimal frame paints other pixels (%.2f%% of them, by up to %d)",
                    share * 100, worst);
      why_ = buf;
    }
  }
  static void clear() {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  static std::vector<unsigned char> pixels() {
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    std::vector<unsigned char> out(size_t(view[2]) * size_t(view[3]) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view[0], view[1], view[2], view[3], GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  std::string name_, why_;
  bool checked_ = false, same_ = true;
  int frames_ = 0;
  GlStart start_;
  GlesFrame gles_;
  MinimalFrame minimal_;
  std::vector<double> engine_, plain_, draws_, minDraws_, fill_, minFill_;
};

}  // namespace zelbench

#define ZEL_GL_FWD(name, ...) \
  ZEL_REAL_GL(name);          \
  real(__VA_ARGS__)

extern "C" {

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  using zelbench::GlCall, zelbench::GlOp;
  GlCall c{GlOp::Color4f};
  c.f[0] = r, c.f[1] = g, c.f[2] = b, c.f[3] = a;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glColor4f, r, g, b, a);
}

void glColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  using zelbench::GlCall, zelbench::GlOp;
  GlCall c{GlOp::Color4f};
  c.f[0] = r / 255.0f, c.f[1] = g / 255.0f, c.f[2] = b / 255.0f, c.f[3] = a / 255.0f;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glColor4ub, r, g, b, a);
}

void glEnable(GLenum cap) {
  zelbench::GlCall c{zelbench::GlOp::Enable};
  c.e = cap;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glEnable, cap);
}

void glDisable(GLenum cap) {
  zelbench::GlCall c{zelbench::GlOp::Disable};
  c.e = cap;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glDisable, cap);
}

void glEnableClientState(GLenum array) {
  if (array == GL_TEXTURE_COORD_ARRAY) zelbench::GlesFrame::uvOn() = true;
  zelbench::GlCall c{zelbench::GlOp::EnableClient};
  c.e = array;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glEnableClientState, array);
}

void glDisableClientState(GLenum array) {
  if (array == GL_TEXTURE_COORD_ARRAY) zelbench::GlesFrame::uvOn() = false;
  zelbench::GlCall c{zelbench::GlOp::DisableClient};
  c.e = array;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glDisableClientState, array);
}

void glBindTexture(GLenum target, GLuint texture) {
  if (target == GL_TEXTURE_2D) zelbench::TextureAlpha::get().bound() = texture;
  zelbench::GlCall c{zelbench::GlOp::BindTexture};
  c.e = target;
  c.i[0] = GLint(texture);
  zelbench::recordGl(c);
  ZEL_GL_FWD(glBindTexture, target, texture);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
  if (target == GL_TEXTURE_2D && level == 0)
    zelbench::TextureAlpha::get().uploaded(zelbench::TextureAlpha::get().bound(), format, w, h);
  ZEL_GL_FWD(glTexImage2D, target, level, internal, w, h, border, format, type, pixels);
}

void glDeleteTextures(GLsizei n, const GLuint* ids) {
  for (GLsizei k = 0; k < n; ++k) zelbench::TextureAlpha::get().deleted(ids[k]);
  ZEL_GL_FWD(glDeleteTextures, n, ids);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  zelbench::GlesFrame::vertices() = zelbench::GlArray{size, type, stride, pointer};
  ZEL_GL_FWD(glVertexPointer, size, type, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  zelbench::GlesFrame::uvs() = zelbench::GlArray{size, type, stride, pointer};
  ZEL_GL_FWD(glTexCoordPointer, size, type, stride, pointer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (zelbench::GlesFrame* f = zelbench::GlesFrame::current()) f->addDraw(mode, first, count);
  ZEL_GL_FWD(glDrawArrays, mode, first, count);
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  zelbench::GlCall c{zelbench::GlOp::Scissor};
  c.i[0] = x, c.i[1] = y, c.i[2] = w, c.i[3] = h;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glScissor, x, y, w, h);
}

void glLoadIdentity(void) {
  zelbench::recordGl(zelbench::GlCall{zelbench::GlOp::LoadIdentity});
  ZEL_REAL_GL(glLoadIdentity);
  real();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  zelbench::GlCall c{zelbench::GlOp::Translate};
  c.f[0] = x, c.f[1] = y, c.f[2] = z;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glTranslatef, x, y, z);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  zelbench::GlCall c{zelbench::GlOp::Rotate};
  c.f[0] = angle, c.f[1] = x, c.f[2] = y, c.f[3] = z;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glRotatef, angle, x, y, z);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  zelbench::GlCall c{zelbench::GlOp::Scale};
  c.f[0] = x, c.f[1] = y, c.f[2] = z;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glScalef, x, y, z);
}

void glPushMatrix(void) {
  zelbench::recordGl(zelbench::GlCall{zelbench::GlOp::Push});
  ZEL_REAL_GL(glPushMatrix);
  real();
}

void glPopMatrix(void) {
  zelbench::recordGl(zelbench::GlCall{zelbench::GlOp::Pop});
  ZEL_REAL_GL(glPopMatrix);
  real();
}

void glMatrixMode(GLenum mode) {
  zelbench::GlCall c{zelbench::GlOp::MatrixMode};
  c.e = mode;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glMatrixMode, mode);
}

void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat fa) {
  zelbench::GlCall c{zelbench::GlOp::Ortho};
  c.f[0] = l, c.f[1] = r, c.f[2] = b, c.f[3] = t, c.f[4] = n, c.f[5] = fa;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glOrthof, l, r, b, t, n, fa);
}

void glLineWidth(GLfloat width) {
  zelbench::GlCall c{zelbench::GlOp::LineWidth};
  c.f[0] = width;
  zelbench::recordGl(c);
  ZEL_GL_FWD(glLineWidth, width);
}

void glBlendFunc(GLenum s, GLenum d) {
  zelbench::GlCall c{zelbench::GlOp::BlendFunc};
  c.e = s;
  c.i[0] = GLint(d);
  zelbench::recordGl(c);
  ZEL_GL_FWD(glBlendFunc, s, d);
}

}  // extern "C"

namespace zelbench {

// Straight to the driver: none of the calls below is recorded.
inline double GlesFrame::replayMs() const {
  static const auto color = realGl<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glColor4f");
  static const auto enable = realGl<void (*)(GLenum)>("glEnable");
  static const auto disable = realGl<void (*)(GLenum)>("glDisable");
  static const auto enableClient = realGl<void (*)(GLenum)>("glEnableClientState");
  static const auto disableClient = realGl<void (*)(GLenum)>("glDisableClientState");
  static const auto bind = realGl<void (*)(GLenum, GLuint)>("glBindTexture");
  static const auto vertexPtr = realGl<void (*)(GLint, GLenum, GLsizei, const void*)>("glVertexPointer");
  static const auto uvPtr = realGl<void (*)(GLint, GLenum, GLsizei, const void*)>("glTexCoordPointer");
  static const auto draw = realGl<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  static const auto scissor = realGl<void (*)(GLint, GLint, GLsizei, GLsizei)>("glScissor");
  static const auto identity = realGl<void (*)()>("glLoadIdentity");
  static const auto translate = realGl<void (*)(GLfloat, GLfloat, GLfloat)>("glTranslatef");
  static const auto rotate = realGl<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glRotatef");
  static const auto scale = realGl<void (*)(GLfloat, GLfloat, GLfloat)>("glScalef");
  static const auto push = realGl<void (*)()>("glPushMatrix");
  static const auto pop = realGl<void (*)()>("glPopMatrix");
  static const auto matrixMode = realGl<void (*)(GLenum)>("glMatrixMode");
  static const auto ortho =
      realGl<void (*)(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat)>("glOrthof");
  static const auto lineWidth = realGl<void (*)(GLfloat)>("glLineWidth");
  static const auto blend = realGl<void (*)(GLenum, GLenum)>("glBlendFunc");
  static const auto finish = realGl<void (*)()>("glFinish");
  auto t0 = std::chrono::steady_clock::now();
  for (const GlCall& c : calls_) {
    switch (c.op) {
      case GlOp::Color4f: color(c.f[0], c.f[1], c.f[2], c.f[3]); break;
      case GlOp::Enable: enable(c.e); break;
      case GlOp::Disable: disable(c.e); break;
      case GlOp::EnableClient: enableClient(c.e); break;
      case GlOp::DisableClient: disableClient(c.e); break;
      case GlOp::BindTexture: bind(c.e, GLuint(c.i[0])); break;
      case GlOp::Draw:
        vertexPtr(c.i[1], GL_FLOAT, 0, pool_.data() + c.vertAt);
        if (c.uv) uvPtr(c.i[2], GL_FLOAT, 0, pool_.data() + c.uvAt);
        draw(c.e, 0, c.i[0]);
        break;
      case GlOp::Scissor: scissor(c.i[0], c.i[1], c.i[2], c.i[3]); break;
      case GlOp::LoadIdentity: identity(); break;
      case GlOp::Translate: translate(c.f[0], c.f[1], c.f[2]); break;
      case GlOp::Rotate: rotate(c.f[0], c.f[1], c.f[2], c.f[3]); break;
      case GlOp::Scale: scale(c.f[0], c.f[1], c.f[2]); break;
      case GlOp::Push: push(); break;
      case GlOp::Pop: pop(); break;
      case GlOp::MatrixMode: matrixMode(c.e); break;
      case GlOp::Ortho: ortho(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]); break;
      case GlOp::LineWidth: lineWidth(c.f[0]); break;
      case GlOp::BlendFunc: blend(c.e, GLenum(c.i[0])); break;
    }
  }
  finish();
  return msSince(t0);
}

}  // namespace zelbench
