// Image view model: a view that shows one image.
#pragma once
#include <memory>

#include "compat/uikit/UIImage.h"
#include "compat/uikit/UIView.h"

class UIImageView : public UIView {
 public:
  using UIView::UIView;
  // Framed at (0, 0) with the image's size.
  explicit UIImageView(const std::shared_ptr<UIImage>& image);
  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(const std::shared_ptr<UIImage>& image) { image_ = image; }

 private:
  std::shared_ptr<UIImage> image_;
};
