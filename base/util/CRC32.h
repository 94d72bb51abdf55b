// CRC-32 (the zlib one) of a whole file; download checks and the resource
// update compare it with their records.
#pragma once

namespace zelframe {

class CRC32 {
 public:
  // 0 when the file cannot be opened or read (and for an empty file); the
  // second argument is not used.
  static unsigned int getCrc32(const char* path, unsigned int unused = 0);
};

}  // namespace zelframe
