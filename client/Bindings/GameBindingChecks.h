// What the game-class module's package calls or declares where a plain
// binding would let a script break what the game owns.
#pragma once
#include "client/Script/ToluaGameHooks.h"

namespace zelframe {
class GuideCenter;
}  // namespace zelframe

namespace zelgamebind {

// The tutorial controller lives until the program ends; the main screen,
// the fights and the login keep asking it.
template <>
struct GameSingleton<zelframe::GuideCenter> {
  static constexpr const char* name = "GuideCenter";
};

}  // namespace zelgamebind
