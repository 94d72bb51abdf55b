// Screenshots of what the last frame drew, as JPEG.
#pragma once
#include <vector>

namespace zelframe {

class SnapshotUtil {
 public:
  // The rectangle (x, y, w, h) of the current drawable (y from the top),
  // scaled to outW x outH and encoded as JPEG of the quality; empty when
  // there is no GL context or the rectangle holds nothing.
  static std::vector<char> GetScreenSnapshotBuffer(int x, int y, int w, int h, int outW, int outH,
                                                   int quality);
};

}  // namespace zelframe
