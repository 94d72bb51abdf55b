#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "support/fs/TestDir.h"

namespace {

using zelframe::HeadlessGL;

struct LogCapture {
  LogCapture() {
    zelframe::setLogHook([this](int, const char*, const char* text) { lines.push_back(text ? text : ""); });
  }
  ~LogCapture() { zelframe::setLogHook(nullptr); }
  std::vector<std::string> lines;
};

TEST(HeadlessGLTest, FramebufferObjectTargetIsCompleteOrLoggedAndKeepsTheContext) {
  struct Case {
    const char* name;
    int w, h;
    bool target;
  } const cases[] = {
      {"a drawable size", 16, 8, true},
      {"no pixels at all", 0, 0, false},  // zero-sized attachments are never complete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    HeadlessGL gl;
    // Frames still run without a target: the context is kept either way.
    ASSERT_TRUE(gl.create(c.w, c.h, HeadlessGL::Target::FramebufferObject)) << gl.error();
    EXPECT_EQ(gl.hasTarget(), c.target);
    EXPECT_TRUE(gl.makeCurrent());
    gl.bindTarget();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (c.target) {
      EXPECT_TRUE(log.lines.empty());
      std::vector<uint8_t> px = zelframe::zelReadFramebuffer(c.w, c.h);
      ASSERT_EQ(px.size(), size_t(c.w * c.h * 4));
      EXPECT_EQ(px[0], 255);
      EXPECT_EQ(px[1], 0);
    } else {
      const std::string prefix = "failed to make complete framebuffer object ";
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].compare(0, prefix.size(), prefix), 0) << log.lines[0];
      // The status in lower-case hex without a prefix.
      EXPECT_EQ(log.lines[0].find_first_not_of("0123456789abcdef", prefix.size()), std::string::npos);
      EXPECT_EQ(gl.error(), log.lines[0]);
    }
  }
}

// A picture of the screen is as the screen shows it: opaque, whatever alpha
// blending left in the framebuffer.
TEST(HeadlessGLTest, PicturesOfTheFrameAreOpaque) {
  HeadlessGL gl;
  ASSERT_TRUE(gl.create(8, 4, HeadlessGL::Target::FramebufferObject)) << gl.error();
  ASSERT_TRUE(gl.makeCurrent());
  gl.bindTarget();
  glClearColor(0.2f, 0.4f, 0.6f, 0.5f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<uint8_t> px = zelframe::zelReadFramebuffer(8, 4);
  ASSERT_EQ(px.size(), 8u * 4u * 4u);
  const std::string path = zeltest::testFile("frame.png");
  ASSERT_TRUE(zelframe::zelWritePNG(path, 8, 4, px));

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  EXPECT_EQ(img.format & PNG_FORMAT_FLAG_ALPHA, 0u);
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr));
  ASSERT_EQ(back.size(), px.size());
  for (size_t i = 0; i < back.size(); i += 4) {
    EXPECT_EQ(back[i], px[i]);
    EXPECT_EQ(back[i + 1], px[i + 1]);
    EXPECT_EQ(back[i + 2], px[i + 2]);
    EXPECT_EQ(back[i + 3], 255) << i / 4;
  }
  std::remove(path.c_str());
}

}  // namespace
