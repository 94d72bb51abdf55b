#include "compat/uikit/UIButton.h"
#include "compat/uikit/UITextInput.h"
#include "compat/uikit/UIView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/fs/TestDir.h"

namespace {

TEST(UIViewTree, ParentOwnsChildrenAndRemovalReleasesThem) {
  auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
  std::weak_ptr<UIView> weak;
  {
    auto child = std::make_shared<UIView>(CGRectMake(10, 20, 30, 40));
    weak = child;
    parent->addSubview(child);
  }
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->superview(), parent.get());
  weak.lock()->removeFromSuperview();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(parent->subviews().empty());
}

TEST(UIViewTree, CenterMovesOriginAndKeepsSize) {
  UIView v(CGRectMake(0, 0, 320, 480));
  CGPoint c = v.center();
  EXPECT_DOUBLE_EQ(c.x, 160);
  EXPECT_DOUBLE_EQ(c.y, 240);
  c.y -= 187;
  v.setCenter(c);
  EXPECT_DOUBLE_EQ(v.frame().origin.y, -187);
  EXPECT_DOUBLE_EQ(v.frame().size.height, 480);
}

struct RecordingFieldDelegate : UITextFieldDelegate {
  bool allow = true;
  bool returnAnswer = true;
  std::vector<std::string> asked;
  int ended = 0;
  bool shouldChangeCharactersInRange(UITextField* f, NSRange r, const std::string& s) override {
    std::string next = f->text();
    next.replace(r.location, r.length, s);
    asked.push_back(next);
    return allow;
  }
  bool textFieldShouldReturn(UITextField*) override { return returnAnswer; }
  void textFieldDidEndEditing(UITextField*) override { ++ended; }
};

TEST(UITextFieldHooks, TypingAsksDelegateFirstAndRefusalKeepsText) {
  UITextField field;
  RecordingFieldDelegate d;
  field.setDelegate(&d);
  field.setText("ab");
  EXPECT_TRUE(field.typeText("c"));
  EXPECT_EQ(field.text(), "abc");
  EXPECT_TRUE(field.isFirstResponder());

  d.allow = false;
  EXPECT_FALSE(field.typeText("d"));
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(d.asked, (std::vector<std::string>{"abc", "abcd"}));
}

TEST(UITextFieldHooks, DeleteBackwardRemovesWholeUtf8Character) {
  UITextField field;
  field.setText("a\xE4\xB8\xBB");  // "a" and one three-byte character
  EXPECT_TRUE(field.deleteBackward());
  EXPECT_EQ(field.text(), "a");
  EXPECT_TRUE(field.deleteBackward());
  EXPECT_FALSE(field.deleteBackward());
}

TEST(UITextFieldHooks, OnlyOneViewHoldsTheKeyboard) {
  UITextField a, b;
  RecordingFieldDelegate da;
  a.setDelegate(&da);
  ASSERT_TRUE(a.becomeFirstResponder());
  ASSERT_TRUE(b.becomeFirstResponder());
  EXPECT_FALSE(a.isFirstResponder());
  EXPECT_EQ(da.ended, 1);
  EXPECT_TRUE(b.resignFirstResponder());
  EXPECT_FALSE(b.resignFirstResponder());
  EXPECT_EQ(UIView::currentFirstResponder(), nullptr);

  UIView plain;
  EXPECT_FALSE(plain.becomeFirstResponder());
}

TEST(UITextFieldHooks, DestroyedResponderIsForgotten) {
  {
    auto parent = std::make_shared<UIView>();
    auto field = std::make_shared<UITextField>();
    parent->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();  // gives up the keyboard when taken off
    EXPECT_EQ(UIView::currentFirstResponder(), nullptr);
  }
  {
    UITextField f;
    f.becomeFirstResponder();
  }
  EXPECT_EQ(UIView::currentFirstResponder(), nullptr);
}

TEST(UITextFieldHooks, KeyboardNoticesOnlyWhenItComesAndGoes) {
  std::vector<bool> notices;
  UIView::setKeyboardObserver([&](bool shown) { notices.push_back(shown); });
  UITextField a, b;
  a.becomeFirstResponder();
  b.becomeFirstResponder();  // handed over: the keyboard stays up
  a.becomeFirstResponder();
  a.resignFirstResponder();
  b.resignFirstResponder();  // not the holder: nothing
  UIView::setKeyboardObserver(nullptr);
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

struct CountingTextViewDelegate : UITextViewDelegate {
  int changes = 0;
  void textViewDidChange(UITextView*) override { ++changes; }
};

TEST(UITextViewHooks, EachAcceptedChangeIsReportedAfterwards) {
  UITextView view;
  CountingTextViewDelegate d;
  view.setDelegate(&d);
  view.typeText("x");
  view.typeText("y");
  EXPECT_EQ(view.text(), "xy");
  EXPECT_EQ(d.changes, 2);
  view.resignFirstResponder();
}

TEST(UIButtonEvents, BoundActionsRunPerEventAndOthersAreIgnored) {
  UIButton button;
  std::vector<int> seen;
  button.addTarget(UIControlEventTouchDown, [&] { seen.push_back(0); });
  button.addTarget(UIControlEventTouchUpInside, [&] { seen.push_back(1); });
  button.sendActionsForControlEvents(UIControlEventTouchDown);
  button.sendActionsForControlEvents(UIControlEventTouchCancel);  // nothing bound
  button.sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

std::string writeTemp(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::string path = zeltest::testFile(name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(UIImageFiles, SizeComesFromPngOrJpegHeaderAndOtherFilesGiveNoImage) {
  // PNG signature and an IHDR of 300 x 2.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                    'R',  0,   0,   1,   0x2C, 0,    0,    0,    2, 8, 6, 0,  0,   0};
  auto image = UIImage::imageWithContentsOfFile(writeTemp("img.png", png));
  ASSERT_TRUE(image);
  EXPECT_DOUBLE_EQ(image->size().width, 300);
  EXPECT_DOUBLE_EQ(image->size().height, 2);

  // SOI, an APP0 segment to skip, then SOF0 of 48 high, 64 wide.
  std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4,  0, 0, 0xFF, 0xC0, 0,
                                     11,   8,    0,    48,   0, 64, 3, 0, 0,    0};
  image = UIImage::imageWithContentsOfFile(writeTemp("img.jpg", jpeg));
  ASSERT_TRUE(image);
  EXPECT_DOUBLE_EQ(image->size().width, 64);
  EXPECT_DOUBLE_EQ(image->size().height, 48);

  EXPECT_FALSE(UIImage::imageWithContentsOfFile(writeTemp("junk.png", {1, 2, 3})));
  EXPECT_FALSE(UIImage::imageWithContentsOfFile(writeTemp("short.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0, 11})));
  EXPECT_FALSE(UIImage::imageWithContentsOfFile("/nonexistent/none.png"));
}

}  // namespace
