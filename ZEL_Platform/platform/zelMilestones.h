// Named points the game reports on its way (such as "main-screen"), so that
// the host can end a run when one is reached (--until NAME). Main thread.
#pragma once
#include <string>

namespace zelframe {

void zelReachMilestone(const std::string& name);
bool zelMilestoneReached(const std::string& name);
// Forgets every milestone (tests).
void zelResetMilestones();

}  // namespace zelframe
