#include "ZRExtention/OpenApi/AppCommunicate/TAVVIApiObject.h"

#include "compat/uikit/UIImage.h"

namespace tavvi {

void TAVVIMediaMessage::setThumbImage(const std::shared_ptr<UIImage>& image) {
  if (image) thumbData = UIImageJPEGRepresentation(image, 0.6);
}

}  // namespace tavvi
