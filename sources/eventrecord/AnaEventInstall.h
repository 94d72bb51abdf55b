// Puts the event module into the reporting core's slots: its maker for
// module key 1 and the event recording the facade forwards to.
#pragma once

namespace vny {

void installAnaEventModule();

}  // namespace vny
