// The largest picture any decoder accepts. Images arrive by resource update,
// so each decoder checks the sizes its header declares before it allocates
// pixels: a few bytes must not be able to ask for gigabytes.
#pragma once

namespace ZAduzev {

// Each side at most 16384 pixels, the largest power-of-two size the upload
// normalises to (the GL ES 1.1 target takes no more). BMP keeps its own
// tighter height limit of 16383.
constexpr unsigned int kMaxImageSide = 16384;
// And at most 4096 x 4096 pixels in all (64 MiB as RGBA), the largest texture
// area the target takes: formats such as lossless WebP can state a huge
// picture of one colour in a few dozen bytes.
constexpr unsigned long long kMaxImagePixels = 4096ull * 4096ull;

inline bool imageSizeAllowed(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <= kMaxImagePixels;
}

}  // namespace ZAduzev
