// The edit boxes drawn and tapped by a host without native controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelEditBox.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UITextInput.h"
#include "support/gl/GLFixture.h"

namespace {

std::string gbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// Where the frame is not the white background.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  bool any() const { return count > 0; }
};

// A 640 x 1024 logical screen on 320 x 512 pixels, one pixel per point: a
// box at logical (100, 100, 400, 60) covers pixels (50, 50) to (250, 80).
class EditBoxDrawTest : public zeltest::GLTest {
 protected:
  void SetUp() override {
    ZEL_START_GL(320, 512, 640, 1024);
    zelSetGLViewFacts(320, 512, 1.0);
    clear(1, 1, 1, 1);
  }
  void TearDown() override {
    zelHideKeyboard();
    for (const std::string& id : ids) removeView(id);
    zelReleaseEditBoxPictures();
    GLTest::TearDown();
  }
  std::string box(const std::string& utf8, bool password = false, int alignment = ALIGN_LEFT,
                  bool singleLine = true, int colour = int(0xFF000000u), bool visible = true) {
    ids.push_back(createEditText(100, 100, 400, 60, 40, colour, visible, singleLine, gbk(utf8), password,
                                 KEYBOARD_DEFAULT, alignment, ""));
    return ids.back();
  }
  // Draws the boxes on a white frame and finds the ink.
  Ink draw(std::vector<uint8_t>* frame = nullptr) {
    clear(1, 1, 1, 1);
    zelDrawEditBoxes();
    std::vector<uint8_t> px = readPixels();
    Ink ink;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        zeltest::Pixel p = atIn(px, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) continue;
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    if (frame) *frame = px;
    return ink;
  }
  std::vector<std::string> ids;
};

TEST_F(EditBoxDrawTest, TextIsDrawnInsideTheBoxInItsColour) {
  box("Nick 昵称", false, ALIGN_LEFT, true, int(0xFFFF0000u));
  std::vector<uint8_t> px;
  Ink ink = draw(&px);
  ASSERT_GT(ink.count, 50);
  EXPECT_GE(ink.left, 50);
  EXPECT_LT(ink.left, 54);  // left aligned
  EXPECT_GE(ink.top, 50);
  EXPECT_LE(ink.bottom, 80);
  EXPECT_LT(ink.right, 250);
  // Centred vertically: as much room above as below, give or take the glyphs.
  EXPECT_LT(std::abs((ink.top - 50) - (80 - ink.bottom)), 8);
  int red = 0;
  for (size_t i = 0; i < px.size(); i += 4) red += px[i] > 200 && px[i + 1] < 80 && px[i + 2] < 80;
  EXPECT_GT(red, 20);
}

TEST_F(EditBoxDrawTest, NothingIsDrawnOfHiddenOrRemovedBoxesOrAnEmptyBoxWithoutTheKeyboard) {
  std::string hidden = box("hidden", false, ALIGN_LEFT, true, int(0xFF000000u), false);
  std::string empty = box("");
  EXPECT_FALSE(draw().any());
  std::string shown = box("shown");
  EXPECT_TRUE(draw().any());
  ASSERT_TRUE(removeView(shown));
  EXPECT_FALSE(draw().any());
  ASSERT_TRUE(showView(hidden));
  EXPECT_TRUE(draw().any());
}

TEST_F(EditBoxDrawTest, PasswordShowsOneBulletPerCharacter) {
  std::vector<uint8_t> secret, bullets, plain;
  std::string p = box("ab密", true);
  draw(&secret);
  hideView(p);
  std::string b = box("●●●");
  draw(&bullets);
  hideView(b);
  box("ab密");
  draw(&plain);
  EXPECT_EQ(secret, bullets);
  EXPECT_NE(secret, plain);
}

