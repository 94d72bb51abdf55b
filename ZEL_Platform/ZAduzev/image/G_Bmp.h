// Windows bitmaps, decoded by the engine's own reader.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_Bmp_Decoder;

class G_Bmp : public G_FormatTexture<G_Bmp_Decoder, IMAGE_KIND_BMP, false> {};

class G_Bmp_Decoder : public G_FormatDecoder<G_Bmp_Decoder, G_Bmp> {
 public:
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);
};

}  // namespace ZAduzev
