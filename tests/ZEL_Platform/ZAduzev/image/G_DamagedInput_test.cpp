// Damaged images of every format (bytes changed, files cut short) decode or
// fail without reading or writing out of bounds; run under the sanitizers
// to see the latter.
#include <gtest/gtest.h>

#include <random>

#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace imagetest;

namespace {

TEST(DamagedInput, MutatedFilesNeverBreakTheDecoders) {
  zeltest::MediaDir dir;
  struct Src {
    const char* name;
    const char* opts;
    const char* prefix;
  };
  const Src sources[] = {{"m.png", "", ""},
                         {"m8.png", "-colors 16", "PNG8:"},
                         {"m.jpg", "-quality 80", ""},
                         {"m.gif", "-colors 32", ""},
                         {"m.bmp", "-colors 16 -type palette -compress RLE", "BMP3:"},
                         {"m24.bmp", "", "BMP3:"}};
  std::mt19937 rng(20261216);
  for (const Src& s : sources) {
    std::string path = dir.file(s.name);
    ASSERT_TRUE(zeltest::encodeRaw(zeltest::testPicture(23, 17, 4), 23, 17, "rgba", path, s.opts, s.prefix));
    const std::vector<uint8_t> good = zeltest::readBytes(path);
    ASSERT_TRUE(decode(good)) << s.name;
    for (int i = 0; i < 150; ++i) {
      std::vector<uint8_t> bad = good;
      int edits = 1 + static_cast<int>(rng() % 8);
      for (int e = 0; e < edits; ++e) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
      if (i % 3 == 0) bad.resize(9 + rng() % bad.size());
      ImagePtr img = decode(bad);
      if (img) {
        // Whatever decoded is a complete, consistent level.
        const ZAduzev::G_TextureLevel& l = img->levels[0];
        ASSERT_NE(nullptr, l.pixels);
        ASSERT_EQ(size_t(l.width) * l.height * img->bytesPerPixel, l.byteSize) << s.name;
        ASSERT_LE(l.originalWidth, l.width);
        ASSERT_LE(l.originalHeight, l.height);
      }
    }
  }
}

}  // namespace
