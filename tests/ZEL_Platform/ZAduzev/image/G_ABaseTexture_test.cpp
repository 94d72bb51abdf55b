// Decoded-image helpers, normalisation, format detection and the scrambled
// image container.
#include <gtest/gtest.h>

#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace ZAduzev;
using namespace imagetest;

namespace {

// A PNG picture made once for the container and detection tests.
class SmallPng : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zeltest::MediaDir dir;
    std::string out = dir.file("p.png");
    ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(20, 10, 4), 20, 10, "rgba", out));
    s_png = zeltest::readBytes(out);
  }
  static std::vector<uint8_t> s_png;

  static std::vector<uint8_t> wrap(const std::vector<uint8_t>& payload, const std::vector<uint8_t>& key) {
    std::vector<uint8_t> out = {'Z', 'E', 'L', '-', 0, 1};
    auto be32 = [&](uint32_t v) {
      for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    be32(static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    be32(static_cast<uint32_t>(payload.size()));
    std::vector<uint8_t> scrambled = payload;
    for (size_t i = 0; i < key.size() && i < payload.size(); ++i)
      scrambled[i] = static_cast<uint8_t>(payload[i] + key[i]);
    out.insert(out.end(), scrambled.begin(), scrambled.end());
    return out;
  }
};
std::vector<uint8_t> SmallPng::s_png;

TEST_F(SmallPng, ContainerIsUnscrambledInACopy) {
  ASSERT_FALSE(s_png.empty());
  ImagePtr plain = decode(s_png);
  ASSERT_TRUE(plain);
  std::vector<uint8_t> wrapped = wrap(s_png, {7, 200, 13, 99, 1, 2, 3, 250, 128, 5, 6});
  const std::vector<uint8_t> before = wrapped;
  ImagePtr first = decode(wrapped);
  ImagePtr second = decode(wrapped);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(before, wrapped);  // the caller's buffer is untouched
  EXPECT_EQ(picture(*plain), picture(*first));
  EXPECT_EQ(picture(*first), picture(*second));
}

TEST_F(SmallPng, ContainerWithEmptyKeyUsesTheStoredLength) {
  std::vector<uint8_t> wrapped = wrap(s_png, {});
  // Bytes after the stored payload are not handed to the decoder.
  wrapped.insert(wrapped.end(), 64, 0xEE);
  ImagePtr img = decode(wrapped);
  ASSERT_TRUE(img);
  EXPECT_EQ(picture(*decode(s_png)), picture(*img));
}

TEST_F(SmallPng, BrokenContainersAreRefused) {
  std::vector<uint8_t> good = wrap(s_png, {1, 2, 3});
  std::vector<uint8_t> longKey = good;
  longKey[9] = 0xFF;  // key length far past the end
  std::vector<uint8_t> longPayload = good;
  longPayload[10 + 3 + 2] = 0x7F;  // payload length past the end
  std::vector<uint8_t> keyOverPayload = wrap({1, 2}, {1, 2, 3});
  std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() - 1);
  for (const auto& b : {longKey, longPayload, keyOverPayload, cut}) EXPECT_FALSE(decode(b));
  // Version 2 is no container: taken as a plain file, which is no image.
  std::vector<uint8_t> v2 = good;
  v2[5] = 2;
  EXPECT_FALSE(decode(v2));
}

TEST_F(SmallPng, DetectionAndTypeCodes) {
  // Eight bytes or fewer fail for every code.
  std::vector<uint8_t> eight(s_png.begin(), s_png.begin() + 8);
  for (int t = 0; t <= 7; ++t) EXPECT_FALSE(decode(eight, static_cast<eImageType>(t))) << t;
  EXPECT_FALSE(decode(s_png, IMAGE_TYPE_NONE));
  EXPECT_FALSE(decode(s_png, static_cast<eImageType>(7)));
  EXPECT_TRUE(decode(s_png, IMAGE_TYPE_PNG));
  // A given code skips detection: a PNG is no BMP, JPEG, WebP or GIF.
  for (eImageType t : {IMAGE_TYPE_BMP, IMAGE_TYPE_JPEG, IMAGE_TYPE_WEBP, IMAGE_TYPE_GIF})
    EXPECT_FALSE(decode(s_png, t)) << t;
  std::vector<uint8_t> jpegLike = {0xFF, 0xD8, 0x00, 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A};
  EXPECT_FALSE(decode(jpegLike));
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'};
  EXPECT_FALSE(decode(wav));
  std::vector<uint8_t> junk(100, 0x41);
  EXPECT_FALSE(decode(junk));
  EXPECT_EQ(nullptr, zelDecodeTexture(nullptr, 100, IMAGE_TYPE_AUTO));
}

