// Pictures whose headers declare a side over 16384 pixels, or more than
// 4096 x 4096 pixels in all, are refused by every decoder before it
// allocates pixels; a side of exactly 16384 still decodes.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "support/media/MediaFiles.h"
#include "tests/ZEL_Platform/ZAduzev/image/ImageTestUtil.h"

using namespace imagetest;

namespace {

std::vector<uint8_t> fromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

void le16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}

// A GIF89a with a w x h logical screen, no global palette and one 1 x 1
// frame in its corner.
std::vector<uint8_t> gif(unsigned w, unsigned h) {
  std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a'};
  le16(b, w);
  le16(b, h);
  b.insert(b.end(), {0x00, 0x00, 0x00});
  b.insert(b.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80});  // 1 x 1, local palette of 2
  b.insert(b.end(), {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00});
  b.insert(b.end(), {0x02, 0x02, 0x44, 0x01, 0x00, 0x3B});  // clear, index 0, end
  return b;
}

// A bottom-up BMP of w x 1 pixels: 24-bit, or 8-bit RLE8 with a two-colour
// palette and a single run of 2 pixels.
std::vector<uint8_t> bmp(int32_t w, bool rle8) {
  std::vector<uint8_t> px;
  std::vector<uint8_t> palette;
  if (rle8) {
    px = {0x02, 0x01, 0x00, 0x01};
    palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  } else {
    px.assign(((static_cast<size_t>(w) * 24 + 31) / 32) * 4, 0x80);
  }
  std::vector<uint8_t> b = {'B', 'M'};
  const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
  le32(b, offset + static_cast<uint32_t>(px.size()));
  le32(b, 0);
  le32(b, offset);
  le32(b, 40);
  le32(b, static_cast<uint32_t>(w));
  le32(b, 1);
  le16(b, 1);
  le16(b, rle8 ? 8 : 24);
  le32(b, rle8 ? 1 : 0);
  le32(b, static_cast<uint32_t>(px.size()));
  le32(b, 2835);
  le32(b, 2835);
  le32(b, rle8 ? 2 : 0);
  le32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), px.begin(), px.end());
  return b;
}

void be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void pngChunk(std::vector<uint8_t>& b, const char* type, const std::vector<uint8_t>& body) {
  be32(b, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  b.insert(b.end(), typed.begin(), typed.end());
  be32(b, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// An 8-bit RGB PNG of w x 1 grey pixels (ImageMagick's policy refuses
// pictures this wide).
std::vector<uint8_t> png(uint32_t w) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  be32(ihdr, w);
  be32(ihdr, 1);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  pngChunk(b, "IHDR", ihdr);
  std::vector<uint8_t> row(1 + static_cast<size_t>(w) * 3, 0x80);
  row[0] = 0;  // no filter
  uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
  std::vector<uint8_t> packed(packedSize);
  EXPECT_EQ(Z_OK, compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size())));
  packed.resize(packedSize);
  pngChunk(b, "IDAT", packed);
  pngChunk(b, "IEND", {});
  return b;
}

// A w x 1 JPEG from the engine's own encoder.
std::vector<uint8_t> jpeg(int w) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * 3, 0x80);
  ZAduzev::G_JpegBuffer out;
  EXPECT_EQ(1,
            ZAduzev::G_Jpeg_Decoder::getInstance()->encodeJpgBufferFromData(rgb.data(), 90, 24, w, 1, &out));
  std::vector<uint8_t> bytes(out.bytes, out.bytes + out.length);
  std::free(out.bytes);
  return bytes;
}

// cwebp's lossless encoding of a w x 1 PNG.
std::vector<uint8_t> webp(zeltest::MediaDir& dir, uint32_t w) {
  const std::string in = dir.file("w.png"), out = dir.file("w.webp");
  EXPECT_TRUE(zeltest::writeBytes(in, png(w)));
  EXPECT_TRUE(zeltest::runCommand("cwebp -quiet -lossless " + zeltest::shellQuote(in) + " -o " +
                                  zeltest::shellQuote(out)));
  return zeltest::readBytes(out);
}

TEST(DecodeLimits, OneSideOverTheLimitIsRefusedInEveryFormat) {
  ASSERT_EQ(16384u, ZAduzev::kMaxImageSide);
  ASSERT_EQ(4096ull * 4096ull, ZAduzev::kMaxImagePixels);
  zeltest::MediaDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool decodes;
    ZAduzev::eImageType type = ZAduzev::IMAGE_TYPE_AUTO;
  };
  const Case cases[] = {
      {"gif 16384 x 1", gif(16384, 1), true},
      {"gif 16385 x 1", gif(16385, 1), false},
      {"gif 1 x 16385", gif(1, 16385), false},
      {"gif 771 x 40192", gif(771, 40192), false},
      {"gif 16384 x 1024", gif(16384, 1024), true},
      {"gif 4097 x 4096", gif(4097, 4096), false},
      // 54 bytes that once made the GIF reader allocate over 2 GB.
      {"gif 18770 x 17990",
       fromHex("47494638396152494646f10000ff00002e00555500aa0000ff21f90400000000002c0000000005"
               "000400000207841d99c23cff0a003b"),
       false},
      {"bmp 16384 x 1", bmp(16384, false), true},
      {"bmp 16385 x 1", bmp(16385, false), false},
      {"bmp rle8 16384 x 1", bmp(16384, true), true},
      {"bmp rle8 16385 x 1", bmp(16385, true), false},
      {"bmp rle8 8912902 x 1", bmp(8912902, true), false},
      {"png 16384 x 1", png(16384), true},
      {"png 16385 x 1", png(16385), false},
      {"jpeg 16384 x 1", jpeg(16384), true},
      {"jpeg 16385 x 1", jpeg(16385), false},
      // WebP cannot state more than 16384; its widest picture still decodes.
      {"webp 16383 x 1", webp(dir, 16383), true},
      // 34 bytes of bare lossless stream stating 8230 x 4890 of one colour.
      {"webp 8230 x 4890", fromHex("2f2560c6041f1053f5d5fff90f274646464646296000001f1053f1d5ff00ffe0ff3b"),
       false, ZAduzev::IMAGE_TYPE_WEBP},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    ImagePtr img = decode(c.bytes, c.type);
    EXPECT_EQ(c.decodes, img != nullptr) << c.name;
    if (img) {
      EXPECT_NE(nullptr, img->levels[0].pixels) << c.name;
    }
  }
}

}  // namespace
