// JPEG images, decoded and encoded with libjpeg.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

// Encoder output: bytes grown with malloc/realloc, freed by the caller.
struct G_JpegBuffer {
  unsigned char* bytes = nullptr;
  unsigned int length = 0;
};

class G_Jpeg : public G_ABaseTexture {
 public:
  G_Jpeg() { imageKind = IMAGE_KIND_JPEG; }
  ~G_Jpeg() override {}
  unsigned int generateTexture() override;
  unsigned int getWidth(int level) override;
  unsigned int getHeight(int level) override;
};

class G_Jpeg_Decoder : public G_ABaseTextureDecoder {
 public:
  static G_Jpeg_Decoder* getInstance();
  ~G_Jpeg_Decoder() override {}
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  using G_ABaseTextureDecoder::decodeTexture;
  bool decodeTexture(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);
  // Encodes bottom-up RGB(A) pixels (3/24 or 4/32 bits) as JPEG into out;
  // 1 on success, 0 on a library error. The caller frees out.bytes.
  int encodeJpgBufferFromData(const unsigned char* pixels, int quality, int bitsPerPixel,
                              int width, int height, G_JpegBuffer* out);

 protected:
  G_ABaseTexture* createImage() override { return new G_Jpeg(); }
  bool decodeBuffer(G_ABaseTexture* image, char* data, unsigned int length) override {
    return decodeTextureFromBuffer(image, data, length);
  }
};

}  // namespace ZAduzev
