// What the equipment screens share: the package, layout rectangles, the
// colour table, texts, copied sprites, the press sound and toasts.
#pragma once
#include <initializer_list>
#include <string>

#include "ZEL_Framework/framework/util/Geometry.h"

namespace zelframe {

class CAction;
class Component;
class ZCFiniteTimeAction;
class CProject;
class CSprite;
class StringItem;
class StudioWindow;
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

// Layout item `id` of layer 0: left, top, left + width, top + height.
orect layoutRect(StudioWindow* window, int id);
// The scene's sprite `id` (layer 1), or null.
CSprite* sceneSprite(StudioWindow* window, int id);
// Row `row` of the colour table (column 1); opaque white without one.
int tableColour(CProject* project, int row);
// A copy of package sprite `id` (an empty sprite without one).
CSprite* copySprite(CProject* project, int id);
// A copy of the first action of package sprite `id`, or null.
CAction* copyFirstAction(CProject* project, int id);
// A one-line text at the rectangle's top-left, its font height given.
StringItem* makeText(const std::string& gbk, const orect& r, int fontHeight, int colour);
// The quality frames' key: one step up for a ranked piece, at most 3.
int qualityKey(int quality, int rank);
// The main attribute: attack for weapons, defence for armour, else HP.
int mainAttribute(const _TEquipmentPara& p);
// Runs combiner `id` of the package on `holder`, centred in `area`, with
// its tree nodes bound to the given components (null unbinds), followed by
// `end`; false (and `end` discarded) when the combiner or its tree is
// missing or builds nothing.
struct NodeBinding {
  int node;
  Component* component;
};
bool runCombiner(CProject* project, int id, Component* holder, Component& area,
                 std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end);
std::string gbk(const std::string& utf8);
void playPress();
// Held 1 s, no delay.
void toast(const std::string& utf8);

}  // namespace equipui
}  // namespace zelframe
