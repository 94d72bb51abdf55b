#include "compat/uikit/UIButton.h"

void UIButton::setImage(const std::shared_ptr<UIImage>& image, UIControlState state) {
  images_[state] = image;
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
  auto it = images_.find(state);
  if (it != images_.end() && it->second) return it->second;
  auto normal = images_.find(UIControlStateNormal);
  return normal != images_.end() ? normal->second : nullptr;
}

void UIButton::addTarget(int events, const std::function<void()>& action) {
  for (int bit = 0; bit < 31; ++bit)
    if (events & (1 << bit)) actions_[1 << bit] = action;
}

void UIButton::sendActionsForControlEvents(int events) {
  std::shared_ptr<UIView> keep = weak_from_this().lock();  // an action may remove us
  for (int bit = 0; bit < 31; ++bit) {
    if (!(events & (1 << bit))) continue;
    auto it = actions_.find(1 << bit);
    if (it == actions_.end() || !it->second) continue;
    std::function<void()> action = it->second;  // the action may unbind itself
    action();
  }
}
