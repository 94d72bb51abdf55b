#include "ZEL_Framework/framework/item/object/ZelNode.h"

#include <atomic>

#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace zelframe {

namespace {

// Constant-initialised, so the actions layer's static installer may run first.
std::atomic<ZelNodeActions*> g_nodeActions{nullptr};

ZelNodeActions* nodeActions() { return g_nodeActions.load(std::memory_order_acquire); }

// The interface to call for a node's manager; null when there is nothing to call.
ZelNodeActions* actionsFor(ZCActionManager* manager) { return manager ? nodeActions() : nullptr; }

}  // namespace

// Made on first need (thread-safe static); destroyed at exit after the
// action manager, which was made after it.
ZCScheduler* ZelNode::sharedScheduler() {
  static ZCScheduler scheduler;
  return &scheduler;
}

ZCActionManager* ZelNode::sharedActionManager() {
  ZelNodeActions* actions = nodeActions();
  return actions ? actions->sharedActionManager() : nullptr;
}

void ZelNode::setNodeActions(ZelNodeActions* actions) {
  g_nodeActions.store(actions, std::memory_order_release);
}

ZelNode::ZelNode()
    : m_pScheduler(sharedScheduler()),
      m_pActionManager(sharedActionManager()),
      m_bRunning(true),
      m_bHasRunActions(false) {}

ZelNode::~ZelNode() {
  ZelNodeActions* a = m_bHasRunActions ? actionsFor(m_pActionManager) : nullptr;
  if (a) a->removeAllActions(m_pActionManager, this, true);
  if (m_pScheduler) m_pScheduler->unscheduleAllForFreedTarget(this);
}

void ZelNode::CopyFrom(ZelObject* src) {
  ZelObject::CopyFrom(src);
  ZelNode* node = dynamic_cast<ZelNode*>(src);
  if (!node) return;
  m_pScheduler = node->m_pScheduler;
  m_pActionManager = node->m_pActionManager;
  m_bRunning = node->m_bRunning;
  m_bHasRunActions = node->m_bHasRunActions;
}

ZCAction* ZelNode::runAction(ZCAction* action) {
  m_bHasRunActions = true;
  if (ZelNodeActions* a = actionsFor(m_pActionManager))
    a->addAction(m_pActionManager, action, this, !m_bRunning);
  return action;
}

void ZelNode::stopActionByTag(int tag) {
  if (!ZC_ASSERT("ZelNode", tag != kZCActionTagInvalid, "tag != kZCActionTagInvalid")) return;
  if (ZelNodeActions* a = actionsFor(m_pActionManager))
    a->removeActionByTag(m_pActionManager, static_cast<unsigned int>(tag), this);
}

ZCAction* ZelNode::getActionByTag(int tag) {
  if (!ZC_ASSERT("ZelNode", tag != kZCActionTagInvalid, "tag != kZCActionTagInvalid")) return nullptr;
  ZelNodeActions* a = actionsFor(m_pActionManager);
  return a ? a->getActionByTag(m_pActionManager, static_cast<unsigned int>(tag), this) : nullptr;
}

void ZelNode::remvoveAllActions() {
  ZelNodeActions* a = m_bHasRunActions ? actionsFor(m_pActionManager) : nullptr;
  if (a) a->removeAllActions(m_pActionManager, this, false);
}

void ZelNode::unscheduleAllSelectors() {
  if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void ZelNode::pauseSchedulerAndActions() {
  if (m_pScheduler) m_pScheduler->pauseTarget(this);
  if (ZelNodeActions* a = actionsFor(m_pActionManager)) a->pauseTarget(m_pActionManager, this);
}

void ZelNode::resumeSchedulerAndActions() {
  if (m_pScheduler) m_pScheduler->resumeTarget(this);
  if (ZelNodeActions* a = actionsFor(m_pActionManager)) a->resumeTarget(m_pActionManager, this);
}

}  // namespace zelframe
