#include "ZEL_Platform/ZAduzev/image/G_TextureUpload.h"

#include <GLES/gl.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace ZAduzev {

namespace {

bool uploadFilter(GLenum filter, bool& mipmap) {
  mipmap = filter >= GL_NEAREST_MIPMAP_NEAREST && filter <= GL_LINEAR_MIPMAP_LINEAR;
  return mipmap || filter == GL_NEAREST || filter == GL_LINEAR;
}

void uploadParameters(const G_ABaseTexture* image, bool mipmap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image->filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmap ? GL_LINEAR : image->filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, image->wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, image->wrap);
}

// Bytes of one row of level 0 when the level holds all its rows, else 0.
size_t stripRowBytes(const G_ABaseTexture* image) {
  const G_TextureLevel& l = image->levels[0];
  const size_t bpp = image->bytesPerPixel;
  if (!l.pixels || l.width == 0 || l.height == 0 || bpp < 1 || bpp > 4) return 0;
  const size_t row = size_t(l.width) * bpp;
  return size_t(l.byteSize) / row >= l.height ? row : 0;
}

void dropStripTexture(G_ABaseTexture* image) {
  if (image->stripTextureId != 0) deleteTextureId(image->stripTextureId);
  image->stripTextureId = 0;
  image->stripRowsIn = 0;
}

}  // namespace

unsigned int G_OGLDriver::generateTexture(G_ABaseTexture* image) {
  if (!image) return 0;
  if (image->stripTextureId != 0 && image->stripRowsIn != 0 && image->textureId == 0) {
    unsigned int first = 0, count = 0;
    if (uploadRows(image, UINT_MAX, first, count) && image->textureId != 0) return image->textureId;
  }
  dropStripTexture(image);
  bool mipmap = false;
  if (!uploadFilter(image->filter, mipmap)) return 0;
  const G_TextureLevel& l0 = image->levels[0];
  unsigned int id = 0;
  createTextureId(1, &id, static_cast<int>(l0.width), static_cast<int>(l0.height));
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int count = mipmap ? (image->levelCount < 1 ? 1 : image->levelCount) : 1;
  for (int i = 0; i < count && i < G_ABaseTexture::kMaxLevels; ++i) {
    const G_TextureLevel& l = image->levels[i];
    glTexImage2D(GL_TEXTURE_2D, i, image->pixelFormat, l.width, l.height, 0, image->pixelFormat,
                 image->pixelType, l.pixels);
  }
  uploadParameters(image, mipmap);
  image->textureId = id;
  return id;
}

bool G_OGLDriver::uploadRows(G_ABaseTexture* image, unsigned int maxRows, unsigned int& first,
                             unsigned int& count) {
  first = count = 0;
  if (!image || image->textureId != 0) return false;
  bool mipmap = false;
  if (!uploadFilter(image->filter, mipmap) || mipmap) return false;
  const size_t rowBytes = stripRowBytes(image);
  if (rowBytes == 0) return false;
  const G_TextureLevel& l = image->levels[0];
  if (image->stripTextureId == 0 || image->stripRowsIn == 0 || image->stripRowsIn >= l.height) {
    // A fresh start, at the level's size as it is now.
    dropStripTexture(image);
    unsigned int id = 0;
    createTextureId(1, &id, static_cast<int>(l.width), static_cast<int>(l.height));
    if (id == 0) return false;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, image->pixelFormat, l.width, l.height, 0, image->pixelFormat,
                 image->pixelType, nullptr);
    uploadParameters(image, false);
    image->stripTextureId = id;
  } else {
    glBindTexture(GL_TEXTURE_2D, image->stripTextureId);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  first = image->stripRowsIn;
  count = std::min(std::max(maxRows, 1u), l.height - first);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(first), l.width, count, image->pixelFormat,
                  image->pixelType, l.pixels + size_t(first) * rowBytes);
  image->stripRowsIn = first + count;
  if (image->stripRowsIn == l.height) {
    image->textureId = image->stripTextureId;
    image->stripTextureId = 0;
    image->stripRowsIn = 0;
  }
  return true;
}

}  // namespace ZAduzev
