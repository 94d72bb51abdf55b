// Small look-ups the shop screens make on their packages.
#pragma once
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class CProject;
class CSprite;
class StudioWindow;

namespace ShopConst {

// Layout element `resId` of layer 0 as left, top, right, bottom; nothing
// changes for a null window, an empty rectangle for a missing element.
void getRectByResId(StudioWindow* window, orect& rect, int resId);
// A copy (the caller's) of the action named in table `tableId` by the row
// whose `keyColumn` holds `key`, or null.
CAction* searchTableByColumn(CProject* project, int tableId, int key, int keyColumn, int valueColumn);
// The digit sprite of quality category 0..3, or null.
CSprite* fetchDigitByCategory(CProject* project, int category);

}  // namespace ShopConst

}  // namespace zelframe
