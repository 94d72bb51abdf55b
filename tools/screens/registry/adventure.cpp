// The adventure entry's page (奇遇) as the demo set's script makes it on the
// main screen, its first-visit guide step taken down: the dragon defence and
// heaven worship buttons, the player's heroes and the government affairs.
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

namespace {

// Past the page's script and its slides.
const int kAdventureFrames = 15;

const bool registered[] = {
    screens::registerScreen(
        "adventure", [](screens::Stage& s) { screens::showAdventure(s); }, kAdventureFrames),
};

}  // namespace
