#include "support/gl/GLFixture.h"

#include <GLES/gl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "ZEL_Platform/platform/zelRender.h"

namespace zeltest {

GLTest::GLTest() : gl_(new zelframe::HeadlessGL) {}
GLTest::~GLTest() { delete gl_; }

void GLTest::TearDown() { gl_->destroy(); }

void GLTest::startGL(int screenW, int screenH, int viewW, int viewH) {
  width_ = screenW;
  height_ = screenH;
  ok_ = gl_->create(screenW, screenH);
  if (!ok_) {
    ADD_FAILURE() << "headless GL: " << gl_->error();
    return;
  }
  setViewWidth(viewW);
  setViewHeight(viewH);
  initGUIEnv(screenW, screenH, 0, 0);
  clear();
  zelGlLoadIdentity();
}

void GLTest::clear(float r, float g, float b, float a) {
  int box[4];
  zelGetScissorBox(box);
  glScissor(0, 0, width_, height_);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(box[0], box[1], box[2], box[3]);
}

std::vector<uint8_t> GLTest::readPixels() const {
  glFinish();
  return zelframe::zelReadFramebuffer(width_, height_);
}

Pixel GLTest::atIn(const std::vector<uint8_t>& px, int x, int y) const {
  const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
  return Pixel{px[i], px[i + 1], px[i + 2], px[i + 3]};
}

Pixel GLTest::at(int x, int y) const { return atIn(readPixels(), x, y); }

std::string GLTest::savePNG(const std::string& name) const {
  const char* build = getenv("ZEL_BUILD_DIR");
  std::string dir = std::string(build ? build : ".") + "/test-output";
  mkdir(dir.c_str(), 0755);
  std::string path = dir + "/" + name + ".png";
  zelframe::zelWritePNG(path, width_, height_, readPixels());
  return path;
}

}  // namespace zeltest
