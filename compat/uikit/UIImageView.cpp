#include "compat/uikit/UIImageView.h"

UIImageView::UIImageView(const std::shared_ptr<UIImage>& image) : image_(image) {
  if (image) setFrame(CGRectMake(0, 0, image->size().width, image->size().height));
}
