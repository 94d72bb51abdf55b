// A number drawn with the glyph images of a package sprite: action d of the
// sprite is digit d, action 10 the sign. Resource bars, levels, counters,
// the battle's damage numbers and the result dialogs use it.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {

class CAction;
class CProject;

class ImageNumber : public Component {
 public:
  static constexpr int kDigitActions = 10;  // action d draws digit d
  static constexpr int kSignAction = 10;

  ImageNumber();
  ~ImageNumber() override;
  ImageNumber(const ImageNumber&) = delete;
  ImageNumber& operator=(const ImageNumber&) = delete;

  // Replaces the glyphs by the digits of |number| from sprite `spriteId`
  // of the project, led by the sign when asked: the height becomes the
  // sprite's, the width the glyphs'. A digit the sprite lacks is left out.
  // Nothing without a project; no glyphs without the sprite.
  void setNumberComp(int number, CProject* project, int spriteId, bool withSign);
  int getNumber() const { return m_value; }
  int getDigitCount() const { return static_cast<int>(m_glyphs.size()); }

 private:
  void clearGlyphs();

  int m_value = 0;
  std::vector<CAction*> m_glyphs;  // owned, also children, least significant first
};

}  // namespace zelframe
