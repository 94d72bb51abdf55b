// Headless view model: a frame in points, visibility, colour, a tree of
// sub-views (a parent owns its children) and the one first responder, which
// stands for "holds the keyboard".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/uikit/UIGeometry.h"

enum UIViewAutoresizing {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
  UIViewAutoresizingFlexibleWidth = 1 << 1,
  UIViewAutoresizingFlexibleRightMargin = 1 << 2,
  UIViewAutoresizingFlexibleTopMargin = 1 << 3,
  UIViewAutoresizingFlexibleHeight = 1 << 4,
  UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

// A frame change made inside an animation: the view shows `from` turning
// into `to` over `duration` seconds, moving evenly.
struct UIViewFrameAnimation {
  std::string name;
  void* context = nullptr;
  CGRect from, to;
  double duration = 0;
  double start = 0;  // on the animation clock, seconds
  // The frame on show `elapsed` seconds after the animation began.
  CGRect frameAt(double elapsed) const;
};

class UIView : public std::enable_shared_from_this<UIView> {
 public:
  UIView();
  explicit UIView(const CGRect& frame);
  virtual ~UIView();
  UIView(const UIView&) = delete;
  UIView& operator=(const UIView&) = delete;

  const CGRect& frame() const { return frame_; }
  // Inside an animation the change is also kept as this view's last frame
  // animation.
  void setFrame(const CGRect& frame);
  const std::optional<UIViewFrameAnimation>& frameAnimation() const { return frameAnimation_; }
  // The frame a drawing shows at `now` (animation clock): the last frame
  // animation's, else the frame.
  CGRect presentationFrame(double now) const;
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
  // At `index` of the sub-views (0: at the back); past the end: in front.
  void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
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

  // The older begin/commit form: frame changes between the two are one
  // animation of the name, context and duration (default 0.2 s). Headless,
  // the animation has run its course at the commit: the did-stop handler
  // set inside the block is called then, finished.
  using AnimationDidStop = std::function<void(const std::string& name, bool finished, void* context)>;
  static void beginAnimations(const std::string& name, void* context);
  static void setAnimationDuration(double seconds);
  static void setAnimationDidStopHandler(AnimationDidStop handler);
  static void commitAnimations();

  // Where animations take their start time: seconds on a clock the layer
  // above chooses (a monotonic clock until it does; empty restores it).
  static void setAnimationClock(std::function<double()> clock);
  static double animationClockNow();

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
  std::optional<UIViewFrameAnimation> frameAnimation_;
  UIView* superview_ = nullptr;
  std::vector<std::shared_ptr<UIView>> subviews_;
};
