#include "lumo-openapi/UINotifyView.h"

#include <algorithm>

#include "compat/foundation/RunLoop.h"
#include "compat/uikit/UIImage.h"

namespace lumo {

void performBlockAfterDelay(std::function<void()> block, double seconds) {
  fnd::NSTimer::scheduledTimerWithTimeInterval(seconds, false, [block](fnd::NSTimer*) {
    if (block) block();
  });
}

CGSize ovTextSize(const std::string& text, double fontSize, double maxHeight) {
  double width = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += len == 1 || (len == 2 && c < 0xC4) ? fontSize * 0.55 : fontSize;
    i += len;
  }
  double height = text.empty() ? 0 : fontSize * 1.2;
  return CGSize{width, std::min(height, maxHeight)};
}

std::shared_ptr<UINotifyView> UINotifyView::notifyViewWithImage(const std::shared_ptr<UIImage>& image,
                                                                const std::string& text) {
  return std::make_shared<UINotifyView>(image, text);
}

UINotifyView::UINotifyView(const std::shared_ptr<UIImage>& image, const std::string& text)
    : UIView(defaultFrame()), image_(image), text_(text) {
  backgroundView_ = std::make_shared<UIView>(bounds());
  backgroundView_->setBackgroundColor(UIColor{0, 0, 0, 0});
  imageView_ = std::make_shared<UIView>(
      CGRectMake(0, 0, image ? image->size().width / 2 : 0, image ? image->size().height / 2 : 0));
  imageView_->setAlpha(0);
  textLabel_ = std::make_shared<UIView>(CGRectMake(0, 0, 0, 0));
  textLabel_->setAlpha(0);
  addSubview(backgroundView_);
  addSubview(imageView_);
  addSubview(textLabel_);
  ajustTextAndImagePosition();
}

void UINotifyView::ajustTextAndImagePosition() {
  CGRect bg = backgroundView_->frame();
  CGSize t = ovTextSize(text_, 14, bg.size.height);
  CGSize img{image_ ? image_->size().width / 2 : 0, image_ ? image_->size().height / 2 : 0};
  double x = (bg.size.width - img.width - t.width) / 2;
  imageView_->setFrame(CGRectMake(x, (bg.size.height - img.height) / 2, img.width, img.height));
  textLabel_->setFrame(CGRectMake(x + img.width, 0, t.width, bg.size.height));
}

void UINotifyView::setText(const std::string& text) {
  text_ = text;
  ajustTextAndImagePosition();
}

void UINotifyView::setImage(const std::shared_ptr<UIImage>& image) {
  image_ = image;
  ajustTextAndImagePosition();
}

void UINotifyView::setRoundness(double r) { roundness_ = r; }

void UINotifyView::setBorderColor(const UIColor& c) { borderColor_ = c; }

void UINotifyView::setCurrentOpacity(double x) {
  currentOpacity_ = x;
  imageView_->setAlpha(x > 0 ? 1 : 0);
  textLabel_->setAlpha(x > 0 ? 1 : 0);
  backgroundView_->setBackgroundColor(UIColor{0, 0, 0, x});
}

void UINotifyView::presentWithDuration(double duration, double speed, UIView*,
                                       std::function<void()> completion) {
  isAnimating_ = true;
  int generation = ++generation_;
  UIView::animateWithDuration(speed, [this] { setCurrentOpacity(destinationOpacity_); });
  std::weak_ptr<UIView> self = weak_from_this();
  // The fade in ends after `speed` seconds.
  performBlockAfterDelay(
      [self, this, generation, duration, speed, completion] {
        if (self.expired() || generation != generation_) return;
        fadeAfter(duration, speed, completion);
      },
      speed);
}

void UINotifyView::fadeAfter(double delay, double speed, std::function<void()> completion) {
  int generation = generation_;
  std::weak_ptr<UIView> self = weak_from_this();
  performBlockAfterDelay(
      [self, this, generation, speed, completion] {
        if (self.expired() || generation != generation_) return;
        UIView::animateWithDuration(speed, [this] { setCurrentOpacity(0); });
        performBlockAfterDelay(
            [self, this, generation, completion] {
              if (self.expired() || generation != generation_) return;
              isAnimating_ = false;
              if (completion) completion();
            },
            speed);
      },
      delay);
}

void UINotifyView::stop() {
  ++generation_;
  isAnimating_ = false;
}

}  // namespace lumo
