#include "base/util/CRC32.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace zelframe {

unsigned int CRC32::getCrc32(const char* path, unsigned int) {
  if (!path || !*path) return 0;
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  unsigned long crc = 0;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok && size > 0) {
    const long kPiece = 1048576;
    std::vector<unsigned char> buf(size_t(size < kPiece ? size : kPiece));
    crc = ::crc32(0L, Z_NULL, 0);
    for (long left = size; left > 0;) {
      long n = left < kPiece ? left : kPiece;
      if (std::fread(buf.data(), 1, size_t(n), f) != size_t(n)) {
        ok = false;
        break;
      }
      crc = ::crc32(crc, buf.data(), uInt(n));
      left -= n;
    }
  }
  std::fclose(f);
  return ok ? (unsigned int)crc : 0;
}

}  // namespace zelframe
