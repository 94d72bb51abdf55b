// The object root's way to the action manager: the one manager of the
// process and the node calls on it. Every program linking the actions
// library pulls this file in (see ZEL_Framework/CMakeLists.txt).
#include <climits>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

extern "C" {
extern const int zel_actions_node_actions;
const int zel_actions_node_actions = 1;
}

namespace zelframe {

namespace {

// Made on first need (thread-safe static), after the scheduler, so it is
// destroyed before it and can leave the scheduler while that still exists.
struct SharedManager {
  SharedManager() : scheduler(ZelNode::sharedScheduler()), manager(new ZCActionManager()) {
    scheduler->scheduleUpdateForTarget(manager, INT_MIN, false);
  }
  ~SharedManager() {
    // The scheduler must not touch the manager after it is gone.
    scheduler->unscheduleUpdateForTarget(manager);
    delete manager;
  }
  ZCScheduler* scheduler;
  ZCActionManager* manager;
};

class NodeActions final : public ZelNodeActions {
 public:
  ZCActionManager* sharedActionManager() override {
    static SharedManager shared;
    return shared.manager;
  }
  void addAction(ZCActionManager* manager, ZCAction* action, ZelNode* target, bool paused) override {
    manager->addAction(action, target, paused);
  }
  void removeActionByTag(ZCActionManager* manager, unsigned int tag, ZelNode* target) override {
    manager->removeActionByTag(tag, target);
  }
  ZCAction* getActionByTag(ZCActionManager* manager, unsigned int tag, ZelNode* target) override {
    return manager->getActionByTag(tag, target);
  }
  void removeAllActions(ZCActionManager* manager, ZelNode* target, bool targetFreed) override {
    if (targetFreed)
      manager->removeAllActionsFromFreedTarget(target);
    else
      manager->removeAllActionsFromTarget(target);
  }
  void pauseTarget(ZCActionManager* manager, ZelNode* target) override { manager->pauseTarget(target); }
  void resumeTarget(ZCActionManager* manager, ZelNode* target) override { manager->resumeTarget(target); }
};

NodeActions g_nodeActions;

const bool g_installed = (ZelNode::setNodeActions(&g_nodeActions), true);

}  // namespace

}  // namespace zelframe
