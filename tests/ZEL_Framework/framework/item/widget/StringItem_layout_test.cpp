// Text item layout: GBK line breaking, mark-up, segments, sizes and faces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/Face.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"

using zelframe::Component;
using zelframe::Face;
using zelframe::StringItem;

namespace {

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

std::vector<std::string> take(std::vector<std::string*>* v) {
  std::vector<std::string> out;
  if (!v) return out;
  for (std::string* s : *v) {
    out.push_back(*s);
    delete s;
  }
  delete v;
  return out;
}

int wA() { return StringItem::getGBKCharWidth("a", 20); }
int wCn() { return StringItem::getGBKCharWidth(gbk("中").c_str(), 20); }

std::vector<std::string> lines(const StringItem& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.getLineCount(); i++) out.push_back(s.getLine(i));
  return out;
}

}  // namespace

TEST(StringItemMeasure, WidthsAreCachedPerSizeAndShared) {
  ASSERT_GT(wA(), 0);
  ASSERT_GT(wCn(), 0);
  // All ordinary double-byte characters share one width per size.
  EXPECT_EQ(StringItem::getGBKCharWidth(gbk("字").c_str(), 20), wCn());
  EXPECT_EQ(StringItem::getGBKStringWidth(gbk("中a文").c_str(), 20), 2 * wCn() + wA());
  // Sizes beyond the cache are measured each time and still answer.
  EXPECT_GT(StringItem::getGBKCharWidth("a", 200), wA());
  // A lone lead byte at the end never reads past the terminator.
  EXPECT_GE(StringItem::getGBKStringWidth("ab\xC4", 20), 2 * wA());
  EXPECT_EQ(StringItem::indexOf("abcabc", "bc", 2), 4);
  EXPECT_EQ(StringItem::indexOf("abc", "x", 0), -1);
  EXPECT_EQ(StringItem::indexOf("abc", "a", -1), -1);
  EXPECT_EQ(StringItem::indexOf(nullptr, "a", 0), -1);
}

// A pair the code page does not map measures as nothing; measured first at
// a size, it must not become the width and height of every wide character
// of that size (a broken table text once narrowed every later line).
TEST(StringItemMeasure, AnUnmappedPairLeavesTheWideFiguresAlone) {
  const unsigned size = 37;  // a size no other case measures
  StringItem item;
  const int badWidth = StringItem::getGBKCharWidth("\x80\x41", size);
  const int badHeight = item.getGBKCharHeight("\x80\x41", size);
  const std::string wide = gbk("一");
  EXPECT_GT(StringItem::getGBKCharWidth(wide.c_str(), size), badWidth);
  EXPECT_EQ(StringItem::getGBKCharWidth(wide.c_str(), size),
            StringItem::getGBKCharWidth(gbk("。").c_str(), size));
  EXPECT_GT(item.getGBKCharHeight(wide.c_str(), size), badHeight);
}

struct BreakCase {
  const char* name;
  std::string text;
  int firstChars;  // limits in widths of 'a' (or of a Chinese character)
  int chars;
  bool chinese;
  int extra;  // added to both limits in pixels
  std::vector<std::string> expected;
};

TEST(StringItemBreak, TableOfTexts) {
  const std::string zh = gbk("中文字");
  const std::string zhone = gbk("中"), zhtwo = gbk("中文"), zhlast = gbk("字");
  const std::vector<BreakCase> cases = {
      {"two new lines give an empty middle line", "a\n\nb", 10, 10, false, 0, {"a", "", "b"}},
      {"CR LF pairs never push empty lines", "a\r\n\r\nb", 10, 10, false, 0, {"a", "b"}},
      {"backslash n pairs too", "a\\n\\nb", 10, 10, false, 0, {"a", "b"}},
      {"a trailing new line adds an empty line", "ab\n", 10, 10, false, 0, {"ab", ""}},
      {"a trailing CR LF adds an empty line", "ab\r\n", 10, 10, false, 0, {"ab", ""}},
      {"lone CR is an ordinary character", "a\rb", 10, 10, false, 0, {"a\rb"}},
      {"width exactly at the limit stays", "aaaa", 4, 4, false, 0, {"aaaa"}},
      {"one pixel less breaks before the last", "aaaa", 4, 4, false, -1, {"aaa", "a"}},
      {"first line uses its own width", "aaaaaaa", 2, 4, false, 0, {"aa", "aaaa", "a"}},
      {"Chinese characters break as two-byte units", zh, 2, 2, true, 0, {zhtwo, zhlast}},
      {"a character wider than the limit stands alone", "aa", 0, 0, false, 1, {"a", "a"}},
      {"a lone lead byte at the end is kept", "ab\xC4", 10, 10, false, 0, {"ab\xC4"}},
      {"empty text gives no line", "", 10, 10, false, 0, {}},
  };
  StringItem item;
  for (const BreakCase& c : cases) {
    const int unit = c.chinese ? wCn() : wA();
    auto got = take(item.splitBySeperator(c.text.c_str(), 20, c.firstChars * unit + c.extra,
                                          c.chars * unit + c.extra, false));
    EXPECT_EQ(got, c.expected) << c.name;
  }
  EXPECT_EQ(item.splitBySeperator(nullptr, 20, 10, 10, false), nullptr);
  (void)zhone;
}

