#include "compat/uikit/UIActivityIndicatorView.h"

#include <cmath>

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style) : style_(style) {
  double side = style == UIActivityIndicatorViewStyleWhiteLarge ? 37 : 20;
  setFrame(CGRectMake(0, 0, side, side));
  setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!animating_) setHidden(hides);
}

void UIActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

int UIActivityIndicatorView::brightSpokeAt(double elapsed) const {
  if (!animating_) return -1;
  double turns = elapsed / kTurnSeconds;
  double step = std::floor((turns - std::floor(turns)) * kSpokes);
  int spoke = static_cast<int>(step);
  return spoke < 0 || spoke >= kSpokes ? 0 : spoke;
}
