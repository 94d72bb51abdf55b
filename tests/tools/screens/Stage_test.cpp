// The stage's shared GL context after another context came and went, as a
// GL test fixture's does between two stages: the stage draws into its own.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"
#include "tools/screens/Stage.h"

namespace {

TEST(StageContext, AStageAfterAnotherContextWasDestroyedStillMakesTextures) {
  { screens::Stage first; }
  {
    zelframe::HeadlessGL other;
    if (!other.create(16, 16)) GTEST_SKIP() << other.error();
  }  // leaves no context current
  screens::Stage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  GLuint id = 0;
  glGenTextures(1, &id);
  EXPECT_NE(id, 0u);
  glDeleteTextures(1, &id);
}

}  // namespace
