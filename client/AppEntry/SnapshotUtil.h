// Screenshots of what the last frame drew, as JPEG; a capture that is all
// black or white (nothing drawn yet, a lost context) counts as none.
#pragma once
#include <cstdint>
#include <vector>

namespace zelframe {

// A view of 32-bit pixels.
struct TPicRegion {
  unsigned char* pixels = nullptr;
  int byteWidth = 0;  // bytes from one row to the next
  int width = 0;
  int height = 0;
};

class SnapshotUtil {
 public:
  // The rectangle (x, y, w, h) of the current drawable (y from the top),
  // scaled to outW x outH (0: the captured size) and encoded as JPEG of
  // the quality; empty when there is no GL context, the rectangle holds
  // nothing or the capture is blank.
  static std::vector<char> GetScreenSnapshotBuffer(int x, int y, int w, int h, int outW, int outH,
                                                   int quality);
  // True when the capture is blank: the 20 pixels on the diagonal from the
  // first are each pure black or pure white (alpha ignored). False for no
  // pixels or a capture under 20 pixels a side.
  static bool IdentifyPixelDataIsValid(const unsigned char* pixels, int width, int height);
  // Nearest-neighbour scaling of 32-bit pixels; nothing for an empty side.
  static void PicZoom3_Table(const TPicRegion& target, const TPicRegion& source);
};

}  // namespace zelframe
