// The reference of a painted frame: the frame's visible picture drawn
// minimally with plain GL ES. The picture is read off the frame's recorded
// GL ES calls (each draw's screen position, texture region and colour);
// what cannot be seen is left out (draws scissored or off screen away,
// fully transparent, or wholly covered by later opaque rectangles), the
// rest is clipped on the CPU to its scissor and drawn as plain triangles
// with a colour per vertex, one draw call per texture (draws are moved
// together past others only where they do not overlap). Its pixels are
// checked against the recorded frame's now and then.
//
// Included by gles_replay.h, after the recorder it reads.
#pragma once
#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelbench {

// A column-major 4 x 4 matrix, as GL ES keeps it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Mat4 operator*(const Mat4& b) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * b.m[c * 4 + k];
        r.m[c * 4 + rr] = s;
      }
    return r;
  }
  static Mat4 translate(float x, float y, float z) {
    Mat4 t;
    t.m[12] = x, t.m[13] = y, t.m[14] = z;
    return t;
  }
  static Mat4 scale(float x, float y, float z) {
    Mat4 t;
    t.m[0] = x, t.m[5] = y, t.m[10] = z;
    return t;
  }
  static Mat4 rotate(float deg, float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    Mat4 t;
    if (len == 0) return t;
    x /= len, y /= len, z /= len;
    const float a = deg * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a), ic = 1 - c;
    t.m[0] = x * x * ic + c, t.m[4] = x * y * ic - z * s, t.m[8] = x * z * ic + y * s;
    t.m[1] = y * x * ic + z * s, t.m[5] = y * y * ic + c, t.m[9] = y * z * ic - x * s;
    t.m[2] = x * z * ic - y * s, t.m[6] = y * z * ic + x * s, t.m[10] = z * z * ic + c;
    return t;
  }
  static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l), o.m[5] = 2 / (t - b), o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l), o.m[13] = -(t + b) / (t - b), o.m[14] = -(f + n) / (f - n);
    return o;
  }
};

// The GL state a recorded frame starts from, read before it runs.
struct GlStart {
  Mat4 projection, modelview;
  GLint viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
  bool scissorOn = false, textureOn = true, blendOn = true;
  GLint blendSrc = GL_SRC_ALPHA, blendDst = GL_ONE_MINUS_SRC_ALPHA;
  GLint texture = 0, matrixMode = GL_MODELVIEW;
  GLfloat colour[4] = {1, 1, 1, 1}, lineWidth = 1;

  void read() {
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    textureOn = glIsEnabled(GL_TEXTURE_2D);
    blendOn = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  }
};

// What is known of each texture's level 0, kept as the engine uploads it,
// and its alpha read back (through a framebuffer object) when a frame first
// asks: counts of texels not fully opaque and not fully clear, summed over
// areas so that any region is answered at once.
class TextureAlpha {
 public:
  static TextureAlpha& get() {
    static TextureAlpha t;
    return t;
  }
  GLuint& bound() { return bound_; }
  void uploaded(GLuint id, GLenum format, GLsizei w, GLsizei h) {
    Info& i = infos_[id];
    i = Info{};
    i.format = format, i.w = w, i.h = h;
  }
  void deleted(GLuint id) { infos_.erase(id); }

  struct Info {
    GLenum format = 0;
    int w = 0, h = 0;
    bool read = false, known = false;
    std::vector<uint32_t> notOpaque, notClear;  // (w + 1) x (h + 1) sums
  };
  // The texture's info with its alpha read; null when the texture is unknown.
  const Info* info(GLuint id) {
    auto it = infos_.find(id);
    if (it == infos_.end()) return nullptr;
    Info& i = it->second;
    if (!i.read) readBack(id, i);
    return &i;
  }
  // In texels [x0, x1) x [y0, y1) of an info: counts of texels.
  static uint32_t sum(const std::vector<uint32_t>& s, int w, int x0, int y0, int x1, int y1) {
    const size_t row = size_t(w) + 1;
    return s[size_t(y1) * row + size_t(x1)] - s[size_t(y0) * row + size_t(x1)] -
           s[size_t(y1) * row + size_t(x0)] + s[size_t(y0) * row + size_t(x0)];
  }

