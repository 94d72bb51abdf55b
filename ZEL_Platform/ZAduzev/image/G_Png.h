// PNG images, decoded with libpng.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_Png : public G_ABaseTexture {
 public:
  G_Png() { imageKind = IMAGE_KIND_PNG; }
  ~G_Png() override {}
  unsigned int generateTexture() override;
  unsigned int getWidth(int level) override;
  unsigned int getHeight(int level) override;
};

class G_Png_Decoder : public G_ABaseTextureDecoder {
 public:
  static G_Png_Decoder* getInstance();
  ~G_Png_Decoder() override {}
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  using G_ABaseTextureDecoder::decodeTexture;
  bool decodeTexture(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);

 protected:
  G_ABaseTexture* createImage() override { return new G_Png(); }
  bool decodeBuffer(G_ABaseTexture* image, char* data, unsigned int length) override {
    return decodeTextureFromBuffer(image, data, length);
  }
};

}  // namespace ZAduzev
