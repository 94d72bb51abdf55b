// Decoding from open files, header-only information, decoding again from
// an image's own path and the texture package.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_Bmp.h"
#include "ZEL_Platform/ZAduzev/image/G_Gif.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "ZEL_Platform/ZAduzev/image/G_WebP.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace ZAduzev;
using namespace imagetest;

namespace {

class FileDecode : public ::testing::Test {
 protected:
  std::string make(const std::string& name, int channels, int w = 20, int h = 10,
                   const std::string& opts = "") {
    std::string out = dir.file(name);
    const std::string kind = channels == 4 ? "rgba" : "rgb";
    EXPECT_TRUE(zeltest::encodeRaw(zeltest::testPicture(w, h, channels), w, h, kind, out, opts));
    return out;
  }
  zeltest::MediaDir dir;
};

TEST_F(FileDecode, OpenFileVariantsAreUnpaddedAndRewind) {
  struct Case {
    const char* name;
    G_ABaseTextureDecoder* decoder;
    G_ABaseTexture* (*create)();
    bool works;
  };
  const Case cases[] = {
      {"f.png", G_Png_Decoder::getInstance(), [] { return (G_ABaseTexture*)new G_Png; }, true},
      {"f.jpg", G_Jpeg_Decoder::getInstance(), [] { return (G_ABaseTexture*)new G_Jpeg; }, true},
      {"f.gif", G_Gif_Decoder::getInstance(), [] { return (G_ABaseTexture*)new G_Gif; }, false},
      {"f.bmp", G_Bmp_Decoder::getInstance(), [] { return (G_ABaseTexture*)new G_Bmp; }, false},
  };
  for (const Case& c : cases) {
    std::string path = make(c.name, 3);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    ImagePtr img(c.create());
    EXPECT_EQ(c.works, c.decoder->decodeTextureWithExistingFile(f, img.get())) << c.name;
    if (c.works) {
      EXPECT_EQ(20u, img->levels[0].width) << c.name;
      EXPECT_EQ(10u, img->levels[0].height) << c.name;
      EXPECT_EQ(0L, std::ftell(f)) << c.name;
      ImagePtr fromMemory = decode(zeltest::readBytes(path));
      ASSERT_TRUE(fromMemory);
      EXPECT_LE(maxDiff(picture(*fromMemory), picture(*img)), 0) << c.name;
    }
    std::fclose(f);
  }
  // WebP, like the others, starts at the current position: behind some
  // leading bytes here, as a package entry would be.
  std::string webp = dir.file("f.webp");
  ASSERT_TRUE(zeltest::runCommand("cwebp -quiet -lossless " + zeltest::shellQuote(make("w.png", 4)) + " -o " +
                                  zeltest::shellQuote(webp)));
  std::vector<uint8_t> shifted(7, 0xAB);
  const std::vector<uint8_t> webpBytes = zeltest::readBytes(webp);
  shifted.insert(shifted.end(), webpBytes.begin(), webpBytes.end());
  ASSERT_TRUE(zeltest::writeBytes(webp, shifted));
  FILE* f = std::fopen(webp.c_str(), "rb");
  ASSERT_TRUE(f);
  std::fseek(f, 7, SEEK_SET);
  G_WebP w;
  EXPECT_TRUE(G_WebP_Decoder::getInstance()->decodeTextureWithExistingFile(f, &w));
  EXPECT_EQ(20u, w.levels[0].width);
  EXPECT_EQ(0L, std::ftell(f));
  G_WebP fromStart;
  EXPECT_FALSE(G_WebP_Decoder::getInstance()->decodeTextureWithExistingFile(f, &fromStart));
  std::fclose(f);
}

TEST_F(FileDecode, SizesAskForHeaderInformationFirst) {
  G_Png png;
  png.filePath = make("i.png", 4, 37, 5);
  EXPECT_EQ(37u, png.getWidth(0));
  EXPECT_EQ(5u, png.getHeight(0));
  EXPECT_EQ(1, png.levelCount);
  EXPECT_EQ(4u, png.bytesPerPixel);
  EXPECT_FALSE(png.hasPixels(0));
  EXPECT_EQ(0u, png.getWidth(11));
  G_Jpeg jpeg;
  jpeg.filePath = make("i.jpg", 3);
  EXPECT_EQ(0u, jpeg.getWidth(0));  // JPEG has no header-only reading
  EXPECT_EQ(-1, jpeg.levelCount);
}

TEST_F(FileDecode, DecodeByPathReusesOrDestroysTheImage) {
  std::string path = make("r.png", 4);
  G_ABaseTexture* img = nullptr;
  ASSERT_TRUE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, nullptr, path.c_str(), ZEL_GL_NEAREST,
                                                          ZEL_GL_CLAMP_TO_EDGE));
  ASSERT_NE(nullptr, img);
  EXPECT_EQ(path, img->filePath);
  EXPECT_EQ(unsigned(ZEL_GL_NEAREST), img->filter);
  EXPECT_EQ(32u, img->levels[0].width);  // same padded layout as a memory decode
  G_ABaseTexture* same = img;
  ASSERT_TRUE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, nullptr, path.c_str(), ZEL_GL_LINEAR,
                                                          ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(same, img);
  EXPECT_FALSE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, nullptr, dir.file("none.png").c_str(),
                                                           ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(nullptr, img);
  EXPECT_FALSE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, nullptr, nullptr, ZEL_GL_LINEAR,
                                                           ZEL_GL_CLAMP_TO_EDGE));
  // A filter that is no GL filter is refused by every decoder.
  G_Png png;
  png.filter = 0x1234;
  std::vector<uint8_t> bytes = zeltest::readBytes(path);
  EXPECT_FALSE(G_Png_Decoder::getInstance()->decodeTextureFromBuffer(
      &png, reinterpret_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size())));
}