 private:
  void readBack(GLuint id, Info& i) {
    i.read = true;
    if (i.w <= 0 || i.h <= 0) return;
    std::vector<unsigned char> alpha(size_t(i.w) * size_t(i.h), 255);
    if (i.format == GL_RGBA) {
      auto gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(eglGetProcAddress("glGenFramebuffersOES"));
      auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(eglGetProcAddress("glBindFramebufferOES"));
      auto del =
          reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(eglGetProcAddress("glDeleteFramebuffersOES"));
      auto attach =
          reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(eglGetProcAddress("glFramebufferTexture2DOES"));
      auto status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(
          eglGetProcAddress("glCheckFramebufferStatusOES"));
      if (!gen || !bind || !del || !attach || !status) return;
      GLint was = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &was);
      GLuint fb = 0;
      gen(1, &fb);
      bind(GL_FRAMEBUFFER_OES, fb);
      attach(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, id, 0);
      bool ok = status(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
      if (ok) {
        std::vector<unsigned char> rgba(alpha.size() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, i.w, i.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = rgba[k * 4 + 3];
      }
      bind(GL_FRAMEBUFFER_OES, GLuint(was));
      del(1, &fb);
      if (!ok) return;
    } else if (i.format != GL_RGB && i.format != GL_LUMINANCE) {
      return;  // alpha this reference cannot read: neither opaque nor clear
    }
    // Texel rows as GL numbers them: row 0 at t = 0.
    const size_t row = size_t(i.w) + 1;
    i.notOpaque.assign(row * (size_t(i.h) + 1), 0);
    i.notClear.assign(row * (size_t(i.h) + 1), 0);
    for (int y = 0; y < i.h; ++y)
      for (int x = 0; x < i.w; ++x) {
        const unsigned char a = alpha[size_t(y) * size_t(i.w) + size_t(x)];
        const size_t at = size_t(y + 1) * row + size_t(x + 1);
        i.notOpaque[at] =
            (a != 255) + i.notOpaque[at - 1] + i.notOpaque[at - row] - i.notOpaque[at - row - 1];
        i.notClear[at] = (a != 0) + i.notClear[at - 1] + i.notClear[at - row] - i.notClear[at - row - 1];
      }
    i.known = true;
  }

  GLuint bound_ = 0;
  std::map<GLuint, Info> infos_;
};

// A frame's visible picture, read off its recorded calls, and its drawing.
class MinimalFrame {
 public:
  // Reads the picture; false (with why()) when a call is one it cannot draw.
  bool derive(const GlStart& s, const std::vector<GlCall>& calls, const unsigned char* pool);
  // Draws the picture with plain GL ES, waited for; its time in ms.
  double drawMs(const GlStart& s) const;
  const std::string& why() const { return why_; }
  int engineDraws() const { return engineDraws_; }
  int draws() const { return int(batches_.size()); }
  // Pixels filled over the screen's pixels.
  double engineFill() const { return engineFill_; }
  double fill() const { return fill_; }

 private:
  struct V {
    float x, y, u, v;
  };
  struct Item {
    GLuint tex = 0;  // 0: untextured
    bool line = false;
    float width = 1;
    GLint box[4] = {0, 0, 0, 0};  // lines keep their scissor
    float colour[4] = {1, 1, 1, 1};
    std::vector<V> tris;                   // triangles, or line segments' ends
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds on screen
    bool rect = false;                     // an axis-aligned rectangle
    bool blend = true;
  };
  struct Batch {
    GLuint tex = 0;
    bool line = false;
    float width = 1;
    GLint box[4] = {0, 0, 0, 0};
    std::vector<size_t> items;
    std::vector<GLfloat> pos, uv, rgba;
  };

