#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

#include <GLES/gl.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace ZAduzev {

namespace {

// The power-of-two table the normalisations pick their target sizes from.
const unsigned int TWO_N_POWER[15] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384};

unsigned int pickPowerOfTwo(unsigned int v, int entries) {
  for (int i = 0; i < entries; ++i)
    if (TWO_N_POWER[i] >= v) return TWO_N_POWER[i];
  return 1024;
}

bool validLevel(int lvl) { return lvl >= 0 && lvl < G_ABaseTexture::kMaxLevels; }

uint32_t swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

struct TextureRecord {
  unsigned int id;
  int width;
  int height;
};

struct Registry {
  std::mutex lock;
  std::vector<TextureRecord> records;
  uint64_t created = 0;
  uint64_t deleted = 0;
};

// Never destroyed: packages that hold textures may go after the exit
// handlers ran.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

unsigned int nextPowerOfTwo(unsigned int v) {
  if (v == 0) return 1;
  --v;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

namespace {

// Blocks the allocator would map afresh for each picture, up to a 2048 x
// 2048 RGBA picture: larger ones are rare and are not held.
const size_t kKeptBlockMin = size_t(1) << 20;
const size_t kKeptBlockMax = (size_t(16) << 20) + (size_t(64) << 10);

struct KeptBlock {
  std::mutex lock;
  unsigned char* block = nullptr;
  size_t capacity = 0;
};

KeptBlock& keptBlock() {
  static KeptBlock* kept = new KeptBlock();  // never destroyed, like the registry
  return *kept;
}

}  // namespace

unsigned char* takePixelBlock(size_t size) {
  if (size == 0) return nullptr;
  if (size >= kKeptBlockMin) {
    KeptBlock& k = keptBlock();
    std::lock_guard<std::mutex> g(k.lock);
    // Not for a much smaller picture: the block would be held while it lives.
    if (k.block && k.capacity >= size && k.capacity - size <= size / 4) {
      unsigned char* b = k.block;
      k.block = nullptr;
      k.capacity = 0;
      return b;
    }
  }
  return static_cast<unsigned char*>(std::malloc(size));
}

void givePixelBlock(unsigned char* block) {
  if (!block) return;
  const size_t capacity = malloc_usable_size(block);
  if (capacity < kKeptBlockMin || capacity > kKeptBlockMax) {
    std::free(block);
    return;
  }
  unsigned char* old = nullptr;
  {
    KeptBlock& k = keptBlock();
    std::lock_guard<std::mutex> g(k.lock);
    old = k.block;
    k.block = block;
    k.capacity = capacity;
  }
  std::free(old);
}

void dropKeptPixelBlock() {
  unsigned char* old = nullptr;
  {
    KeptBlock& k = keptBlock();
    std::lock_guard<std::mutex> g(k.lock);
    old = k.block;
    k.block = nullptr;
    k.capacity = 0;
  }
  std::free(old);
}

G_ABaseTexture::G_ABaseTexture() {}

G_ABaseTexture::~G_ABaseTexture() {
  deleteTexture();
  for (auto& l : levels) givePixelBlock(l.pixels);
}

void G_ABaseTexture::setLevelPixels(int lvl, unsigned char* pixels, unsigned int byteSize) {
  if (lvl == 0) stripRowsIn = 0;  // rows sent in strips were of the old pixels
  givePixelBlock(levels[lvl].pixels);
  levels[lvl].pixels = pixels;
  levels[lvl].byteSize = pixels ? byteSize : 0;
}

unsigned int G_ABaseTexture::getOriginalWidth(int lvl) const {
  return validLevel(lvl) ? levels[lvl].originalWidth : 0;
}

unsigned int G_ABaseTexture::getOriginalHeight(int lvl) const {
  return validLevel(lvl) ? levels[lvl].originalHeight : 0;
}

void G_ABaseTexture::adoptLevel(int lvl, unsigned char* pixels, unsigned int byteSize, unsigned int width,
                                unsigned int height, unsigned int originalWidth,
                                unsigned int originalHeight) {
  if (!validLevel(lvl)) {
    std::free(pixels);
    return;
  }
  setLevelPixels(lvl, pixels, byteSize);
  levels[lvl].width = width;
  levels[lvl].height = height;
  levels[lvl].originalWidth = originalWidth;
  levels[lvl].originalHeight = originalHeight;
}

bool G_ABaseTexture::hasPixels(int lvl) const { return validLevel(lvl) && levels[lvl].pixels != nullptr; }

void G_ABaseTexture::initImage(char const* data, unsigned int length, unsigned int width, unsigned int height,
                               unsigned int bpp, int lvl) {
  if (!data || length == 0 || !validLevel(lvl)) return;
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(length));
  if (!copy) return;
  std::memcpy(copy, data, length);
  bytesPerPixel = bpp;
  levels[lvl].width = width;
  levels[lvl].height = height;
  // Callers of this entry hand in a whole picture, so it is its own original.
  levels[lvl].originalWidth = width;
  levels[lvl].originalHeight = height;
  setLevelPixels(lvl, copy, length);
}

