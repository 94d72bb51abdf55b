// The small fading activity overlay the web views show while a page loads: a
// 50 x 50 indicator centred on a half-transparent cover of its host view.
#pragma once
#include <memory>

#include "compat/uikit/UIView.h"

class LoadingView : public UIView {
 public:
  // Alpha 0, no interaction, with its indicator; not shown anywhere yet.
  static std::shared_ptr<LoadingView> create();
  ~LoadingView() override;

  // In the key window (the GL view here), without or with animation.
  void show();
  void show(bool animated);
  // Covers `view` whole, centres the indicator, goes to alpha 0.7 (over
  // 0.5 s when animated).
  void show(UIView* view, bool animated);
  void hide() { hide(false); }
  // Animated: fades to 0 over 0.5 s and leaves its host when the fade ends.
  void hide(bool animated);

  UIView* indicator() const { return indicator_.get(); }

 private:
  LoadingView();
  std::shared_ptr<UIView> indicator_;
};
