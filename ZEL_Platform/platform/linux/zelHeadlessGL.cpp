#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/util/zelLog.h"

namespace zelframe {

namespace {

EGLDisplay openDisplay() {
  // Mesa picks its platform from EGL_PLATFORM; ask for surfaceless when the
  // caller did not choose, since there is no window system here.
  setenv("EGL_PLATFORM", "surfaceless", 0);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// The framebuffer-object calls are an extension of GL ES 1.1: looked up at run time.
struct FboCalls {
  PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
  PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
  PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
  PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
  PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkStatus = nullptr;
  bool load() {
#define ZEL_LOAD(field, name) field = reinterpret_cast<decltype(field)>(eglGetProcAddress(name))
    ZEL_LOAD(genFramebuffers, "glGenFramebuffersOES");
    ZEL_LOAD(bindFramebuffer, "glBindFramebufferOES");
    ZEL_LOAD(deleteFramebuffers, "glDeleteFramebuffersOES");
    ZEL_LOAD(genRenderbuffers, "glGenRenderbuffersOES");
    ZEL_LOAD(bindRenderbuffer, "glBindRenderbufferOES");
    ZEL_LOAD(deleteRenderbuffers, "glDeleteRenderbuffersOES");
    ZEL_LOAD(renderbufferStorage, "glRenderbufferStorageOES");
    ZEL_LOAD(framebufferRenderbuffer, "glFramebufferRenderbufferOES");
    ZEL_LOAD(checkStatus, "glCheckFramebufferStatusOES");
#undef ZEL_LOAD
    return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers && bindRenderbuffer &&
           deleteRenderbuffers && renderbufferStorage && framebufferRenderbuffer && checkStatus;
  }
};

FboCalls& fbo() {
  static FboCalls calls;
  return calls;
}

}  // namespace

HeadlessGL::HeadlessGL() {}
HeadlessGL::~HeadlessGL() { destroy(); }

bool HeadlessGL::create(int width, int height, Target target) {
  destroy();
  m_hasTarget = false;
  m_error.clear();
  m_width = width;
  m_height = height;
  EGLDisplay dpy = openDisplay();
  EGLint major = 0, minor = 0;
  if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
    m_error = "no EGL display";
    return false;
  }
  m_display = dpy;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint pbufAttrs[] = {EGL_SURFACE_TYPE,
                              EGL_PBUFFER_BIT,
                              EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES_BIT,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_ALPHA_SIZE,
                              8,
                              EGL_NONE};
  // Surface type 0: any config, since the framebuffer object needs no surface
  // (the default would ask for windows, which the surfaceless platform lacks).
  const EGLint anyAttrs[] = {EGL_SURFACE_TYPE,
                             0,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
  EGLConfig cfg = nullptr;
  EGLint n = 0;
  bool pbuffer = target == Target::Any && eglChooseConfig(dpy, pbufAttrs, &cfg, 1, &n) && n > 0;
  if (!pbuffer && !(eglChooseConfig(dpy, anyAttrs, &cfg, 1, &n) && n > 0)) {
    m_error = "no GL ES 1 config";
    return false;
  }
  const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttrs);
  if (ctx == EGL_NO_CONTEXT) {
    m_error = "no GL ES 1 context";
    return false;
  }
  m_context = ctx;
  EGLSurface surf = EGL_NO_SURFACE;
  if (pbuffer) {
    const EGLint sAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surf = eglCreatePbufferSurface(dpy, cfg, sAttrs);
  }
  m_surface = surf;
  if (!eglMakeCurrent(dpy, surf, surf, ctx)) {
    m_error = "cannot make the context current";
    return false;
  }
  if (surf == EGL_NO_SURFACE) {
    if (!fbo().load()) {
      m_error = "no framebuffer objects";
      return false;
    }
    GLuint fb = 0, rb[2] = {0, 0};
    fbo().genFramebuffers(1, &fb);
    fbo().bindFramebuffer(GL_FRAMEBUFFER_OES, fb);
    fbo().genRenderbuffers(2, rb);
    fbo().bindRenderbuffer(GL_RENDERBUFFER_OES, rb[0]);
    fbo().renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width, height);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, rb[0]);
    fbo().bindRenderbuffer(GL_RENDERBUFFER_OES, rb[1]);
    fbo().renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
    fbo().framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, rb[1]);
    m_fbo = fb;
    m_color = rb[0];
    m_depth = rb[1];
    GLenum status = fbo().checkStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
      // As a view whose framebuffer failed: the context stays, frames run.
      char buf[64];
      snprintf(buf, sizeof buf, "failed to make complete framebuffer object %x", status);
      m_error = buf;
      zelframe::log("host", "%s", buf);
      return true;
    }
  }
  m_hasTarget = true;
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void HeadlessGL::destroy() {
  if (!m_display) return;
  EGLDisplay dpy = m_display;
  if (m_fbo && eglGetCurrentContext() == m_context) {
    GLuint fb = m_fbo, rb[2] = {m_color, m_depth};
    fbo().deleteFramebuffers(1, &fb);
    fbo().deleteRenderbuffers(2, rb);
  }
  m_fbo = m_color = m_depth = 0;
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_surface) eglDestroySurface(dpy, m_surface);
  if (m_context) eglDestroyContext(dpy, m_context);
  m_surface = nullptr;
  m_context = nullptr;
  m_display = nullptr;
}

bool HeadlessGL::makeCurrent() {
  if (!m_display) return false;
  return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE;
}

void HeadlessGL::bindTarget() {
  if (m_fbo) fbo().bindFramebuffer(GL_FRAMEBUFFER_OES, m_fbo);
}

std::vector<uint8_t> zelReadFramebuffer(int width, int height) {
  std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::vector<uint8_t> out(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) memcpy(&out[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
  return out;
}

bool zelWritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  // The screen shows no alpha: what blending leaves in the framebuffer's
  // alpha is dropped, so the picture looks as the screen does.
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * size_t(width) * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

}  // namespace zelframe