  static bool sameKey(const Item& a, const Batch& b) {
    if (a.tex != b.tex || a.line != b.line) return false;
    if (!a.line) return true;
    return a.width == b.width && std::equal(a.box, a.box + 4, b.box);
  }
  static bool overlap(const Item& a, const Item& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }
  static double area(const std::vector<V>& p) {
    double s = 0;
    for (size_t i = 0; i + 2 < p.size(); i += 3)
      s += std::fabs((p[i + 1].x - p[i].x) * (p[i + 2].y - p[i].y) -
                     (p[i + 2].x - p[i].x) * (p[i + 1].y - p[i].y)) /
           2;
    return s;
  }
  // One triangle clipped to [cx0, cx1) x [cy0, cy1), appended as triangles.
  static void clipTriangle(const V* t, float cx0, float cy0, float cx1, float cy1, std::vector<V>& out);
  bool opaque(const Item& it);
  bool clear(const Item& it);
  static bool regionFree(const Item& it, std::vector<uint32_t> TextureAlpha::Info::*counts);

  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<unsigned char> covered_;
  std::string why_;
  int engineDraws_ = 0;
  double engineFill_ = 0, fill_ = 0;
};

inline void MinimalFrame::clipTriangle(const V* t, float cx0, float cy0, float cx1, float cy1,
                                       std::vector<V>& out) {
  std::vector<V> poly(t, t + 3), next;
  auto edge = [&](auto inside, auto cut) {
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const V& a = poly[i];
      const V& b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) next.push_back(a);
      if (ia != ib) next.push_back(cut(a, b));
    }
    poly.swap(next);
  };
  auto lerp = [](const V& a, const V& b, float k) {
    return V{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.u + (b.u - a.u) * k, a.v + (b.v - a.v) * k};
  };
  edge([&](const V& p) { return p.x >= cx0; },
       [&](const V& a, const V& b) {
         V r = lerp(a, b, (cx0 - a.x) / (b.x - a.x));
         r.x = cx0;
         return r;
       });
  edge([&](const V& p) { return p.x <= cx1; },
       [&](const V& a, const V& b) {
         V r = lerp(a, b, (cx1 - a.x) / (b.x - a.x));
         r.x = cx1;
         return r;
       });
  edge([&](const V& p) { return p.y >= cy0; },
       [&](const V& a, const V& b) {
         V r = lerp(a, b, (cy0 - a.y) / (b.y - a.y));
         r.y = cy0;
         return r;
       });
  edge([&](const V& p) { return p.y <= cy1; },
       [&](const V& a, const V& b) {
         V r = lerp(a, b, (cy1 - a.y) / (b.y - a.y));
         r.y = cy1;
         return r;
       });
  if (poly.size() < 3) return;
  const size_t before = out.size();
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    out.push_back(poly[0]);
    out.push_back(poly[i]);
    out.push_back(poly[i + 1]);
  }
  std::vector<V> added(out.begin() + long(before), out.end());
  if (area(added) <= 0) out.resize(before);
}

// Whether the item's texture region (one texel beyond it on each side, for
// the filter) has none of the texels `counts` counts: false where the
// texture's texels are not known or the region leaves the texture.
inline bool MinimalFrame::regionFree(const Item& it, std::vector<uint32_t> TextureAlpha::Info::*counts) {
  const TextureAlpha::Info* t = TextureAlpha::get().info(it.tex);
  if (!t || !t->known) return false;
  float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
  for (const V& p : it.tris)
    u0 = std::min(u0, p.u), v0 = std::min(v0, p.v), u1 = std::max(u1, p.u), v1 = std::max(v1, p.v);
  if (u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1) return false;
  const int x0 = std::max(0, int(std::floor(u0 * float(t->w))) - 1),
            y0 = std::max(0, int(std::floor(v0 * float(t->h))) - 1);
  const int x1 = std::min(t->w, int(std::ceil(u1 * float(t->w))) + 1),
            y1 = std::min(t->h, int(std::ceil(v1 * float(t->h))) + 1);
  return TextureAlpha::sum(t->*counts, t->w, x0, y0, x1, y1) == 0;
}

// Whether every pixel the item touches is painted over fully by it: an
// opaque colour on an opaque texture region, as a rectangle.
inline bool MinimalFrame::opaque(const Item& it) {
  if (!it.rect || it.line) return false;
  if (!it.blend) return true;
  if (it.colour[3] < 1.0f) return false;
  if (it.tex == 0) return true;
  return regionFree(it, &TextureAlpha::Info::notOpaque);
}

