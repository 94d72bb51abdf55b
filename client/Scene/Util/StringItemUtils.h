// Text labels made in one call; every label is a new, unfocusable StringItem.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"

namespace zelframe {

class CABase;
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
  // One line styled by a layout element's user ints (font height, colour,
  // stroke colour, bold when 1), each falling back to the given style, in
  // the element's place at that font height; an empty rectangle without one.
  struct ElementStyle {
    int font;
    int colour;
    int stroke;
    int strokeWidth;
  };
  static StringItem* createElementString(std::string text, CABase* element, ElementStyle fallback, int align);
  static ImageText* createImageText(const char* text, orect rect, char* charset, CSprite* glyphs,
                                    ImageText::Align align, int spacing);
};

}  // namespace zelframe