TEST_F(EditBoxDrawTest, CaretStandsAfterTheTextOfTheBoxHoldingTheKeyboard) {
  struct Case {
    const char* name;
    const char* text;
    int alignment;
    int caretNear;  // pixel column of the caret
  } const cases[] = {
      {"empty, left", "", ALIGN_LEFT, 50},
      {"empty, centred", "", ALIGN_CENTER, 150},
      {"empty, right", "", ALIGN_RIGHT, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string id = box(c.text, false, c.alignment);
    EXPECT_FALSE(draw().any());
    ASSERT_TRUE(zelTapEditBox(id));
    Ink ink = draw();
    ASSERT_TRUE(ink.any());
    EXPECT_LE(std::abs(ink.left - c.caretNear), 2);
    EXPECT_LE(ink.right - ink.left, 2);   // a thin bar
    EXPECT_GT(ink.bottom - ink.top, 10);  // about a line high
    EXPECT_LT(std::abs((ink.top - 50) - (80 - ink.bottom)), 3);
    removeView(id);
  }
  // With text the caret follows its end.
  std::string id = box("abc");
  Ink before = draw();
  ASSERT_TRUE(zelTapEditBox(id));
  Ink after = draw();
  EXPECT_EQ(after.left, before.left);
  EXPECT_GT(after.right, before.right);
  EXPECT_LE(after.right - before.right, 4);
}

// A nickname or a password longer than the box scrolls: its end and the
// caret stay in sight, nothing is drawn past the box.
TEST_F(EditBoxDrawTest, TypingWiderThanTheBoxKeepsTheEndInSight) {
  for (bool password : {false, true}) {
    SCOPED_TRACE(password ? "password" : "nickname");
    std::string id = box("", password);
    ASSERT_TRUE(zelTapEditBox(id));
    std::string text;
    for (int i = 0; i < 30; ++i) text += "W";
    ASSERT_TRUE(zelNativeKeyboardInsert(text));
    Ink ink = draw();
    EXPECT_GE(ink.left, 50);  // clipped to the box
    EXPECT_LE(ink.right, 249);
    EXPECT_GE(ink.right, 246);  // the caret at the right edge
    removeView(id);
  }
}

TEST_F(EditBoxDrawTest, TextViewDrawsItsLinesFromTheTop) {
  box("a\nb", false, ALIGN_LEFT, false);
  Ink two = draw();
  for (const std::string& id : ids) removeView(id);
  ids.clear();
  box("a", false, ALIGN_LEFT, false);
  Ink one = draw();
  ASSERT_TRUE(one.any());
  EXPECT_EQ(two.top, one.top);
  EXPECT_GT(two.bottom, one.bottom + 10);  // a second line below
}

TEST_F(EditBoxDrawTest, TapsFindTheTopmostShownBox) {
  std::string lower = box("lower");
  std::string upper = box("upper");
  std::string hidden = box("hidden", false, ALIGN_LEFT, true, int(0xFF000000u), false);
  std::string elsewhere = ids.emplace_back(
      createEditText(100, 600, 400, 60, 40, 0, true, true, "", false, KEYBOARD_DEFAULT, ALIGN_LEFT, ""));
  struct Case {
    double x, y;
    std::string expected;
  } const cases[] = {
      {50, 50, upper}, {249.5, 79.5, upper}, {250, 60, ""}, {49.9, 60, ""}, {100, 320, elsewhere}, {5, 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zelEditBoxAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  hideView(upper);
  EXPECT_EQ(zelEditBoxAt(100, 60), lower);

  EXPECT_FALSE(zelKeyboardHolder());
  EXPECT_FALSE(zelTapEditBox("12345"));
  ASSERT_TRUE(zelTapEditBox(lower));
  CGRect f;
  ASSERT_TRUE(zelKeyboardHolder(&f));
  EXPECT_DOUBLE_EQ(f.origin.y, 50);
  EXPECT_DOUBLE_EQ(f.size.width, 200);
  // Return gives the keyboard up.
  EXPECT_TRUE(zelNativeKeyboardReturn());
  EXPECT_FALSE(zelKeyboardHolder());
}

}  // namespace