// Whether the item's texture region is wholly clear.
inline bool MinimalFrame::clear(const Item& it) {
  return it.tex != 0 && regionFree(it, &TextureAlpha::Info::notClear);
}

inline bool MinimalFrame::derive(const GlStart& s, const std::vector<GlCall>& calls,
                                 const unsigned char* pool) {
  items_.clear();
  batches_.clear();
  why_.clear();
  engineDraws_ = 0;
  engineFill_ = fill_ = 0;
  Mat4 proj = s.projection, model = s.modelview;
  std::vector<Mat4> projStack, modelStack;
  GLenum mode = GLenum(s.matrixMode);
  GLint box[4] = {s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]};
  bool scissorOn = s.scissorOn, textureOn = s.textureOn, blendOn = s.blendOn;
  GLuint tex = GLuint(s.texture);
  float colour[4] = {s.colour[0], s.colour[1], s.colour[2], s.colour[3]}, width = s.lineWidth;
  const float vx = float(s.viewport[0]), vy = float(s.viewport[1]), vw = float(s.viewport[2]),
              vh = float(s.viewport[3]);
  auto cur = [&]() -> Mat4& { return mode == GL_PROJECTION ? proj : model; };
  std::vector<V> verts, tris;
  for (const GlCall& c : calls) {
    switch (c.op) {
      case GlOp::Color4f: std::copy(c.f, c.f + 4, colour); break;
      case GlOp::Enable:
      case GlOp::Disable: {
        const bool on = c.op == GlOp::Enable;
        if (c.e == GL_SCISSOR_TEST)
          scissorOn = on;
        else if (c.e == GL_TEXTURE_2D)
          textureOn = on;
        else if (c.e == GL_BLEND)
          blendOn = on;
        break;
      }
      case GlOp::EnableClient:
      case GlOp::DisableClient: break;
      case GlOp::BindTexture: tex = GLuint(c.i[0]); break;
      case GlOp::Scissor: std::copy(c.i, c.i + 4, box); break;
      case GlOp::LoadIdentity: cur() = Mat4(); break;
      case GlOp::Translate: cur() = cur() * Mat4::translate(c.f[0], c.f[1], c.f[2]); break;
      case GlOp::Rotate: cur() = cur() * Mat4::rotate(c.f[0], c.f[1], c.f[2], c.f[3]); break;
      case GlOp::Scale: cur() = cur() * Mat4::scale(c.f[0], c.f[1], c.f[2]); break;
      case GlOp::Push: (mode == GL_PROJECTION ? projStack : modelStack).push_back(cur()); break;
      case GlOp::Pop: {
        auto& st = mode == GL_PROJECTION ? projStack : modelStack;
        if (!st.empty()) cur() = st.back(), st.pop_back();
        break;
      }
      case GlOp::MatrixMode: mode = c.e; break;
      case GlOp::Ortho: cur() = cur() * Mat4::ortho(c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5]); break;
      case GlOp::LineWidth: width = c.f[0]; break;
      case GlOp::BlendFunc:
        if (c.e != GL_SRC_ALPHA || GLenum(c.i[0]) != GL_ONE_MINUS_SRC_ALPHA) {
          why_ = "a blend function other than the engine's";
          return false;
        }
        break;
      case GlOp::Draw: {
        ++engineDraws_;
        if (!blendOn) {
          why_ = "a draw with blending off";
          return false;
        }
        if (textureOn && !c.uv) {
          why_ = "a textured draw without texture coordinates";
          return false;
        }
        const Mat4 mvp = proj * model;
        const int size = c.i[1], n = c.i[0];
        const auto* p = reinterpret_cast<const GLfloat*>(pool + c.vertAt);
        const auto* q = reinterpret_cast<const GLfloat*>(pool + c.uvAt);
        verts.clear();
        for (int k = 0; k < n; ++k) {
          const float x = p[k * size], y = p[k * size + 1], z = size > 2 ? p[k * size + 2] : 0;
          const float cx = mvp.m[0] * x + mvp.m[4] * y + mvp.m[8] * z + mvp.m[12];
          const float cy = mvp.m[1] * x + mvp.m[5] * y + mvp.m[9] * z + mvp.m[13];
          const float cw = mvp.m[3] * x + mvp.m[7] * y + mvp.m[11] * z + mvp.m[15];
          V v{(cx / cw + 1) * 0.5f * vw + vx, (cy / cw + 1) * 0.5f * vh + vy, 0, 0};
          if (textureOn) v.u = q[k * c.i[2]], v.v = q[k * c.i[2] + 1];
          verts.push_back(v);
        }
        float cx0 = vx, cy0 = vy, cx1 = vx + vw, cy1 = vy + vh;
        if (scissorOn) {
          cx0 = std::max(cx0, float(box[0])), cy0 = std::max(cy0, float(box[1]));
          cx1 = std::min(cx1, float(box[0] + box[2])), cy1 = std::min(cy1, float(box[1] + box[3]));
        }
        Item it;
        it.tex = textureOn ? tex : 0;
        it.blend = blendOn;
        std::copy(colour, colour + 4, it.colour);
        if (c.e == GL_LINES || c.e == GL_LINE_STRIP || c.e == GL_LINE_LOOP) {
          it.line = true, it.width = width;
          const GLint clip[4] = {GLint(cx0), GLint(cy0), GLint(std::max(0.0f, cx1 - cx0)),
                                 GLint(std::max(0.0f, cy1 - cy0))};
          std::copy(clip, clip + 4, it.box);
          const int step = c.e == GL_LINES ? 2 : 1;
          for (int k = 0; k + 1 < n; k += step)
            it.tris.push_back(verts[size_t(k)]), it.tris.push_back(verts[size_t(k + 1)]);
          if (c.e == GL_LINE_LOOP && n > 2) it.tris.push_back(verts.back()), it.tris.push_back(verts.front());
          double len = 0;
          for (size_t k = 0; k + 1 < it.tris.size(); k += 2)
            len += std::hypot(it.tris[k + 1].x - it.tris[k].x, it.tris[k + 1].y - it.tris[k].y);
          const double filled = std::min(len * width, double(clip[2]) * clip[3]);
          engineFill_ += filled;
          if (clip[2] <= 0 || clip[3] <= 0 || it.tris.empty() || (blendOn && colour[3] <= 0)) continue;
          const float pad = width;
          it.x0 = it.y0 = 1e9f, it.x1 = it.y1 = -1e9f;
          for (const V& v : it.tris)
            it.x0 = std::min(it.x0, v.x - pad), it.y0 = std::min(it.y0, v.y - pad),
            it.x1 = std::max(it.x1, v.x + pad), it.y1 = std::max(it.y1, v.y + pad);
          it.x0 = std::max(it.x0, cx0), it.y0 = std::max(it.y0, cy0), it.x1 = std::min(it.x1, cx1),
          it.y1 = std::min(it.y1, cy1);
          items_.push_back(std::move(it));
          continue;
        }
        tris.clear();
        if (c.e == GL_TRIANGLES) {
          for (int k = 0; k + 2 < n; k += 3)
            tris.insert(tris.end(), verts.begin() + k, verts.begin() + k + 3);
        } else if (c.e == GL_TRIANGLE_STRIP) {
          for (int k = 0; k + 2 < n; ++k) {
            const V t[3] = {verts[size_t(k)], verts[size_t(k + 1)], verts[size_t(k + 2)]};
            tris.insert(tris.end(), t, t + 3);
          }
        } else if (c.e == GL_TRIANGLE_FAN) {
          for (int k = 1; k + 1 < n; ++k) {
            const V t[3] = {verts[0], verts[size_t(k)], verts[size_t(k + 1)]};
            tris.insert(tris.end(), t, t + 3);
          }
        } else {
          why_ = "a draw of points";
          return false;
        }
        // An axis-aligned rectangle: every corner on the bounds, and the
        // triangles' area the bounds' (they do not overlap or leave holes).
        float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
        for (const V& v : tris)
          bx0 = std::min(bx0, v.x), by0 = std::min(by0, v.y), bx1 = std::max(bx1, v.x),
          by1 = std::max(by1, v.y);
        bool rect = !tris.empty();
        for (const V& v : tris)
          rect = rect && (std::fabs(v.x - bx0) < 1e-3f || std::fabs(v.x - bx1) < 1e-3f) &&
                 (std::fabs(v.y - by0) < 1e-3f || std::fabs(v.y - by1) < 1e-3f);
        rect = rect && std::fabs(area(tris) - double(bx1 - bx0) * double(by1 - by0)) < 1e-2;
        for (size_t k = 0; k + 2 < tris.size(); k += 3) clipTriangle(&tris[k], cx0, cy0, cx1, cy1, it.tris);
        const double a = area(it.tris);
        engineFill_ += a;
        if (it.tris.empty() || a <= 0) continue;  // scissored or off screen
        if (blendOn && colour[3] <= 0) continue;  // drawn wholly clear
        it.rect = rect;
        it.x0 = it.y0 = 1e9f, it.x1 = it.y1 = -1e9f;
        for (const V& v : it.tris)
          it.x0 = std::min(it.x0, v.x), it.y0 = std::min(it.y0, v.y), it.x1 = std::max(it.x1, v.x),
          it.y1 = std::max(it.y1, v.y);
        if (blendOn && clear(it)) continue;  // its texture region is wholly clear
        items_.push_back(std::move(it));
        break;
      }
    }
  }
  // Back to front: an item whose pixels later opaque rectangles paint over
  // is hidden. A pixel is painted when its centre lies inside.
  const int W = s.viewport[2], H = s.viewport[3];
  covered_.assign(size_t(W) * size_t(H), 0);
  std::vector<bool> hidden(items_.size(), false);
  auto span = [](float a, float b, float origin, int limit, int& i0, int& i1) {
    i0 = std::max(0, int(std::ceil(a - origin - 0.5f)));
    i1 = std::min(limit, int(std::floor(b - origin - 0.5f)) + 1);
  };
  for (size_t k = items_.size(); k-- > 0;) {
    Item& it = items_[k];
    int x0, x1, y0, y1;
    span(it.x0 - 0.01f, it.x1 + 0.01f, vx, W, x0, x1);
    span(it.y0 - 0.01f, it.y1 + 0.01f, vy, H, y0, y1);
    bool all = true;
    for (int y = y0; y < y1 && all; ++y)
      for (int x = x0; x < x1 && all; ++x) all = covered_[size_t(y) * size_t(W) + size_t(x)] != 0;
    if (all) {
      hidden[k] = true;
      continue;
    }
    if (!opaque(it)) continue;
    span(it.x0 + 0.01f, it.x1 - 0.01f, vx, W, x0, x1);
    span(it.y0 + 0.01f, it.y1 - 0.01f, vy, H, y0, y1);
    for (int y = y0; y < y1; ++y)
      std::fill(covered_.begin() + long(size_t(y) * size_t(W) + size_t(std::max(0, x0))),
                covered_.begin() + long(size_t(y) * size_t(W) + size_t(std::max(x0, x1))), 1);
  }
  // Batched per texture: an item joins the latest batch of its texture that
  // it can be moved back to without passing one that overlaps it.
  for (size_t k = 0; k < items_.size(); ++k) {
    if (hidden[k]) continue;
    const Item& it = items_[k];
    fill_ += it.line ? 0 : area(it.tris);
    size_t join = batches_.size();
    for (size_t b = batches_.size(); b-- > 0;) {
      if (sameKey(it, batches_[b])) {
        join = b;
        break;
      }
      bool blocked = false;
      for (size_t j : batches_[b].items) blocked = blocked || overlap(items_[j], it);
      if (blocked) break;
    }
    if (join == batches_.size()) {
      Batch nb;
      nb.tex = it.tex, nb.line = it.line, nb.width = it.width;
      std::copy(it.box, it.box + 4, nb.box);
      batches_.push_back(std::move(nb));
    }
    Batch& b = batches_[join];
    b.items.push_back(k);
    for (const V& v : it.tris) {
      b.pos.push_back(v.x), b.pos.push_back(v.y);
      b.uv.push_back(v.u), b.uv.push_back(v.v);
      b.rgba.insert(b.rgba.end(), it.colour, it.colour + 4);
    }
  }
  for (const Item& it : items_)
    if (it.line) {
      double len = 0;
      for (size_t k = 0; k + 1 < it.tris.size(); k += 2)
        len += std::hypot(it.tris[k + 1].x - it.tris[k].x, it.tris[k + 1].y - it.tris[k].y);
      fill_ += std::min(len * it.width, double(it.box[2]) * it.box[3]);
    }
  engineFill_ /= double(W) * double(H);
  fill_ /= double(W) * double(H);
  return true;
}

