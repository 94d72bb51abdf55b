#include "client/Scene/MainScene/ImageNumber.h"

namespace zelframe {

ImageNumber::ImageNumber() {}
ImageNumber::~ImageNumber() {}
void ImageNumber::setNumberComp(int value, CProject*, int, bool) { m_value = value; }
void ImageNumber::clearDigits() {}

}  // namespace zelframe
