#include "ZEL_Platform/platform/zelEditBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelNativeView.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "compat/uikit/UIButton.h"
#include "compat/uikit/UITextInput.h"
#include "support/fs/TestDir.h"

namespace {

std::string gbkOf(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// A 320 x 480 point view at scale 2; the logical screen is stretched to it
// with the zooms and offsets each test picks.
class NativeViewTest : public ::testing::Test {
 protected:
  void SetUp() override { screen(320, 480, 640, 960, 0, 0, 2.0); }
  void TearDown() override {
    for (const std::string& id : ids) {
      removeView(id);
      zelRemoveOnTextChangedCallback(id);
    }
    UITextInputMode::setCurrentPrimaryLanguage("en-US");
    globalStatusBarOrientation = UIInterfaceOrientationPortrait;
    zelGetGLView()->setCenter(globalGLViewCenterDefault);
  }
  void screen(int viewW, int viewH, int pxW, int pxH, int offX, int offY, double scale) {
    setViewWidth(viewW);
    setViewHeight(viewH);
    initGUIEnv(pxW, pxH, offX, offY);
    zelSetGLViewFacts(pxW / scale, pxH / scale, scale);
  }
  std::string box(int x, int y, int w, int h, bool singleLine = true, bool visible = true,
                  const std::string& text = std::string()) {
    ids.push_back(createEditText(x, y, w, h, 20, 0xFF000000, visible, singleLine, text, false, 0, 0, ""));
    return ids.back();
  }
  template <class T>
  T* view(const std::string& id) {
    return dynamic_cast<T*>(zelFindNativeView(id));
  }
  std::vector<std::string> ids;
};

TEST_F(NativeViewTest, IdIsTheFullAddressInLowerCaseHex) {
  std::string id = box(0, 0, 10, 10);
  UIView* v = zelFindNativeView(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(std::strtoull(id.c_str(), nullptr, 16), reinterpret_cast<uintptr_t>(v));
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(zelNativeViewId(reinterpret_cast<void*>(uintptr_t(0x7f12345678abULL))), "7f12345678ab");
}

TEST_F(NativeViewTest, CreationAndPlacementUseTheirOwnRoundingForms) {
  // Zoom 1.5 per axis, offset (10, 4) pixels, 2 pixels per point.
  screen(320, 480, 480, 720, 10, 4, 2.0);
  std::string single = box(11, 7, 33, 21);
  UIView* v = zelFindNativeView(single);
  // trunc((11*1.5 + 10)/2 + .5) = 13; trunc((7*1.5 + 4)/2 + .5) = 7;
  // trunc(33*1.5/2 + .5) = 25; trunc(21*1.5/2 + .5) = 16.
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 13);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 7);
  EXPECT_DOUBLE_EQ(v->frame().size.width, 25);
  EXPECT_DOUBLE_EQ(v->frame().size.height, 16);
  EXPECT_DOUBLE_EQ(view<UITextField>(single)->fontSize(), 15);  // trunc(20*1.5/2 + .5)

  // A multi-line box is 16 logical units wider and higher.
  UIView* multi = zelFindNativeView(box(11, 7, 33, 21, false));
  EXPECT_DOUBLE_EQ(multi->frame().size.width, 37);   // trunc(49*1.5/2 + .5)
  EXPECT_DOUBLE_EQ(multi->frame().size.height, 28);  // trunc(37*1.5/2 + .5)

  // Moving: trunc(trunc(10 + round(16.5)) / 2) = 13; trunc(trunc(4 + round(10.5)) / 2) = 7.
  ASSERT_TRUE(setViewPosition(single, 11, 7));
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 13);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 7);
  ASSERT_TRUE(setViewPosition(single, 1, 1));  // trunc(trunc(10 + 2)/2) = 6, trunc(trunc(4 + 2)/2) = 3
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 6);
  EXPECT_DOUBLE_EQ(v->frame().origin.y, 3);
  // Sizing: trunc(round(49.5)/2) = 25, trunc(round(4.5)/2) = 2; the origin stays.
  ASSERT_TRUE(setViewWidth(single, 33));
  ASSERT_TRUE(setViewHeight(single, 3));
  EXPECT_DOUBLE_EQ(v->frame().size.width, 25);
  EXPECT_DOUBLE_EQ(v->frame().size.height, 2);
  EXPECT_DOUBLE_EQ(v->frame().origin.x, 6);
}

