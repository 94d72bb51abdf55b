// PNG images, decoded with libpng.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_Png_Decoder;

class G_Png : public G_FormatTexture<G_Png_Decoder, IMAGE_KIND_PNG, true> {};

class G_Png_Decoder : public G_FormatDecoder<G_Png_Decoder, G_Png> {
 public:
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);
};

}  // namespace ZAduzev