struct PunctuationCase {
  const char* name;
  const char* text;  // UTF-8, as the lines below
  const char* fits;  // the line width is this text's
  std::vector<const char*> expected;
};

// Closing punctuation never begins a line and opening marks never end one:
// the break moves back to the nearest place the rule allows, and only a line
// with no such place breaks where it is full.
TEST(StringItemBreak, PunctuationStaysWithItsWords) {
  const PunctuationCase cases[] = {
      {"a question mark takes the last word along", "你好吗？", "你好吗", {"你好", "吗？"}},
      {"a full stop too", "我们走了。", "我们走了", {"我们走", "了。"}},
      {"a comma that fits stays on its line", "你好，世界", "你好，", {"你好，", "世界"}},
      {"a run of closing marks moves as one", "一二三」。", "一二三", {"一二", "三」。"}},
      {"each closing mark is kept off a line start",
       "甲乙：丙丁；戊己！",
       "甲乙",
       {"甲", "乙：", "丙", "丁；", "戊", "己！"}},
      {"an opening mark goes to the next line", "一二（三）", "一二（", {"一二", "（三）"}},
      {"book title marks too", "读了《三国》", "读了《", {"读了", "《三", "国》"}},
      {"ASCII closing marks", "ab?", "ab", {"a", "b?"}},
      {"ASCII opening marks", "ab(c", "ab(", {"ab", "(c"}},
      {"a line of nothing but marks breaks where it is full", "（（一", "（（", {"（（", "一"}},
      {"one word and its mark on a one-word line", "好。", "好", {"好", "。"}},
      {"the move never crosses a new line", "一\n二三？", "二三", {"一", "二", "三？"}},
      {"a percent stays with its figure, and the figure whole", "提高15%", "提高15", {"提高", "15%"}},
      {"a full-width percent too", "提高8％", "提高8", {"提高", "8％"}},
  };
  StringItem item;
  for (const PunctuationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int limit = StringItem::getGBKStringWidth(gbk(c.fits).c_str(), 20);
    std::vector<std::string> expected;
    for (const char* line : c.expected) expected.push_back(gbk(line));
    EXPECT_EQ(take(item.splitBySeperator(gbk(c.text).c_str(), 20, limit, limit, false)), expected);
  }
}

TEST(StringItemBreak, WideCharacterAfterNewLineGetsAnEmptyLineBefore) {
  StringItem item;
  // The walk breaks before the wide character even on an empty line.
  auto got = take(item.splitBySeperator("a\nb", 20, 1, 1, false));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "", "b"}));
}

TEST(StringItemLayout, SizesLinesAndHeights) {
  StringItem item;
  item.setSize(4 * wA(), 0);
  item.setString("aaaaaaaaa");  // 9 letters at 4 per line
  EXPECT_EQ(lines(item), (std::vector<std::string>{"aaaa", "aaaa", "a"}));
  // 3 lines: 3 x 20 + 2 x 4 line space + 2 x 2 padding.
  EXPECT_EQ(item.getHeight(), 3 * 20 + 2 * 4 + 4);
  EXPECT_EQ(item.getWidth(), 4 * wA());
  EXPECT_EQ(item.getActWidth(), 4 * wA());
  EXPECT_STREQ(item.getString(), "aaaaaaaaa");
}

