// Bitmap-font text: glyph frames side by side read back from GL pixels,
// characters outside the charset, spacing and alignment.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"

using namespace zelframe;

namespace {

// Ten 10 x 12 glyphs; glyph i has red = 20 * i + 50 so each can be told apart.
struct DigitSprite {
  DigitSprite() : sprite(nullptr) {
    sprite.InitBaseActionSize(10);
    for (int i = 0; i < 10; i++) {
      frames.emplace_back(new CAction(nullptr));
      frames.back()->setSize(10, 12);
      frames.back()->setBackColor((int)(0xFF000000u | ((unsigned)(20 * i + 50) << 16)));
      sprite.SetAction(frames.back().get(), i);
    }
  }
  CSprite sprite;
  std::vector<std::unique_ptr<CAction>> frames;
};

class ImageTextPaint : public zeltest::GLTest {};

}  // namespace

TEST_F(ImageTextPaint, DigitsShowTheirFramesSideBySide) {
  ZEL_START_GL(64, 32);
  DigitSprite d;
  ImageText t("0123456789", &d.sprite);
  EXPECT_EQ(t.getHeight(), 12);
  t.setString("2024");
  EXPECT_EQ(t.getWidth(), 40);
  EXPECT_STREQ(t.getString(), "2024");
  zelGlLoadIdentity();
  t.draw();
  auto px = readPixels();
  const int expected[4] = {2, 0, 2, 4};
  for (int i = 0; i < 4; i++) {
    const int red = atIn(px, i * 10 + 5, 6).r;
    EXPECT_NEAR(red, 20 * expected[i] + 50, 3) << "glyph " << i;
  }
  EXPECT_LT(atIn(px, 45, 6).r, 5);
}

TEST(ImageTextTest, UnknownCharactersAddNothingAndSpacingSkipsTheLast) {
  DigitSprite d;
  ImageText t("0123456789", &d.sprite);
  EXPECT_EQ(t.getString(), nullptr);
  t.setCharSpace(3);
  t.setString("2a4");
  EXPECT_EQ(t.getWidth(), 10 + 3 + 10);
  t.setString("24a");  // the 4 is not at the last position, so its spacing stays
  EXPECT_EQ(t.getWidth(), 10 + 3 + 10 + 3);
  t.setString(nullptr);  // keeps the text
  EXPECT_STREQ(t.getString(), "24a");
  EXPECT_EQ(t.getFrame('7'), 7);
  EXPECT_EQ(t.getFrame('x'), -1);
}

TEST(ImageTextTest, AnimatedGlyphsAreMeasuredByTheirOwnBounds) {
  // Package digits are animations with key frames; a key frame reports no
  // size of its own, so the glyph's bounds must give the width.
  DigitSprite d;
  CFrame key(nullptr);
  for (auto& f : d.frames) {
    f->InitBaseActionSize(1);
    f->SetAction(&key, 0);
  }
  ImageText t("0123456789", &d.sprite);
  EXPECT_EQ(t.getHeight(), 12);
  t.setString("2024");
  EXPECT_EQ(t.getWidth(), 40);
  for (auto& f : d.frames) f->SetAction(nullptr, 0);
}

TEST(ImageTextTest, OwnedCharsetAndFrameTable) {
  DigitSprite d;
  int* frames = new int[3]{9, 8, 7};
  ImageText t(new std::string("abc"), &d.sprite, frames, 3);
  t.setString("cab");
  EXPECT_EQ(t.getWidth(), 30);
  t.setAlign(ImageText::ALIGN_RIGHT);
  EXPECT_EQ(t.getImageAlign(), 2);
}
