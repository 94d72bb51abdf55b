// Headless GL ES 1.1 for tests: a context of a given pixel size, the
// engine's render environment set up on it, and pixels read back top row
// first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zelframe {
class HeadlessGL;
}

namespace zeltest {

struct Pixel {
  uint8_t r, g, b, a;
};

class GLTest : public ::testing::Test {
 protected:
  GLTest();
  ~GLTest() override;
  void TearDown() override;

  // Context of screenW x screenH pixels, logical view viewW x viewH,
  // render environment initialised, cleared to opaque black, model-view reset.
  void startGL(int screenW, int screenH, int viewW, int viewH);
  void startGL(int w, int h) { startGL(w, h, w, h); }
  void clear(float r = 0, float g = 0, float b = 0, float a = 1);

  // The whole drawable, top row first, RGBA.
  std::vector<uint8_t> readPixels() const;
  // One pixel, (0, 0) at the top left (reads the drawable again).
  Pixel at(int x, int y) const;
  Pixel atIn(const std::vector<uint8_t>& px, int x, int y) const;
  // Writes the drawable to <build>/test-output/<name>.png; returns the path.
  std::string savePNG(const std::string& name) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool haveGL() const { return ok_; }

 private:
  zelframe::HeadlessGL* gl_;
  int width_ = 0, height_ = 0;
  bool ok_ = false;
};

// Starts GL; without a GL ES 1 context the test fails (with the reason) and stops.
#define ZEL_START_GL(...)  \
  do {                     \
    startGL(__VA_ARGS__);  \
    if (!haveGL()) return; \
  } while (0)

}  // namespace zeltest