TEST(StringItemLayout, OneLineItemSizesToItsText) {
  StringItem item;
  item.setMultiLine(false);
  EXPECT_TRUE(item.getClipRectSetting());
  item.setString("abc");
  EXPECT_EQ(item.getLineCount(), 1);
  EXPECT_EQ(item.getWidth(), StringItem::getGBKStringWidth("abc", 20));
  EXPECT_EQ(item.getHeight(), 20 + 4);
  // A long text on a one-line item never wraps.
  item.setString("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  EXPECT_EQ(item.getLineCount(), 1);
}

TEST(StringItemLayout, FontHeightsAboveHundredFallBack) {
  for (int bad : {101, -1, 1000}) {
    StringItem item;
    item.setFontHeight(bad);
    EXPECT_EQ(item.getFontHeight(), 24) << bad;
  }
  StringItem item("x", 150);
  EXPECT_EQ(item.getFontHeight(), 24);
  item.setFontHeight(100);
  EXPECT_EQ(item.getFontHeight(), 100);
}

TEST(StringItemMarkup, TagHelpers) {
  const char* t = "ab[meta fontSize=\"24\"/]cd";
  EXPECT_TRUE(StringItem::haveMeta(t, 0));
  EXPECT_TRUE(StringItem::haveMeta(t, -5));
  EXPECT_FALSE(StringItem::haveMeta(t, 3));
  EXPECT_FALSE(StringItem::haveMeta("[meta fontSize=\"24\"", 0));  // never closed
  std::unique_ptr<char[]> meta(StringItem::getMeta(t, 0));
  EXPECT_STREQ(meta.get(), "[meta fontSize=\"24\"/]");
  std::unique_ptr<char[]> v(StringItem::getAttributeValue(meta.get(), "fontSize"));
  EXPECT_STREQ(v.get(), "24");
  EXPECT_EQ(StringItem::getAttributeValue(meta.get(), "fontColor"), nullptr);
  EXPECT_EQ(StringItem::getAttributeValue("[meta fontSize=\"24/]", "fontSize"), nullptr);
  std::unique_ptr<char[]> plain(StringItem::removeMetaFlag("x[meta a=\"1\"/]y[meta b=\"2\"/]z"));
  EXPECT_STREQ(plain.get(), "xyz");
  std::unique_ptr<char[]> cut(StringItem::removeMetaFlag("keep[meta fontSize=\"2\" and the rest"));
  EXPECT_STREQ(cut.get(), "keep");
}

struct MarkupCase {
  const char* name;
  const char* text;
  unsigned front;
  int fontHeight;
  bool bold;
  int stroke[2];
  int shade[2];
  int underline[3];
};

TEST(StringItemMarkup, OneTagStylesTheWholeItem) {
  const std::vector<MarkupCase> cases = {
      {"hex colour and size",
       "[meta fontColor=\"0xff0000\" fontSize=\"24\"/]hi",
       0xFFFF0000u,
       24,
       false,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
      {"decimal colour made opaque",
       "hi[meta fontColor=\"255\"/]",
       0xFF0000FFu,
       20,
       false,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
      {"colour with alpha keeps it",
       "h[meta fontColor=\"0x80112233\"/]i",
       0x80112233u,
       20,
       false,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
      {"bold only in lower case",
       "[meta fontBold=\"true\"/]hi",
       0xFFFFFFFFu,
       20,
       true,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
      {"bold in capitals is ignored",
       "[meta fontBold=\"TRUE\"/]hi",
       0xFFFFFFFFu,
       20,
       false,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
      {"stroke defaults to one pixel",
       "[meta strokeColor=\"ff00ff00\"/]hi",
       0xFFFFFFFFu,
       20,
       false,
       {(int)0xFF00FF00, 1},
       {0, 0},
       {0, 0, 0}},
      {"stroke with its border",
       "[meta strokeColor=\"0x10203040\" strokeBorder=\"3\"/]hi",
       0xFFFFFFFFu,
       20,
       false,
       {0x10203040, 3},
       {0, 0},
       {0, 0, 0}},
      {"shade up-left",
       "[meta shadeColor=\"0xff000000\" shadeBorder=\"-2\"/]hi",
       0xFFFFFFFFu,
       20,
       false,
       {0, 0},
       {(int)0xFF000000, -2},
       {0, 0, 0}},
      {"underline defaults to two rows three below",
       "[meta underlineColor=\"0xffffff00\"/]hi",
       0xFFFFFFFFu,
       20,
       false,
       {0, 0},
       {0, 0},
       {(int)0xFFFFFF00, 2, 3}},
      {"size 101 falls back",
       "[meta fontSize=\"101\"/]hi",
       0xFFFFFFFFu,
       24,
       false,
       {0, 0},
       {0, 0},
       {0, 0, 0}},
  };
  for (const MarkupCase& c : cases) {
    StringItem item;
    item.setSize(300, 0);
    item.setString(c.text, 0, true);
    EXPECT_EQ((unsigned)item.getFrontColor(), c.front) << c.name;
    EXPECT_EQ(item.getFontHeight(), c.fontHeight) << c.name;
    EXPECT_EQ(item.isFontBold(), c.bold) << c.name;
    EXPECT_EQ(item.getStrokeColor(), c.stroke[0]) << c.name;
    EXPECT_EQ(item.getStrokeBorder(), c.stroke[1]) << c.name;
    EXPECT_EQ(item.getShadeColor(), c.shade[0]) << c.name;
    EXPECT_EQ(item.getShadeBorder(), c.shade[1]) << c.name;
    EXPECT_EQ(item.getUnderlineColor(), c.underline[0]) << c.name;
    EXPECT_EQ(item.getUnderlineBorder(), c.underline[1]) << c.name;
    EXPECT_EQ(item.getUnderlineGap(), c.underline[2]) << c.name;
    EXPECT_EQ(item.getComponentsCount(), 0) << c.name;
    EXPECT_EQ(item.getLineCount(), 1) << c.name;
    EXPECT_EQ(item.getLine(0), "hi") << c.name;
    EXPECT_EQ(item.getHeight(), c.fontHeight + 4) << c.name;
  }
}

TEST(StringItemMarkup, WithoutRichTheTagIsText) {
  StringItem item;
  item.setSize(2000, 0);
  item.setString("[meta fontSize=\"30\"/]hi", 0, false);
  EXPECT_EQ(item.getFontHeight(), 20);
  EXPECT_EQ(item.getLine(0), "[meta fontSize=\"30\"/]hi");
}

TEST(StringItemRich, TwoTagsFlowAsSegmentsOnOneLine) {
  StringItem item;
  item.setSize(40 * wA(), 0);
  item.setString("[meta fontColor=\"0xff0000\"/]red[meta fontColor=\"0x00ff00\" fontSize=\"30\"/]green", 0,
                 true);
  ASSERT_EQ(item.getComponentsCount(), 2);
  auto* a = static_cast<StringItem*>(item.getComponent(0));
  auto* b = static_cast<StringItem*>(item.getComponent(1));
  EXPECT_EQ(item.getLineCount(), 0);  // the parent draws no text of its own
  EXPECT_EQ((unsigned)a->getFrontColor(), 0xFFFF0000u);
  EXPECT_EQ((unsigned)b->getFrontColor(), 0xFF00FF00u);
  EXPECT_FALSE(a->isFocusable());
  EXPECT_EQ(a->getLine(0), "red");
  EXPECT_EQ(b->getLine(0), "green");
  EXPECT_EQ(a->getNext(), b);
  // The second starts where the first ends, on the same line.
  EXPECT_EQ(b->getFirstLineOffsetX(), StringItem::getGBKStringWidth("red", 20));
  EXPECT_EQ(a->getY(), b->getY());
  // Bottoms aligned: the smaller segment moves down to the taller one.
  EXPECT_EQ(a->getFirstLineOffsetY() + a->getFontHeight(), b->getFirstLineOffsetY() + b->getFontHeight());
  EXPECT_EQ(a->getFirstLineOffsetY(), 10);
  EXPECT_EQ(item.getWidth(), 40 * wA());
}

TEST(StringItemRich, PlainTextBeforeTheFirstTagStaysWhite) {
  StringItem item;
  item.setSize(40 * wA(), 0);
  item.setString("ab[meta fontColor=\"0xff0000\"/]cd[meta fontColor=\"0x0000ff\"/]ef", 0, true);
  ASSERT_EQ(item.getComponentsCount(), 3);
  auto* first = static_cast<StringItem*>(item.getComponent(0));
  EXPECT_EQ((unsigned)first->getFrontColor(), 0xFFFFFFFFu);
  EXPECT_EQ(first->getLine(0), "ab");
  auto* last = static_cast<StringItem*>(item.getComponent(2));
  EXPECT_EQ(last->getFirstLineOffsetX(), StringItem::getGBKStringWidth("abcd", 20));
}

TEST(StringItemRich, NoRoomLeftStartsTheNextSegmentOnANewLine) {
  StringItem item;
  const int w = 5 * wA();
  item.setSize(w, 0);
  // The first segment fills the line but for less than the next font size.
  item.setString("[meta fontSize=\"20\"/]aaaaa[meta fontSize=\"20\"/]b", 0, true);
  ASSERT_EQ(item.getComponentsCount(), 2);
  auto* a = static_cast<StringItem*>(item.getComponent(0));
  auto* b = static_cast<StringItem*>(item.getComponent(1));
  EXPECT_EQ(b->getFirstLineOffsetX(), 0);
  EXPECT_EQ(b->getY(), a->getY() + a->getHeight() + item.getLineSpace());
}

TEST(StringItemRich, WrappedSegmentContinuesOnItsLastLine) {
  StringItem item;
  const int w = 6 * wA();
  item.setSize(w, 0);
  item.setString("[meta fontSize=\"20\"/]aaaaaaaa[meta fontSize=\"20\"/]bb", 0, true);
  ASSERT_EQ(item.getComponentsCount(), 2);
  auto* a = static_cast<StringItem*>(item.getComponent(0));
  auto* b = static_cast<StringItem*>(item.getComponent(1));
  EXPECT_EQ(a->getLineCount(), 2);
  EXPECT_EQ(b->getFirstLineOffsetX(), 2 * wA());
  EXPECT_EQ(b->getY(), a->getY() + 20 + a->getLineSpace());  // the top of a's last line
}

TEST(StringItemRich, CentreAlignCentresEachSharedLine) {
  StringItem item;
  item.setSize(40 * wA(), 0);
  item.setString("[meta fontSize=\"20\"/]aa[meta fontSize=\"20\"/]bbbb", 0, true);
  item.setAlign(1);
  auto* a = static_cast<StringItem*>(item.getComponent(0));
  auto* b = static_cast<StringItem*>(item.getComponent(1));
  EXPECT_EQ(a->getFirstLineOffsetX(), -(4 * wA()) / 2);
  EXPECT_EQ(b->getFirstLineOffsetX(), (2 * wA()) / 2);
  EXPECT_EQ(a->getAlign(), 1);
}

TEST(FaceRegistry, CodesAndLookUp) {
  for (int i = 0; i < Face::FACE_COUNT; i++) {
    const std::string code = Face::FACE_TABLE[i];
    ASSERT_EQ(code[0], '/');
    ASSERT_GE(code.size(), 3u);
    ASSERT_LE(code.size(), 7u);
    for (int j = 0; j < Face::FACE_COUNT; j++) {
      if (i == j) continue;
      EXPECT_NE(std::string(Face::FACE_TABLE[j]).rfind(code, 0), 0u) << code << " prefixes another";
    }
    EXPECT_EQ(Face::getFaceID(code.c_str()), i);
  }
  const std::string first = Face::FACE_TABLE[0];
  EXPECT_EQ(Face::getFaceID((first + "xyz").c_str()), 0);
  EXPECT_EQ(Face::getFaceID(first.substr(0, first.size() - 1).c_str()), -1);
  EXPECT_EQ(Face::getFaceID("abc"), -1);
  EXPECT_EQ(Face::getFaceID(nullptr), -1);
  EXPECT_EQ(Face::getFaceSpriteWidth(3), 0);  // no sprite installed
}

TEST(FaceRegistry, SplitByFaceCutsCodesAndText) {
  StringItem item;
  const std::string code = Face::FACE_TABLE[5];
  auto got = take(item.splitByFace(("ab" + code + "cd").c_str()));
  EXPECT_EQ(got, (std::vector<std::string>{"ab", code, "cd"}));
  EXPECT_EQ(item.splitByFace(nullptr), nullptr);
}

TEST(FaceRegistry, FacesWidenTheLineWhenInstalled) {
  const int saved = Face::mFaceSpriteWidth;
  Face::mFaceSpriteWidth = 3 * StringItem::getGBKCharWidth(" ", 20);
  StringItem item;
  const std::string code = Face::FACE_TABLE[1];
  // Without a sprite the code stays in the text but measures as its blanks.
  auto got = take(item.splitBySeperator(("a" + code + "b").c_str(), 20, 100000, 100000, true));
  EXPECT_EQ(got, (std::vector<std::string>{"a" + code + "b"}));
  item.setSize(1000, 0);
  item.setString(("a" + code).c_str(), 0, true);
  EXPECT_GE(StringItem::getGBKStringWidth(item.getFacePlaceholder().c_str(), 20), Face::mFaceSpriteWidth);
  Face::mFaceSpriteWidth = saved;
}

namespace {
// Installs a face sprite of 54 frames of 12 x 10 for one test.
struct FaceInstall {
  FaceInstall() : sprite(nullptr) {
    sprite.InitBaseActionSize(Face::FACE_COUNT);
    for (int i = 0; i < Face::FACE_COUNT; i++) {
      frames.emplace_back(new zelframe::CAction(nullptr));
      frames.back()->setSize(12, 10);
      sprite.SetAction(frames.back().get(), i);
    }
    Face::faceSprite = &sprite;
    Face::mFaceSpriteWidth = 12;
    Face::mFaceSpriteHeight = 10;
  }
  ~FaceInstall() {
    Face::faceSprite = nullptr;
    Face::mFaceSpriteWidth = Face::mFaceSpriteHeight = 0;
  }
  zelframe::CSprite sprite;
  std::vector<std::unique_ptr<zelframe::CAction>> frames;
};
}  // namespace

TEST(FaceRegistry, CodesBecomeCentredFacePictures) {
  FaceInstall faces;
  const std::string code = Face::FACE_TABLE[3];
  StringItem item;
  item.setSize(1000, 0);
  item.setString(("ab" + code + "c").c_str(), 0, true);
  ASSERT_EQ(item.getLineCount(), 1);
  const std::string& blank = item.getFacePlaceholder();
  EXPECT_EQ(item.getLine(0), "ab" + blank + "c");
  ASSERT_EQ(item.getComponentsCount(), 1);
  Component* face = item.getComponent(0);
  EXPECT_FALSE(face->isFocusable());
  EXPECT_EQ(face->getWidth(), 12);
  const int blankW = StringItem::getGBKStringWidth(blank.c_str(), 20);
  EXPECT_GE(blankW, 12);
  EXPECT_EQ(face->getX(), StringItem::getGBKStringWidth("ab", 20) + (blankW - 12) / 2);
  EXPECT_EQ(face->getY(), (20 - 10) / 2);
  EXPECT_EQ(item.getFirstLineFaces().size(), 1u);

  // On the last of several lines the face is listed there.
  StringItem two;
  two.setSize(1000, 0);
  two.setString(("a\nb" + code).c_str(), 0, true);
  ASSERT_EQ(two.getLineCount(), 2);
  ASSERT_EQ(two.getLastLineFaces().size(), 1u);
  EXPECT_EQ(two.getComponent(0)->getY(), 1 * (20 + 4) + 5);
  two.clear();
  EXPECT_EQ(two.getComponentsCount(), 0);
}

TEST(FaceRegistry, AFaceThatPassesTheLimitStartsTheNextLine) {
  FaceInstall faces;
  StringItem item;
  const std::string code = Face::FACE_TABLE[0];
  const int limit = 3 * StringItem::getGBKCharWidth("a", 20);
  item.setSize(limit, 0);
  item.setString(("aaa" + code).c_str(), 0, true);
  ASSERT_EQ(item.getLineCount(), 2);
  EXPECT_EQ(item.getLine(0), "aaa");
  EXPECT_EQ(item.getLine(1), item.getFacePlaceholder());
}

TEST(StringItemMarkup, BrokenMarkupNeverBreaksLayout) {
  const char* texts[] = {
      "[meta ",
      "[meta /]",
      "[meta fontColor=\"/]text",
      "[meta fontSize=\"abc\"/]x[meta fontSize=\"-5\"/]y",
      "[meta fontSize=\"99999999999999999999\"/]big[meta/]",
      "a[meta fontColor=\"0xzz\"/][meta strokeColor=\"\"/]",
      "\xC4[meta fontSize=\"12\"/]\xC4[meta fontSize=\"14\"/]\xC4",
      "[meta [meta [meta fontSize=\"30\"/]/]/]",
      "/]/]/][meta",
  };
  // An unclosed "[meta " is plain text, so it may show; nothing else may go wrong.
  for (const char* t : texts) {
    StringItem item;
    item.setSize(100, 0);
    item.setString(t, 0, true);
    EXPECT_GE(item.getHeight(), 0) << t;
    EXPECT_LE(item.getFontHeight(), 100) << t;
    for (int i = 0; i < item.getComponentsCount(); i++) {
      auto* seg = dynamic_cast<StringItem*>(item.getComponent(i));
      ASSERT_NE(seg, nullptr) << t;
      EXPECT_LE(seg->getFontHeight(), 100) << t;
    }
  }
  // Many tags: one segment each, in a bounded flow.
  std::string many;
  for (int i = 0; i < 300; i++) many += "[meta fontSize=\"16\"/]ab";
  StringItem item;
  item.setSize(200, 0);
  item.setString(many.c_str(), 0, true);
  EXPECT_EQ(item.getComponentsCount(), 300);
  EXPECT_GT(item.getHeight(), 16);
}
