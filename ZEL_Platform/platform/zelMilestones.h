// Named points the game reports on its way (such as "main-screen"), so that
// the host can end a run when one is reached (--until NAME). Main thread.
#pragma once
#include <functional>
#include <string>

namespace zelframe {

void zelReachMilestone(const std::string& name);
bool zelMilestoneReached(const std::string& name);
// Runs `then` once, when `name` is first reached (at once when it was):
// development entries that open a screen over the one they wait for.
void zelOnMilestone(const std::string& name, std::function<void()> then);
// Tells `watcher` of every reach of a milestone (the first and each one
// after), and of the run's end ("end", when the host ends a run at its
// --until milestone): the plays' figure log listens here, so that the
// figures after a second action of a kind are logged as the first's.
void zelWatchMilestones(std::function<void(const std::string&)> watcher);
void zelTellRunEnd();
// Forgets every milestone (tests).
void zelResetMilestones();

}  // namespace zelframe
