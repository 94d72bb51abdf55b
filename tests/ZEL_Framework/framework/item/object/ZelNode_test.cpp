#include "ZEL_Framework/framework/item/object/ZelNode.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

using namespace zelframe;

namespace {

struct Ticker : ZelNode {
  void tick(float) { ++ticks; }
  int ticks = 0;
};

TEST(ZelNodeTest, EveryNodeSharesOneSchedulerAndActionManager) {
  ZelNode a;
  ZelNode b;
  ASSERT_NE(nullptr, a.getScheduler());
  ASSERT_NE(nullptr, a.getActionManager());
  EXPECT_EQ(a.getScheduler(), b.getScheduler());
  EXPECT_EQ(a.getActionManager(), b.getActionManager());
  EXPECT_EQ(ZelNode::sharedScheduler(), a.getScheduler());
  EXPECT_TRUE(a.isRunning());
  EXPECT_FALSE(a.hasRunActions());
}

TEST(ZelNodeTest, CopyFromTakesLinksAndFlagsOfAnotherNode) {
  ZCScheduler scheduler;
  ZCActionManager manager;
  ZelNode src;
  src.setScheduler(&scheduler);
  src.setActionManager(&manager);
  src.setRunning(false);
  ZelNode dst;
  dst.CopyFrom(&src);
  EXPECT_EQ(&scheduler, dst.getScheduler());
  EXPECT_EQ(&manager, dst.getActionManager());
  EXPECT_FALSE(dst.isRunning());
  ZelObject plain;
  ZelNode other;
  other.CopyFrom(&plain);  // not a node: only the object part
  EXPECT_EQ(ZelNode::sharedScheduler(), other.getScheduler());
  EXPECT_TRUE(other.isRunning());
}

TEST(ZelNodeTest, PauseAndResumeReachTheSchedulerAndUnscheduleAllStopsTimers) {
  ZCScheduler scheduler;
  Ticker node;
  node.setScheduler(&scheduler);
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &node, 0, false);
  scheduler.update(0.1f);
  node.pauseSchedulerAndActions();
  EXPECT_TRUE(scheduler.isTargetPaused(&node));
  scheduler.update(0.1f);
  EXPECT_EQ(0, node.ticks);
  node.resumeSchedulerAndActions();
  scheduler.update(0.1f);
  EXPECT_EQ(1, node.ticks);
  node.unscheduleAllSelectors();
  scheduler.update(0.1f);
  EXPECT_EQ(1, node.ticks);
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(&node));
}

TEST(ZelNodeTest, NodeWithoutActionManagerIsSafe) {
  ZelNode node;
  node.setActionManager(nullptr);
  node.setScheduler(nullptr);
  EXPECT_EQ(nullptr, node.runAction(nullptr));
  EXPECT_EQ(nullptr, node.getActionByTag(3));
  node.stopActionByTag(3);
  node.remvoveAllActions();
  node.pauseSchedulerAndActions();
  node.unscheduleAllSelectors();
}

}  // namespace
