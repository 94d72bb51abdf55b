// The milestones a run reports: each logged and told to those waiting for
// it once, at its first reach; told to the watchers (the plays' figure log)
// at every reach, so that a second action's figures are logged as the
// first's; the run's end told to the watchers as "end".
#include "ZEL_Platform/platform/zelMilestones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelframe {
namespace {

std::vector<std::string>& told() {
  static std::vector<std::string> seen;
  return seen;
}

TEST(Milestones, WatchersAreToldOfEveryReachAndOfTheRunsEnd) {
  static const bool watching =
      (zelWatchMilestones([](const std::string& name) { told().push_back(name); }), true);
  ASSERT_TRUE(watching);
  zelResetMilestones();
  told().clear();
  // A waiter reads the figures the watchers logged at the same reach.
  std::vector<std::string> waited;
  zelOnMilestone("main-screen", [&waited] { waited.push_back("main-screen after " + told().back()); });
  zelReachMilestone("login-start");
  zelReachMilestone("main-screen");
  zelReachMilestone("login-start");
  zelReachMilestone("main-screen");
  zelTellRunEnd();
  EXPECT_EQ(told(),
            (std::vector<std::string>{"login-start", "main-screen", "login-start", "main-screen", "end"}));
  EXPECT_EQ(waited, (std::vector<std::string>{"main-screen after main-screen"}));
  EXPECT_TRUE(zelMilestoneReached("main-screen"));
  zelResetMilestones();
}

}  // namespace
}  // namespace zelframe
