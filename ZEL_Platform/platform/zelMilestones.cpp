#include "ZEL_Platform/platform/zelMilestones.h"

#include <set>

#include "ZEL_Framework/framework/util/zelLog.h"

namespace zelframe {

namespace {
std::set<std::string>& reachedMilestones() {
  static std::set<std::string> reached;
  return reached;
}
}  // namespace

// Named once, when first reached: a run that stops short shows how far it came.
void zelReachMilestone(const std::string& name) {
  if (reachedMilestones().insert(name).second) log("milestone", "%s reached", name.c_str());
}

bool zelMilestoneReached(const std::string& name) { return reachedMilestones().count(name) != 0; }

void zelResetMilestones() { reachedMilestones().clear(); }

}  // namespace zelframe
