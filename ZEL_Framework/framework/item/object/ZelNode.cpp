#include "ZEL_Framework/framework/item/object/ZelNode.h"

#include <climits>

#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace zelframe {

namespace {

// Made together on first need (thread-safe static), so the manager's
// registration with the scheduler is in place before any node exists.
struct SharedRunners {
    SharedRunners() : scheduler(new ZCScheduler()), actionManager(new ZCActionManager()) {
        scheduler->scheduleUpdateForTarget(actionManager, INT_MIN, false);
    }
    ~SharedRunners() {
        // The scheduler must not touch the manager after it is gone.
        scheduler->unscheduleUpdateForTarget(actionManager);
        delete actionManager;
        delete scheduler;
    }
    ZCScheduler* scheduler;
    ZCActionManager* actionManager;
};

SharedRunners& sharedRunners() {
    static SharedRunners runners;
    return runners;
}

}  // namespace

ZCScheduler* ZelNode::sharedScheduler() { return sharedRunners().scheduler; }

ZCActionManager* ZelNode::sharedActionManager() { return sharedRunners().actionManager; }

ZelNode::ZelNode()
    : m_pScheduler(sharedRunners().scheduler),
      m_pActionManager(sharedRunners().actionManager),
      m_bRunning(true),
      m_bHasRunActions(false) {}

ZelNode::~ZelNode() {
    if (m_bHasRunActions && m_pActionManager) m_pActionManager->removeAllActionsFromFreedTarget(this);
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
    if (m_pActionManager) m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void ZelNode::stopActionByTag(int tag) {
    if (!ZC_ASSERT("ZelNode", tag != kZCActionTagInvalid, "tag != kZCActionTagInvalid")) return;
    if (m_pActionManager) m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

ZCAction* ZelNode::getActionByTag(int tag) {
    if (!ZC_ASSERT("ZelNode", tag != kZCActionTagInvalid, "tag != kZCActionTagInvalid")) return nullptr;
    return m_pActionManager ? m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this) : nullptr;
}

void ZelNode::remvoveAllActions() {
    if (m_bHasRunActions && m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
}

void ZelNode::unscheduleAllSelectors() {
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void ZelNode::pauseSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->pauseTarget(this);
    if (m_pActionManager) m_pActionManager->pauseTarget(this);
}

void ZelNode::resumeSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->resumeTarget(this);
    if (m_pActionManager) m_pActionManager->resumeTarget(this);
}

}  // namespace zelframe
