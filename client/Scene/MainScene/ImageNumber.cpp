#include "client/Scene/MainScene/ImageNumber.h"

#include <string>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const int kDigitActions = 10;  // action d draws digit d
}

ImageNumber::ImageNumber() {}

ImageNumber::~ImageNumber() { clearDigits(); }

void ImageNumber::clearDigits() {
  for (CAction* d : m_digits) {
    remove(d);
    delete d;
  }
  m_digits.clear();
}

void ImageNumber::setNumberComp(int value, CProject* project, int sprite, bool) {
  if (!project) return;
  clearDigits();
  m_value = value;
  CSprite* digits = packageSprite(project, sprite);
  if (!digits) {
    setSize(0, 0);
    return;
  }
  setHeight(digits->getHeight());
  // |value| without overflow for the most negative int.
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  std::string text = std::to_string(magnitude);
  int x = 0, height = 0;
  for (char c : text) {
    int d = c - '0';
    CAction* source = d < kDigitActions ? dynamic_cast<CAction*>(digits->GetAction(d)) : nullptr;
    if (!source) continue;
    CAction* copy = new CAction(project);
    copy->CopyFrom(source);
    copy->setPosition(x, 0);
    append(copy);
    m_digits.push_back(copy);
    x += copy->getWidth();
    if (copy->getHeight() > height) height = copy->getHeight();
  }
  if (getHeight() <= 0) setHeight(height);
  setWidth(x);
  addToFreshRect(0, 0, getWidth(), getHeight());
}

}  // namespace zelframe
