// A number drawn with the digit images of a package sprite: action d of the
// sprite is the image of digit d.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CAction;
class CProject;

class ImageNumber : public Component {
 public:
  ImageNumber();
  ~ImageNumber() override;
  ImageNumber(const ImageNumber&) = delete;
  ImageNumber& operator=(const ImageNumber&) = delete;

  // Replaces the digits by those of |value| from sprite object `sprite` of
  // the project; the height becomes the sprite's, the width the digits'.
  // Nothing without a project.
  void setNumberComp(int value, CProject* project, int sprite, bool flag);
  int getNumber() const { return m_value; }
  int getDigitCount() const { return static_cast<int>(m_digits.size()); }

 private:
  void clearDigits();

  int m_value = 0;
  std::vector<CAction*> m_digits;  // owned, also children
};

}  // namespace zelframe
