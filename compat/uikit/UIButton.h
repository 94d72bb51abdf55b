// Button model: a button shows one image per state and calls what is bound to its touch
// events. Test hooks send the events a finger would.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "compat/uikit/UIImage.h"
#include "compat/uikit/UIView.h"

enum UIControlState {
  UIControlStateNormal = 0,
  UIControlStateHighlighted = 1 << 0,
  UIControlStateSelected = 1 << 2,
};

enum UIControlEvents {
  UIControlEventTouchDown = 1 << 0,
  UIControlEventTouchUpInside = 1 << 6,
  UIControlEventTouchCancel = 1 << 8,
};

class UIButton : public UIView {
 public:
  using UIView::UIView;
  void setImage(const std::shared_ptr<UIImage>& image, UIControlState state);
  std::shared_ptr<UIImage> imageForState(UIControlState state) const;

  // Binds an action to each event set in `events` (one action per event).
  void addTarget(int events, const std::function<void()>& action);
  // Test hook: delivers the events set in `events`, lowest bit first.
  void sendActionsForControlEvents(int events);

 private:
  std::map<int, std::shared_ptr<UIImage>> images_;
  std::map<int, std::function<void()>> actions_;
};
