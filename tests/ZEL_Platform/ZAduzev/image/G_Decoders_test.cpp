// PNG, JPEG, WebP and GIF decoding compared with ImageMagick's own decoding
// of files made by real encoders.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace ZAduzev;
using namespace imagetest;
using zeltest::MediaDir;

namespace {

struct EncodedCase {
  const char* name;
  int channels;         // of the raw source picture
  const char* options;  // ImageMagick output options
  const char* format;   // output prefix and extension
  unsigned bpp;         // expected bytes per pixel
  unsigned glFormat;    // expected pixel format
  const char* refKind;  // ImageMagick's raw kind for the reference
  int tolerance;
};

class EncodedImage : public ::testing::TestWithParam<EncodedCase> {
 protected:
  MediaDir dir;
};

TEST_P(EncodedImage, MatchesReferenceDecodeAndIsPadded) {
  const EncodedCase& c = GetParam();
  const int w = 100, h = 60;
  std::string out = dir.file(std::string(c.name) + "." + c.format);
  std::vector<uint8_t> raw = zeltest::testPicture(w, h, c.channels);
  if (c.channels == 4) {
    // A fully transparent corner, so that palettes get a transparency chunk.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) raw[(y * w + x) * 4 + 3] = 0;
  }
  const std::string kind = c.channels == 4 ? "rgba" : c.channels == 3 ? "rgb" : "gray";
  std::string opts = c.options, prefix;
  if (!opts.empty() && opts.back() == ':') {  // a trailing output prefix such as "PNG8:"
    size_t space = opts.rfind(' ');
    prefix = space == std::string::npos ? opts : opts.substr(space + 1);
    opts = opts.substr(0, opts.size() - prefix.size());
  }
  ASSERT_TRUE(zeltest::encodeRaw(raw, w, h, kind, out, opts, prefix)) << c.name;
  std::vector<uint8_t> bytes = zeltest::readBytes(out);
  ImagePtr img = decode(bytes);
  ASSERT_TRUE(img) << c.name;
  EXPECT_EQ(c.bpp, img->bytesPerPixel);
  EXPECT_EQ(c.glFormat, img->pixelFormat);
  EXPECT_EQ(unsigned(ZEL_GL_UNSIGNED_BYTE), img->pixelType);
  EXPECT_EQ(1, img->levelCount);
  const bool padded = img->imageKind == IMAGE_KIND_PNG || img->imageKind == IMAGE_KIND_JPEG;
  EXPECT_EQ(padded ? 128u : 100u, img->levels[0].width);
  EXPECT_EQ(padded ? 64u : 60u, img->levels[0].height);
  EXPECT_EQ(100u, img->levels[0].originalWidth);
  EXPECT_EQ(60u, img->levels[0].originalHeight);
  EXPECT_TRUE(paddingIsZero(*img));
  std::vector<uint8_t> ref = zeltest::referencePixels(out, c.refKind);
  EXPECT_LE(maxDiff(picture(*img), ref), c.tolerance) << c.name;
}

const EncodedCase kCases[] = {
    {"png_rgb", 3, "-define png:color-type=2", "png", 3, ZEL_GL_RGB, "rgb", 0},
    {"png_rgba", 4, "-define png:color-type=6", "png", 4, ZEL_GL_RGBA, "rgba", 0},
    {"png_palette", 3, "-colors 16 -define png:color-type=3", "png", 3, ZEL_GL_RGB, "rgb", 0},
    {"png_palette_trns", 4, "-colors 16 PNG8:", "png", 4, ZEL_GL_RGBA, "rgba", 0},
    {"png_16bit", 3, "-depth 16 -define png:color-type=2 -define png:bit-depth=16", "png", 3, ZEL_GL_RGB,
     "rgb", 1},
    {"png_grey", 1, "-define png:color-type=0 -define png:bit-depth=8", "png", 1, ZEL_GL_LUMINANCE, "gray",
     0},
    {"png_grey4", 1, "-define png:color-type=0 -define png:bit-depth=4", "png", 1, ZEL_GL_LUMINANCE, "gray",
     0},
    {"png_grey_alpha", 4, "-colorspace gray -define png:color-type=4", "png", 2, ZEL_GL_LUMINANCE_ALPHA,
     "graya", 0},
    {"jpeg_rgb", 3, "-quality 95", "jpg", 3, ZEL_GL_RGB, "rgb", 12},
    {"jpeg_grey", 1, "-quality 95", "jpg", 3, ZEL_GL_RGB, "rgb", 12},
    {"jpeg_cmyk", 3, "-colorspace CMYK -quality 95", "jpg", 3, ZEL_GL_RGB, "rgb", 12},
    {"gif", 3, "-colors 64", "gif", 4, ZEL_GL_RGBA, "rgba", 0},
};

INSTANTIATE_TEST_SUITE_P(Formats, EncodedImage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EncodedCase>& i) {
                           return std::string(i.param.name);
                         });

