// Upload of decoded images on real GL ES, whole and in strips of rows, and
// the image-memory counters.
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

namespace {

// A 16 x 16 RGBA picture whose texels all differ: red counts the row, green
// the column, blue is the seed.
std::vector<uint8_t> stripPicture(uint8_t seed) {
  std::vector<uint8_t> px(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &px[(y * 16 + x) * 4];
      p[0] = uint8_t(y * 16 + 8);
      p[1] = uint8_t(x * 16 + 8);
      p[2] = seed;
      p[3] = 255;
    }
  return px;
}

void fillStripImage(G_Png& img, const std::vector<uint8_t>& px) {
  img.initImage(reinterpret_cast<const char*>(px.data()), unsigned(px.size()), 16, 16, 4, 0);
  img.levelCount = 1;
  img.pixelFormat = ZEL_GL_RGBA;
  img.pixelType = ZEL_GL_UNSIGNED_BYTE;
  img.filter = ZEL_GL_NEAREST;
}

struct StripCase {
  const char* name;
  size_t stripBytes;  // a call's share
  int stripsThenUse;  // strips sent before a draw asks for it whole; -1: every strip
  unsigned rowsFirstCall;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class TextureStrips : public zeltest::GLTest, public ::testing::WithParamInterface<StripCase> {};

// Sent in strips, or finished at once by a use before its last strip, the
// texture holds every texel of the picture: drawn 4 x 4 pixels a texel, each
// texel's own colour shows.
TEST_P(TextureStrips, TheTextureHoldsEveryRowOfThePicture) {
  ZEL_START_GL(64, 64);
  const StripCase& c = GetParam();
  G_Png img;
  const std::vector<uint8_t> px = stripPicture(77);
  fillStripImage(img, px);
  const uint64_t created0 = getImageCreateMemoryCount();
  unsigned next = 0, calls = 0, stripId = 0;
  bool whole = false;
  while (!whole && (c.stripsThenUse < 0 || int(calls) < c.stripsThenUse)) {
    unsigned first = 99, count = 0;
    whole = zelUploadTextureRows(&img, c.stripBytes, &first, &count);
    if (calls == 0) {
      EXPECT_EQ(c.rowsFirstCall, count);
      stripId = whole ? img.textureId : img.stripTextureId;
    }
    EXPECT_EQ(next, first) << "strips follow each other";
    ASSERT_GT(count, 0u);
    next += count;
    ++calls;
    // Not drawable before its last row is in.
    EXPECT_EQ(whole ? 0u : stripId, img.stripTextureId);
    EXPECT_EQ(whole, img.textureId != 0);
  }
  ASSERT_NE(0u, stripId);
  if (!whole) {
    EXPECT_LT(next, 16u);
    zelGenerateTexture(&img);  // the first use
  } else {
    EXPECT_EQ(16u, next);
  }
  EXPECT_EQ(stripId, img.textureId) << "the texture begun in strips, not another";
  EXPECT_EQ(0u, img.stripTextureId);
  EXPECT_EQ(16u * 16 * 4, getImageCreateMemoryCount() - created0) << "one texture made";
  EXPECT_EQ(img.textureId, img.generateTexture());  // whole: nothing more to do
  zelGlLoadIdentity();
  drawBitmap(img.textureId, 16, 16, 0, 0, 64, 64, 0, 0, 16, 0, 0, 16, 16, 16);
  const std::vector<uint8_t> shown = readPixels();
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const zeltest::Pixel p = atIn(shown, x * 4 + 2, y * 4 + 2);
      const uint8_t* want = &px[(y * 16 + x) * 4];
      if (std::abs(p.r - want[0]) > 2 || std::abs(p.g - want[1]) > 2 || std::abs(p.b - want[2]) > 2) {
        if (++wrong <= 3)
          ADD_FAILURE() << "texel " << x << "," << y << " shows " << int(p.r) << " " << int(p.g);
      }
    }
  EXPECT_EQ(0, wrong);
}

INSTANTIATE_TEST_SUITE_P(Strips, TextureStrips,
                         ::testing::Values(StripCase{"FourRowsAStrip", 16 * 4 * 4, -1, 4},
                                           StripCase{"StripsThatDoNotDivideTheRows", 16 * 4 * 3, -1, 3},
                                           StripCase{"LessThanARowSendsARow", 10, -1, 1},
                                           StripCase{"AllAtOnce", 1 << 20, -1, 16},
                                           StripCase{"UsedAfterOneStrip", 16 * 4 * 5, 1, 5},
                                           StripCase{"UsedBeforeItsLastRow", 16 * 4, 15, 1}),
                         [](const ::testing::TestParamInfo<StripCase>& i) {
                           return std::string(i.param.name);
                         });

// New pixels in the middle of the strips start them again: no row of the
// old picture stays in the texture.
TEST_F(TextureUpload, NewPixelsStartTheStripsAgain) {
  ZEL_START_GL(64, 64);
  G_Png img;
  fillStripImage(img, stripPicture(10));
  unsigned first = 0, count = 0;
  ASSERT_FALSE(zelUploadTextureRows(&img, 16 * 4 * 8, &first, &count));
  ASSERT_EQ(8u, count);
  const std::vector<uint8_t> fresh = stripPicture(200);
  fillStripImage(img, fresh);
  ASSERT_FALSE(zelUploadTextureRows(&img, 16 * 4 * 8, &first, &count));
  EXPECT_EQ(0u, first);
  ASSERT_TRUE(zelUploadTextureRows(&img, 16 * 4 * 8, &first, &count));
  EXPECT_EQ(8u, first);
  zelGlLoadIdentity();
  drawBitmap(img.textureId, 16, 16, 0, 0, 64, 64, 0, 0, 16, 0, 0, 16, 16, 16);
  const std::vector<uint8_t> shown = readPixels();
  for (int y : {0, 7, 8, 15}) EXPECT_NEAR(200, atIn(shown, 2, y * 4 + 2).b, 2) << "row " << y;
  // Released pixels: the strip texture is dropped with the image's texture.
  const uint64_t deleted0 = getImageDeleteMemoryCount();
  G_Png half;
  fillStripImage(half, fresh);
  ASSERT_FALSE(zelUploadTextureRows(&half, 16 * 4 * 8));
  ASSERT_TRUE(half.holdsTexture());
  half.deleteTexture();
  EXPECT_FALSE(half.holdsTexture());
  EXPECT_EQ(16u * 16 * 4, getImageDeleteMemoryCount() - deleted0);
}

}  // namespace
