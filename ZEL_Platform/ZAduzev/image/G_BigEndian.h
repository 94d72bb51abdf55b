#pragma once
#include <cstdint>

namespace ZAduzev {

// Image containers store their lengths big-endian.
inline uint32_t readBE32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace ZAduzev
