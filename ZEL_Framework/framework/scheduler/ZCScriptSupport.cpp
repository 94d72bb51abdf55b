#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

namespace zelframe {

ZCScriptEngineManager* ZCScriptEngineManager::sharedManager() {
  static ZCScriptEngineManager manager;
  return &manager;
}

void ZCScriptEngineManager::purgeSharedManager() { sharedManager()->removeScriptEngine(); }

namespace {
unsigned int g_nextScriptEntryId = 0;
}  // namespace

ZCScriptHandlerEntry::ZCScriptHandlerEntry(int handler)
    : m_nHandler(handler), m_uEntryId(++g_nextScriptEntryId) {}

ZCScriptHandlerEntry::~ZCScriptHandlerEntry() {
  if (ZCScriptEngineProtocol* engine = zcScriptEngine()) engine->removeScriptHandler(m_nHandler);
}

ZCSchedulerScriptHandlerEntry::ZCSchedulerScriptHandlerEntry(int handler, float interval, bool paused)
    : ZCScriptHandlerEntry(handler), m_pTimer(new ZCTimer()), m_bPaused(paused), m_bMarkedForDeletion(false) {
  setManaged(true);
  m_pTimer->initWithScriptHandler(handler, interval, ZelNode::sharedScheduler());
  m_pTimer->retain();
}

ZCSchedulerScriptHandlerEntry::~ZCSchedulerScriptHandlerEntry() {
  if (m_pTimer) m_pTimer->release();
}

ZCSchedulerScriptHandlerEntry* ZCSchedulerScriptHandlerEntry::create(int handler, float interval,
                                                                     bool paused) {
  return new ZCSchedulerScriptHandlerEntry(handler, interval, paused);
}

}  // namespace zelframe
