// WebP images, decoded with libwebp.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_WebP_Decoder;

class G_WebP : public G_FormatTexture<G_WebP_Decoder, IMAGE_KIND_WEBP, true> {};

class G_WebP_Decoder : public G_FormatDecoder<G_WebP_Decoder, G_WebP> {
 public:
  bool decodeTextureWithExistingFile(FILE* file, G_ABaseTexture* image) override;
  bool decodeTextureInfo(G_ABaseTexture* image) override;
  // Never decodes again: an image that lost its pixels stays empty.
  using G_ABaseTextureDecoder::decodeTexture;
  bool decodeTexture(G_ABaseTexture* image) override;
  // True when the image was filled from the buffer (never written to).
  bool decodeTextureFromBuffer(G_ABaseTexture* image, char* data, unsigned int length);
};

}  // namespace ZAduzev
