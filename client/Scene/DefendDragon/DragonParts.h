// What the dragon-defence pages share: the package, the bitmap-font labels
// placed at layout items, the truncated percentages and the star prices of
// the win reward's slots.
#pragma once
#include <string>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "base/util/Geometry.h"

namespace zelframe {

class CProject;
class CSprite;
class StudioWindow;

namespace dragonparts {

constexpr const char* kPackage = "Adventure.pakx";
constexpr const char* kDigits = "0123456789";
constexpr const char* kPercentDigits = "0123456789+%";
constexpr const char* kCountDigits = "0123456789+%x";

// A label of glyph sprite `glyphs` at layout item `item` of the page,
// appended and on its recycle list, not focusable; null when the sprite
// or the item is missing.
ImageText* makeLabel(StudioWindow* page, const char* charset, int glyphs, ImageText::Align align, int item);
void setNumber(ImageText* label, int value);
// "+N%" of a fraction.
void setPercent(ImageText* label, float fraction);
// trunc(fraction x 100), single precision, toward zero; held to int's range,
// 0 for no number.
int percentOf(float fraction);
// Whether slot 0, 1 or 2 of the win reward is affordable with these stars.
bool affordable(int slot, int starsLeft);
// A copy of package sprite or scene sprite `source`, or null.
CSprite* copySprite(CSprite* source, CProject* project);

}  // namespace dragonparts
}  // namespace zelframe
