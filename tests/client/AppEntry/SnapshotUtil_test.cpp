// The screenshot's blank test and scaling.
#include "client/AppEntry/SnapshotUtil.h"

#include <gtest/gtest.h>

#include <vector>

using zelframe::SnapshotUtil;
using zelframe::TPicRegion;

TEST(SnapshotUtil, ABlankCaptureIsAllBlackOrWhiteOnTheDiagonal) {
  const int w = 32, h = 24;
  auto filled = [&](unsigned char v) { return std::vector<unsigned char>(size_t(w) * h * 4, v); };
  auto diagonal = [&](std::vector<unsigned char>& px, int i) { return &px[size_t(i) * (w * 4 + 4)]; };
  struct Case {
    const char* name;
    std::vector<unsigned char> pixels;
    bool blank;
  };
  std::vector<unsigned char> white = filled(255), black = filled(0), mixed = filled(255),
                             lastGrey = filled(0), alpha = filled(255), offDiagonal = filled(0);
  for (int i = 0; i < 20; i += 2) std::fill(diagonal(mixed, i), diagonal(mixed, i) + 3, 0);
  diagonal(lastGrey, 19)[1] = 128;
  for (int i = 0; i < 20; ++i) diagonal(alpha, i)[3] = 7;  // alpha does not count
  offDiagonal[4 * 5] = 90;                                 // pixel (5, 0) is not looked at
  const Case cases[] = {{"white", white, true},           {"black", black, true},
                        {"black and white", mixed, true}, {"one grey at 19", lastGrey, false},
                        {"alpha", alpha, true},           {"off the diagonal", offDiagonal, true}};
  for (const Case& c : cases)
    EXPECT_EQ(SnapshotUtil::IdentifyPixelDataIsValid(c.pixels.data(), w, h), c.blank) << c.name;
  EXPECT_FALSE(SnapshotUtil::IdentifyPixelDataIsValid(nullptr, w, h));
  std::vector<unsigned char> small(19 * 19 * 4, 0);
  EXPECT_FALSE(SnapshotUtil::IdentifyPixelDataIsValid(small.data(), 19, 19));
}

TEST(SnapshotUtil, ScalingTakesTheNearestRowsAndColumns) {
  const int sw = 640, sh = 960;
  std::vector<unsigned char> src(size_t(sw) * sh * 4);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      unsigned char* p = &src[(size_t(y) * sw + x) * 4];
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(x >> 8);
      p[2] = static_cast<unsigned char>(y);
      p[3] = static_cast<unsigned char>(y >> 8);
    }
  std::vector<unsigned char> dst(320 * 480 * 4);
  SnapshotUtil::PicZoom3_Table(TPicRegion{dst.data(), 320 * 4, 320, 480},
                               TPicRegion{src.data(), sw * 4, sw, sh});
  for (int y : {0, 1, 239, 479})
    for (int x : {0, 1, 159, 319}) {
      const unsigned char* p = &dst[(size_t(y) * 320 + x) * 4];
      EXPECT_EQ(p[0] | (p[1] << 8), 2 * x);
      EXPECT_EQ(p[2] | (p[3] << 8), 2 * y);
    }
  // A target of 0 pixels changes nothing.
  std::vector<unsigned char> untouched(16, 9);
  SnapshotUtil::PicZoom3_Table(TPicRegion{untouched.data(), 8, 0, 2}, TPicRegion{src.data(), sw * 4, sw, sh});
  EXPECT_EQ(untouched, std::vector<unsigned char>(16, 9));
}
