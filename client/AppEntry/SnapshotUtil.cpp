#include "client/AppEntry/SnapshotUtil.h"

#include <GLES/gl.h>

#include <cstdlib>

#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"

namespace zelframe {

std::vector<char> SnapshotUtil::GetScreenSnapshotBuffer(int x, int y, int w, int h, int outW, int outH,
                                                        int quality) {
  std::vector<char> jpeg;
  // Without a current context there is nothing to read.
  if (!glGetString(GL_VERSION)) return jpeg;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return jpeg;
  const int fullW = x + w, fullH = y + h;
  const std::vector<uint8_t> screen = zelReadFramebuffer(fullW, fullH);  // top row first
  // Nearest pixel of the rectangle for each output pixel; the encoder takes
  // the bottom row first.
  std::vector<unsigned char> rgb(size_t(outW) * size_t(outH) * 3);
  for (int oy = 0; oy < outH; ++oy) {
    const int sy = y + int((long long)oy * h / outH);
    unsigned char* row = &rgb[size_t(outH - 1 - oy) * size_t(outW) * 3];
    for (int ox = 0; ox < outW; ++ox) {
      const int sx = x + int((long long)ox * w / outW);
      const uint8_t* p = &screen[(size_t(sy) * size_t(fullW) + size_t(sx)) * 4];
      row[ox * 3] = p[0];
      row[ox * 3 + 1] = p[1];
      row[ox * 3 + 2] = p[2];
    }
  }
  ZAduzev::G_JpegBuffer out;
  if (ZAduzev::G_Jpeg_Decoder::getInstance()->encodeJpgBufferFromData(rgb.data(), quality, 24, outW, outH,
                                                                      &out) == 1 &&
      out.bytes) {
    jpeg.assign(reinterpret_cast<char*>(out.bytes), reinterpret_cast<char*>(out.bytes) + out.length);
  }
  std::free(out.bytes);
  return jpeg;
}

}  // namespace zelframe
