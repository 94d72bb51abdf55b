#include "ZEL_Framework/framework/actions/ZCActionManager.h"

#include <cstdlib>

#include <uthash.h>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"

namespace zelframe {

// Keyed by the target's node address; entries are iterated in the order
// they were added.
struct _hashActionEntry {
  _zcArray* actions;
  ZelNode* target;
  // Hash key: the target's address, cleared once the target is freed so
  // that a new object at the same address never finds this entry.
  ZelNode* key;
  // The target was freed while the entry lived: never touch it again.
  bool targetFreed;
  unsigned int actionIndex;
  ZCAction* currentAction;
  bool currentActionSalvaged;
  bool paused;
  UT_hash_handle hh;
};

namespace {
// Actions know their component; the table is keyed by its node address.
ZelNode* nodeOf(Component* component) { return component; }
}  // namespace

ZCActionManager::ZCActionManager()
    : m_pTargets(nullptr), m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false) {}

ZCActionManager::~ZCActionManager() { removeAllActions(); }

void ZCActionManager::deleteHashElement(_hashActionEntry* element) {
  zcArrayFree(element->actions);
  ZelNode* target = element->target;
  bool freed = element->targetFreed;
  HASH_DEL(m_pTargets, element);
  std::free(element);
  if (!freed) target->release();
}

void ZCActionManager::actionAllocWithHashElement(_hashActionEntry* element) {
  if (!element->actions)
    element->actions = zcArrayNew(4);
  else if (element->actions->num == element->actions->allocated)
    zcArrayDoubleCapacity(element->actions);
}

void ZCActionManager::removeActionAtIndex(unsigned int index, _hashActionEntry* element) {
  ZCAction* action = static_cast<ZCAction*>(element->actions->arr[index]);
  if (action == element->currentAction && !element->currentActionSalvaged) {
    // Kept alive until its own step returns.
    element->currentAction->retain();
    element->currentActionSalvaged = true;
  }
  zcArrayRemoveObjectAtIndex(element->actions, index, true);
  if (element->actionIndex >= index) element->actionIndex--;
  if (element->actions->num == 0) {
    if (m_pCurrentTarget == element)
      m_bCurrentTargetSalvaged = true;
    else
      deleteHashElement(element);
  }
}

void ZCActionManager::pauseTarget(ZelNode* target) {
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (element) element->paused = true;
}

void ZCActionManager::resumeTarget(ZelNode* target) {
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (element) element->paused = false;
}

ZCSet* ZCActionManager::pauseAllRunningActions() {
  ZCSet* running = new ZCSet();
  for (_hashActionEntry* element = m_pTargets; element;
       element = static_cast<_hashActionEntry*>(element->hh.next)) {
    if (!element->paused) {
      element->paused = true;
      running->addObject(element->target);
    }
  }
  return running;
}

void ZCActionManager::resumeTargets(ZCSet* targetsToResume) {
  if (!targetsToResume) return;
  for (ZelObject* obj : *targetsToResume) resumeTarget(static_cast<ZelNode*>(obj));
}

void ZCActionManager::addAction(ZCAction* action, ZelNode* target, bool paused) {
  if (!action || !target) return;
  Component* component = dynamic_cast<Component*>(target);
  if (!component) return;

  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (!element) {
    element = static_cast<_hashActionEntry*>(std::calloc(1, sizeof(_hashActionEntry)));
    if (!element) {
      exit(-1);
      return;
    }
    element->paused = paused;
    target->retain();
    element->target = target;
    element->key = target;
    HASH_ADD_PTR(m_pTargets, key, element);
  }
  actionAllocWithHashElement(element);
  zcArrayAppendObject(element->actions, action);
  action->startWithTarget(component);
}

void ZCActionManager::removeAllActions() {
  // Each release may free further targets and take their entries with
  // them, so every round starts again from the first entry still to go.
  // The entry in its own turn is only emptied.
  for (;;) {
    _hashActionEntry* element = m_pTargets;
    while (element && element == m_pCurrentTarget && element->actions->num == 0)
      element = static_cast<_hashActionEntry*>(element->hh.next);
    if (!element) break;
    removeAllActionsFromTarget(element);
  }
}

