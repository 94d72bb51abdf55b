// Upload of decoded images on real GL ES and the image-memory counters.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES/gl.h>

#include "ZEL_Platform/ZAduzev/image/G_Bmp.h"
#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace ZAduzev;

namespace {

class TextureUpload : public zeltest::GLTest {};

TEST_F(TextureUpload, CountersFollowCreatedAndDeletedIds) {
  ZEL_START_GL(64, 64);
  const uint64_t created0 = getImageCreateMemoryCount();
  const uint64_t deleted0 = getImageDeleteMemoryCount();
  unsigned int a = 0, b = 0;
  createTextureId(1, &a, 128, 64);
  createTextureId(1, &b, 32, 32);
  ASSERT_NE(0u, a);
  ASSERT_NE(a, b);
  EXPECT_EQ(128u * 64 * 4 + 32 * 32 * 4, getImageCreateMemoryCount() - created0);
  EXPECT_TRUE(deleteTextureId(a));
  EXPECT_EQ(4096u, (getImageCreateMemoryCount() - created0) - (getImageDeleteMemoryCount() - deleted0));
  EXPECT_FALSE(deleteTextureId(0));
  // An id that is no longer listed: the GL call is made, the counters stay.
  const uint64_t deleted1 = getImageDeleteMemoryCount();
  deleteTextureId(a);
  EXPECT_EQ(deleted1, getImageDeleteMemoryCount());
  EXPECT_TRUE(deleteTextureId(b));
  EXPECT_EQ(getImageCreateMemoryCount() - created0, getImageDeleteMemoryCount() - deleted0);
}

TEST(TextureIds, NoIdWithoutAContextCountsNoMemory) {
  // No GL context is current outside a GL fixture.
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) GTEST_SKIP() << "a context is still current";
  const uint64_t created0 = getImageCreateMemoryCount();
  unsigned int id = 7;
  createTextureId(1, &id, 256, 256);
  EXPECT_EQ(0u, id);
  EXPECT_EQ(created0, getImageCreateMemoryCount());
}

// A 2 x 2 bitmap uploaded unscaled and drawn over the whole view keeps its
// top row at the top and its colours.
TEST_F(TextureUpload, UploadedBitmapDrawsTheRightWayUp) {
  ZEL_START_GL(64, 64);
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 54;
  b[14] = 40;
  b[18] = 2;
  b[22] = 2;
  b[26] = 1;
  b[28] = 24;
  // Bottom row stored first: blue, white; then the top row: red, green.
  const uint8_t rows[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  b.insert(b.end(), rows, rows + sizeof rows);
  std::unique_ptr<G_ABaseTexture> img(zelDecodeTexture(reinterpret_cast<const char*>(b.data()),
                                                       static_cast<unsigned>(b.size()), IMAGE_TYPE_AUTO));
  ASSERT_TRUE(img);
  img->filter = ZEL_GL_NEAREST;
  const uint64_t created0 = getImageCreateMemoryCount();
  zelGenerateTexture(img.get());
  ASSERT_NE(0u, img->textureId);
  EXPECT_EQ(2u * 2 * 4, getImageCreateMemoryCount() - created0);
  EXPECT_EQ(img->textureId, img->generateTexture());  // already uploaded
  zelGlLoadIdentity();
  drawBitmap(img->textureId, 2, 2, 0, 0, 64, 64, 0, 0, 2, 0, 0, 2, 2, 2);
  std::vector<uint8_t> px = readPixels();
  zeltest::Pixel tl = atIn(px, 10, 10), tr = atIn(px, 50, 10), bl = atIn(px, 10, 50), br = atIn(px, 50, 50);
  EXPECT_GT(tl.r, 200);
  EXPECT_LT(tl.g, 50);
  EXPECT_GT(tr.g, 200);
  EXPECT_LT(tr.r, 50);
  EXPECT_GT(bl.b, 200);
  EXPECT_LT(bl.r, 50);
  EXPECT_GT(br.r, 200);
  EXPECT_GT(br.b, 200);
  const uint64_t deleted0 = getImageDeleteMemoryCount();
  img->deleteTexture();
  EXPECT_EQ(0u, img->textureId);
  EXPECT_EQ(16u, getImageDeleteMemoryCount() - deleted0);
}

TEST_F(TextureUpload, FilterThatIsNoGlFilterMakesNoTexture) {
  ZEL_START_GL(16, 16);
  G_Png img;
  std::vector<uint8_t> px(16 * 4, 0x80);
  img.initImage(reinterpret_cast<const char*>(px.data()), 64, 4, 4, 4, 0);
  img.levelCount = 1;
  img.pixelFormat = ZEL_GL_RGBA;
  img.pixelType = ZEL_GL_UNSIGNED_BYTE;
  img.filter = 0x1234;
  zelGenerateTexture(&img);
  EXPECT_EQ(0u, img.textureId);
  img.filter = ZEL_GL_LINEAR;
  EXPECT_NE(0u, img.generateTexture());
}

// generateTexture of an image whose pixels were released decodes its file
// again; a failing decode keeps the image alive and reports 0.
TEST_F(TextureUpload, GenerateAfterReleaseDecodesTheFileAgain) {
  ZEL_START_GL(16, 16);
  zeltest::MediaDir dir;
  std::string path = dir.file("a.png");
  ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(20, 10, 4), 20, 10, "rgba", path));
  std::unique_ptr<G_ABaseTexture> img(zelDecodeTexture(path.c_str()));
  ASSERT_TRUE(img);
  img->releaseImage();
  ASSERT_FALSE(img->hasPixels(0));
  unsigned int id = img->generateTexture();
  EXPECT_NE(0u, id);
  EXPECT_TRUE(img->hasPixels(0));
  EXPECT_EQ(32u, img->levels[0].width);  // the file variant is unpadded, the upload normalises
  img->deleteTexture();
  img->releaseImage();
  std::remove(path.c_str());
  EXPECT_EQ(0u, img->generateTexture());
  EXPECT_EQ(0u, img->textureId);
}

}  // namespace
