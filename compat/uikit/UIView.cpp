#include "compat/uikit/UIView.h"

#include <algorithm>
#include <chrono>

namespace {
UIView* g_firstResponder = nullptr;
double g_lastAnimation = 0;
bool g_switching = false;  // one view hands the keyboard to another

// The animation being described (between begin and commit, or inside an
// animateWithDuration block).
struct OpenAnimation {
  int depth = 0;
  std::string name;
  void* context = nullptr;
  double duration = 0.2;
  UIView::AnimationDidStop didStop;
};
OpenAnimation g_open;

std::function<double()>& animationClock() {
  static std::function<double()> clock;
  return clock;
}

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

CGRect UIViewFrameAnimation::frameAt(double elapsed) const {
  double t = duration > 0 ? elapsed / duration : 1.0;
  if (t <= 0) return from;
  if (t >= 1) return to;
  auto mix = [t](double a, double b) { return a + (b - a) * t; };
  return CGRectMake(mix(from.origin.x, to.origin.x), mix(from.origin.y, to.origin.y),
                    mix(from.size.width, to.size.width), mix(from.size.height, to.size.height));
}

void UIView::setFrame(const CGRect& frame) {
  if (g_open.depth > 0) {
    UIViewFrameAnimation a;
    a.name = g_open.name;
    a.context = g_open.context;
    a.from = frame_;
    a.to = frame;
    a.duration = g_open.duration;
    a.start = animationClockNow();
    frameAnimation_ = a;
  }
  frame_ = frame;
}

CGRect UIView::presentationFrame(double now) const {
  return frameAnimation_ ? frameAnimation_->frameAt(now - frameAnimation_->start) : frame_;
}

void UIView::setAnimationClock(std::function<double()> clock) { animationClock() = std::move(clock); }

double UIView::animationClockNow() {
  const std::function<double()>& clock = animationClock();
  if (clock) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index) {
  if (!view || view.get() == this) return;
  std::shared_ptr<UIView> keep = view;
  keep->removeFromSuperview();
  keep->superview_ = this;
  if (index > subviews_.size()) index = subviews_.size();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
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
  OpenAnimation outer = g_open;
  g_open = OpenAnimation();
  g_open.depth = 1;
  g_open.duration = seconds;
  g_lastAnimation = seconds;
  if (changes) changes();
  g_open = outer;
}

void UIView::beginAnimations(const std::string& name, void* context) {
  g_open = OpenAnimation();
  g_open.depth = 1;
  g_open.name = name;
  g_open.context = context;
}

void UIView::setAnimationDuration(double seconds) {
  if (g_open.depth > 0) g_open.duration = seconds;
}

void UIView::setAnimationDidStopHandler(AnimationDidStop handler) {
  if (g_open.depth > 0) g_open.didStop = std::move(handler);
}

void UIView::commitAnimations() {
  if (g_open.depth == 0) return;
  OpenAnimation done = std::move(g_open);
  g_open = OpenAnimation();
  g_lastAnimation = done.duration;
  if (done.didStop) done.didStop(done.name, true, done.context);
}

double UIView::lastAnimationDuration() { return g_lastAnimation; }
