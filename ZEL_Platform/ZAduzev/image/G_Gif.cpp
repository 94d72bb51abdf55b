#include "ZEL_Platform/ZAduzev/image/G_Gif.h"

#include <cstdlib>
#include <cstring>

// The one stb_image implementation of the engine, limited to GIF and kept
// private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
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

G_Gif_Decoder* G_Gif_Decoder::getInstance() {
  static G_Gif_Decoder instance;
  return &instance;
}

bool G_Gif_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data,
                                            unsigned int length) {
  if (!image || !filterAccepted(image) || !data || !isGif(data, length)) return false;
  if (length > 0x7FFFFFFFu) return false;
  if (!firstFrameComplete(reinterpret_cast<const unsigned char*>(data), length)) return false;
  int w = 0, h = 0, comps = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data),
                                           static_cast<int>(length), &w, &h, &comps, 4);
  if (!decoded) return false;
  const unsigned long long size = static_cast<unsigned long long>(w) * h * 4;
  if (w <= 0 || h <= 0 || size > 0xFFFFFFFFull) {
    stbi_image_free(decoded);
    return false;
  }
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(size));
  if (!pixels) {
    stbi_image_free(decoded);
    return false;
  }
  std::memcpy(pixels, decoded, size);
  stbi_image_free(decoded);
  image->bytesPerPixel = 4;
  image->pixelFormat = ZEL_GL_RGBA;
  image->pixelType = ZEL_GL_UNSIGNED_BYTE;
  image->adoptLevel(0, pixels, static_cast<unsigned int>(size), w, h, w, h);
  image->levelCount = 1;
  return true;
}

bool G_Gif_Decoder::decodeTextureWithExistingFile(FILE*, G_ABaseTexture*) { return false; }
bool G_Gif_Decoder::decodeTextureInfo(G_ABaseTexture* image) {
  return image && image->levelCount >= 0;
}
bool G_Gif_Decoder::decodeTexture(G_ABaseTexture*) { return false; }

unsigned int G_Gif::generateTexture() {
  return generateTextureWith(this, G_Gif_Decoder::getInstance(), true);
}
unsigned int G_Gif::getWidth(int level) {
  return levelSizeWith(this, G_Gif_Decoder::getInstance(), level, false);
}
unsigned int G_Gif::getHeight(int level) {
  return levelSizeWith(this, G_Gif_Decoder::getInstance(), level, true);
}

}  // namespace ZAduzev
