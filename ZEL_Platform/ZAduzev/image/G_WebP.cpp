#include "ZEL_Platform/ZAduzev/image/G_WebP.h"

#include <webp/decode.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZAduzev {

namespace {

bool readWholeFile(FILE* f, std::vector<uint8_t>& out) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  long size = std::ftell(f);
  if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  out.resize(static_cast<size_t>(size));
  return std::fread(out.data(), 1, out.size(), f) == out.size();
}

bool decodeWebP(G_ABaseTexture* image, const uint8_t* data, size_t length) {
  int w = 0, h = 0;
  if (!WebPGetInfo(data, length, &w, &h) || w <= 0 || h <= 0) return false;
  uint8_t* decoded = WebPDecodeRGBA(data, length, &w, &h);
  if (!decoded) return false;
  const size_t size = static_cast<size_t>(w) * h * 4;
  // Our levels own malloc'd blocks; the library's block is handed back.
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(size));
  if (!pixels) {
    WebPFree(decoded);
    return false;
  }
  std::memcpy(pixels, decoded, size);
  WebPFree(decoded);
  image->bytesPerPixel = 4;
  image->pixelFormat = ZEL_GL_RGBA;
  image->pixelType = ZEL_GL_UNSIGNED_BYTE;
  image->adoptLevel(0, pixels, static_cast<unsigned int>(size), w, h, w, h);
  image->levelCount = 1;
  return true;
}

}  // namespace

G_WebP_Decoder* G_WebP_Decoder::getInstance() {
  static G_WebP_Decoder instance;
  return &instance;
}

bool G_WebP_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data,
                                             unsigned int length) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  if (!filterAccepted(image) || !data) return false;
  return decodeWebP(image, reinterpret_cast<const uint8_t*>(data), length);
}

bool G_WebP_Decoder::decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) {
  if (!file || !filterAccepted(image)) return false;
  std::vector<uint8_t> bytes;
  bool ok = readWholeFile(file, bytes) && decodeWebP(image, bytes.data(), bytes.size());
  std::rewind(file);
  return ok;
}

bool G_WebP_Decoder::decodeTextureInfo(G_ABaseTexture* image) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  FILE* f = zelOpenImageFile(image->filePath.c_str());
  if (!f) return false;
  std::vector<uint8_t> bytes;
  bool ok = readWholeFile(f, bytes);
  std::fclose(f);
  int w = 0, h = 0;
  if (!ok || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return false;
  image->levels[0].width = image->levels[0].originalWidth = w;
  image->levels[0].height = image->levels[0].originalHeight = h;
  image->levelCount = 1;
  return true;
}

bool G_WebP_Decoder::decodeTexture(G_ABaseTexture*) { return false; }

unsigned int G_WebP::generateTexture() {
  return generateTextureWith(this, G_WebP_Decoder::getInstance(), true);
}
unsigned int G_WebP::getWidth(int level) {
  return levelSizeWith(this, G_WebP_Decoder::getInstance(), level, false);
}
unsigned int G_WebP::getHeight(int level) {
  return levelSizeWith(this, G_WebP_Decoder::getInstance(), level, true);
}

}  // namespace ZAduzev