inline double MinimalFrame::drawMs(const GlStart& s) const {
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
  static const auto push = realGl<void (*)()>("glPushMatrix");
  static const auto pop = realGl<void (*)()>("glPopMatrix");
  static const auto matrixMode = realGl<void (*)(GLenum)>("glMatrixMode");
  static const auto ortho =
      realGl<void (*)(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat)>("glOrthof");
  static const auto lineWidth = realGl<void (*)(GLfloat)>("glLineWidth");
  static const auto color = realGl<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glColor4f");
  static const auto finish = realGl<void (*)()>("glFinish");
  const float vx = float(s.viewport[0]), vy = float(s.viewport[1]);
  auto t0 = std::chrono::steady_clock::now();
  matrixMode(GL_PROJECTION);
  push();
  identity();
  ortho(vx, vx + float(s.viewport[2]), vy, vy + float(s.viewport[3]), -1, 1);
  matrixMode(GL_MODELVIEW);
  push();
  identity();
  disable(GL_SCISSOR_TEST);
  enableClient(GL_COLOR_ARRAY);
  static const auto colorPtr = realGl<void (*)(GLint, GLenum, GLsizei, const void*)>("glColorPointer");
  bool textured = s.textureOn, scissored = false;
  for (const Batch& b : batches_) {
    if ((b.tex != 0) != textured) {
      textured = b.tex != 0;
      if (textured)
        enable(GL_TEXTURE_2D), enableClient(GL_TEXTURE_COORD_ARRAY);
      else
        disable(GL_TEXTURE_2D), disableClient(GL_TEXTURE_COORD_ARRAY);
    }
    if (textured) bind(GL_TEXTURE_2D, b.tex), uvPtr(2, GL_FLOAT, 0, b.uv.data());
    if (b.line != scissored) {
      scissored = b.line;
      if (scissored)
        enable(GL_SCISSOR_TEST);
      else
        disable(GL_SCISSOR_TEST);
    }
    if (b.line) scissor(b.box[0], b.box[1], b.box[2], b.box[3]), lineWidth(b.width);
    vertexPtr(2, GL_FLOAT, 0, b.pos.data());
    colorPtr(4, GL_FLOAT, 0, b.rgba.data());
    draw(b.line ? GL_LINES : GL_TRIANGLES, 0, GLsizei(b.pos.size() / 2));
  }
  finish();
  const double ms = msSince(t0);
  // The engine's state back, untimed.
  disableClient(GL_COLOR_ARRAY);
  color(s.colour[0], s.colour[1], s.colour[2], s.colour[3]);
  if (s.textureOn)
    enable(GL_TEXTURE_2D), enableClient(GL_TEXTURE_COORD_ARRAY);
  else
    disable(GL_TEXTURE_2D);
  if (s.scissorOn)
    enable(GL_SCISSOR_TEST);
  else
    disable(GL_SCISSOR_TEST);
  scissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
  lineWidth(s.lineWidth);
  bind(GL_TEXTURE_2D, GLuint(s.texture));
  pop();
  matrixMode(GL_PROJECTION);
  pop();
  matrixMode(GLenum(s.matrixMode));
  return ms;
}

}  // namespace zelbench