void ZCActionManager::removeAllActionsFromFreedTarget(ZelNode* target) {
  if (!target) return;
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (!element) return;
  element->targetFreed = true;
  element->key = nullptr;
  // Their stop and release must not reach the half-destroyed target.
  for (unsigned int i = 0; i < element->actions->num; ++i) {
    if (ZCAction* action = static_cast<ZCAction*>(element->actions->arr[i])) action->dropTarget();
  }
  removeAllActionsFromTarget(element);
}

void ZCActionManager::removeAllActionsFromTarget(ZelNode* target) {
  if (!target) return;
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (element) removeAllActionsFromTarget(element);
}

void ZCActionManager::removeAllActionsFromTarget(_hashActionEntry* element) {
  if (element->currentAction && zcArrayContainsObject(element->actions, element->currentAction) &&
      !element->currentActionSalvaged) {
    element->currentAction->retain();
    element->currentActionSalvaged = true;
  }
  zcArrayRemoveAllObjects(element->actions);
  if (m_pCurrentTarget == element)
    m_bCurrentTargetSalvaged = true;
  else
    deleteHashElement(element);
}

void ZCActionManager::removeAction(ZCAction* action) {
  if (!action || !action->getOriginalTarget()) return;
  ZelNode* target = nodeOf(action->getOriginalTarget());
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (!element) return;
  unsigned int index = zcArrayGetIndexOfObject(element->actions, action);
  if (index != ZC_INVALID_INDEX) removeActionAtIndex(index, element);
}

void ZCActionManager::removeActionByTag(unsigned int tag, ZelNode* target) {
  if (!target) return;
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (!element) return;
  for (unsigned int i = 0; i < element->actions->num; ++i) {
    ZCAction* action = static_cast<ZCAction*>(element->actions->arr[i]);
    if (action && static_cast<unsigned int>(action->getTag()) == tag && action->getOriginalTarget() &&
        nodeOf(action->getOriginalTarget()) == target) {
      removeActionAtIndex(i, element);
      return;
    }
  }
}

ZCAction* ZCActionManager::getActionByTag(unsigned int tag, ZelNode* target) {
  if (!target) return nullptr;
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  if (!element || !element->actions) return nullptr;
  for (unsigned int i = 0; i < element->actions->num; ++i) {
    ZCAction* action = static_cast<ZCAction*>(element->actions->arr[i]);
    if (action && static_cast<unsigned int>(action->getTag()) == tag) return action;
  }
  return nullptr;
}

unsigned int ZCActionManager::numberOfRunningActionsInTarget(ZelNode* target) {
  if (!target) return 0;
  _hashActionEntry* element = nullptr;
  HASH_FIND_PTR(m_pTargets, &target, element);
  return element && element->actions ? element->actions->num : 0;
}

void ZCActionManager::update(float dt) {
  // The entry visited next becomes current before the one just visited
  // goes: releasing that one's target may free further targets, and the
  // entry of a current target is only emptied, never unlinked.
  m_pCurrentTarget = m_pTargets;
  m_bCurrentTargetSalvaged = false;
  for (_hashActionEntry* element = m_pTargets; element;) {
    if (!element->paused) {
      for (element->actionIndex = 0; element->actionIndex < element->actions->num && !element->targetFreed;
           ++element->actionIndex) {
        element->currentAction = static_cast<ZCAction*>(element->actions->arr[element->actionIndex]);
        if (!element->currentAction) continue;
        element->currentActionSalvaged = false;
        element->currentAction->step(dt);
        if (element->currentActionSalvaged) {
          // Removed during its own step: drop the salvage hold.
          element->currentAction->release();
        } else if (element->currentAction->isDone()) {
          element->currentAction->stop();
          ZCAction* action = element->currentAction;
          element->currentAction = nullptr;
          removeAction(action);
        }
        element->currentAction = nullptr;
      }
    }
    _hashActionEntry* next = static_cast<_hashActionEntry*>(element->hh.next);
    bool remove = m_bCurrentTargetSalvaged && element->actions->num == 0;
    m_pCurrentTarget = next;
    m_bCurrentTargetSalvaged = false;
    if (remove) deleteHashElement(element);
    element = next;
  }
  m_pCurrentTarget = nullptr;
}

}  // namespace zelframe
