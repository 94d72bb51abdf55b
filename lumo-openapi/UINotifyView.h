// A short notice: a translucent rounded box with an icon and a text that
// fades in, stays and fades out; and a block run once after a delay.
// Headless: the fades are opacity changes on the main run loop.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "compat/uikit/UIView.h"

class UIImage;

namespace lumo {

// NSObject(PerformBlockAfterDelay): runs `block` once after `seconds` on
// the current run loop.
void performBlockAfterDelay(std::function<void()> block, double seconds);

// The text's size in a system font of `fontSize` points, its height bounded
// by `maxHeight` (headless: a Latin character is 0.55 of the size wide,
// others the size; a line is 1.2 sizes high).
CGSize ovTextSize(const std::string& text, double fontSize, double maxHeight);

class UINotifyView : public UIView {
 public:
  static CGRect defaultFrame() { return CGRectMake(0, 0, 280, 45); }
  static std::shared_ptr<UINotifyView> notifyViewWithImage(const std::shared_ptr<UIImage>& image,
                                                           const std::string& text);
  UINotifyView(const std::shared_ptr<UIImage>& image, const std::string& text);  // initWithImage:text:

  // Fades in over `speed` s, stays `duration` s, fades out over `speed` s,
  // then runs `completion`. The view argument is not used: the caller adds
  // the notice to its view.
  void presentWithDuration(double duration, double speed, UIView* view, std::function<void()> completion);
  void fadeAfter(double delay, double speed, std::function<void()> completion);
  // Stops a running fade (its completion is not run).
  void stop();

  void setText(const std::string& text);
  void setImage(const std::shared_ptr<UIImage>& image);
  void setRoundness(double r);
  void setBorderColor(const UIColor& c);
  void setCurrentOpacity(double x);
  void ajustTextAndImagePosition();

  const std::string& text() const { return text_; }
  const std::shared_ptr<UIImage>& image() const { return image_; }
  double currentOpacity() const { return currentOpacity_; }
  double destinationOpacity() const { return destinationOpacity_; }
  double roundness() const { return roundness_; }
  bool isAnimating() const { return isAnimating_; }
  UIView* backgroundView() const { return backgroundView_.get(); }
  UIView* imageView() const { return imageView_.get(); }
  UIView* textLabel() const { return textLabel_.get(); }
  const UIColor& borderColor() const { return borderColor_; }

 private:
  double currentOpacity_ = 0, destinationOpacity_ = 0.75, roundness_ = 10;
  UIColor borderColor_;
  std::shared_ptr<UIImage> image_;
  std::string text_;
  std::shared_ptr<UIView> backgroundView_, imageView_, textLabel_;
  bool isAnimating_ = false;
  int generation_ = 0;  // a stop or a new presentation outdates the running fade
};

}  // namespace lumo
