#include "ZEL_Platform/platform/linux/LoadingView.h"

#include "ZEL_Platform/platform/zelNativeView.h"

namespace {
const double kIndicatorSide = 50;
const double kShownAlpha = 0.7;
const double kFadeSeconds = 0.5;
}  // namespace

LoadingView::LoadingView()
    : indicator_(std::make_shared<UIView>(CGRectMake(0, 0, kIndicatorSide, kIndicatorSide))) {
  setAlpha(0);
  setUserInteractionEnabled(false);
  indicator_->setBackgroundColor(UIColor{0.5, 0.5, 0.5, 1.0});  // the gray indicator
  addSubview(indicator_);
}

std::shared_ptr<LoadingView> LoadingView::create() { return std::shared_ptr<LoadingView>(new LoadingView()); }

// A parent holds its children by shared pointer, so a view still in a tree is
// never destroyed; nothing is left to detach here.
LoadingView::~LoadingView() = default;

void LoadingView::show() { show(zelGetGLView(), false); }

void LoadingView::show(bool) { show(zelGetGLView(), true); }

void LoadingView::show(UIView* view, bool animated) {
  if (!view) return;
  setFrame(view->bounds());
  indicator_->setCenter(CGPoint{view->bounds().size.width / 2, view->bounds().size.height / 2});
  if (superview() != view) {
    std::shared_ptr<UIView> self = shared_from_this();
    removeFromSuperview();
    view->addSubview(self);
  }
  if (animated) {
    UIView::animateWithDuration(kFadeSeconds, [this] { setAlpha(kShownAlpha); });
  } else {
    setAlpha(kShownAlpha);
  }
}

void LoadingView::hide(bool animated) {
  if (animated) {
    // Headless fades end at once, so the view leaves its host right after.
    UIView::animateWithDuration(kFadeSeconds, [this] { setAlpha(0); });
  } else {
    setAlpha(0);
  }
  std::shared_ptr<UIView> keep = shared_from_this();
  removeFromSuperview();
}