TEST_F(SmallPng, DecodeFromPathSetsFilePath) {
  zeltest::MediaDir dir;
  std::string path = dir.file("x.png");
  ASSERT_TRUE(zeltest::writeBytes(path, s_png));
  ImagePtr img(zelDecodeTexture(path.c_str()));
  ASSERT_TRUE(img);
  EXPECT_EQ(path, img->filePath);
  EXPECT_EQ(20u, img->levels[0].originalWidth);
  std::string empty = dir.file("empty.png");
  ASSERT_TRUE(zeltest::writeBytes(empty, {}));
  EXPECT_EQ(nullptr, zelDecodeTexture(empty.c_str()));
  EXPECT_EQ(nullptr, zelDecodeTexture(dir.file("missing.png").c_str()));
}

// An image of w x h pixels of `bpp` bytes whose pixel bytes are given.
ImagePtr rawImage(unsigned w, unsigned h, unsigned bpp, const std::vector<uint8_t>& px) {
  ImagePtr img(new G_Png());
  img->initImage(reinterpret_cast<const char*>(px.data()), static_cast<unsigned>(px.size()), w, h, bpp, 0);
  img->levelCount = 1;
  return img;
}

TEST(Normalize, TargetSizes) {
  struct Case {
    unsigned w, h, tw, th;
  };
  const Case cases[] = {{100, 60, 128, 64}, {64, 64, 64, 64}, {20000, 2, 1024, 2}, {1, 3, 1, 4}};
  for (const Case& c : cases) {
    ImagePtr img = rawImage(c.w, c.h, 1, std::vector<uint8_t>(size_t(c.w) * c.h, 9));
    uint8_t* before = img->levels[0].pixels;
    img->normalize(INTERPOLATION_BILINEAR, -1, -1);
    EXPECT_EQ(c.tw, img->levels[0].width) << c.w;
    EXPECT_EQ(c.th, img->levels[0].height) << c.h;
    EXPECT_EQ(c.w, img->levels[0].originalWidth);
    EXPECT_EQ(size_t(c.tw) * c.th, img->levels[0].byteSize);
    if (c.w == c.tw && c.h == c.th) {
      EXPECT_EQ(before, img->levels[0].pixels);
    }
    // A flat picture stays flat through the bilinear weights, less at most
    // one per truncated term.
    for (unsigned i = 0; i < img->levels[0].byteSize; ++i) {
      ASSERT_GE(img->levels[0].pixels[i], 6) << i;
      ASSERT_LE(img->levels[0].pixels[i], 9) << i;
    }
  }
  ImagePtr img = rawImage(4, 4, 1, std::vector<uint8_t>(16, 1));
  img->normalize(INTERPOLATION_NONE, -1, -1);
  EXPECT_EQ(4u, img->levels[0].width);
  img->normalize(INTERPOLATION_BILINEAR, 9, 2);
  EXPECT_EQ(16u, img->levels[0].width);
  EXPECT_EQ(4u, img->levels[0].height);
}

TEST(Normalize, BilinearSamplesPerTerm) {
  // 3 x 1 grey picture scaled to 4 x 1: sx = 0.75 x.
  ImagePtr img = rawImage(3, 1, 1, {0, 100, 200});
  img->normalize(INTERPOLATION_BILINEAR, -1, -1);
  ASSERT_EQ(4u, img->levels[0].width);
  const uint8_t* p = img->levels[0].pixels;
  EXPECT_EQ(0, p[0]);
  EXPECT_EQ(75, p[1]);   // x0 0, fx .75: 0 + 75
  EXPECT_EQ(150, p[2]);  // x0 1, fx .5: 50 + 100
  EXPECT_EQ(200, p[3]);  // x0 2, no right neighbour: 200 x .75 + 200 x .25
}

