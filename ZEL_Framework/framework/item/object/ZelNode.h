// An object that can run time-based actions and timers: links to the
// process-wide action manager and scheduler.
#pragma once
#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class ZCAction;
class ZCActionManager;
class ZCScheduler;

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

protected:
    ZCScheduler* m_pScheduler;
    ZCActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bHasRunActions;
};

}  // namespace zelframe
