// Windows bitmaps, decoded by the engine's own reader.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_Bmp : public G_ABaseTexture {
 public:
  G_Bmp() { imageKind = IMAGE_KIND_BMP; }
  ~G_Bmp() override {}
  unsigned int generateTexture() override;
  unsigned int getWidth(int level) override;
  unsigned int getHeight(int level) override;
};

class G_Bmp_Decoder : public G_ABaseTextureDecoder {
 public:
  static G_Bmp_Decoder* getInstance();
  ~G_Bmp_Decoder() override {}
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  using G_ABaseTextureDecoder::decodeTexture;
  bool decodeTexture(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);

 protected:
  G_ABaseTexture* createImage() override { return new G_Bmp(); }
  bool decodeBuffer(G_ABaseTexture* image, char* data, unsigned int length) override {
    return decodeTextureFromBuffer(image, data, length);
  }
};

}  // namespace ZAduzev
