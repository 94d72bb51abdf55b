// Base of the per-format decoder singletons.
#pragma once
#include <cstdio>
#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace ZAduzev {

class G_ABaseTextureDecoder {
 public:
  virtual ~G_ABaseTextureDecoder() {}
  // Decode from an open file (current position); the file is rewound after.
  virtual bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) = 0;
  // Decode again from the image's own package and file path.
  virtual bool decodeTexture(G_ABaseTexture* image);
  // Header only: sizes and bytes per pixel.
  virtual bool decodeTextureInfo(G_ABaseTexture* image) = 0;
  // From a texture package (packagePath set) or from a file. On failure the
  // image is destroyed and *imageRef becomes null.
  virtual bool decodeTexture(G_ABaseTexture** imageRef, int ignored, char const* packagePath,
                             char const* path, G_TEX_GEN_TYPE filter, G_TEX_GEN_TYPE wrap);

 protected:
  // A new empty image of the decoder's own class.
  virtual G_ABaseTexture* createImage() = 0;
  // Decode from a whole buffer (the package variant hands its entry here).
  virtual bool decodeBuffer(G_ABaseTexture* image, char* data, unsigned int length) = 0;
  static bool filterAccepted(const G_ABaseTexture* image);
  // Positions f at the named entry of a texture package.
  static bool seekPackageEntry(FILE* f, const char* name, long& offset);
};

// Opens a path for reading under the configured directory root.
FILE* zelOpenImageFile(const char* path);

}  // namespace ZAduzev

namespace ZAduzev {
// Shared bodies of the subclasses' pure operations.
unsigned int generateTextureWith(G_ABaseTexture* image, G_ABaseTextureDecoder* decoder, bool normalise);
unsigned int levelSizeWith(G_ABaseTexture* image, G_ABaseTextureDecoder* decoder, int level, bool height);
// Makes a malloc'd block the image's one level, with its pixel layout.
void adoptSingleLevel(G_ABaseTexture* image, unsigned char* pixels, unsigned int byteSize,
                      unsigned int bytesPerPixel, G_TEX_GEN_TYPE format, unsigned int texWidth,
                      unsigned int texHeight, unsigned int width, unsigned int height);
// Copies a library-owned RGBA picture into the image's one level; false on a
// bad size or no memory. The caller still frees rgba.
bool adoptRgbaCopy(G_ABaseTexture* image, const unsigned char* rgba, int width, int height);

// The image class of one format: its decoder singleton serves the upload and
// the lazy size reads.
template <class Decoder, unsigned int Kind, bool Normalise>
class G_FormatTexture : public G_ABaseTexture {
 public:
  G_FormatTexture() { imageKind = Kind; }
  unsigned int generateTexture() override {
    return generateTextureWith(this, Decoder::getInstance(), Normalise);
  }
  unsigned int getWidth(int level) override {
    return levelSizeWith(this, Decoder::getInstance(), level, false);
  }
  unsigned int getHeight(int level) override {
    return levelSizeWith(this, Decoder::getInstance(), level, true);
  }
};

// The decoder singleton of one format; Self supplies decodeTextureFromBuffer.
template <class Self, class Image>
class G_FormatDecoder : public G_ABaseTextureDecoder {
 public:
  static Self* getInstance() {
    static Self instance;
    return &instance;
  }

 protected:
  G_ABaseTexture* createImage() override { return new Image(); }
  bool decodeBuffer(G_ABaseTexture* image, char* data, unsigned int length) override {
    return static_cast<Self*>(this)->decodeTextureFromBuffer(image, data, length);
  }
};
}  // namespace ZAduzev