TEST_F(NativeViewTest, BoxSettingsFollowTheArguments) {
  struct Case {
    bool single;
    int keyboard;
    int align;
    UIKeyboardType type;
    NSTextAlignment a;
    bool aligned;
  };
  const Case cases[] = {
      {true, 0, 1, UIKeyboardTypeDefault, NSTextAlignmentLeft, true},
      {true, 1, 2 | 4, UIKeyboardTypeNumberPad, NSTextAlignmentRight, true},
      {true, 2, 4, UIKeyboardTypeASCIICapable, NSTextAlignmentCenter, true},
      {false, 3, 1 | 4, UIKeyboardTypePhonePad, NSTextAlignmentLeft, true},
      {false, 9, 0, UIKeyboardTypeDefault, NSTextAlignmentLeft, false},
  };
  for (const Case& c : cases) {
    ids.push_back(
        createEditText(0, 0, 50, 20, 10, 0x80FF0040, true, c.single, "", true, c.keyboard, c.align, "hint"));
    auto* b = view<UITextControl>(ids.back());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->keyboardType(), c.type) << c.keyboard;
    EXPECT_EQ(b->hasTextAlignment(), c.aligned) << c.align;
    if (c.aligned) {
      EXPECT_EQ(b->textAlignment(), c.a) << c.align;
    }
    EXPECT_TRUE(b->isSecureTextEntry());
    EXPECT_EQ(b->autocorrectionType(), UITextAutocorrectionTypeNo);
    EXPECT_DOUBLE_EQ(b->textColor().alpha, 128 / 255.0);
    EXPECT_DOUBLE_EQ(b->textColor().red, 1.0);
    EXPECT_DOUBLE_EQ(b->textColor().blue, 64 / 255.0);
    EXPECT_DOUBLE_EQ(b->backgroundColor().alpha, 0.0);
    if (auto* f = dynamic_cast<UITextField*>(b)) {
      EXPECT_EQ(f->returnKeyType(), c.keyboard == 0 ? UIReturnKeyDone : UIReturnKeyDefault);
    }
    if (auto* t = dynamic_cast<UITextView*>(b)) {
      EXPECT_DOUBLE_EQ(t->contentInset().top, -8);
      EXPECT_DOUBLE_EQ(t->contentInset().left, -8);
      EXPECT_TRUE(t->isScrollEnabled());
    }
  }
}

TEST_F(NativeViewTest, InvisibleBoxStaysHiddenUntilShownForBothKinds) {
  for (bool single : {true, false}) {
    std::string id = box(0, 0, 10, 10, single, false);
    EXPECT_TRUE(zelFindNativeView(id)->isHidden());
    EXPECT_TRUE(showView(id));
    EXPECT_FALSE(zelFindNativeView(id)->isHidden());
    EXPECT_TRUE(hideView(id));
    EXPECT_TRUE(zelFindNativeView(id)->isHidden());
  }
}

TEST_F(NativeViewTest, GbkTextRoundTripsAndBothKindsShowTheSameCharacters) {
  const std::string text = gbkOf("主公ab");
  std::string single = box(0, 0, 10, 10, true, true, text);
  std::string multi = box(0, 0, 10, 10, false, true, text);
  EXPECT_EQ(view<UITextField>(single)->text(), "主公ab");
  EXPECT_EQ(view<UITextView>(multi)->text(), view<UITextField>(single)->text());
  EXPECT_EQ(getText(single), text);
  EXPECT_EQ(getText(multi), text);

  EXPECT_TRUE(setText(single, gbkOf("新")));
  EXPECT_EQ(view<UITextField>(single)->text(), "新");
  EXPECT_TRUE(setText(single, ""));
  EXPECT_EQ(getText(single), "");
  EXPECT_TRUE(setTextMaxLength(single, 3));
}

TEST_F(NativeViewTest, UnknownIdsChangeNothingAndRemovingTwiceFails) {
  std::string id = box(0, 0, 10, 10);
  EXPECT_TRUE(removeView(id));
  EXPECT_FALSE(removeView(id));
  for (const std::string& unknown : {id, std::string("0"), std::string()}) {
    EXPECT_FALSE(showView(unknown));
    EXPECT_FALSE(hideView(unknown));
    EXPECT_FALSE(setViewPosition(unknown, 1, 1));
    EXPECT_FALSE(setViewWidth(unknown, 1));
    EXPECT_FALSE(setViewHeight(unknown, 1));
    EXPECT_FALSE(setText(unknown, "x"));
    EXPECT_EQ(getText(unknown), "");
  }
  EXPECT_TRUE(zelGetGLView()->subviews().empty());
}

struct Change {
  std::string newText, oldText;
};

void record(std::string newText, std::string oldText, void* user) {
  static_cast<std::vector<Change>*>(user)->push_back({newText, oldText});
}

