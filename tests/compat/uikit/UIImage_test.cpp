#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <vector>

#include "compat/uikit/UIImage.h"

namespace {

// A 4 x 2 picture: left half red, right half blue, bottom row half see-through.
std::shared_ptr<UIImage> sample() {
  std::vector<uint8_t> px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t a = y ? 128 : 255;
      if (x < 2)
        px.insert(px.end(), {255, 0, 0, a});
      else
        px.insert(px.end(), {0, 0, 255, a});
    }
  return UIImage::imageWithPixels(4, 2, px, 2.0);
}

const uint8_t* at(const UIImage& i, int x, int y) {
  return &(*i.rgba())[size_t(y * i.pixelWidth() + x) * 4u];
}

}  // namespace

TEST(UIImage, PNGRoundTripKeepsEveryPixelAndLibpngReadsIt) {
  auto img = sample();
  ASSERT_TRUE(img);
  EXPECT_DOUBLE_EQ(img->size().width, 2.0);  // points at scale 2
  std::vector<uint8_t> png = UIImagePNGRepresentation(img);
  ASSERT_FALSE(png.empty());
  png_image check;
  std::memset(&check, 0, sizeof check);
  check.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&check, png.data(), png.size()));
  EXPECT_EQ(check.width, 4u);
  EXPECT_EQ(check.height, 2u);
  png_image_free(&check);
  auto back = UIImage::imageWithData(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->rgba(), *img->rgba());
}

TEST(UIImage, JPEGEncodesAtTheQualityAndDecodesBack) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 64 * 64; ++i) px.insert(px.end(), {uint8_t(i % 64 * 4), uint8_t(i / 64 * 4), 90, 255});
  auto img = UIImage::imageWithPixels(64, 64, px);
  std::vector<uint8_t> hi = UIImageJPEGRepresentation(img, 0.9), lo = UIImageJPEGRepresentation(img, 0.1);
  ASSERT_GT(hi.size(), 4u);
  EXPECT_EQ(hi[0], 0xFF);
  EXPECT_EQ(hi[1], 0xD8);
  EXPECT_LT(lo.size(), hi.size());
  auto back = UIImage::imageWithData(hi);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixelWidth(), 64);
  EXPECT_NEAR(at(*back, 40, 20)[0], 160, 12);
  EXPECT_NEAR(at(*back, 40, 20)[1], 80, 12);
}

TEST(UIImage, DrawnIntoACanvasScalesAndCropsAroundTheRect) {
  auto img = sample();
  // Twice the size, shifted left by two pixels: the canvas cuts off the left.
  auto big = img->drawnInCanvas(6, 4, CGRectMake(-2, 0, 8, 4));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->pixelWidth(), 6);
  EXPECT_EQ(at(*big, 0, 0)[0], 255);  // still red
  EXPECT_EQ(at(*big, 5, 0)[2], 255);  // blue
  EXPECT_EQ(at(*big, 5, 3)[3], 128);  // bottom row half see-through
  // Outside the rect the canvas stays transparent.
  auto small = img->drawnInCanvas(4, 4, CGRectMake(0, 0, 2, 1));
  EXPECT_EQ(at(*small, 3, 3)[3], 0);
  EXPECT_FALSE(img->drawnInCanvas(0, 4, CGRectMake(0, 0, 1, 1)));
}

TEST(UIImage, BadBytesGiveNoImage) {
  EXPECT_FALSE(UIImage::imageWithData({}));
  EXPECT_FALSE(UIImage::imageWithData({0x89, 'P', 'N', 'G', 1, 2, 3}));
  EXPECT_FALSE(UIImage::imageWithData({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2}));
  EXPECT_FALSE(UIImage::imageWithPixels(2, 2, std::vector<uint8_t>(15)));
  EXPECT_TRUE(UIImagePNGRepresentation(nullptr).empty());
}