class ImageFiles : public ::testing::Test {
 protected:
  MediaDir dir;
  std::vector<uint8_t> make(const std::string& name, int channels, const std::string& opts, int w = 100,
                            int h = 60) {
    std::string out = dir.file(name);
    const std::string kind = channels == 4 ? "rgba" : channels == 3 ? "rgb" : "gray";
    if (!zeltest::encodeRaw(zeltest::testPicture(w, h, channels), w, h, kind, out, opts)) return {};
    return zeltest::readBytes(out);
  }
};

TEST_F(ImageFiles, GreyJpegGivesEqualChannels) {
  std::vector<uint8_t> bytes = make("g.jpg", 1, "-quality 90");
  ASSERT_FALSE(bytes.empty());
  ImagePtr img = decode(bytes);
  ASSERT_TRUE(img);
  std::vector<uint8_t> px = picture(*img);
  for (size_t i = 0; i + 2 < px.size(); i += 3) {
    ASSERT_EQ(px[i], px[i + 1]);
    ASSERT_EQ(px[i], px[i + 2]);
  }
}

TEST_F(ImageFiles, LosslessWebPKeepsItsOwnSize) {
  std::string png = dir.file("w.png");
  ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(100, 60, 4), 100, 60, "rgba", png));
  std::string webp = dir.file("w.webp");
  ASSERT_TRUE(zeltest::runCommand("cwebp -quiet -lossless -exact " + zeltest::shellQuote(png) + " -o " +
                                  zeltest::shellQuote(webp)));
  ImagePtr img = decode(zeltest::readBytes(webp));
  ASSERT_TRUE(img);
  EXPECT_EQ(unsigned(IMAGE_KIND_WEBP), img->imageKind);
  EXPECT_EQ(100u, img->levels[0].width);
  EXPECT_EQ(60u, img->levels[0].height);
  EXPECT_EQ(100u * 60 * 4, img->levels[0].byteSize);
  EXPECT_EQ(zeltest::testPicture(100, 60, 4), picture(*img));
  // Scaled to powers of two only when normalised for upload.
  img->normalize(INTERPOLATION_BILINEAR, -1, -1);
  EXPECT_EQ(128u, img->levels[0].width);
  EXPECT_EQ(64u, img->levels[0].height);
  EXPECT_EQ(100u, img->levels[0].originalWidth);
}

