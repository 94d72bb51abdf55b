// Headless view model: a frame in points, visibility, colour, a tree of
// sub-views (a parent owns its children) and the one first responder, which
// stands for "holds the keyboard".
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "compat/uikit/UIGeometry.h"

enum UIViewAutoresizing {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleWidth = 1 << 1,
  UIViewAutoresizingFlexibleHeight = 1 << 4,
};

class UIView : public std::enable_shared_from_this<UIView> {
 public:
  UIView();
  explicit UIView(const CGRect& frame);
  virtual ~UIView();
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  const CGRect& frame() const { return frame_; }
  void setFrame(const CGRect& frame) { frame_ = frame; }
  CGRect bounds() const { return CGRectMake(0, 0, frame_.size.width, frame_.size.height); }
  CGPoint center() const;
  void setCenter(const CGPoint& c);

  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  const UIColor& backgroundColor() const { return background_; }
  void setBackgroundColor(const UIColor& c) { background_ = c; }
  bool isUserInteractionEnabled() const { return interaction_; }
  void setUserInteractionEnabled(bool e) { interaction_ = e; }
  int autoresizingMask() const { return autoresizing_; }
  void setAutoresizingMask(int m) { autoresizing_ = m; }

  void addSubview(const std::shared_ptr<UIView>& view);
  // Leaves the parent; the parent's reference goes with it.
  void removeFromSuperview();
  UIView* superview() const { return superview_; }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }

  // Only views that take text can hold the keyboard.
  virtual bool canBecomeFirstResponder() const { return false; }
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  static UIView* currentFirstResponder();

  // Told when the keyboard comes up (a view takes it while none had it) and
  // when it goes away (the last holder gives it up), as the system's
  // keyboard notifications would.
  static void setKeyboardObserver(const std::function<void(bool shown)>& observer);

  // Headless: the changes apply at once; the duration is remembered for tests.
  static void animateWithDuration(double seconds, const std::function<void()>& changes);
  static double lastAnimationDuration();

 protected:
  // Lets a subclass veto giving up or taking the keyboard.
  virtual bool shouldBeginEditing() { return true; }
  virtual void didEndEditing() {}

 private:
  CGRect frame_;
  bool hidden_ = false;
  double alpha_ = 1.0;
  bool opaque_ = true;
  UIColor background_;
  bool interaction_ = true;
  int autoresizing_ = UIViewAutoresizingNone;
  UIView* superview_ = nullptr;
  std::vector<std::shared_ptr<UIView>> subviews_;
};
