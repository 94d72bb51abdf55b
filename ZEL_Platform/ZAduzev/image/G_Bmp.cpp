#include "ZEL_Platform/ZAduzev/image/G_Bmp.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"

namespace ZAduzev {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int bitCount16(uint32_t m) {
  m &= 0xFFFF;
  int n = 0;
  for (; m; m &= m - 1) ++n;
  return n;
}

// Masks may overlap, so the shift can pass every bit of the word: that
// leaves nothing (a C++ shift that far is undefined).
unsigned int shiftTo8(uint32_t v, int right) {
  const int kWordBits = 32;
  if (right >= kWordBits || -right >= kWordBits) return 0;
  return (right >= 0 ? (v >> right) : (v << -right)) & 0xFF;
}

struct Canvas {
  unsigned char* pixels;
  size_t stride;       // bytes per output row
  unsigned int width;  // picture width
  unsigned int rows;   // picture height
  bool bottomUp;
  void put(unsigned int storedRow, unsigned int x, const unsigned char* rgb) {
    if (x >= width || storedRow >= rows) return;
    unsigned int y = bottomUp ? rows - 1 - storedRow : storedRow;
    unsigned char* d = pixels + y * stride + x * 3;
    d[0] = rgb[0];
    d[1] = rgb[1];
    d[2] = rgb[2];
  }
};

// Run-length pixels (RLE8 when bits is 8, RLE4 when 4).
void decodeRle(Canvas& c, const unsigned char* p, size_t n, int bits, const unsigned char (*palette)[3]) {
  size_t pos = 0;
  unsigned int row = 0, col = 0;
  while (pos + 2 <= n && row < c.rows) {
    unsigned int count = p[pos], value = p[pos + 1];
    pos += 2;
    if (count != 0) {
      for (unsigned int i = 0; i < count && col < c.width; ++i, ++col) {
        unsigned int idx = bits == 8 ? value : ((i & 1) ? (value & 0x0F) : (value >> 4));
        c.put(row, col, palette[idx]);
      }
      continue;
    }
    if (value == 0) {
      ++row;
      col = 0;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (pos + 2 > n) return;
      unsigned int dx = p[pos], dy = p[pos + 1];
      pos += 2;
      col += dx;
      if (col >= c.width) {
        ++row;
        col = 0;
      }
      row += dy;
    } else {
      const unsigned int run = value;
      const size_t bytes = bits == 8 ? run : (run + 1) / 2;
      for (unsigned int i = 0; i < run; ++i) {
        size_t at = bits == 8 ? pos + i : pos + i / 2;
        if (at >= n) return;
        unsigned int idx = bits == 8 ? p[at] : ((i & 1) ? (p[at] & 0x0F) : (p[at] >> 4));
        if (col < c.width) {
          c.put(row, col, palette[idx]);
          ++col;
        }
      }
      pos += bytes;
      if (pos & 1) ++pos;  // runs end on a 16-bit boundary
    }
  }
}

}  // namespace

