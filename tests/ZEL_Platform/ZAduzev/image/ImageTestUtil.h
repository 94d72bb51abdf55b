// Helpers shared by the image decoder tests.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/image/G_ABaseTexture.h"

namespace imagetest {

using ImagePtr = std::unique_ptr<ZAduzev::G_ABaseTexture>;

inline ImagePtr decode(const std::vector<uint8_t>& bytes,
                       ZAduzev::eImageType type = ZAduzev::IMAGE_TYPE_AUTO) {
  return ImagePtr(zelDecodeTexture(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<unsigned int>(bytes.size()), type));
}

// The picture inside level 0 (original size), rows packed.
inline std::vector<uint8_t> picture(ZAduzev::G_ABaseTexture& img) {
  const ZAduzev::G_TextureLevel& l = img.levels[0];
  std::vector<uint8_t> out;
  const unsigned bpp = img.bytesPerPixel;
  for (unsigned y = 0; y < l.originalHeight; ++y)
    out.insert(out.end(), l.pixels + static_cast<size_t>(y) * l.width * bpp,
               l.pixels + static_cast<size_t>(y) * l.width * bpp + l.originalWidth * bpp);
  return out;
}

// Largest difference of two equally long sample arrays, or 256 when the
// lengths differ.
inline int maxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 256;
  int m = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int d = std::abs(int(a[i]) - int(b[i]));
    if (d > m) m = d;
  }
  return m;
}

// True when every byte of level 0 outside the picture is zero.
inline bool paddingIsZero(ZAduzev::G_ABaseTexture& img) {
  const ZAduzev::G_TextureLevel& l = img.levels[0];
  const unsigned bpp = img.bytesPerPixel;
  for (unsigned y = 0; y < l.height; ++y)
    for (unsigned x = 0; x < l.width; ++x) {
      if (x < l.originalWidth && y < l.originalHeight) continue;
      for (unsigned c = 0; c < bpp; ++c)
        if (l.pixels[(static_cast<size_t>(y) * l.width + x) * bpp + c] != 0) return false;
    }
  return true;
}

}  // namespace imagetest
