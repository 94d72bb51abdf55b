// Text-entry controls: the single-line field and the multi-line text view,
// their delegates, and the keyboard's input mode. Texts are UTF-8; ranges
// count bytes of that text. Test hooks type text and press return the way
// the keyboard would, asking the delegate first.
#pragma once
#include <string>

#include "compat/uikit/UIView.h"

enum UIKeyboardType {
  UIKeyboardTypeDefault = 0,
  UIKeyboardTypeASCIICapable = 1,
  UIKeyboardTypeNumberPad = 4,
  UIKeyboardTypePhonePad = 5,
};

enum UIReturnKeyType {
  UIReturnKeyDefault = 0,
  UIReturnKeyDone = 9,
};

enum NSTextAlignment {
  NSTextAlignmentLeft = 0,
  NSTextAlignmentCenter = 1,
  NSTextAlignmentRight = 2,
};

enum UITextBorderStyle { UITextBorderStyleNone = 0, UITextBorderStyleRoundedRect = 3 };
enum UITextAutocorrectionType { UITextAutocorrectionTypeDefault = 0, UITextAutocorrectionTypeNo = 1 };
enum UITextFieldViewMode { UITextFieldViewModeNever = 0, UITextFieldViewModeAlways = 3 };
enum UIControlContentVerticalAlignment {
  UIControlContentVerticalAlignmentCenter = 0,
  UIControlContentVerticalAlignmentTop = 1,
};

struct NSRange {
  size_t location = 0;
  size_t length = 0;
};

// The keyboard's current input mode; "emoji" when the emoji keyboard is up.
struct UITextInputMode {
  static std::string currentPrimaryLanguage();
  static void setCurrentPrimaryLanguage(const std::string& language);  // test hook
};

// Settings the two text controls share.
class UITextControl : public UIView {
 public:
  using UIView::UIView;
  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double pt) { fontSize_ = pt; }  // the system font of that size
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& c) { textColor_ = c; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool s) { secure_ = s; }
  UIKeyboardType keyboardType() const { return keyboard_; }
  void setKeyboardType(UIKeyboardType k) { keyboard_ = k; }
  bool hasTextAlignment() const { return alignmentSet_; }
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment a) {
    alignment_ = a;
    alignmentSet_ = true;
  }
  UITextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(UITextAutocorrectionType a) { autocorrection_ = a; }

  bool canBecomeFirstResponder() const override { return true; }

  // Test hooks: the keyboard inserts `utf8` at the end / replaces a range,
  // or removes the last character. False when the change was refused.
  bool typeText(const std::string& utf8);
  virtual bool replaceText(NSRange range, const std::string& utf8) = 0;
  bool deleteBackward();

 private:
  std::string text_;
  double fontSize_ = 17;
  UIColor textColor_{0, 0, 0, 1};
  bool secure_ = false;
  UIKeyboardType keyboard_ = UIKeyboardTypeDefault;
  NSTextAlignment alignment_ = NSTextAlignmentLeft;
  bool alignmentSet_ = false;
  UITextAutocorrectionType autocorrection_ = UITextAutocorrectionTypeDefault;
};

class UITextField;

class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField*) { return true; }
  virtual void textFieldDidEndEditing(UITextField*) {}
  // Asked before each change; false refuses it.
  virtual bool shouldChangeCharactersInRange(UITextField*, NSRange, const std::string&) { return true; }
  virtual bool textFieldShouldReturn(UITextField*) { return true; }
};

class UITextField : public UITextControl {
 public:
  using UITextControl::UITextControl;
  void setDelegate(UITextFieldDelegate* d) { delegate_ = d; }  // not owned
  UITextFieldDelegate* delegate() const { return delegate_; }
  UIReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(UIReturnKeyType r) { returnKey_ = r; }
  UITextBorderStyle borderStyle() const { return border_; }
  void setBorderStyle(UITextBorderStyle b) { border_ = b; }
  UITextFieldViewMode clearButtonMode() const { return clearButton_; }
  void setClearButtonMode(UITextFieldViewMode m) { clearButton_ = m; }
  UIControlContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
  void setContentVerticalAlignment(UIControlContentVerticalAlignment v) { vertical_ = v; }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& p) { placeholder_ = p; }

  bool replaceText(NSRange range, const std::string& utf8) override;
  // Test hook: the return key. Returns what the delegate answered.
  bool pressReturn();

 protected:
  bool shouldBeginEditing() override;
  void didEndEditing() override;

 private:
  UITextFieldDelegate* delegate_ = nullptr;
  UIReturnKeyType returnKey_ = UIReturnKeyDefault;
  UITextBorderStyle border_ = UITextBorderStyleNone;
  UITextFieldViewMode clearButton_ = UITextFieldViewModeNever;
  UIControlContentVerticalAlignment vertical_ = UIControlContentVerticalAlignmentCenter;
  std::string placeholder_;
};

class UITextView;

class UITextViewDelegate {
 public:
  virtual ~UITextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(UITextView*) { return true; }
  virtual bool shouldChangeTextInRange(UITextView*, NSRange, const std::string&) { return true; }
  virtual void textViewDidChange(UITextView*) {}
};

class UITextView : public UITextControl {
 public:
  using UITextControl::UITextControl;
  void setDelegate(UITextViewDelegate* d) { delegate_ = d; }  // not owned
  UITextViewDelegate* delegate() const { return delegate_; }
  bool isScrollEnabled() const { return scroll_; }
  void setScrollEnabled(bool s) { scroll_ = s; }
  const UIEdgeInsets& contentInset() const { return inset_; }
  void setContentInset(const UIEdgeInsets& i) { inset_ = i; }

  bool replaceText(NSRange range, const std::string& utf8) override;

 protected:
  bool shouldBeginEditing() override;

 private:
  UITextViewDelegate* delegate_ = nullptr;
  bool scroll_ = true;
  UIEdgeInsets inset_;
};
