#include "ZEL_Platform/ZAduzev/image/G_WebP.h"

#include <webp/decode.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ImageLimits.h"

namespace ZAduzev {

namespace {

// From the current position: a texture package's entry starts there. A RIFF
// container says its own length, which also ends the entry; anything else
// runs to the end of the file.
bool readFromHere(FILE* f, std::vector<uint8_t>& out) {
  const long start = std::ftell(f);
  if (start < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  if (end <= start || end - start > 0x7FFFFFFFL || std::fseek(f, start, SEEK_SET) != 0) return false;
  unsigned long long size = static_cast<unsigned long long>(end - start);
  unsigned char head[8];
  if (size >= 8 && std::fread(head, 1, 8, f) == 8) {
    if (std::memcmp(head, "RIFF", 4) == 0) {
      const unsigned long long riff =
          8ull + (head[4] | (head[5] << 8) | (head[6] << 16) | (uint32_t(head[7]) << 24));
      if (riff < size) size = riff;
    }
  }
  if (std::fseek(f, start, SEEK_SET) != 0) return false;
  out.resize(static_cast<size_t>(size));
  return std::fread(out.data(), 1, out.size(), f) == out.size();
}

bool readWholeFile(FILE* f, std::vector<uint8_t>& out) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  long size = std::ftell(f);
  if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  out.resize(static_cast<size_t>(size));
  return std::fread(out.data(), 1, out.size(), f) == out.size();
}

bool decodeWebP(G_ABaseTexture* image, const uint8_t* data, size_t length) {
  int w = 0, h = 0;
  if (!WebPGetInfo(data, length, &w, &h) || !imageSizeAllowed(w, h)) return false;
  uint8_t* decoded = WebPDecodeRGBA(data, length, &w, &h);
  if (!decoded) return false;
  const bool ok = adoptRgbaCopy(image, decoded, w, h);
  WebPFree(decoded);
  return ok;
}

}  // namespace

bool G_WebP_Decoder::decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length) {
  if (!image) return false;
  if (image->levelCount >= 0) return true;
  if (!filterAccepted(image) || !data) return false;
  return decodeWebP(image, reinterpret_cast<const uint8_t*>(data), length);
}

bool G_WebP_Decoder::decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) {
  if (!file || !filterAccepted(image)) return false;
  std::vector<uint8_t> bytes;
  bool ok = readFromHere(file, bytes) && decodeWebP(image, bytes.data(), bytes.size());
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

// Only images that came by path or package entry have a source to decode
// again from (memory decodes leave filePath empty and still fail); the
// by-path and package decodes run through here too.
bool G_WebP_Decoder::decodeTexture(G_ABaseTexture* image) {
  return G_ABaseTextureDecoder::decodeTexture(image);
}

}  // namespace ZAduzev
