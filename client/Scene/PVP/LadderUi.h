// What the ladder's widgets share: the packages, the logged-in uin, the
// colours of the page's table 3, package copies and one-line texts.
#pragma once
#include <cstdint>
#include <string>

#include "base/util/Geometry.h"
#include "client/Scene/AnimationScene/FightEntryAnimation.h"

namespace zelframe {

class CAction;
class CProject;
class StringItem;
class StudioWindow;

namespace ladderui {

using ::zelframe::kPvpPackage;
constexpr const char* kCharacterPackage = "Character.pakx";
constexpr int kColourTable = 3, kColourColumn = 1;

// The player's uin as the wire carries it.
uint32_t loggedInUin();
// Row `row` of the colour table of the page's package; white without it.
int colour(CProject* project, int row);
// A copy of action `action` of package sprite `sprite`, or null.
CAction* copySpriteAction(CProject* project, int sprite, int action);
// A not focusable one-line text at the rectangle, font height = its height.
StringItem* lineText(const std::string& gbk, const orect& r, int colour);

}  // namespace ladderui
}  // namespace zelframe
