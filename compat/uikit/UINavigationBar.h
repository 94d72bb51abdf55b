// Navigation bar model: the item on show (its title and left button) and
// the bar's background image; without one the system bar is drawn.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "compat/uikit/UIImage.h"
#include "compat/uikit/UIView.h"

enum UIBarButtonItemStyle {
  UIBarButtonItemStylePlain = 0,
  UIBarButtonItemStyleBordered = 1,
  UIBarButtonItemStyleDone = 2,
};

enum UIBarMetrics { UIBarMetricsDefault = 0 };

class UIBarButtonItem {
 public:
  UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, std::function<void()> action)
      : title_(title), style_(style), action_(std::move(action)) {}
  const std::string& title() const { return title_; }
  UIBarButtonItemStyle style() const { return style_; }
  // A tap on the button; the action may end the bar it sits on.
  void tap() const {
    std::function<void()> action = action_;
    if (action) action();
  }

 private:
  std::string title_;
  UIBarButtonItemStyle style_;
  std::function<void()> action_;
};

class UINavigationItem {
 public:
  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { left_ = std::move(item); }

 private:
  std::string title_;
  std::shared_ptr<UIBarButtonItem> left_;
};

class UINavigationBar : public UIView {
 public:
  static constexpr double kHeight = 44;
  using UIView::UIView;
  UINavigationItem& topItem() { return item_; }
  const UINavigationItem& topItem() const { return item_; }
  void setBackgroundImage(const std::shared_ptr<UIImage>& image, UIBarMetrics) { background_ = image; }
  const std::shared_ptr<UIImage>& backgroundImageForBarMetrics(UIBarMetrics) const { return background_; }

 private:
  UINavigationItem item_;
  std::shared_ptr<UIImage> background_;
};
