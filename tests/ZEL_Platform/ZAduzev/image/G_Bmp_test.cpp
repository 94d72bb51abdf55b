// BMP decoding: worked examples built byte by byte, and files written by
// ImageMagick compared with its own decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace ZAduzev;
using namespace imagetest;

namespace {

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A BMP with a 40-byte info header; `extra` (palette or masks) sits between
// the headers and the pixel data.
std::vector<uint8_t> bmp(int width, int height, int bits, uint32_t compression,
                         const std::vector<uint8_t>& extra, const std::vector<uint8_t>& pixels,
                         uint32_t colorsUsed = 0) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<uint32_t>(54 + extra.size() + pixels.size()));
  put32(b, 10, static_cast<uint32_t>(54 + extra.size()));
  put32(b, 14, 40);
  put32(b, 18, static_cast<uint32_t>(width));
  put32(b, 22, static_cast<uint32_t>(height));
  put16(b, 26, 1);
  put16(b, 28, static_cast<uint16_t>(bits));
  put32(b, 30, compression);
  put32(b, 46, colorsUsed);
  b.insert(b.end(), extra.begin(), extra.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

std::vector<uint8_t> rgbAt(G_ABaseTexture& img, unsigned x, unsigned y) {
  const G_TextureLevel& l = img.levels[0];
  const uint8_t* p = l.pixels + (y * l.width + x) * 3;
  return {p[0], p[1], p[2]};
}

using RGB = std::vector<uint8_t>;

// 3 x 2 picture, 24 bits: stored rows (BGR + 3 padding bytes).
std::vector<uint8_t> rows3x2() {
  return {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  // first stored row
          10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
}

TEST(BmpDecoder, BottomUpFirstStoredRowIsTheBottomRow) {
  ImagePtr img = decode(bmp(3, 2, 24, 0, {}, rows3x2()));
  ASSERT_TRUE(img);
  EXPECT_EQ(unsigned(IMAGE_KIND_BMP), img->imageKind);
  EXPECT_EQ(3u, img->bytesPerPixel);
  EXPECT_EQ(4u, img->levels[0].width);
  EXPECT_EQ(2u, img->levels[0].height);
  EXPECT_EQ(3u, img->levels[0].originalWidth);
  EXPECT_EQ(2u, img->levels[0].originalHeight);
  EXPECT_EQ(RGB({3, 2, 1}), rgbAt(*img, 0, 1));
  EXPECT_EQ(RGB({12, 11, 10}), rgbAt(*img, 0, 0));
  EXPECT_EQ(RGB({18, 17, 16}), rgbAt(*img, 2, 0));
  EXPECT_EQ(RGB({0, 0, 0}), rgbAt(*img, 3, 0));
  EXPECT_EQ(RGB({0, 0, 0}), rgbAt(*img, 3, 1));
}

TEST(BmpDecoder, TopDownFirstStoredRowIsTheTopRow) {
  ImagePtr img = decode(bmp(3, -2, 24, 0, {}, rows3x2()));
  ASSERT_TRUE(img);
  EXPECT_EQ(2u, img->levels[0].originalHeight);
  EXPECT_EQ(RGB({3, 2, 1}), rgbAt(*img, 0, 0));
  EXPECT_EQ(RGB({12, 11, 10}), rgbAt(*img, 0, 1));
}

TEST(BmpDecoder, OneBitRowTakesOnlyWidthPixels) {
  std::vector<uint8_t> pal = {0, 0, 0, 0, 255, 255, 255, 0};
  // Width 3: bits 1 0 1 then junk bits that must be ignored.
  std::vector<uint8_t> px = {0xBF, 0xFF, 0xFF, 0xFF};
  ImagePtr img = decode(bmp(3, 1, 1, 0, pal, px));
  ASSERT_TRUE(img);
  EXPECT_EQ(RGB({255, 255, 255}), rgbAt(*img, 0, 0));
  EXPECT_EQ(RGB({0, 0, 0}), rgbAt(*img, 1, 0));
  EXPECT_EQ(RGB({255, 255, 255}), rgbAt(*img, 2, 0));
  EXPECT_EQ(RGB({0, 0, 0}), rgbAt(*img, 3, 0));
}

TEST(BmpDecoder, SixteenBitChannels) {
  struct Case {
    uint32_t compression;
    std::vector<uint8_t> masks;
    uint16_t value;
    RGB expected;
  };
  std::vector<uint8_t> m565(12, 0);
  put32(m565, 0, 0xF800);
  put32(m565, 4, 0x07E0);
  put32(m565, 8, 0x001F);
  // Three full 16-bit masks: red would shift right by 16 + 16 + 16 - 8 = 40,
  // green by 24, past every bit of the value.
  std::vector<uint8_t> wide(12, 0);
  put32(wide, 0, 0xFFFF);
  put32(wide, 4, 0xFFFF);
  put32(wide, 8, 0xFFFF);
  const Case cases[] = {
      {0, {}, 0x7FFF, {248, 248, 248}}, {0, {}, 0x7C00, {248, 0, 0}}, {3, m565, 0xFFFF, {248, 252, 248}},
      {3, m565, 0x07E0, {0, 252, 0}},   {1, {}, 0xFFFF, {0, 0, 0}},  // unknown compression: masks of 0
      {3, wide, 0xFFFF, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> px = {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8), 0, 0};
    ImagePtr img = decode(bmp(1, 1, 16, c.compression, c.masks, px));
    ASSERT_TRUE(img) << c.value;
    EXPECT_EQ(c.expected, rgbAt(*img, 0, 0)) << std::hex << c.value;
  }
}

TEST(BmpDecoder, PaletteSizeFromColoursUsed) {
  std::vector<uint8_t> pal = {10, 20, 30, 0, 40, 50, 60, 0};
  std::vector<uint8_t> px = {0, 1, 2, 0};
  ImagePtr img = decode(bmp(3, 1, 8, 0, pal, px, 2));
  ASSERT_TRUE(img);
  EXPECT_EQ(RGB({30, 20, 10}), rgbAt(*img, 0, 0));
  EXPECT_EQ(RGB({60, 50, 40}), rgbAt(*img, 1, 0));
  EXPECT_EQ(RGB({0, 0, 0}), rgbAt(*img, 2, 0));
}

std::vector<uint8_t> greyPalette(int n) {
  // Made at its whole size: GCC 12 takes growing inserts for overflows.
  std::vector<uint8_t> pal(static_cast<size_t>(4 * n), 0);
  for (int i = 0; i < n; ++i) std::fill_n(pal.begin() + 4 * i, 3, static_cast<uint8_t>(i * 10));
  return pal;
}

TEST(BmpDecoder, Rle8RunsEscapesAndCuts) {
  // Row 0 (bottom): run of 5 x index 1, then a run of 10 x index 2 cut at width 8.
  // Row 1: delta (2, 0), absolute run of 3 (padded), end of bitmap.
  std::vector<uint8_t> px = {5, 1, 10, 2, 0, 0, 0, 2, 2, 0, 0, 3, 3, 4, 5, 0, 0, 1};
  ImagePtr img = decode(bmp(8, 2, 8, 1, greyPalette(8), px, 8));
  ASSERT_TRUE(img);
  for (unsigned x = 0; x < 5; ++x) EXPECT_EQ(RGB(3, 10), rgbAt(*img, x, 1)) << x;
  for (unsigned x = 5; x < 8; ++x) EXPECT_EQ(RGB(3, 20), rgbAt(*img, x, 1)) << x;
  EXPECT_EQ(RGB(3, 0), rgbAt(*img, 1, 0));
  EXPECT_EQ(RGB(3, 30), rgbAt(*img, 2, 0));
  EXPECT_EQ(RGB(3, 40), rgbAt(*img, 3, 0));
  EXPECT_EQ(RGB(3, 50), rgbAt(*img, 4, 0));
  EXPECT_EQ(RGB(3, 0), rgbAt(*img, 5, 0));
}

TEST(BmpDecoder, Rle4AlternatesNibbles) {
  // Encoded run of 5 from 0x12: 1 2 1 2 1; absolute run of 3 nibbles 3 4 5.
  std::vector<uint8_t> px = {5, 0x12, 0, 3, 0x34, 0x50, 0, 1};
  ImagePtr img = decode(bmp(8, 1, 4, 2, greyPalette(16), px));
  ASSERT_TRUE(img);
  const int expected[8] = {1, 2, 1, 2, 1, 3, 4, 5};
  for (unsigned x = 0; x < 8; ++x) EXPECT_EQ(RGB(3, expected[x] * 10), rgbAt(*img, x, 0)) << x;
}

TEST(BmpDecoder, RunsPastTheDataEndStopCleanly) {
  // An absolute run claiming 200 pixels with only 2 bytes behind it.
  std::vector<uint8_t> px = {0, 200, 1, 2};
  ImagePtr img = decode(bmp(8, 2, 8, 1, greyPalette(4), px, 4));
  ASSERT_TRUE(img);
  EXPECT_EQ(RGB(3, 10), rgbAt(*img, 0, 1));
  EXPECT_EQ(RGB(3, 20), rgbAt(*img, 1, 1));
}

TEST(BmpDecoder, RefusedHeaders) {
  std::vector<uint8_t> px(64, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> small = bmp(1, 1, 24, 0, {}, {0, 0});
  small.resize(56);
  std::vector<uint8_t> shortData = bmp(4, 4, 24, 0, {}, std::vector<uint8_t>(47, 0));
  const Case cases[] = {
      {"height 16384", bmp(1, 16384, 24, 0, {}, px)},
      {"height -16384", bmp(1, -16384, 24, 0, {}, px)},
      {"width 0", bmp(0, 1, 24, 0, {}, px)},
      {"56 bytes", small},
      {"2 bits", bmp(4, 1, 2, 0, greyPalette(4), px)},
      {"4 bits rle8", bmp(4, 1, 4, 1, greyPalette(16), px)},
      {"8 bits rle4", bmp(4, 1, 8, 2, greyPalette(256), px)},
      {"palette beyond gap", bmp(4, 1, 8, 0, greyPalette(4), px)},
      {"bit fields without masks", bmp(1, 1, 16, 3, {0, 0, 0, 0}, px)},
      {"pixel data cut", shortData},
  };
  for (const Case& c : cases) EXPECT_FALSE(decode(c.bytes, IMAGE_TYPE_BMP)) << c.what;
}

struct MagickBmp {
  const char* name;
  const char* options;
  int tolerance;  // 16-bit channels keep their low bits 0; ImageMagick scales them
};

class MagickBmpFile : public ::testing::TestWithParam<MagickBmp> {};

TEST_P(MagickBmpFile, MatchesReferenceDecode) {
  zeltest::MediaDir dir;
  const MagickBmp& c = GetParam();
  const int w = 37, h = 21;
  std::string out = dir.file(std::string(c.name) + ".bmp");
  std::string opts = c.options;
  std::string prefix;
  size_t colon = opts.rfind(' ');
  prefix = colon == std::string::npos ? opts : opts.substr(colon + 1);
  opts = colon == std::string::npos ? "" : opts.substr(0, colon);
  ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(w, h, 3), w, h, "rgb", out, opts, prefix));
  std::vector<uint8_t> bytes = zeltest::readBytes(out);
  ImagePtr img = decode(bytes);
  ASSERT_TRUE(img) << c.name;
  EXPECT_EQ(64u, img->levels[0].width);
  EXPECT_EQ(32u, img->levels[0].height);
  EXPECT_TRUE(paddingIsZero(*img));
  EXPECT_LE(maxDiff(picture(*img), zeltest::referencePixels(out, "rgb")), c.tolerance) << c.name;
}

const MagickBmp kMagick[] = {
    {"bits1", "-type bilevel BMP3:", 0},
    {"bits4", "-colors 12 -type palette BMP3:", 0},
    {"bits8", "-colors 200 -type palette -compress None BMP3:", 0},
    {"rle8", "-colors 200 -type palette -compress RLE BMP3:", 0},
    {"bits16_555", "-define bmp:subtype=RGB555 BMP:", 7},
    {"bits16_565", "-define bmp:subtype=RGB565 BMP:", 7},
    {"bits24", "-type truecolor BMP3:", 0},
    {"bits32", "-type truecolormatte -alpha on BMP:", 0},
};

INSTANTIATE_TEST_SUITE_P(Depths, MagickBmpFile, ::testing::ValuesIn(kMagick),
                         [](const ::testing::TestParamInfo<MagickBmp>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