TEST(Normalize, PaddingCanvasWithAnchors) {
  struct Case {
    int anchor;
    unsigned x, y;  // where the picture's first pixel lands in 4 x 4
  };
  const Case cases[] = {{1 | 8, 0, 0}, {2 | 4, 1, 1}, {16 | 32, 0, 0}};
  for (const Case& c : cases) {
    ImagePtr img = rawImage(3, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    img->normalize(c.anchor, 0xEE, -1, -1);
    ASSERT_EQ(4u, img->levels[0].width);
    const uint8_t* p = img->levels[0].pixels;
    EXPECT_EQ(1, p[c.y * 4 + c.x]) << c.anchor;
    EXPECT_EQ(9, p[(c.y + 2) * 4 + c.x + 2]) << c.anchor;
    int fills = 0;
    for (int i = 0; i < 16; ++i) fills += p[i] == 0xEE;
    EXPECT_EQ(7, fills);
  }
}

TEST(PixelAccess, OrdersBoundsAndSizes) {
  ImagePtr img = rawImage(2, 2, 4, std::vector<uint8_t>(16, 0));
  img->setPixel(1, 0, 0x11223344u, BYTE_ORDER_MEMORY, 0);
  const uint8_t* p = img->levels[0].pixels;
  EXPECT_EQ(0x44, p[4]);
  EXPECT_EQ(0x11, p[7]);
  EXPECT_EQ(0x11223344u, img->getPixel(1, 0, BYTE_ORDER_MEMORY, 0));
  EXPECT_EQ(0x44332211u, img->getPixel(1, 0, BYTE_ORDER_SWAPPED, 0));
  img->setPixel(0, 1, 0x11223344u, BYTE_ORDER_SWAPPED, 0);
  EXPECT_EQ(0x11, p[8]);
  EXPECT_EQ(0u, img->getPixel(1, 0, static_cast<ByteOrder>(2), 0));
  img->setPixel(1, 1, 0xFFFFFFFFu, static_cast<ByteOrder>(5), 0);
  EXPECT_EQ(0u, img->getPixel(1, 1, BYTE_ORDER_MEMORY, 0));
  // Out of range: nothing written, 0 read.
  img->setPixel(2, 1, 0xFFFFFFFFu, BYTE_ORDER_MEMORY, 0);
  img->setPixel(-1, 0, 0xFFFFFFFFu, BYTE_ORDER_MEMORY, 0);
  EXPECT_EQ(0u, img->getPixel(0, 2, BYTE_ORDER_MEMORY, 0));
  EXPECT_EQ(0u, img->getPixel(0, 0, BYTE_ORDER_MEMORY, 11));
  img->setPixel_rgb(0, 0, 1, 2, 3, 0);  // 4-byte image: rgb refused
  EXPECT_EQ(0, p[0]);
  img->setPixel_rgba(0, 0, 1, 2, 3, 4, 0);
  EXPECT_EQ(0x04030201u, img->getPixel(0, 0, BYTE_ORDER_MEMORY, 0));
  const char three[4] = {9, 8, 7, 6};
  img->setPixel(1, 1, three, 0);
  EXPECT_EQ(0x06070809u, img->getPixel(1, 1, BYTE_ORDER_MEMORY, 0));
  float f = 0;
  uint32_t w = img->getPixel(1, 1, BYTE_ORDER_MEMORY, 0);
  std::memcpy(&f, &w, 4);
  EXPECT_EQ(f, img->getPixelFloat(1, 1, 0));
  EXPECT_EQ(0.0f, img->getPixelFloat(2, 1, 0));
  img->resetImageData(0x1AB);
  EXPECT_EQ(0xABABABABu, img->getPixel(1, 1, BYTE_ORDER_MEMORY, 0));
  EXPECT_EQ(nullptr, img->getImageData(11));
  img->releaseImage();
  EXPECT_EQ(nullptr, img->getImageData(0));
  EXPECT_EQ(0u, img->levels[0].byteSize);
  EXPECT_EQ(0u, img->getPixel(0, 0, BYTE_ORDER_MEMORY, 0));
}

TEST(PixelAccess, InitImageAndBufferIgnoreBadArguments) {
  G_Png img;
  img.initImage(nullptr, 4, 1, 1, 4, 0);
  img.initImage("abcd", 0, 1, 1, 4, 0);
  img.initImage("abcd", 4, 1, 1, 4, 11);
  EXPECT_EQ(nullptr, img.getImageData(0));
  img.initBufferSize(12, 3, 0);
  ASSERT_NE(nullptr, img.getImageData(0));
  EXPECT_EQ(12u, img.levels[0].byteSize);
  EXPECT_EQ(0, img.getImageData(0)[11]);
  img.initBufferSize(12, 3, 11);
  EXPECT_EQ(nullptr, img.getImageData(11));
}

// A big block freed is kept for the next picture of its size only, once.
TEST(PixelBlocks, AFreedBigBlockServesOnlyTheNextPictureOfItsSize) {
  dropKeptPixelBlock();
  const size_t big = size_t(2) << 20;
  unsigned char* kept = takePixelBlock(big);
  ASSERT_NE(kept, nullptr);
  givePixelBlock(kept);
  unsigned char* half = takePixelBlock(big / 2);  // would hold twice its need
  EXPECT_NE(half, kept);
  unsigned char* same = takePixelBlock(big);
  EXPECT_EQ(same, kept);
  unsigned char* again = takePixelBlock(big);  // the one kept block is out
  EXPECT_NE(again, kept);
  for (unsigned char* b : {half, same, again}) givePixelBlock(b);
  dropKeptPixelBlock();
  EXPECT_EQ(takePixelBlock(0), nullptr);
  givePixelBlock(nullptr);
}

}  // namespace
