// A label whose characters are frames of a studio sprite (the number fonts
// of the screens); a frame may itself be an animation.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"

namespace zelframe {

class CABase;
class CSprite;

class ImageText : public StringItem {
 public:
  enum Align { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

  // Takes ownership of both (the frames array allocated with new[]); their
  // contents are kept and the two are freed at once.
  ImageText(std::string const* charset, CSprite* sprite, int* frames, int count);
  ImageText(char const* charset, CSprite* sprite);
  ~ImageText() override;

  // The label's other setString and setAlign forms stay callable.
  using StringItem::setAlign;
  using StringItem::setString;
  void setString(char const* text) override;
  char const* getString() override { return m_hasText ? m_text.c_str() : nullptr; }
  void handle(float dt) override;
  void paintForeground() override;
  virtual void setAlign(ImageText::Align a) { m_imageAlign = a; }

  int getFrame(signed char c) const;
  // The glyph drawn for the character, or null.
  CABase* glyphFor(signed char c) const { return glyph(getFrame(c)); }
  void setCharSpace(int s) { m_charSpace = s; }
  int getCharSpace() const { return m_charSpace; }
  int getImageAlign() const { return m_imageAlign; }

 private:
  CABase* glyph(int position) const;
  int totalWidth(bool animationsOnly) const;
  int firstFrameHeight() const;

  CSprite* m_glyphSprite = nullptr;
  std::string m_charset;
  std::string m_text;
  bool m_hasText = false;     // null until a text is set
  std::vector<int> m_frames;  // frame of the sprite for each charset position
  int m_imageAlign = 0;
  int m_charSpace = 0;
};

}  // namespace zelframe
