#include "compat/uikit/UITextInput.h"

namespace {
std::string g_language = "en-US";

// A range clamped to the text so a stray hook cannot reach past its end.
NSRange clamp(NSRange r, const std::string& text) {
  if (r.location > text.size()) r.location = text.size();
  if (r.length > text.size() - r.location) r.length = text.size() - r.location;
  return r;
}

size_t lastCharStart(const std::string& s) {
  size_t i = s.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
  }
  return i;
}
}  // namespace

std::string UITextInputMode::currentPrimaryLanguage() { return g_language; }
void UITextInputMode::setCurrentPrimaryLanguage(const std::string& language) { g_language = language; }

bool UITextControl::typeText(const std::string& utf8) {
  NSRange end;
  end.location = text().size();
  return replaceText(end, utf8);
}

bool UITextControl::deleteBackward() {
  if (text().empty()) return false;
  NSRange r;
  r.location = lastCharStart(text());
  r.length = text().size() - r.location;
  return replaceText(r, std::string());
}

bool UITextField::replaceText(NSRange range, const std::string& utf8) {
  std::shared_ptr<UIView> keep = weak_from_this().lock();  // the delegate may remove us
  if (!becomeFirstResponder()) return false;
  range = clamp(range, text());
  if (delegate_ && !delegate_->shouldChangeCharactersInRange(this, range, utf8)) return false;
  std::string t = text();
  t.replace(range.location, range.length, utf8);
  setText(t);
  return true;
}

bool UITextField::pressReturn() {
  std::shared_ptr<UIView> keep = weak_from_this().lock();
  return delegate_ ? delegate_->textFieldShouldReturn(this) : true;
}

bool UITextField::shouldBeginEditing() {
  return delegate_ ? delegate_->textFieldShouldBeginEditing(this) : true;
}

void UITextField::didEndEditing() {
  if (delegate_) delegate_->textFieldDidEndEditing(this);
}

bool UITextView::replaceText(NSRange range, const std::string& utf8) {
  std::shared_ptr<UIView> keep = weak_from_this().lock();  // the delegate may remove us
  if (!becomeFirstResponder()) return false;
  range = clamp(range, text());
  if (delegate_ && !delegate_->shouldChangeTextInRange(this, range, utf8)) return false;
  std::string t = text();
  t.replace(range.location, range.length, utf8);
  setText(t);
  if (delegate_) delegate_->textViewDidChange(this);
  return true;
}

bool UITextView::shouldBeginEditing() {
  return delegate_ ? delegate_->textViewShouldBeginEditing(this) : true;
}