TEST_F(NativeViewTest, TypingReportsNewTextFirstThenOldInGbk) {
  std::vector<Change> changes;
  std::string id = box(0, 0, 10, 10, true, true, gbkOf("主公"));
  zelSetOnTextChangedCallback(id, record, &changes);
  ASSERT_TRUE(view<UITextField>(id)->typeText("好"));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].newText, gbkOf("主公好"));
  EXPECT_EQ(changes[0].oldText, gbkOf("主公"));
  EXPECT_EQ(getText(id), gbkOf("主公好"));

  // Replacing the callback drops the old one; removing it stops the calls.
  std::vector<Change> other;
  zelSetOnTextChangedCallback(id, record, &other);
  view<UITextField>(id)->deleteBackward();
  EXPECT_EQ(changes.size(), 1u);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].newText, gbkOf("主公"));
  zelRemoveOnTextChangedCallback(id);
  view<UITextField>(id)->typeText("x");
  EXPECT_EQ(other.size(), 1u);
}

TEST_F(NativeViewTest, EmojiKeyboardChangesNothing) {
  std::vector<Change> changes;
  std::string id = box(0, 0, 10, 10, true, true, "ab");
  zelSetOnTextChangedCallback(id, record, &changes);
  UITextInputMode::setCurrentPrimaryLanguage("emoji");
  EXPECT_FALSE(view<UITextField>(id)->typeText("x"));
  EXPECT_EQ(getText(id), "ab");
  EXPECT_TRUE(changes.empty());
}

TEST_F(NativeViewTest, MultiLineBoxNeverReportsAndKeepsItsInsets) {
  std::vector<Change> changes;
  std::string id = box(0, 0, 10, 10, false);
  zelSetOnTextChangedCallback(id, record, &changes);
  UITextView* t = view<UITextView>(id);
  t->setContentInset(UIEdgeInsets());
  ASSERT_TRUE(t->typeText("abc"));
  EXPECT_EQ(getText(id), "abc");
  EXPECT_TRUE(changes.empty());
  EXPECT_DOUBLE_EQ(t->contentInset().top, -8);
  EXPECT_DOUBLE_EQ(t->contentInset().left, -8);
}

void removeOwnBox(std::string, std::string, void* user) { removeView(*static_cast<std::string*>(user)); }

TEST_F(NativeViewTest, CallbackMayRemoveItsOwnBox) {
  std::string id = box(0, 0, 10, 10);
  std::weak_ptr<UIView> weak = zelFindNativeView(id)->shared_from_this();
  zelSetOnTextChangedCallback(id, removeOwnBox, &id);
  zelFindNativeView(id) ? (void)view<UITextField>(id)->typeText("x") : (void)0;
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(zelFindNativeView(id), nullptr);
}

TEST_F(NativeViewTest, ReturnKeyAndHideKeyboardGiveUpTheKeyboard) {
  std::string a = box(0, 0, 10, 10);
  std::string b = box(0, 0, 10, 10);
  EXPECT_FALSE(zelHideKeyboard());
  view<UITextField>(a)->typeText("x");
  EXPECT_TRUE(view<UITextField>(a)->isFirstResponder());
  EXPECT_TRUE(view<UITextField>(a)->pressReturn());
  EXPECT_FALSE(view<UITextField>(a)->isFirstResponder());

  view<UITextField>(b)->typeText("y");
  EXPECT_TRUE(zelHideKeyboard());
  EXPECT_FALSE(view<UITextField>(b)->isFirstResponder());
  EXPECT_FALSE(zelHideKeyboard());
}

TEST_F(NativeViewTest, KeyboardSlideLiftsTheViewAboveTheLowestVisibleBox) {
  screen(320, 480, 320, 480, 0, 0, 1.0);
  struct Case {
    int orientation;
    double dx, dy;
  };
  const Case cases[] = {
      {UIInterfaceOrientationPortrait, 0, -187},
      {UIInterfaceOrientationPortraitUpsideDown, 0, 187},
      {UIInterfaceOrientationLandscapeRight, 187, 0},
      {UIInterfaceOrientationLandscapeLeft, -187, 0},
      {0, 0, 0},
  };
  box(0, 270, 100, 30);               // bottom 300
  box(0, 390, 100, 30);               // bottom 420
  box(0, 440, 100, 30, true, false);  // hidden: does not count
  const CGPoint rest = globalGLViewCenterDefault;
  for (const Case& c : cases) {
    globalStatusBarOrientation = c.orientation;
    moveEGLViewOnKeyboardShow();
    EXPECT_DOUBLE_EQ(zelGetGLView()->center().x, rest.x + c.dx) << c.orientation;
    EXPECT_DOUBLE_EQ(zelGetGLView()->center().y, rest.y + c.dy) << c.orientation;
    restoreEGLViewOnKeyboardHide();
    EXPECT_DOUBLE_EQ(zelGetGLView()->center().y, rest.y);
    EXPECT_DOUBLE_EQ(UIView::lastAnimationDuration(), 0.3);
  }
}

