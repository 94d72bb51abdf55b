// An object that can run time-based actions and timers: links to the
// process-wide action manager and scheduler.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class ZCAction;
class ZCActionManager;
class ZCScheduler;
class ZelNode;

// The tag of an action that has none; never a valid argument of the tag calls.
enum { kZCActionTagInvalid = -1 };

// The action manager lives in the actions layer above the object root. That
// layer installs this interface (ZCNodeActions.cpp), and a node reaches its
// manager only through it; without it nodes have no action manager.
class ZelNodeActions {
 public:
  // The one manager of the process, made on first need and registered
  // with the shared scheduler to run before every other update.
  virtual ZCActionManager* sharedActionManager() = 0;
  virtual void addAction(ZCActionManager* manager, ZCAction* action, ZelNode* target, bool paused) = 0;
  virtual void removeActionByTag(ZCActionManager* manager, unsigned int tag, ZelNode* target) = 0;
  virtual ZCAction* getActionByTag(ZCActionManager* manager, unsigned int tag, ZelNode* target) = 0;
  // targetFreed: the node is being destroyed.
  virtual void removeAllActions(ZCActionManager* manager, ZelNode* target, bool targetFreed) = 0;
  virtual void pauseTarget(ZCActionManager* manager, ZelNode* target) = 0;
  virtual void resumeTarget(ZCActionManager* manager, ZelNode* target) = 0;

 protected:
  ~ZelNodeActions() = default;
};

class ZelNode : public ZelObject {
 public:
  ZelNode();
  ~ZelNode() override;

  void CopyFrom(ZelObject* src) override;

  virtual void setActionManager(ZCActionManager* actionManager) { m_pActionManager = actionManager; }
  virtual ZCActionManager* getActionManager() { return m_pActionManager; }

  void setScheduler(ZCScheduler* scheduler) { m_pScheduler = scheduler; }
  ZCScheduler* getScheduler() { return m_pScheduler; }

  // Starts paused while the node is not running; returns the action.
  ZCAction* runAction(ZCAction* action);
  void stopActionByTag(int tag);
  ZCAction* getActionByTag(int tag);
  void remvoveAllActions();
  void unscheduleAllSelectors();
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  bool isRunning() const { return m_bRunning; }
  void setRunning(bool running) { m_bRunning = running; }
  bool hasRunActions() const { return m_bHasRunActions; }

  // The one scheduler and action manager of the process, made on first
  // need; the manager is registered with the scheduler to run first.
  static ZCScheduler* sharedScheduler();
  static ZCActionManager* sharedActionManager();
  // Installed once, before the first node is made.
  static void setNodeActions(ZelNodeActions* actions);

 protected:
  ZCScheduler* m_pScheduler;
  ZCActionManager* m_pActionManager;
  bool m_bRunning;
  bool m_bHasRunActions;
};

}  // namespace zelframe
