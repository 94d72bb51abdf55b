#include "ZEL_Platform/ZAduzev/image/G_TextureUpload.h"

#include <GLES/gl.h>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace ZAduzev {

unsigned int G_OGLDriver::generateTexture(G_ABaseTexture* image) {
  if (!image) return 0;
  const GLenum filter = image->filter;
  const bool mipmap = filter >= GL_NEAREST_MIPMAP_NEAREST && filter <= GL_LINEAR_MIPMAP_LINEAR;
  if (!mipmap && filter != GL_NEAREST && filter != GL_LINEAR) return 0;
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmap ? GL_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, image->wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, image->wrap);
  image->textureId = id;
  return id;
}

}  // namespace ZAduzev
