#include "compat/uikit/UIAlertView.h"

#include <algorithm>
#include <mutex>

namespace {

struct Shown {
  std::mutex lock;
  std::vector<std::shared_ptr<UIAlertView>> alerts;
};

Shown& shown() {
  static Shown s;
  return s;
}

}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate,
                         std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
  if (!cancelButtonTitle.empty()) {
    cancelIndex_ = 0;
    buttons_.push_back(std::move(cancelButtonTitle));
  }
  for (std::string& t : otherButtonTitles) buttons_.push_back(std::move(t));
}

std::string UIAlertView::buttonTitleAtIndex(long i) const {
  return i >= 0 && i < long(buttons_.size()) ? buttons_[size_t(i)] : std::string();
}

long UIAlertView::addButtonWithTitle(const std::string& title) {
  buttons_.push_back(title);
  return long(buttons_.size()) - 1;
}

void UIAlertView::show() {
  std::shared_ptr<UIAlertView> self = weak_from_this().lock();
  if (!self || visible_) return;
  visible_ = true;
  Shown& s = shown();
  std::lock_guard<std::mutex> g(s.lock);
  s.alerts.push_back(self);
}

void UIAlertView::dismissWithClickedButtonIndex(long buttonIndex, bool) {
  if (!visible_) return;
  visible_ = false;
  std::shared_ptr<UIAlertView> keep;
  {
    Shown& s = shown();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = std::find_if(s.alerts.begin(), s.alerts.end(), [&](const auto& a) { return a.get() == this; });
    if (it != s.alerts.end()) {
      keep = *it;  // alive through the delegate call
      s.alerts.erase(it);
    }
  }
  if (delegate_) delegate_->alertViewDidDismissWithButtonIndex(this, buttonIndex);
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlerts() {
  Shown& s = shown();
  std::lock_guard<std::mutex> g(s.lock);
  return s.alerts;
}

bool UIAlertView::pressButton(long buttonIndex) {
  if (!visible_ || buttonIndex < 0 || buttonIndex >= long(buttons_.size())) return false;
  std::shared_ptr<UIAlertView> keep = shared_from_this();
  if (delegate_) delegate_->alertViewClickedButtonAtIndex(this, buttonIndex);
  dismissWithClickedButtonIndex(buttonIndex, true);
  return true;
}

void UIAlertView::dismissAll() {
  std::vector<std::shared_ptr<UIAlertView>> all;
  {
    Shown& s = shown();
    std::lock_guard<std::mutex> g(s.lock);
    all.swap(s.alerts);
  }
  for (auto& a : all) a->visible_ = false;
}
