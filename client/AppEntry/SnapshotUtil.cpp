#include "client/AppEntry/SnapshotUtil.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>

#include "base/util/zelLog.h"
#include "ZEL_Platform/ZAduzev/image/G_Jpeg.h"
#include "ZEL_Platform/platform/linux/zelHeadlessGL.h"

namespace zelframe {

namespace {
constexpr int kBlankProbe = 20;
}

bool SnapshotUtil::IdentifyPixelDataIsValid(const unsigned char* pixels, int width, int height) {
  if (!pixels || width < kBlankProbe || height < kBlankProbe) return false;
  for (int i = 0; i < kBlankProbe; ++i) {
    const unsigned char* p = pixels + size_t(i) * (size_t(width) * 4 + 4);
    bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
    bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
    if (!black && !white) return false;
  }
  return true;
}

void SnapshotUtil::PicZoom3_Table(const TPicRegion& target, const TPicRegion& source) {
  if (!target.width || !target.height || !source.width || !source.height) return;
  std::vector<unsigned> columns(size_t(target.width));
  unsigned long long sum = 0;
  for (int x = 0; x < target.width; ++x, sum += unsigned(source.width))
    columns[size_t(x)] = unsigned(sum / unsigned(target.width));
  for (int y = 0; y < target.height; ++y) {
    int sy = int((long long)source.height * y / target.height);
    const unsigned char* src = source.pixels + size_t(sy) * size_t(source.byteWidth);
    unsigned char* dst = target.pixels + size_t(y) * size_t(target.byteWidth);
    for (int x = 0; x < target.width; ++x)
      std::memcpy(dst + size_t(x) * 4, src + size_t(columns[size_t(x)]) * 4, 4);
  }
}

std::vector<char> SnapshotUtil::GetScreenSnapshotBuffer(int x, int y, int w, int h, int outW, int outH,
                                                        int quality) {
  std::vector<char> jpeg;
  // Without a current context there is nothing to read.
  if (!glGetString(GL_VERSION)) return jpeg;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || outW < 0 || outH < 0) return jpeg;
  if (outW == 0) outW = w;
  if (outH == 0) outH = h;
  const int fullW = x + w, fullH = y + h;
  std::vector<uint8_t> screen = zelReadFramebuffer(fullW, fullH);  // top row first
  if (screen.size() < size_t(fullW) * size_t(fullH) * 4) return jpeg;
  TPicRegion captured{screen.data() + (size_t(y) * size_t(fullW) + size_t(x)) * 4, fullW * 4, w, h};
  if (IdentifyPixelDataIsValid(captured.pixels, fullW, h)) {
    log("snapshot", "the capture is blank: nothing to share");
    return jpeg;
  }
  std::vector<uint8_t> scaled;
  TPicRegion picture = captured;
  if (outW != w || outH != h) {
    scaled.resize(size_t(outW) * size_t(outH) * 4);
    picture = TPicRegion{scaled.data(), outW * 4, outW, outH};
    PicZoom3_Table(picture, captured);
  }
  // The encoder takes RGB, bottom row first.
  std::vector<unsigned char> rgb(size_t(outW) * size_t(outH) * 3);
  for (int oy = 0; oy < outH; ++oy) {
    const uint8_t* src = picture.pixels + size_t(oy) * size_t(picture.byteWidth);
    unsigned char* row = &rgb[size_t(outH - 1 - oy) * size_t(outW) * 3];
    for (int ox = 0; ox < outW; ++ox) {
      row[ox * 3] = src[ox * 4];
      row[ox * 3 + 1] = src[ox * 4 + 1];
      row[ox * 3 + 2] = src[ox * 4 + 2];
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
