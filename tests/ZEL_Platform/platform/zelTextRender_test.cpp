#include "ZEL_Platform/platform/zelTextRender.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/system/zelSettings.h"

namespace {

const _zelColor kWhite = {1, 1, 1, 1};

_zelRect measure(const char* text, float size, float left = 0, float top = 0) {
  _zelRect r = {left, top, 888888.0f, 888888.0f};
  EXPECT_EQ(zelRenderText(text, &r, nullptr, size, 0, kWhite, ZEL_TEXT_MEASURE, nullptr), 1);
  return r;
}

// Painted buffer; row 0 is the bottom row of the picture.
struct Painted {
  int w, h;
  std::vector<unsigned char> px;
  int alpha(int x, int rowFromTop) const {
    return px[(size_t(h - 1 - rowFromTop) * size_t(w) + size_t(x)) * 4 + 3];
  }
  int inkInRows(int top, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom && y < h; ++y)
      for (int x = 0; x < w; ++x) n += alpha(x, y) > 100;
    return n;
  }
};

Painted paint(const char* text, int w, int h, float size, _zelColor c = kWhite) {
  Painted p{w, h, std::vector<unsigned char>(size_t(w) * size_t(h) * 4, 0xAB)};
  _zelRect r = {0, 0, float(w), float(h)};
  EXPECT_EQ(zelRenderText(text, &r, nullptr, size, 0, c, 0, p.px.data()), 1);
  return p;
}

TEST(TextMeasure, EmptyTextStillGrowsByOne) {
  _zelRect r = measure("", 20);
  EXPECT_FLOAT_EQ(r.right, 1.0f);
  EXPECT_FLOAT_EQ(r.bottom, 1.0f);
  r = measure("", 20, 5, 7);
  EXPECT_FLOAT_EQ(r.right, 6.0f);
  EXPECT_FLOAT_EQ(r.bottom, 8.0f);
}

TEST(TextMeasure, WidthGrowsWithTheTextAndHeightWithTheSize) {
  _zelRect one = measure("\xe4\xb8\xbb", 20);              // 主
  _zelRect two = measure("\xe4\xb8\xbb\xe5\x85\xac", 20);  // 主公
  _zelRect big = measure("\xe4\xb8\xbb", 40);
  EXPECT_GE(one.right, 20.0f);
  EXPECT_NEAR(two.right - 1, 2 * (one.right - 1), 2.0f);
  EXPECT_GE(one.bottom, 20.0f);
  EXPECT_GT(big.bottom, one.bottom * 1.8f);
  // Broken UTF-8 is measured, not refused.
  _zelRect broken = measure("a\xff\xe4z", 20);
  EXPECT_GT(broken.right, 1.0f);
}

TEST(TextPaint, WhiteTextIsWhiteEverywhereWithCoverageAsAlpha) {
  Painted p = paint("\xe4\xb8\xbb\xe5\x85\xac", 60, 30, 24);
  int inked = 0;
  for (size_t i = 0; i < p.px.size(); i += 4) {
    EXPECT_EQ(p.px[i], 255);
    EXPECT_EQ(p.px[i + 1], 255);
    EXPECT_EQ(p.px[i + 2], 255);
    inked += p.px[i + 3] > 0;
  }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(p.alpha(0, 0), 0);
}

TEST(TextPaint, ColourBytesAreTruncatedAndAlphaIsNotUsed) {
  _zelColor c = {0.5f, 0.25f, 1.0f, 0.0f};
  Painted p = paint("T", 20, 24, 20, c);
  EXPECT_EQ(p.px[0], 127);
  EXPECT_EQ(p.px[1], 63);
  EXPECT_EQ(p.px[2], 255);
  EXPECT_GT(p.inkInRows(0, 24), 10);
}

TEST(TextPaint, BottomRowComesFirstInTheBuffer) {
  Painted t = paint("T", 30, 30, 28);
  // The bar of T is near the top of the picture, i.e. near the end of the buffer.
  int widestFromTop = 0, widest = -1;
  for (int y = 0; y < t.h; ++y) {
    int n = 0;
    for (int x = 0; x < t.w; ++x) n += t.alpha(x, y) > 100;
    if (n > widest) {
      widest = n;
      widestFromTop = y;
    }
  }
  EXPECT_LT(widestFromTop, t.h / 2);
}

TEST(TextPaint, LongTextWrapsAndWhatDoesNotFitIsCut) {
  const char* text = "\xe4\xb8\xbb\xe5\x85\xac\xe4\xb8\xbb\xe5\x85\xac\xe4\xb8\xbb\xe5\x85\xac";  // 主公 x3
  _zelRect line = measure("\xe4\xb8\xbb", 20);
  const int lineH = int(line.bottom);
  Painted wide = paint(text, 200, lineH * 3, 20);
  EXPECT_EQ(wide.inkInRows(lineH, lineH * 3), 0);  // one line is enough
  Painted narrow = paint(text, 50, lineH * 3, 20);
  EXPECT_GT(narrow.inkInRows(0, lineH), 0);
  EXPECT_GT(narrow.inkInRows(lineH, lineH * 2), 0);
  EXPECT_GT(narrow.inkInRows(lineH * 2, lineH * 3), 0);
  Painted cut = paint(text, 50, lineH, 20);  // only the first line fits
  EXPECT_GT(cut.inkInRows(0, lineH), 0);
}

TEST(TextPaint, WordsWrapAtSpacesAndLinesAreCentred) {
  _zelRect ab = measure("abc", 20);
  const int lineH = int(ab.bottom);
  const int w = int(ab.right) + 30;
  Painted p = paint("abc abc", w, lineH * 2, 20);
  EXPECT_GT(p.inkInRows(0, lineH), 0);
  EXPECT_GT(p.inkInRows(lineH, lineH * 2), 0);
  int left = w, right = 0;
  for (int y = 0; y < lineH; ++y)
    for (int x = 0; x < w; ++x)
      if (p.alpha(x, y) > 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_NEAR(left, w - 1 - right, 4);
}

// The longest start of a line that measures at most the width, in whole
// characters, as measuring measures it.
TEST(TextFit, TheLongestStartThatMeasuresWithinTheWidth) {
  const std::string line = "AW\xE4\xB8\xBB\xE5\x85\xACxy";  // AW主公xy
  const float size = 20;
  for (size_t bytes : {size_t(0), size_t(1), size_t(2), size_t(5), size_t(8), size_t(9), line.size()}) {
    const std::string start = line.substr(0, bytes);
    const float width = measure(start.c_str(), size).right;
    EXPECT_EQ(zelFitText(line.c_str(), size, width), bytes) << bytes;
    if (bytes > 0) {
      EXPECT_LT(zelFitText(line.c_str(), size, width - 1), bytes) << bytes;
    }
  }
  EXPECT_EQ(zelFitText(line.c_str(), size, 100000), line.size());
  EXPECT_EQ(zelFitText("", size, 10), 0u);
  EXPECT_EQ(zelFitText(nullptr, size, 10), 0u);
}

TEST(TextPaint, MissingFontPaintsNothingAndDoesNotCrash) {
  zelframe::Settings::set("zel.font_path", "/nonexistent/font.ttf");
  _zelRect r = measure("abc", 20);
  EXPECT_FLOAT_EQ(r.right, 1.0f);
  Painted p = paint("abc", 10, 10, 20);
  EXPECT_EQ(p.inkInRows(0, 10), 0);
  zelframe::Settings::unset("zel.font_path");
  EXPECT_GT(measure("abc", 20).right, 10.0f);
}

}  // namespace
