// PNG chunks whose declared lengths reach past the end of the file are
// refused before libpng allocates for them, while chunks that fit (text
// that inflates far beyond its bytes too) decode, from memory and from open
// files alike.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_Png.h"
#include "support/media/MediaFiles.h"
#include "support/process/PeakGrowth.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace imagetest;

namespace {

void pushBe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// A chunk with its true length and CRC.
void chunk(std::vector<uint8_t>& b, const char* type, const std::vector<uint8_t>& body) {
  pushBe32(b, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  b.insert(b.end(), typed.begin(), typed.end());
  pushBe32(b, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw) {
  uLongf n = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(n);
  EXPECT_EQ(Z_OK, compress2(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()), 9));
  out.resize(n);
  return out;
}

// Signature and the header of a 1 x 1 8-bit RGB picture: 33 bytes.
std::vector<uint8_t> head() {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  pushBe32(ihdr, 1);
  pushBe32(ihdr, 1);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(b, "IHDR", ihdr);
  return b;
}

// The whole 1 x 1 picture with the given chunks before its data.
std::vector<uint8_t> picture(const std::vector<uint8_t>& extra) {
  std::vector<uint8_t> b = head();
  b.insert(b.end(), extra.begin(), extra.end());
  chunk(b, "IDAT", deflated({0, 0x10, 0x20, 0x30}));
  chunk(b, "IEND", {});
  return b;
}

// A chunk header declaring length bytes, with nothing behind it. Made whole
// (as the file below): GCC 12 takes growing inserts for overflows.
std::vector<uint8_t> bareHeader(const char* type, uint32_t length) {
  return {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length),
          uint8_t(type[0]),      uint8_t(type[1]),      uint8_t(type[2]),     uint8_t(type[3])};
}

std::vector<uint8_t> text(const char* type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> b;
  chunk(b, type, body);
  return b;
}

// A keyword, its terminator, the deflate method and 40 MiB of inflated text.
std::vector<uint8_t> bigZText() {
  std::vector<uint8_t> body = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  std::vector<uint8_t> z = deflated(std::vector<uint8_t>(40u << 20, 'a'));
  body.insert(body.end(), z.begin(), z.end());
  return body;
}

struct Case {
  const char* name;
  std::vector<uint8_t> bytes;
  bool decodes;
};

std::vector<Case> cases() {
  std::vector<uint8_t> cut2g = head();  // the 41 bytes found by fuzzing
  std::vector<uint8_t> h = bareHeader("tEXt", 0x7FFFFFF0u);
  cut2g.insert(cut2g.end(), h.begin(), h.end());
  std::vector<uint8_t> unknown = head();
  h = bareHeader("zzZz", 0x40000000u);
  unknown.insert(unknown.end(), h.begin(), h.end());
  std::vector<uint8_t> overrun = picture({});
  // IDAT declaring one byte more than the file holds.
  overrun[33 + 3] = static_cast<uint8_t>(overrun[33 + 3] + 1);
  return {
      {"tEXt of 2 GB in 41 bytes", cut2g, false},
      {"unknown chunk of 1 GB", unknown, false},
      {"IDAT one byte past the end", overrun, false},
      {"plain picture", picture({}), true},
      {"small tEXt", picture(text("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'})), true},
      {"zTXt inflating to 40 MiB", picture(text("zTXt", bigZText())), true},
  };
}

// Well above one small picture, well below what the refused chunks declare.
const long kPeakBoundMiB = 32;

TEST(PngChunks, DeclaredLengthsAreCheckedAgainstTheBytesLeft) {
  for (const Case& c : cases()) {
    zeltest::PeakOutcome o = zeltest::measurePeakGrowth([&] { return decode(c.bytes) != nullptr; });
    EXPECT_EQ(c.decodes, o.decoded) << c.name;
    EXPECT_GE(o.peakGrowthMiB, 0) << c.name;
    EXPECT_LT(o.peakGrowthMiB, kPeakBoundMiB) << c.name;
  }
}

TEST(PngChunks, OpenFilesAreCheckedFromTheirPosition) {
  zeltest::MediaDir dir;
  for (const Case& c : cases()) {
    // Behind other bytes, as in a texture package; the rest of the file
    // must not count as room for the chunks.
    std::vector<uint8_t> file(16 + c.bytes.size(), 0xEE);
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + 16);
    const std::string path = dir.file("entry.bin");
    ASSERT_TRUE(zeltest::writeBytes(path, file));
    zeltest::PeakOutcome o = zeltest::measurePeakGrowth([&] {
      FILE* f = std::fopen(path.c_str(), "rb");
      if (!f || std::fseek(f, 16, SEEK_SET) != 0) return false;
      ZAduzev::G_Png image;
      bool ok = ZAduzev::G_Png_Decoder::getInstance()->decodeTextureWithExistingFile(f, &image);
      std::fclose(f);
      return ok && image.levels[0].width == 1;
    });
    EXPECT_EQ(c.decodes, o.decoded) << c.name;
    EXPECT_GE(o.peakGrowthMiB, 0) << c.name;
    EXPECT_LT(o.peakGrowthMiB, kPeakBoundMiB) << c.name;
  }
}

}  // namespace
