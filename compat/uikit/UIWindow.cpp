#include "compat/uikit/UIWindow.h"

#include <algorithm>
#include <cstdio>

namespace {
// Main thread only, as the application's windows are.
std::vector<UIWindow*>& all() {
  static std::vector<UIWindow*> list;
  return list;
}
UIWindow* g_key = nullptr;
}  // namespace

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {
  setHidden(true);  // shown by makeKeyAndVisible
  all().push_back(this);
}

UIWindow::~UIWindow() {
  auto& list = all();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (g_key == this) g_key = nullptr;
}

void UIWindow::makeKeyWindow() { g_key = this; }

void UIWindow::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

bool UIWindow::isKeyWindow() const { return g_key == this; }

std::string UIWindow::description() const {
  const CGRect& f = frame();
  char text[160];
  std::snprintf(text, sizeof text, ": %p; frame = (%g %g; %g %g)>", static_cast<const void*>(this),
                f.origin.x, f.origin.y, f.size.width, f.size.height);
  return "<" + className() + text;
}

std::vector<UIWindow*> UIWindow::windows() { return all(); }

UIWindow* UIWindow::keyWindow() { return g_key; }

bool UIWindow::isLiving(const UIWindow* w) {
  if (!w) return false;
  const std::vector<UIWindow*>& list = all();
  return std::find(list.begin(), list.end(), w) != list.end();
}
