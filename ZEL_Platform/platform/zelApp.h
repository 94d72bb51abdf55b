// The application factory: sets the logical view size, makes the one system
// object and returns it as the root the host hands to zelInit.
#pragma once

namespace zelframe {
class EventFace;
EventFace* ZEL();
}  // namespace zelframe
