#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_TextureUpload.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace ZAduzev {

FILE* zelOpenImageFile(const char* path) { return zelframe::CPCUtils::getFile(path, "rb"); }

bool G_ABaseTextureDecoder::filterAccepted(const G_ABaseTexture* image) {
  return image && (image->filter == ZEL_GL_NEAREST || image->filter == ZEL_GL_LINEAR);
}

bool G_ABaseTextureDecoder::decodeTexture(G_ABaseTexture* image) {
  if (!image || image->filePath.empty()) return false;
  // Decodes into the caller's own image; a failure must not destroy it, as the
  // caller (generateTexture) is a member of that image.
  const char* pkg = image->packagePath.empty() ? nullptr : image->packagePath.c_str();
  std::string path = image->filePath;
  image->releaseImage();
  FILE* f = nullptr;
  long start = 0;
  if (pkg) {
    f = zelOpenImageFile(pkg);
    if (!f) return false;
    if (!seekPackageEntry(f, path.c_str(), start)) {
      std::fclose(f);
      return false;
    }
    bool ok = decodeTextureWithExistingFile(f, image);
    std::fclose(f);
    return ok;
  }
  // From a plain file the whole file goes through the memory decoder, so the
  // picture gets the same padded layout as when it was first decoded.
  f = zelOpenImageFile(path.c_str());
  if (!f) return false;
  std::vector<char> bytes;
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size > 0 && size < 0x7FFFFFFFL && std::fseek(f, 0, SEEK_SET) == 0) {
    bytes.resize(static_cast<size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  }
  std::fclose(f);
  if (bytes.empty()) return false;
  image->levelCount = -1;
  return decodeBuffer(image, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

bool G_ABaseTextureDecoder::decodeTexture(G_ABaseTexture** imageRef, int, char const* packagePath,
                                          char const* path, G_TEX_GEN_TYPE filter, G_TEX_GEN_TYPE wrap) {
  if (!path || !imageRef) return false;
  G_ABaseTexture* image = *imageRef;
  if (image)
    image->releaseImage();
  else
    image = createImage();
  image->filePath = path;
  image->packagePath = packagePath ? packagePath : "";
  image->filter = filter;
  image->wrap = wrap;
  *imageRef = image;
  if (!decodeTexture(image)) {
    delete image;
    *imageRef = nullptr;
    return false;
  }
  return true;
}

// Texture package: "ndt1\0", entry count (LE 32) at 8, then entries of a
// 260-byte name and an LE 32 offset.
bool G_ABaseTextureDecoder::seekPackageEntry(FILE* f, const char* name, long& offset) {
  unsigned char head[12];
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  long size = std::ftell(f);
  if (size < 12 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "ndt1\0", 5) != 0) return false;
  uint32_t count = head[8] | (head[9] << 8) | (head[10] << 16) | (uint32_t(head[11]) << 24);
  if (count > static_cast<uint32_t>((size - 12) / 264)) return false;
  unsigned char entry[264];
  for (uint32_t i = 0; i < count; ++i) {
    if (std::fread(entry, 1, 264, f) != 264) return false;
    entry[259] = 0;
    if (std::strcmp(reinterpret_cast<char*>(entry), name) != 0) continue;
    uint32_t off = entry[260] | (entry[261] << 8) | (entry[262] << 16) | (uint32_t(entry[263]) << 24);
    if (off >= static_cast<uint32_t>(size)) return false;
    offset = static_cast<long>(off);
    return std::fseek(f, offset, SEEK_SET) == 0;
  }
  return false;
}

unsigned int generateTextureWith(G_ABaseTexture* image, G_ABaseTextureDecoder* decoder, bool normalise) {
  if (image->textureId != 0) return image->textureId;
  if (!image->hasPixels(0)) {
    if (!decoder->decodeTexture(image)) return 0;
  }
  if (normalise) image->normalize(INTERPOLATION_BILINEAR, -1, -1);
  return G_OGLDriver::generateTexture(image);
}

void adoptSingleLevel(G_ABaseTexture* image, unsigned char* pixels, unsigned int byteSize,
                      unsigned int bytesPerPixel, G_TEX_GEN_TYPE format, unsigned int texWidth,
                      unsigned int texHeight, unsigned int width, unsigned int height) {
  image->bytesPerPixel = bytesPerPixel;
  image->pixelFormat = format;
  image->pixelType = ZEL_GL_UNSIGNED_BYTE;
  image->adoptLevel(0, pixels, byteSize, texWidth, texHeight, width, height);
  image->levelCount = 1;
}

bool adoptRgbaCopy(G_ABaseTexture* image, const unsigned char* rgba, int width, int height) {
  const unsigned long long size = static_cast<unsigned long long>(width) * height * 4;
  if (!rgba || width <= 0 || height <= 0 || size > 0xFFFFFFFFull) return false;
  // Our levels own malloc'd blocks; the library keeps its own.
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(size));
  if (!pixels) return false;
  std::memcpy(pixels, rgba, size);
  adoptSingleLevel(image, pixels, static_cast<unsigned int>(size), 4, ZEL_GL_RGBA, width, height, width,
                   height);
  return true;
}

unsigned int levelSizeWith(G_ABaseTexture* image, G_ABaseTextureDecoder* decoder, int level, bool height) {
  if (image->levelCount == -1) decoder->decodeTextureInfo(image);
  if (level < 0 || level >= G_ABaseTexture::kMaxLevels) return 0;
  return height ? image->levels[level].height : image->levels[level].width;
}

}  // namespace ZAduzev