bool G_Bmp_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length) {
  if (!image || !filterAccepted(image) || !data || length < 57) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  const uint32_t dataOffset = le32(p + 10);
  const int32_t width = static_cast<int32_t>(le32(p + 18));
  const int32_t height = static_cast<int32_t>(le32(p + 22));
  const unsigned int bits = le16(p + 28);
  const uint32_t compression = le32(p + 30);
  const uint32_t used = le32(p + 46);
  // A zero height has no rows to show; refused like the other sizes.
  if (width < 1 || height < -16383 || height > 16383 || height == 0) return false;
  if (!imageSizeAllowed(width, height < 0 ? -static_cast<long long>(height) : height)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint32_t gap = dataOffset > 54 ? dataOffset - 54 : 0;
  if (dataOffset > length) return false;

  uint32_t rMask = 0, gMask = 0, bMask = 0;
  unsigned char palette[256][3];
  std::memset(palette, 0, sizeof palette);
  bool rle = false;
  if (bits == 16) {
    if (compression == 0) {
      rMask = 0x7C00;
      gMask = 0x03E0;
      bMask = 0x001F;
    } else if (compression == 3) {
      if (gap < 12) return false;
      rMask = le32(p + 54);
      gMask = le32(p + 58);
      bMask = le32(p + 62);
    }
  } else if (bits <= 8) {
    uint32_t entries = 1u << bits;
    if (used != 0 && used < entries) entries = used;
    if (entries > 256 || gap < entries * 4) return false;
    for (uint32_t i = 0; i < entries; ++i) {
      palette[i][0] = p[54 + i * 4 + 2];
      palette[i][1] = p[54 + i * 4 + 1];
      palette[i][2] = p[54 + i * 4];
    }
    if (compression == 1 && bits == 8)
      rle = true;
    else if (compression == 2 && bits == 4)
      rle = true;
    else if (compression != 0)
      return false;
  }

  const unsigned int rows = static_cast<unsigned int>(height < 0 ? -height : height);
  const unsigned long long stride = ((static_cast<unsigned long long>(width) * bits + 31) / 32) * 4;
  if (!rle && dataOffset + rows * stride > length) return false;

  const unsigned int texW = nextPowerOfTwo(static_cast<unsigned int>(width));
  const unsigned int texH = nextPowerOfTwo(rows);
  const unsigned long long outSize = static_cast<unsigned long long>(texW) * texH * 3;
  if (texW == 0 || outSize > 0xFFFFFFFFull) return false;
  unsigned char* out = static_cast<unsigned char*>(std::calloc(1, outSize));
  if (!out) return false;
  Canvas c{out, static_cast<size_t>(texW) * 3, static_cast<unsigned int>(width), rows, height > 0};

  if (rle) {
    decodeRle(c, p + dataOffset, length - dataOffset, bits, palette);
  } else {
    const int nR = bitCount16(rMask), nG = bitCount16(gMask), nB = bitCount16(bMask);
    unsigned char rgb[3];
    for (unsigned int k = 0; k < rows; ++k) {
      const unsigned char* src = p + dataOffset + k * stride;
      for (unsigned int x = 0; x < static_cast<unsigned int>(width); ++x) {
        switch (bits) {
          case 32:
          case 24: {
            const unsigned char* s = src + x * (bits / 8);
            rgb[0] = s[2];
            rgb[1] = s[1];
            rgb[2] = s[0];
            break;
          }
          case 16: {
            uint32_t v = le16(src + x * 2);
            rgb[2] = static_cast<unsigned char>(shiftTo8(v & bMask, -(8 - nB)));
            rgb[1] = static_cast<unsigned char>(shiftTo8(v & gMask, nB + nG - 8));
            rgb[0] = static_cast<unsigned char>(shiftTo8(v & rMask, nB + nG + nR - 8));
            break;
          }
          default: {
            const unsigned int perByte = 8 / bits;
            unsigned int byte = src[x / perByte];
            unsigned int shift = 8 - bits * (x % perByte + 1);
            unsigned int idx = (byte >> shift) & ((1u << bits) - 1);
            std::memcpy(rgb, palette[idx], 3);
            break;
          }
        }
        c.put(k, x, rgb);
      }
    }
  }

  adoptSingleLevel(image, out, static_cast<unsigned int>(outSize), 3, ZEL_GL_RGB, texW, texH,
                   static_cast<unsigned int>(width), rows);
  return true;
}

bool G_Bmp_Decoder::decodeTextureWithExistingFile(FILE*, G_ABaseTexture*) { return false; }

bool G_Bmp_Decoder::decodeTextureInfo(G_ABaseTexture* image) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  FILE* f = zelOpenImageFile(image->filePath.c_str());
  if (f) std::fclose(f);
  return false;
}

}  // namespace ZAduzev
