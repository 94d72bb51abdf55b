// Fills the seams of the system object and its communication manager with
// the game's services: the waiting animation, the reconnection and notice
// dialogs, the quit dialog of the back key with its tip line and logout
// request, and the screenshot capture.
#pragma once

namespace zelframe {

class LumoGameSystem;

void installGameServices(LumoGameSystem* game);

}  // namespace zelframe
