#include "ZEL_Framework/framework/script/ZCScriptSupport.h"

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace zelframe {

ZCScriptEngineManager* ZCScriptEngineManager::sharedManager() {
    static ZCScriptEngineManager manager;
    return &manager;
}

void ZCScriptEngineManager::purgeSharedManager() { sharedManager()->removeScriptEngine(); }

namespace {
unsigned int g_nextScriptEntryId = 1;
}  // namespace

ZCSchedulerScriptHandlerEntry::ZCSchedulerScriptHandlerEntry(int handler, float interval, bool paused)
    : m_nHandler(handler),
      m_uEntryId(g_nextScriptEntryId++),
      m_pTimer(new ZCTimer()),
      m_bPaused(paused),
      m_bMarkedForDeletion(false) {
    setManaged(true);
    m_pTimer->initWithScriptHandler(handler, interval, ZelNode::sharedScheduler());
    m_pTimer->retain();
}

ZCSchedulerScriptHandlerEntry::~ZCSchedulerScriptHandlerEntry() {
    if (m_pTimer) m_pTimer->release();
}

ZCSchedulerScriptHandlerEntry* ZCSchedulerScriptHandlerEntry::create(int handler, float interval, bool paused) {
    return new ZCSchedulerScriptHandlerEntry(handler, interval, paused);
}

}  // namespace zelframe
