// GIF images (first frame), decoded with stb_image.
#pragma once
#include "ZEL_Platform/ZAduzev/image/G_ABaseTextureDecoder.h"

namespace ZAduzev {

class G_Gif_Decoder;

class G_Gif : public G_FormatTexture<G_Gif_Decoder, IMAGE_KIND_GIF, true> {};

class G_Gif_Decoder : public G_FormatDecoder<G_Gif_Decoder, G_Gif> {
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