void G_ABaseTexture::initBufferSize(int length, unsigned int bpp, int lvl) {
  if (!validLevel(lvl)) return;
  bytesPerPixel = bpp;
  if (length <= 0) {
    setLevelPixels(lvl, nullptr, 0);
    return;
  }
  unsigned char* block = static_cast<unsigned char*>(std::calloc(1, length));
  setLevelPixels(lvl, block, static_cast<unsigned int>(length));
}

namespace {
// Byte offset of pixel (x, y), or -1 when it lies outside the level.
long long pixelOffset(const G_TextureLevel& l, int x, int y, unsigned int bpp) {
  if (!l.pixels || bpp == 0 || x < 0 || y < 0) return -1;
  long long off = (static_cast<long long>(x) + static_cast<long long>(y) * l.width) * bpp;
  if (static_cast<long long>(l.byteSize) < bpp) return -1;
  if (off > static_cast<long long>(l.byteSize) - bpp) return -1;
  return off;
}
}  // namespace

void G_ABaseTexture::setPixel_rgb(int x, int y, char r, char g, char b, int lvl) {
  if (!validLevel(lvl) || bytesPerPixel != 3) return;
  long long off = pixelOffset(levels[lvl], x, y, 3);
  if (off < 0) return;
  if (lvl == 0) stripRowsIn = 0;
  unsigned char* p = levels[lvl].pixels + off;
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

void G_ABaseTexture::setPixel_rgba(int x, int y, char r, char g, char b, char a, int lvl) {
  if (!validLevel(lvl) || bytesPerPixel != 4) return;
  long long off = pixelOffset(levels[lvl], x, y, 4);
  if (off < 0) return;
  if (lvl == 0) stripRowsIn = 0;
  unsigned char* p = levels[lvl].pixels + off;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void G_ABaseTexture::setPixel(int x, int y, unsigned int value, ByteOrder order, int lvl) {
  if (!validLevel(lvl) || bytesPerPixel < 1 || bytesPerPixel > 4) return;
  long long off = pixelOffset(levels[lvl], x, y, bytesPerPixel);
  if (off < 0) return;
  uint32_t v = value;
  if (order == BYTE_ORDER_SWAPPED)
    v = swap32(v);
  else if (order != BYTE_ORDER_MEMORY)
    return;
  if (lvl == 0) stripRowsIn = 0;
  std::memcpy(levels[lvl].pixels + off, &v, bytesPerPixel);
}

void G_ABaseTexture::setPixel(int x, int y, char const* bytes, int lvl) {
  if (!bytes || !validLevel(lvl) || bytesPerPixel < 1 || bytesPerPixel > 4) return;
  long long off = pixelOffset(levels[lvl], x, y, bytesPerPixel);
  if (off < 0) return;
  if (lvl == 0) stripRowsIn = 0;
  std::memcpy(levels[lvl].pixels + off, bytes, bytesPerPixel);
}

unsigned int G_ABaseTexture::getPixel(int x, int y, ByteOrder order, int lvl) {
  if (!validLevel(lvl) || bytesPerPixel < 1 || bytesPerPixel > 4) return 0;
  if (order != BYTE_ORDER_MEMORY && order != BYTE_ORDER_SWAPPED) return 0;
  long long off = pixelOffset(levels[lvl], x, y, bytesPerPixel);
  if (off < 0) return 0;
  uint32_t v = 0;
  std::memcpy(&v, levels[lvl].pixels + off, bytesPerPixel);
  return order == BYTE_ORDER_SWAPPED ? swap32(v) : v;
}

float G_ABaseTexture::getPixelFloat(int x, int y, int lvl) {
  if (!validLevel(lvl) || bytesPerPixel != 4 || x < 0 || y < 0) return 0;
  const G_TextureLevel& l = levels[lvl];
  unsigned long long idx = static_cast<unsigned long long>(x) + static_cast<unsigned long long>(y) * l.width;
  if (!l.pixels || idx >= static_cast<unsigned long long>(l.width) * l.height) return 0;
  if ((idx + 1) * 4 > l.byteSize) return 0;
  float f;
  std::memcpy(&f, l.pixels + idx * 4, 4);
  return f;
}

void G_ABaseTexture::normalize(InterpolationType type, int minWidth, int minHeight) {
  if (!levels[0].pixels && levels[0].byteSize == 0) return;
  if (type != INTERPOLATION_BILINEAR) return;
  unsigned int w = levels[0].width, h = levels[0].height;
  if (!(minWidth == -1 && minHeight == -1)) {
    if (minWidth > 0 && w < static_cast<unsigned int>(minWidth)) w = minWidth;
    if (minHeight > 0 && h < static_cast<unsigned int>(minHeight)) h = minHeight;
  }
  unsigned int tw = pickPowerOfTwo(w, 15);
  unsigned int th = pickPowerOfTwo(h, 15);
  const unsigned int bpp = bytesPerPixel;
  if (bpp < 1 || bpp > 4) return;
  int count = levelCount < 1 ? 1 : levelCount;
  for (int li = 0; li < count && li < kMaxLevels; ++li) {
    G_TextureLevel& l = levels[li];
    if (li > 0) {
      tw = tw > 1 ? tw / 2 : 1;
      th = th > 1 ? th / 2 : 1;
    }
    if (l.width == tw && l.height == th) continue;
    const unsigned int sw = l.width, sh = l.height;
    if (!l.pixels || sw == 0 || sh == 0 || static_cast<unsigned long long>(sw) * sh * bpp > l.byteSize)
      continue;
    unsigned long long outSize = static_cast<unsigned long long>(tw) * th * bpp;
    unsigned char* out = static_cast<unsigned char*>(std::calloc(1, outSize));
    if (!out) continue;
    const unsigned char* src = l.pixels;
    const float rx = static_cast<float>(sw) / tw;
    const float ry = static_cast<float>(sh) / th;
    for (unsigned int x = 0; x < tw; ++x) {
      float sx = rx * x;
      unsigned int x0 = static_cast<unsigned int>(std::floor(sx));
      if (x0 >= sw) x0 = sw - 1;
      float fx = sx - x0;
      bool hasRight = x0 + 1 < sw;
      for (unsigned int y = 0; y < th; ++y) {
        float sy = ry * y;
        unsigned int y0 = static_cast<unsigned int>(std::floor(sy));
        if (y0 >= sh) y0 = sh - 1;
        float fy = sy - y0;
        bool hasBelow = y0 + 1 < sh;
        const unsigned char* p00 = src + (static_cast<size_t>(y0) * sw + x0) * bpp;
        const unsigned char* p01 = hasBelow ? p00 + static_cast<size_t>(sw) * bpp : p00;
        const unsigned char* p10 = hasRight ? p00 + bpp : p00;
        const unsigned char* p11 = (hasRight && hasBelow) ? p00 + static_cast<size_t>(sw) * bpp + bpp : p00;
        unsigned char* dst = out + (static_cast<size_t>(y) * tw + x) * bpp;
        for (unsigned int c = 0; c < bpp; ++c) {
          int v = static_cast<int>((1 - fx) * (1 - fy) * p00[c]) + static_cast<int>((1 - fx) * fy * p01[c]) +
                  static_cast<int>(fx * (1 - fy) * p10[c]) + static_cast<int>(fx * fy * p11[c]);
          dst[c] = static_cast<unsigned char>(v);
        }
      }
    }
    setLevelPixels(li, out, static_cast<unsigned int>(outSize));
    l.width = tw;
    l.height = th;
  }
}

void G_ABaseTexture::normalize(int anchor, unsigned int fill, int minWidth, int minHeight) {
  if (!levels[0].pixels && levels[0].byteSize == 0) return;
  const unsigned int bpp = bytesPerPixel;
  if (bpp < 1 || bpp > 4) return;
  G_TextureLevel& l = levels[0];
  unsigned int w = l.width, h = l.height;
  if (!(minWidth == -1 && minHeight == -1)) {
    if (minWidth > 0 && w < static_cast<unsigned int>(minWidth)) w = minWidth;
    if (minHeight > 0 && h < static_cast<unsigned int>(minHeight)) h = minHeight;
  }
  const unsigned int tw = pickPowerOfTwo(w, 11), th = pickPowerOfTwo(h, 11);
  if (tw == l.width && th == l.height) return;
  const unsigned int sw = l.width, sh = l.height;
  if (!l.pixels || static_cast<unsigned long long>(sw) * sh * bpp > l.byteSize) return;
  unsigned long long outSize = static_cast<unsigned long long>(tw) * th * bpp;
  unsigned char* out = static_cast<unsigned char*>(std::malloc(outSize));
  if (!out) return;
  uint32_t fv = fill;
  for (unsigned long long i = 0; i < static_cast<unsigned long long>(tw) * th; ++i)
    std::memcpy(out + i * bpp, &fv, bpp);
  long long ox = 0, oy = 0;
  if (anchor & 1)
    ox = 0;
  else if (anchor & 2)
    ox = static_cast<long long>(tw) - sw;
  else if (anchor & 16)
    ox = (static_cast<long long>(tw) - sw) / 2;
  if (anchor & 4)
    oy = static_cast<long long>(th) - sh;
  else if (anchor & 8)
    oy = 0;
  else if (anchor & 32)
    oy = (static_cast<long long>(th) - sh) / 2;
  for (unsigned int y = 0; y < sh; ++y) {
    long long dy = oy + y;
    if (dy < 0 || dy >= th) continue;
    for (unsigned int x = 0; x < sw; ++x) {
      long long dx = ox + x;
      if (dx < 0 || dx >= tw) continue;
      std::memcpy(out + (dy * tw + dx) * bpp, l.pixels + (static_cast<size_t>(y) * sw + x) * bpp, bpp);
    }
  }
  setLevelPixels(0, out, static_cast<unsigned int>(outSize));
  l.width = tw;
  l.height = th;
}

void G_ABaseTexture::releaseImage() {
  for (int i = 0; i < kMaxLevels; ++i) setLevelPixels(i, nullptr, 0);
}

void G_ABaseTexture::deleteTexture() {
  if (textureId != 0) {
    deleteTextureId(textureId);
    textureId = 0;
  }
  if (stripTextureId != 0) {
    deleteTextureId(stripTextureId);
    stripTextureId = 0;
  }
  stripRowsIn = 0;
}

void G_ABaseTexture::resetImageData(unsigned int fill) {
  for (int i = 0; i < levelCount && i < kMaxLevels; ++i) resetImageData(fill, i);
}

void G_ABaseTexture::resetImageData(unsigned int fill, int lvl) {
  if (!validLevel(lvl) || !levels[lvl].pixels) return;
  if (lvl == 0) stripRowsIn = 0;
  std::memset(levels[lvl].pixels, fill & 0xFF, levels[lvl].byteSize);
}

unsigned char* G_ABaseTexture::getImageData(int lvl) {
  return validLevel(lvl) ? levels[lvl].pixels : nullptr;
}

void createTextureId(int n, unsigned int* ids, int width, int height) {
  if (n <= 0 || !ids) return;
  for (int i = 0; i < n; ++i) ids[i] = 0;
  glGenTextures(n, ids);
  // No id (no current context): nothing was made, so nothing is counted,
  // or the budget check would free every later texture.
  if (ids[0] == 0) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.created += static_cast<uint64_t>(width) * height * 4;
  r.records.push_back({ids[0], width, height});
}

bool deleteTextureId(unsigned int id) {
  if (id == 0) return false;
  glDeleteTextures(1, &id);
  GLenum err = glGetError();
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  for (size_t i = r.records.size(); i-- > 0;) {
    if (r.records[i].id == id) {
      r.deleted += static_cast<uint64_t>(r.records[i].width) * r.records[i].height * 4;
      r.records.erase(r.records.begin() + i);
      break;
    }
  }
  return err == GL_NO_ERROR;
}

uint64_t getImageCreateMemoryCount() {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.created;
}

uint64_t getImageDeleteMemoryCount() {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.deleted;
}

}  // namespace ZAduzev
