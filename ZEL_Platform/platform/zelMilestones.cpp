#include "ZEL_Platform/platform/zelMilestones.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/util/zelLog.h"

namespace zelframe {

namespace {
std::set<std::string>& reachedMilestones() {
  static std::set<std::string> reached;
  return reached;
}
std::multimap<std::string, std::function<void()>>& milestoneWaiters() {
  static std::multimap<std::string, std::function<void()>> waiters;
  return waiters;
}
std::vector<std::function<void(const std::string&)>>& milestoneWatchers() {
  static std::vector<std::function<void(const std::string&)>> watchers;
  return watchers;
}
void tellWatchers(const std::string& name) {
  for (auto& watcher : milestoneWatchers()) watcher(name);
}
}  // namespace

// Named once, when first reached: a run that stops short shows how far it
// came. The watchers hear of every reach: a second action's figures are
// its own.
void zelReachMilestone(const std::string& name) {
  if (!reachedMilestones().insert(name).second) {
    tellWatchers(name);
    return;
  }
  log("milestone", "%s reached", name.c_str());
  tellWatchers(name);
  auto& waiters = milestoneWaiters();
  auto range = waiters.equal_range(name);
  std::vector<std::function<void()>> due;
  for (auto it = range.first; it != range.second; ++it) due.push_back(std::move(it->second));
  waiters.erase(range.first, range.second);
  // Taken out first: a waiter may wait for more.
  for (auto& then : due) then();
}

void zelOnMilestone(const std::string& name, std::function<void()> then) {
  if (!then) return;
  if (zelMilestoneReached(name)) {
    then();
    return;
  }
  milestoneWaiters().emplace(name, std::move(then));
}

void zelWatchMilestones(std::function<void(const std::string&)> watcher) {
  if (watcher) milestoneWatchers().push_back(std::move(watcher));
}

void zelTellRunEnd() { tellWatchers("end"); }

bool zelMilestoneReached(const std::string& name) { return reachedMilestones().count(name) != 0; }

void zelResetMilestones() { reachedMilestones().clear(); }

}  // namespace zelframe