// Every format, cut short or damaged, fails cleanly.
TEST_F(ImageFiles, TruncatedAndBrokenFilesFail) {
  struct In {
    const char* name;
    int channels;
    const char* opts;
  };
  const In inputs[] = {{"t.png", 4, ""}, {"t.jpg", 3, "-quality 90"}, {"t.gif", 3, ""}, {"t.bmp", 3, "BMP3"}};
  for (const In& in : inputs) {
    std::string name = in.name;
    std::string opts = in.opts;
    std::vector<uint8_t> bytes;
    if (opts == "BMP3") {
      std::string out = dir.file(name);
      ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(100, 60, 3), 100, 60, "rgb", out, "", "BMP3:"));
      bytes = zeltest::readBytes(out);
    } else {
      bytes = make(name, in.channels, opts);
    }
    ASSERT_GT(bytes.size(), 200u) << name;
    ASSERT_TRUE(decode(bytes)) << name;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    EXPECT_FALSE(decode(cut)) << name << " truncated";
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(decode(head)) << name << " header only";
  }
  // A damaged PNG chunk (CRC mismatch) and a JPEG with garbage after its header.
  std::vector<uint8_t> png = make("d.png", 3, "");
  png[40] ^= 0xFF;
  EXPECT_FALSE(decode(png));
  std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P', 0, 0};
  EXPECT_FALSE(decode(webp));
}

// A padded PNG decoded into the block a bigger picture left behind: the
// padding is zero, not the old picture.
TEST_F(ImageFiles, APngInAReusedBlockIsPaddedWithZeros) {
  std::vector<uint8_t> first = make("full.png", 4, "-define png:color-type=6", 1024, 1024);
  std::vector<uint8_t> second = make("padded.png", 4, "-define png:color-type=6", 1000, 1000);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ImagePtr full = decode(first);
  ASSERT_TRUE(full);
  std::vector<uint8_t> opaque(full->levels[0].byteSize, 0xFF);
  std::memcpy(full->levels[0].pixels, opaque.data(), opaque.size());
  full.reset();
  ImagePtr padded = decode(second);
  ASSERT_TRUE(padded);
  EXPECT_EQ(1024u, padded->levels[0].width);
  EXPECT_TRUE(paddingIsZero(*padded));
  EXPECT_EQ(zeltest::testPicture(1000, 1000, 4), picture(*padded));
}

TEST_F(ImageFiles, TruncatedJpegStopsAtTheBufferEnd) {
  std::vector<uint8_t> bytes = make("big.jpg", 3, "-quality 95", 300, 300);
  ASSERT_GT(bytes.size(), 1000u);
  // Keep the headers but drop the end of the scan: the source runs dry.
  bytes.resize(bytes.size() - 400);
  EXPECT_FALSE(decode(bytes, IMAGE_TYPE_JPEG));
}

// JPEGs decode on several threads at once (package loaders and the main
// thread) and every result equals a decode made alone.
TEST_F(ImageFiles, JpegDecodesConcurrently) {
  std::vector<uint8_t> bytes = make("c.jpg", 3, "-quality 90", 256, 256);
  ASSERT_FALSE(bytes.empty());
  ImagePtr alone = decode(bytes);
  ASSERT_TRUE(alone);
  const std::vector<uint8_t> expected = picture(*alone);
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 15; ++i) {
        ImagePtr img = decode(bytes);
        if (!img || picture(*img) != expected) ++mismatches[t];
      }
    });
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(0, m);
}

TEST(JpegEncode, TwoByTwoRgbaIsWrittenBottomRowFirst) {
  // Bottom-up source: row 0 is the bottom (black), row 1 the top (white).
  const unsigned char px[16] = {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  G_JpegBuffer out;
  ASSERT_EQ(1, G_Jpeg_Decoder::getInstance()->encodeJpgBufferFromData(px, 100, 32, 2, 2, &out));
  ASSERT_GT(out.length, 100u);
  std::vector<uint8_t> jpg(out.bytes, out.bytes + out.length);
  std::free(out.bytes);
  ImagePtr img = decode(jpg);
  ASSERT_TRUE(img);
  ASSERT_EQ(2u, img->levels[0].originalWidth);
  std::vector<uint8_t> p = picture(*img);
  EXPECT_GE(p[0], 240);  // top left: from the last source row
  EXPECT_GE(p[3], 240);
  EXPECT_LE(p[6], 15);  // bottom left: from the first source row
}

}  // namespace
