// What the equipment screens share: the packages, their tables, the colour
// table, copied sprites and the attribute rules. The layout, texts, sound
// and toasts come from the screen kit.
#pragma once
#include <string>

#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;
class CSprite;
class EquipFormular;
struct _TEquipmentPara;

namespace equipui {

extern const char* const kEquipmentPackage;
extern const char* const kActionsPackage;
// Data tables of "Equipment.pakx".
constexpr int kQualityFrameTable = 1;
constexpr int kTypeTable = 2;
constexpr int kAttributeTable = 3;
constexpr int kRankMarkTable = 6;
constexpr int kColourTable = 7;

// Row `row` of the colour table (column 1); opaque white without one.
int tableColour(CProject* project, int row);
// A copy of package sprite `id` (an empty sprite without one).
CSprite* copySprite(CProject* project, int id);
// The quality frames' key: one step up for a ranked piece, at most 3.
int qualityKey(int quality, int rank);
// The main attribute: attack for weapons, defence for armour, else HP.
int mainAttribute(const _TEquipmentPara& p);
// Frames of the type and attribute sprites for an equipment type.
int typeFrame(int type);
int attributeFrame(int type);
// The formula holder's equipment formulas, or null.
EquipFormular* formular();

}  // namespace equipui
}  // namespace zelframe
