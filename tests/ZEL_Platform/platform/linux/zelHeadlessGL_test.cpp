#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"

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

}  // namespace
