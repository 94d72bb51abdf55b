// Window model: a view that belongs to the application's list of windows
// from its making to its end, with a level, the one key window and a
// description that starts with its class name, as the system's does.
#pragma once
#include <string>
#include <vector>

#include "compat/uikit/UIView.h"

class UIWindow : public UIView {
 public:
  static constexpr double UIWindowLevelNormal = 0;
  explicit UIWindow(const CGRect& frame);
  ~UIWindow() override;

  double windowLevel() const { return level_; }
  void setWindowLevel(double level) { level_ = level; }
  void makeKeyWindow();
  // Key and shown.
  void makeKeyAndVisible();
  bool isKeyWindow() const;

  // "<ClassName: 0x...; frame = (x y; w h)>".
  std::string description() const;
  // The system's own windows are told apart by it.
  virtual std::string className() const { return "UIWindow"; }

  // Every living window, oldest first, and the key one (null for none).
  static std::vector<UIWindow*> windows();
  static UIWindow* keyWindow();
  // The window is one of them (a pointer kept past its window's end is not).
  static bool isLiving(const UIWindow* w);

 private:
  double level_ = UIWindowLevelNormal;
};
