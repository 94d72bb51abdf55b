// Text item drawing read back from GL pixels: tint, outline, shadow and
// underline passes, draw counts, lazy rendering budget and the marquee.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"

using zelframe::StringItem;

namespace {

class StringItemPaint : public zeltest::GLTest {
 protected:
  void paint(StringItem& s) {
    zelGlLoadIdentity();
    s.draw();
  }
  // Counts pixels inside (x, y, w, h) whose colour is dominated by the given channel.
  int countDominant(const std::vector<uint8_t>& px, int x0, int y0, int w, int h, int channel) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) {
        zeltest::Pixel p = atIn(px, x, y);
        const int c[3] = {p.r, p.g, p.b};
        if (c[channel] > 100 && c[(channel + 1) % 3] < 60 && c[(channel + 2) % 3] < 60) n++;
      }
    return n;
  }
};

}  // namespace

TEST_F(StringItemPaint, MainPassIsTintedWithTheFrontColour) {
  ZEL_START_GL(128, 64);
  StringItem s;
  s.setSize(120, 0);
  s.setString("[meta fontColor=\"0xff0000\"/]MMM", 0, true);
  paint(s);
  auto px = readPixels();
  EXPECT_GT(countDominant(px, 0, 0, s.getWidth(), s.getHeight(), 0), 20);
  EXPECT_EQ(countDominant(px, 0, 0, 128, 64, 1), 0);
  // Nothing below the item's box.
  EXPECT_EQ(countDominant(px, 0, s.getHeight() + 2, 128, 64 - s.getHeight() - 2, 0), 0);
}

TEST_F(StringItemPaint, NonFocusableItemUsesItsUnfocusColour) {
  ZEL_START_GL(128, 64);
  StringItem s(false);
  s.setSize(120, 0);
  s.setString("MMM");
  s.setUnFocusFrontColor((int)0xFF0000FF);
  paint(s);
  auto px = readPixels();
  EXPECT_GT(countDominant(px, 0, 0, 120, s.getHeight(), 2), 20);
}

TEST_F(StringItemPaint, OutlineAndShadowDrawCopiesAroundTheText) {
  ZEL_START_GL(128, 64);
  struct Case {
    int stroke, shade, draws;
  };
  // Main pass 1; outline n: 8n - 4 copies; shadow: |n| copies.
  const Case cases[] = {{0, 0, 1}, {1, 0, 5}, {2, 0, 13}, {0, -2, 3}, {0, 3, 4}, {1, 1, 6}};
  for (const Case& c : cases) {
    StringItem s;
    s.setSize(120, 0);
    s.setString("ab");
    if (c.stroke) s.setStrokeEffect((int)0xFF00FF00, c.stroke);
    if (c.shade) s.setShadeEffect((int)0xFF0000FF, c.shade);
    paint(s);  // renders the texture first
    zelResetDrawCount();
    paint(s);
    EXPECT_EQ(zelGetDrawCount(), c.draws) << "stroke " << c.stroke << " shade " << c.shade;
  }
}

TEST_F(StringItemPaint, GreenOutlineShowsBesideRedText) {
  ZEL_START_GL(128, 64);
  StringItem s;
  s.setSize(120, 0);
  s.setString("[meta fontColor=\"0xff0000\" strokeColor=\"0xff00ff00\" strokeBorder=\"2\"/]III", 0, true);
  paint(s);
  auto px = readPixels();
  EXPECT_GT(countDominant(px, 0, 0, 128, 40, 1), 10);
  EXPECT_GT(countDominant(px, 0, 0, 128, 40, 0), 5);
}

TEST_F(StringItemPaint, UnderlineRowsSitThreeBelowTheLineBox) {
  ZEL_START_GL(128, 64);
  StringItem s;
  s.setSize(120, 0);
  s.setString("[meta underlineColor=\"0xff00ff00\"/]MMMM", 0, true);
  ASSERT_EQ(s.getHeight(), 24);
  paint(s);
  auto px = readPixels();
  // One centred line: its box starts at (24 + 1 - 20) / 2 = 2; rows 2 + 20 + 3 and one more.
  const int x = 3;
  EXPECT_GT(atIn(px, x, 25).g, 200);
  EXPECT_GT(atIn(px, x, 26).g, 200);
  EXPECT_LT(atIn(px, x, 27).g, 30);
  EXPECT_LT(atIn(px, x, 24).g, 30);
  // The outline pass never draws the underline.
  zelResetDrawCount();
  s.setStrokeEffect((int)0xFFFF0000, 1);
  paint(s);
  EXPECT_EQ(zelGetDrawCount(), 4 + 1 + 2);
}

TEST_F(StringItemPaint, OneLineIsCentredInATallItem) {
  ZEL_START_GL(128, 128);
  StringItem s;
  s.setMultiLine(false);
  s.setSize(120, 100);
  s.setString("[meta fontColor=\"0xff0000\"/]MMMM", 0, true);
  s.setSize(120, 100);
  paint(s);
  auto px = readPixels();
  // The line box starts at (100 + 1 - 20) / 2 = 40.
  EXPECT_EQ(countDominant(px, 0, 0, 120, 34, 0), 0);
  EXPECT_GT(countDominant(px, 0, 40, 120, 20, 0), 20);
  EXPECT_EQ(countDominant(px, 0, 66, 120, 34, 0), 0);
}