TEST_F(NativeViewTest, TakingAndLeavingTheKeyboardSlidesTheView) {
  screen(320, 480, 320, 480, 0, 0, 1.0);
  std::vector<Change> changes;
  std::string low = box(0, 390, 100, 30);  // bottom 420: lifted by 187
  zelSetOnTextChangedCallback(low, record, &changes);
  const CGPoint rest = globalGLViewCenterDefault;
  EXPECT_FALSE(zelNativeKeyboardInsert("x"));  // nobody holds the keyboard
  ASSERT_TRUE(zelFindNativeView(low)->becomeFirstResponder());
  EXPECT_DOUBLE_EQ(zelGetGLView()->center().y, rest.y - 187);

  EXPECT_TRUE(zelNativeKeyboardInsert("ab"));
  EXPECT_TRUE(zelNativeKeyboardBackspace());
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].newText, "a");
  EXPECT_EQ(changes[1].oldText, "ab");
  EXPECT_TRUE(zelNativeKeyboardReturn());
  EXPECT_FALSE(zelFindNativeView(low)->isFirstResponder());
  EXPECT_DOUBLE_EQ(zelGetGLView()->center().y, rest.y);
  EXPECT_FALSE(zelNativeKeyboardReturn());
}

TEST_F(NativeViewTest, KeyboardSlideDoesNothingWhenBoxesAreHighEnough) {
  screen(320, 480, 320, 480, 0, 0, 1.0);
  box(0, 170, 100, 30);  // bottom 200: 200 + 240 - 480 + 7 < 1
  const CGPoint rest = globalGLViewCenterDefault;
  moveEGLViewOnKeyboardShow();
  EXPECT_DOUBLE_EQ(zelGetGLView()->center().y, rest.y);
}

void recordAction(int action, void* user) { static_cast<std::vector<int>*>(user)->push_back(action); }

std::string writePng(const std::string& name, uint32_t w, uint32_t h) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<unsigned char>(v >> s));
  png.insert(png.end(), {8, 6, 0, 0, 0});
  std::string path = zeltest::testFile(name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return path;
}

TEST_F(NativeViewTest, ButtonDeliversItsActionsInOrder) {
  std::vector<int> actions;
  std::string id = createImageButton(0, 0, 10, 10, 0, "", "", recordAction, &actions);
  ids.push_back(id);
  auto* b = view<UIButton>(id);
  ASSERT_NE(b, nullptr);
  b->sendActionsForControlEvents(UIControlEventTouchDown);
  b->sendActionsForControlEvents(UIControlEventTouchUpInside);
  b->sendActionsForControlEvents(UIControlEventTouchCancel);
  EXPECT_EQ(actions, (std::vector<int>{0, 1, 2, 3}));

  EXPECT_TRUE(removeView(id));  // the button callback goes with the view
  zelOnButtonAction(id, 2);
  EXPECT_EQ(actions.size(), 4u);
}

TEST_F(NativeViewTest, ButtonSizeCodesTakeTheViewOrTheImage) {
  std::string normal = writePng("normal.png", 120, 50);
  std::string selected = writePng("selected.png", 8, 8);
  // Zoom 2, scale 2: the point sizes equal the logical ones.
  ids.push_back(createImageButton(3, 4, -2, -2, 0, normal, selected, nullptr, nullptr));
  auto* b = view<UIButton>(ids.back());
  EXPECT_DOUBLE_EQ(b->frame().size.width, 120);
  EXPECT_DOUBLE_EQ(b->frame().size.height, 50);
  EXPECT_DOUBLE_EQ(b->frame().origin.x, 3);
  ASSERT_TRUE(b->imageForState(UIControlStateSelected));
  EXPECT_DOUBLE_EQ(b->imageForState(UIControlStateSelected)->size().width, 8);

  // -1: the GL view's size in points times the zoom.
  ids.push_back(createImageButton(0, 0, -1, -1, 0, normal, selected, nullptr, nullptr));
  b = view<UIButton>(ids.back());
  EXPECT_DOUBLE_EQ(b->frame().size.width, 320);
  EXPECT_DOUBLE_EQ(b->frame().size.height, 480);

  // Missing images: no image, and the -2 codes give 0.
  ids.push_back(createImageButton(0, 0, -2, -2, 0, "/none/a.png", "/none/b.png", nullptr, nullptr));
  b = view<UIButton>(ids.back());
  EXPECT_FALSE(b->imageForState(UIControlStateNormal));
  EXPECT_DOUBLE_EQ(b->frame().size.width, 0);
  EXPECT_DOUBLE_EQ(b->frame().size.height, 0);
}

}  // namespace
