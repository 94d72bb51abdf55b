// Text labels made in one call; every label is a new, unfocusable StringItem.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"

namespace zelframe {

class Component;
class CSprite;
class StringItem;
struct orect;

class StringItemUtils {
 public:
  // Appended to parent (and its recycle list) when one is given.
  static StringItem* appendString(Component* parent, std::string text, orect rect, int colour, int align,
                                  bool oneLine);
  // fontHeight -1 takes the rectangle's height; stroke -1 draws none.
  static StringItem* createStringItem(std::string text, orect rect, int fontHeight, int colour, int stroke,
                                      int align, bool oneLine);
  static StringItem* createStringItem(std::string text, orect rect, int colour, int stroke, int align,
                                      bool oneLine);
  static ImageText* createImageText(const char* text, orect rect, char* charset, CSprite* glyphs,
                                    ImageText::Align align, int spacing);
};

}  // namespace zelframe
