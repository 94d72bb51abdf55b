// Shared body of the image targets: decode a buffer with one decoder, then
// read every pixel byte it claims and pad the picture as the upload would
// (no GL is touched).
#pragma once
#include <cstdint>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace zelfuzz {

inline void readPixels(ZAduzev::G_ABaseTexture& image) {
  for (int l = 0; l < ZAduzev::G_ABaseTexture::kMaxLevels; ++l) {
    ZAduzev::G_TextureLevel const& lv = image.level(l);
    if (!lv.pixels) continue;
    volatile unsigned sum = 0;
    for (unsigned i = 0; i < lv.byteSize; ++i) sum += lv.pixels[i];
    (void)sum;
  }
}

inline void checkDecoded(ZAduzev::G_ABaseTexture& image) {
  readPixels(image);
  ZAduzev::G_TextureLevel const& top = image.level(0);
  if (!top.pixels || top.width == 0 || top.height == 0) return;
  uint64_t area = uint64_t(top.width) * top.height * (image.bytesPerPixel ? image.bytesPerPixel : 4);
  if (area > (64u << 20)) return;
  (void)image.getPixel(0, 0, ZAduzev::BYTE_ORDER_MEMORY, 0);
  (void)image.getPixel(int(top.originalWidth) - 1, int(top.originalHeight) - 1, ZAduzev::BYTE_ORDER_MEMORY,
                       0);
  image.normalize(0, 0u, 1, 1);
  readPixels(image);  // the padded canvas
}

// Decoder: one of the G_*_Decoder singletons; Image: its image class.
template <class Decoder, class Image>
int fuzzImage(uint8_t const* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // Decoders take a mutable pointer but promise not to write; a private copy
  // makes sure a write could not reach the fuzzer's own buffer.
  std::vector<char> copy(data, data + size);
  Image image;
  bool ok = Decoder::getInstance()->decodeTextureFromBuffer(&image, copy.empty() ? nullptr : copy.data(),
                                                            static_cast<unsigned>(size));
  if (ok) checkDecoded(image);
  return 0;
}

}  // namespace zelfuzz
