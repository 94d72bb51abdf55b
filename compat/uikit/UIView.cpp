#include "compat/uikit/UIView.h"

#include <algorithm>

namespace {
UIView* g_firstResponder = nullptr;
double g_lastAnimation = 0;
bool g_switching = false;  // one view hands the keyboard to another

std::function<void(bool)>& keyboardObserver() {
  static std::function<void(bool)> observer;
  return observer;
}

void notifyKeyboard(bool shown) {
  std::function<void(bool)> observer = keyboardObserver();
  if (observer) observer(shown);
}
}  // namespace

UIView::UIView() = default;

UIView::UIView(const CGRect& frame) : frame_(frame) {}

UIView::~UIView() {
  // No keyboard notice from here: views also end during process exit.
  if (g_firstResponder == this) g_firstResponder = nullptr;
  for (auto& child : subviews_) child->superview_ = nullptr;
}

CGPoint UIView::center() const {
  CGPoint c;
  c.x = frame_.origin.x + frame_.size.width / 2;
  c.y = frame_.origin.y + frame_.size.height / 2;
  return c;
}

void UIView::setCenter(const CGPoint& c) {
  frame_.origin.x = c.x - frame_.size.width / 2;
  frame_.origin.y = c.y - frame_.size.height / 2;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (!view || view.get() == this) return;
  std::shared_ptr<UIView> keep = view;  // survives leaving its old parent
  keep->removeFromSuperview();
  keep->superview_ = this;
  subviews_.push_back(keep);
}

void UIView::removeFromSuperview() {
  UIView* parent = superview_;
  if (!parent) return;
  if (isFirstResponder()) resignFirstResponder();
  superview_ = nullptr;
  auto& list = parent->subviews_;
  auto it = std::find_if(list.begin(), list.end(),
                         [this](const std::shared_ptr<UIView>& v) { return v.get() == this; });
  if (it != list.end()) {
    std::shared_ptr<UIView> last = *it;  // this object may end with it
    list.erase(it);
  }
}

bool UIView::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  if (g_firstResponder == this) return true;
  if (!shouldBeginEditing()) return false;
  bool keyboardUp = g_firstResponder != nullptr;
  if (keyboardUp) {
    g_switching = true;
    bool resigned = g_firstResponder->resignFirstResponder();
    g_switching = false;
    if (!resigned) return false;
  }
  g_firstResponder = this;
  if (!keyboardUp) notifyKeyboard(true);
  return true;
}

bool UIView::resignFirstResponder() {
  if (g_firstResponder != this) return false;
  g_firstResponder = nullptr;
  didEndEditing();
  if (!g_switching) notifyKeyboard(false);
  return true;
}

void UIView::setKeyboardObserver(const std::function<void(bool)>& observer) { keyboardObserver() = observer; }

bool UIView::isFirstResponder() const { return g_firstResponder == this; }

UIView* UIView::currentFirstResponder() { return g_firstResponder; }

void UIView::animateWithDuration(double seconds, const std::function<void()>& changes) {
  g_lastAnimation = seconds;
  if (changes) changes();
}

double UIView::lastAnimationDuration() { return g_lastAnimation; }