// "ndt1" package: 12-byte head with the LE count at 8, then 264-byte entries.
TEST_F(FileDecode, TexturePackageEntryIsFoundByName) {
  std::vector<uint8_t> png = zeltest::readBytes(make("p.png", 4, 9, 7));
  std::vector<uint8_t> jpg = zeltest::readBytes(make("p.jpg", 3, 5, 3));
  std::vector<uint8_t> pkg(12, 0);
  std::memcpy(pkg.data(), "ndt1", 4);
  pkg[8] = 2;
  auto entry = [&](const char* name, uint32_t offset) {
    std::vector<uint8_t> e(264, 0);
    std::strcpy(reinterpret_cast<char*>(e.data()), name);
    for (int i = 0; i < 4; ++i) e[260 + i] = uint8_t(offset >> (8 * i));
    pkg.insert(pkg.end(), e.begin(), e.end());
  };
  const uint32_t first = 12 + 2 * 264;
  entry("ui/a.png", first);
  entry("ui/b.jpg", first + static_cast<uint32_t>(png.size()));
  pkg.insert(pkg.end(), png.begin(), png.end());
  pkg.insert(pkg.end(), jpg.begin(), jpg.end());
  std::string pkgPath = dir.file("t.ndt");
  ASSERT_TRUE(zeltest::writeBytes(pkgPath, pkg));
  G_ABaseTexture* img = nullptr;
  ASSERT_TRUE(G_Jpeg_Decoder::getInstance()->decodeTexture(&img, 0, pkgPath.c_str(), "ui/b.jpg",
                                                           ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(5u, img->levels[0].originalWidth);
  delete img;
  img = nullptr;
  ASSERT_TRUE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, pkgPath.c_str(), "ui/a.png", ZEL_GL_LINEAR,
                                                          ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(9u, img->levels[0].originalWidth);
  delete img;
  img = nullptr;
  EXPECT_FALSE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, pkgPath.c_str(), "ui/c.png",
                                                           ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE));
  // A WebP entry between the others decodes from its own offset.
  std::string webpPath = dir.file("p.webp");
  ASSERT_TRUE(zeltest::runCommand("cwebp -quiet -lossless " + zeltest::shellQuote(make("q.png", 4, 6, 4)) +
                                  " -o " + zeltest::shellQuote(webpPath)));
  const std::vector<uint8_t> webp = zeltest::readBytes(webpPath);
  ASSERT_FALSE(webp.empty());
  std::vector<uint8_t> pkg3(12, 0);
  std::memcpy(pkg3.data(), "ndt1", 4);
  pkg3[8] = 3;
  std::swap(pkg, pkg3);
  const uint32_t first3 = 12 + 3 * 264;
  entry("ui/a.png", first3);
  entry("ui/w.webp", first3 + static_cast<uint32_t>(png.size()));
  entry("ui/b.jpg", first3 + static_cast<uint32_t>(png.size() + webp.size()));
  pkg.insert(pkg.end(), png.begin(), png.end());
  pkg.insert(pkg.end(), webp.begin(), webp.end());
  pkg.insert(pkg.end(), jpg.begin(), jpg.end());
  std::string pkg3Path = dir.file("t3.ndt");
  ASSERT_TRUE(zeltest::writeBytes(pkg3Path, pkg));
  std::swap(pkg, pkg3);
  ASSERT_TRUE(G_WebP_Decoder::getInstance()->decodeTexture(&img, 0, pkg3Path.c_str(), "ui/w.webp",
                                                           ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(6u, img->levels[0].originalWidth);
  EXPECT_EQ(4u, img->levels[0].originalHeight);
  ImagePtr webpFromMemory = decode(webp);
  ASSERT_TRUE(webpFromMemory);
  EXPECT_EQ(0, maxDiff(picture(*webpFromMemory), picture(*img)));
  // Decoding again from the package, as after a lost context.
  img->releaseImage();
  EXPECT_TRUE(G_WebP_Decoder::getInstance()->decodeTexture(img));
  EXPECT_EQ(0, maxDiff(picture(*webpFromMemory), picture(*img)));
  delete img;
  img = nullptr;
  // A count larger than the file can hold is refused.
  pkg[8] = 0xFF;
  pkg[9] = 0xFF;
  ASSERT_TRUE(zeltest::writeBytes(pkgPath, pkg));
  EXPECT_FALSE(G_Png_Decoder::getInstance()->decodeTexture(&img, 0, pkgPath.c_str(), "ui/a.png",
                                                           ZEL_GL_LINEAR, ZEL_GL_CLAMP_TO_EDGE));
  EXPECT_EQ(nullptr, img);
}

}  // namespace
