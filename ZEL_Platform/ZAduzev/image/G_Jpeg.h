// JPEG images, decoded and encoded with libjpeg.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

// Encoder output: bytes grown with malloc/realloc, freed by the caller.
struct G_JpegBuffer {
  unsigned char* bytes = nullptr;
  unsigned int length = 0;
};

class G_Jpeg_Decoder;

class G_Jpeg : public G_FormatTexture<G_Jpeg_Decoder, IMAGE_KIND_JPEG, true> {};

class G_Jpeg_Decoder : public G_FormatDecoder<G_Jpeg_Decoder, G_Jpeg> {
 public:
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);
  // Encodes bottom-up RGB(A) pixels (3/24 or 4/32 bits) as JPEG into out;
  // 1 on success, 0 on a library error. The caller frees out.bytes.
  int encodeJpgBufferFromData(const unsigned char* pixels, int quality, int bitsPerPixel, int width,
                              int height, G_JpegBuffer* out);
};

}  // namespace ZAduzev
