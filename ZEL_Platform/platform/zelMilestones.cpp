#include "ZEL_Platform/platform/zelMilestones.h"

#include <set>

namespace zelframe {

namespace {
std::set<std::string>& reachedMilestones() {
  static std::set<std::string> reached;
  return reached;
}
}  // namespace

void zelReachMilestone(const std::string& name) { reachedMilestones().insert(name); }

bool zelMilestoneReached(const std::string& name) { return reachedMilestones().count(name) != 0; }

void zelResetMilestones() { reachedMilestones().clear(); }

}  // namespace zelframe
