#include "ZEL_Platform/ZAduzev/image/G_Gif.h"

#include <cstdlib>
#include <cstring>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"

// The one stb_image implementation of the engine, limited to GIF and kept
// private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ZAduzev {

namespace {
bool isGif(const char* d, unsigned int n) {
  return n >= 6 && std::memcmp(d, "GIF8", 4) == 0 && (d[4] == '7' || d[4] == '9') && d[5] == 'a';
}

// stb_image allocates the whole logical screen before the first frame, so its
// size (little-endian at 6 and 8) is checked first.
bool canvasAllowed(const unsigned char* p, size_t n) {
  if (n < 10) return false;
  return imageSizeAllowed(p[6] | (p[7] << 8), p[8] | (p[9] << 8));
}

// stb_image reads zeros past the end of the data, so a cut file would still
// "decode": walk the blocks up to the end of the first frame first.
bool firstFrameComplete(const unsigned char* p, size_t n) {
  size_t pos = 13;
  if (n < pos) return false;
  if (p[10] & 0x80) pos += 3u * (1u << ((p[10] & 7) + 1));
  auto skipSubBlocks = [&]() {
    while (pos < n) {
      unsigned int len = p[pos++];
      if (len == 0) return true;
      pos += len;
    }
    return false;
  };
  while (pos < n) {
    unsigned char b = p[pos++];
    if (b == 0x21) {
      if (pos >= n) return false;
      ++pos;  // label
      if (!skipSubBlocks()) return false;
    } else if (b == 0x2C) {
      if (pos + 9 > n) return false;
      unsigned char flags = p[pos + 8];
      pos += 9;
      if (flags & 0x80) pos += 3u * (1u << ((flags & 7) + 1));
      if (pos >= n) return false;
      ++pos;  // LZW minimum code size
      return skipSubBlocks();
    } else {
      return false;  // trailer or junk before any frame
    }
  }
  return false;
}

}  // namespace

bool G_Gif_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length) {
  if (!image || !filterAccepted(image) || !data || !isGif(data, length)) return false;
  if (length > 0x7FFFFFFFu) return false;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  if (!canvasAllowed(bytes, length) || !firstFrameComplete(bytes, length)) return false;
  int w = 0, h = 0, comps = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data), static_cast<int>(length),
                                           &w, &h, &comps, 4);
  if (!decoded) return false;
  const bool ok = adoptRgbaCopy(image, decoded, w, h);
  stbi_image_free(decoded);
  return ok;
}

bool G_Gif_Decoder::decodeTextureWithExistingFile(FILE*, G_ABaseTexture*) { return false; }
bool G_Gif_Decoder::decodeTextureInfo(G_ABaseTexture* image) { return image && image->levelCount >= 0; }
bool G_Gif_Decoder::decodeTexture(G_ABaseTexture*) { return false; }

}  // namespace ZAduzev
