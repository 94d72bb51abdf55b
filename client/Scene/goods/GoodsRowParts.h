// The icon, quality border and count of a goods row, as every goods row and
// slot of the store draws them, and the packages they come from.
#pragma once
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class Component;
class CProject;
class ImageText;
class ScreenKit;

struct GoodsRowPackages {
  CProject* store = nullptr;
  CProject* shop = nullptr;
  CProject* equipment = nullptr;
  CProject* skill = nullptr;
  CProject* characters = nullptr;

  // Takes the five packages through the kit (released with it).
  void load(ScreenKit& kit);
};

namespace goodsrow {

extern const char* const kStorePackage;
// Sprite objects: the fragment mark of "Equipment.pakx", the head frames
// of "Character.pakx".
const int kDebrisMarkSprite = 60;
const int kHeadBorderSprite = 18;
const int kCountSpacing = -2;

// A copy of the icon action of a goods kind (null for a kind without
// icons or a missing row), a fragment carrying its mark; not focusable.
CAction* makeIcon(const GoodsRowPackages& p, int kind, int iconId);
// A copy of the quality's head frame; null for a negative quality.
CAction* makeBorder(const GoodsRowPackages& p, int quality);
// "x<count>" in the quality's digits; null for a negative quality.
ImageText* makeCount(const GoodsRowPackages& p, int quality, int count);
// Centres `c` on the area.
void centreOn(Component* c, const orect& area);
// Puts the right and bottom edges of `c` on the area's.
void anchorBottomRight(Component* c, const orect& area);

}  // namespace goodsrow

}  // namespace zelframe
