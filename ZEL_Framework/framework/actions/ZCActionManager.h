// Runs every action of every component, once per frame, in the order the
// components first received an action. Actions may remove themselves or
// any other action while they step.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class ZCAction;
class ZCSet;
class ZelNode;
struct _hashActionEntry;

class ZCActionManager : public ZelObject {
 public:
  ZCActionManager();
  ~ZCActionManager() override;

  // Only component targets are accepted; starts the action at once.
  void addAction(ZCAction* action, ZelNode* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(ZelNode* target);
  // From a dying node: its actions go and the target is never touched
  // again (not released, not stepped), even when it dies inside a step.
  void removeAllActionsFromFreedTarget(ZelNode* target);
  void removeAction(ZCAction* action);
  void removeActionByTag(unsigned int tag, ZelNode* target);
  ZCAction* getActionByTag(unsigned int tag, ZelNode* target);
  unsigned int numberOfRunningActionsInTarget(ZelNode* target);

  void pauseTarget(ZelNode* target);
  void resumeTarget(ZelNode* target);
  // The caller owns the returned set of targets that were running.
  ZCSet* pauseAllRunningActions();
  void resumeTargets(ZCSet* targetsToResume);

  void update(float dt) override;
  // Called with -1 when memory for the table cannot be had.
  virtual void exit(int) {}

 private:
  void removeActionAtIndex(unsigned int index, _hashActionEntry* element);
  void deleteHashElement(_hashActionEntry* element);
  void removeAllActionsFromTarget(_hashActionEntry* element);
  void actionAllocWithHashElement(_hashActionEntry* element);

  _hashActionEntry* m_pTargets;
  _hashActionEntry* m_pCurrentTarget;
  bool m_bCurrentTargetSalvaged;
};

}  // namespace zelframe