TEST_F(StringItemPaint, RightAlignPutsTheLineAtTheRightEdge) {
  ZEL_START_GL(128, 64);
  StringItem s;
  s.setSize(120, 0);
  s.setString("[meta fontColor=\"0xff0000\"/]MM", 0, true);
  s.setAlign(2);
  paint(s);
  auto px = readPixels();
  EXPECT_EQ(countDominant(px, 0, 0, 60, 30, 0), 0);
  EXPECT_GT(countDominant(px, 60, 0, 60, 30, 0), 10);
}

TEST_F(StringItemPaint, PaintRefillsTheSharedPreloadBudget) {
  ZEL_START_GL(64, 64);
  StringItem::preLoadCount = 0;
  StringItem shown;
  shown.setSize(60, 0);
  shown.setString("a");
  paint(shown);
  EXPECT_EQ(StringItem::preLoadCount, 10);

  StringItem ahead;
  ahead.setSize(2000, 0);
  ahead.setString("a\nb\nc");
  ahead.handle(0.016f);
  EXPECT_NE(ahead.getLineTexture(2)->getGLTextureID(), 0u);
  EXPECT_EQ(StringItem::preLoadCount, 7);

  StringItem::preLoadCount = 1;
  StringItem starved;
  starved.setSize(2000, 0);
  starved.setString("a\nb");
  starved.handle(0.016f);
  EXPECT_NE(starved.getLineTexture(0)->getGLTextureID(), 0u);
  EXPECT_EQ(starved.getLineTexture(1)->getGLTextureID(), 0u);
  EXPECT_EQ(StringItem::preLoadCount, 0);
}

// A text of any length lays out and draws: a label takes 64 KiB of it at
// most, a line as much as the widest text texture shows, each cut on a
// character (logged); the start is drawn.
TEST_F(StringItemPaint, AHugeTextIsCutAndItsStartDrawn) {
  ZEL_START_GL(128, 64);
  std::vector<std::string> lines;
  zelframe::setLogHook([&](int, const char*, const char* text) { lines.push_back(text); });
  const std::string huge(16 * 1024 * 1024, 'A');
  StringItem s(false);
  s.setString(huge.c_str());
  EXPECT_EQ(std::strlen(s.getString()), 64u * 1024);
  ASSERT_EQ(s.getLineCount(), 1);
  const int side = zelTextTextureSide();
  EXPECT_LE(s.getWidth(), side);
  EXPECT_GT(s.getWidth(), side - 100);
  EXPECT_NO_THROW(paint(s));
  EXPECT_LE(s.getLineTexture(0)->getTextureWidth(), side);
  int ink = 0;
  auto px = readPixels();
  for (int y = 0; y < s.getHeight() && y < 64; y++)
    for (int x = 0; x < 128; x++) ink += atIn(px, x, y).r > 128;
  EXPECT_GT(ink, 50) << "the start of the text is drawn";
  int said = 0;
  for (const std::string& line : lines) said += line.find("is cut to the") != std::string::npos;
  EXPECT_EQ(said, 2) << "the label's cut and the line's";

  // Many lines: the label's 64 KiB of them.
  StringItem wrapped;
  wrapped.setMultiLine(true);
  wrapped.setSize(600, 0);
  std::string words;
  while (words.size() < huge.size()) words += "AB ";
  wrapped.setString(words.c_str());
  EXPECT_LE(std::strlen(wrapped.getString()), 64u * 1024);
  EXPECT_GT(wrapped.getLineCount(), 100);
  EXPECT_LT(wrapped.getLineCount(), 64 * 1024 / 40);
  zelframe::setLogHook(nullptr);
}

TEST(StringItemMarquee, WaitsThenMovesAndComesBackFromTheRight) {
  StringItem::preLoadCount = 0;
  StringItem s;
  s.setMultiLine(false);
  s.setSize(50, 24);
  s.setString("ab");  // fits, and still scrolls with autoScroll
  s.setAutoScroll(true);
  s.setStep(3);
  for (int i = 0; i < 5; i++) s.handle(0.016f);
  EXPECT_EQ(s.getOffsetPostion(), 0);
  s.handle(0.016f);
  EXPECT_EQ(s.getOffsetPostion(), -3);
  int frames = 0;
  while (s.getOffsetPostion() < 0 && frames < 1000) {
    s.handle(0.016f);
    frames++;
  }
  EXPECT_EQ(s.getOffsetPostion(), 50);  // jumped to the item's width
  s.handle(0.016f);
  EXPECT_EQ(s.getOffsetPostion(), 47);  // no new wait
}

TEST(StringItemMarquee, OnFocusRunsOnlyWhileTheOwnerIsPressedAndTooWide) {
  StringItem::preLoadCount = 0;
  StringItem s;
  s.setMultiLine(false);
  s.setSize(10, 24);
  s.setString("abcdefgh");
  s.setSize(10, 24);
  zelframe::Component owner;
  s.setAutoScroll_OnFocus(true, &owner);
  EXPECT_TRUE(s.needUpdateWhenTouch());
  owner.setHavaTouchFocus(true);
  for (int i = 0; i < 8; i++) s.handle(0.016f);
  EXPECT_LT(s.getOffsetPostion(), 0);
  owner.setHavaTouchFocus(false);
  s.handle(0.016f);
  EXPECT_EQ(s.getOffsetPostion(), 0);
  EXPECT_EQ(s.getScrollDelay(), 8);
}
