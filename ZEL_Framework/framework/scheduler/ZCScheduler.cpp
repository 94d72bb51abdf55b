#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>

#include <uthash.h>
#include <utlist.h>

#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "base/util/MemberCall.h"

namespace zelframe {

// ---- ZCTimer

ZCTimer::ZCTimer()
    : m_pTarget(nullptr),
      m_fElapsed(-1),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0),
      m_fInterval(0),
      m_pfnSelector(nullptr),
      m_pScheduler(nullptr),
      m_nScriptHandler(0) {
  setManaged(true);
}

ZCTimer* ZCTimer::timerWithTarget(ZelObject* target, SEL_SCHEDULE selector, float interval,
                                  unsigned int repeat, float delay, ZCScheduler* scheduler) {
  ZCTimer* timer = new ZCTimer();
  timer->initWithTarget(target, selector, interval, repeat, delay, scheduler);
  return timer;
}

ZCTimer* ZCTimer::timerWithScriptHandler(int handler, float interval, ZCScheduler* scheduler) {
  ZCTimer* timer = new ZCTimer();
  timer->initWithScriptHandler(handler, interval, scheduler);
  return timer;
}

bool ZCTimer::initWithTarget(ZelObject* target, SEL_SCHEDULE selector, float interval, unsigned int repeat,
                             float delay, ZCScheduler* scheduler) {
  m_pTarget = target;
  m_pfnSelector = selector;
  m_fElapsed = -1;
  m_fInterval = interval;
  m_fDelay = delay;
  m_bUseDelay = delay > 0.0f;
  m_uRepeat = repeat;
  m_bRunForever = repeat == kZCRepeatForever;
  m_pScheduler = scheduler;
  return true;
}

bool ZCTimer::initWithScriptHandler(int handler, float interval, ZCScheduler* scheduler) {
  m_nScriptHandler = handler;
  m_fElapsed = -1;
  m_fInterval = interval;
  m_pScheduler = scheduler;
  return true;
}

void ZCTimer::trigger() {
  // Its update goes on after the call (ZelObject::InCall).
  const InCall inCall(this);
  if (m_pTarget && m_pfnSelector) callMember(m_pTarget, m_pfnSelector, m_fElapsed);
  if (m_nScriptHandler) {
    if (ZCScriptEngineProtocol* engine = zcScriptEngine())
      engine->executeSchedule(m_nScriptHandler, m_fElapsed, nullptr);
  }
}

void ZCTimer::update(float dt) {
  if (m_fElapsed == -1) {
    // The first frame after scheduling never calls.
    m_fElapsed = 0;
    m_uTimesExecuted = 0;
    return;
  }
  m_fElapsed += dt;
  if (m_bRunForever && !m_bUseDelay) {
    if (m_fElapsed >= m_fInterval) {
      trigger();
      m_fElapsed = 0;
    }
    return;
  }
  if (m_bUseDelay) {
    if (m_fElapsed >= m_fDelay) {
      trigger();
      m_fElapsed -= m_fDelay;
      m_uTimesExecuted += 1;
      m_bUseDelay = false;
    }
  } else if (m_fElapsed >= m_fInterval) {
    trigger();
    m_fElapsed = 0;
    m_uTimesExecuted += 1;
  }
  if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler)
    m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
}

// ---- records

struct _hashUpdateEntry;

struct _listEntry {
  _listEntry* prev;
  _listEntry* next;
  ZelObject* target;
  _hashUpdateEntry* record;
  int priority;
  bool paused;
  bool markedForDeletion;
};

// Both tables are keyed by the target's address. The key is cleared once
// the target is freed, so that a new object at the same address never
// finds the dead entry; the freed flag keeps the target from being touched.
struct _hashUpdateEntry {
  _listEntry** list;
  _listEntry* entry;
  ZelObject* target;
  ZelObject* key;
  bool targetFreed;
  UT_hash_handle hh;
};

struct _hashSelectorEntry {
  _zcArray* timers;
  ZelObject* target;
  ZelObject* key;
  bool targetFreed;
  unsigned int timerIndex;
  ZCTimer* currentTimer;
  bool currentTimerSalvaged;
  bool paused;
  UT_hash_handle hh;
};

// ---- ZCScheduler

ZCScheduler::ZCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(nullptr),
      m_pUpdates0List(nullptr),
      m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr),
      m_pHashForSelectors(nullptr),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false),
      m_scriptHandlerEntries(kScriptEntriesCapacity) {}

ZCScheduler::~ZCScheduler() { unscheduleAll(); }

void ZCScheduler::removeHashElement(_hashSelectorEntry* element) {
  zcArrayFree(element->timers);
  ZelObject* target = element->target;
  bool freed = element->targetFreed;
  HASH_DEL(m_pHashForSelectors, element);
  std::free(element);
  if (!freed) target->release();
}

// The current timer survives until its own call returns; an entry in its
// own turn goes at the end of that turn.
void ZCScheduler::removeAllTimers(_hashSelectorEntry* element) {
  if (element->currentTimer && zcArrayContainsObject(element->timers, element->currentTimer) &&
      !element->currentTimerSalvaged) {
    element->currentTimer->retain();
    element->currentTimerSalvaged = true;
  }
  zcArrayRemoveAllObjects(element->timers);
  if (m_pCurrentTarget == element)
    m_bCurrentTargetSalvaged = true;
  else
    removeHashElement(element);
}

void ZCScheduler::scheduleSelector(SEL_SCHEDULE selector, ZelObject* target, float interval, bool paused) {
  scheduleSelector(selector, target, interval, kZCRepeatForever, 0.0f, paused);
}

void ZCScheduler::scheduleSelector(SEL_SCHEDULE selector, ZelObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
  if (!ZC_ASSERT("ZCScheduler", selector != nullptr, "pfnSelector")) return;
  if (!ZC_ASSERT("ZCScheduler", target != nullptr, "pTarget")) return;

  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  if (!element) {
    element = static_cast<_hashSelectorEntry*>(std::calloc(1, sizeof(_hashSelectorEntry)));
    element->target = target;
    element->key = target;
    target->retain();
    element->paused = paused;
    HASH_ADD_PTR(m_pHashForSelectors, key, element);
  } else {
    ZC_ASSERT("ZCScheduler", element->paused == paused, "pElement->paused == bPaused");
  }

  if (!element->timers) {
    element->timers = zcArrayNew(10);
  } else {
    for (unsigned int i = 0; i < element->timers->num; ++i) {
      ZCTimer* timer = static_cast<ZCTimer*>(element->timers->arr[i]);
      if (timer && timer->getSelector() == selector) {
        timer->setInterval(interval);
        return;
      }
    }
    zcArrayEnsureExtraCapacity(element->timers, 1);
  }
  ZCTimer* timer = ZCTimer::timerWithTarget(target, selector, interval, repeat, delay, this);
  zcArrayAppendObject(element->timers, timer);
}

void ZCScheduler::unscheduleSelector(SEL_SCHEDULE selector, ZelObject* target) {
  if (!target || !selector) return;
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  if (!element || !element->timers) return;
  for (unsigned int i = 0; i < element->timers->num; ++i) {
    ZCTimer* timer = static_cast<ZCTimer*>(element->timers->arr[i]);
    if (!timer || timer->getSelector() != selector) continue;
    if (timer == element->currentTimer && !element->currentTimerSalvaged) {
      // Keep it alive until its own call returns.
      timer->retain();
      element->currentTimerSalvaged = true;
    }
    zcArrayRemoveObjectAtIndex(element->timers, i, true);
    if (element->timerIndex >= i) element->timerIndex--;
    if (element->timers->num == 0) {
      if (m_pCurrentTarget == element)
        m_bCurrentTargetSalvaged = true;
      else
        removeHashElement(element);
    }
    return;
  }
}

// The target's record in the update hash: which list and entry it is in.
void ZCScheduler::addUpdateRecord(_listEntry** list, ZelObject* target, _listEntry* entry) {
  _hashUpdateEntry* record = static_cast<_hashUpdateEntry*>(std::calloc(1, sizeof(_hashUpdateEntry)));
  record->target = target;
  record->key = target;
  target->retain();
  record->list = list;
  record->entry = entry;
  entry->record = record;
  HASH_ADD_PTR(m_pHashForUpdates, key, record);
}

void ZCScheduler::priorityIn(_listEntry** list, ZelObject* target, int priority, bool paused) {
  _listEntry* entry = static_cast<_listEntry*>(std::calloc(1, sizeof(_listEntry)));
  entry->target = target;
  entry->priority = priority;
  entry->paused = paused;

  _listEntry* before = nullptr;
  for (_listEntry* e = *list; e; e = e->next) {
    if (priority < e->priority) {
      before = e;
      break;
    }
  }
  if (before) {
    DL_PREPEND_ELEM(*list, before, entry);
  } else {
    DL_APPEND(*list, entry);
  }
  addUpdateRecord(list, target, entry);
}

void ZCScheduler::appendIn(_listEntry** list, ZelObject* target, bool paused) {
  _listEntry* entry = static_cast<_listEntry*>(std::calloc(1, sizeof(_listEntry)));
  entry->target = target;
  entry->paused = paused;
  DL_APPEND(*list, entry);
  addUpdateRecord(list, target, entry);
}

void ZCScheduler::scheduleUpdateForTarget(ZelObject* target, int priority, bool paused) {
  if (!target) return;
  _hashUpdateEntry* record = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, record);
  if (record) {
    record->entry->markedForDeletion = false;
    return;
  }
  if (priority == 0)
    appendIn(&m_pUpdates0List, target, paused);
  else if (priority < 0)
    priorityIn(&m_pUpdatesNegList, target, priority, paused);
  else
    priorityIn(&m_pUpdatesPosList, target, priority, paused);
}

void ZCScheduler::removeUpdateEntry(_listEntry* entry) {
  _hashUpdateEntry* record = entry->record;
  DL_DELETE(*record->list, entry);
  std::free(entry);
  ZelObject* target = record->target;
  bool freed = record->targetFreed;
  HASH_DEL(m_pHashForUpdates, record);
  std::free(record);
  if (!freed) target->release();
}

// While the update runs, entries are only marked, never unlinked.
void ZCScheduler::unscheduleUpdateEntry(_listEntry* entry) {
  if (m_bUpdateHashLocked)
    entry->markedForDeletion = true;
  else
    removeUpdateEntry(entry);
}

void ZCScheduler::unscheduleUpdateForTarget(const ZelObject* target) {
  if (!target) return;
  _hashUpdateEntry* record = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, record);
  if (record) unscheduleUpdateEntry(record->entry);
}

void ZCScheduler::unscheduleAllForTarget(ZelObject* target) {
  if (!target) return;
  // The target may be in its destructor here (screens unschedule
  // themselves there), so it is used below only as a key after the first
  // release.
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  if (element) removeAllTimers(element);
  unscheduleUpdateForTarget(target);
}

void ZCScheduler::unscheduleAllForFreedTarget(ZelObject* target) {
  if (!target) return;
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  if (element) {
    element->targetFreed = true;
    element->key = nullptr;
    for (unsigned int i = 0; i < element->timers->num; ++i)
      static_cast<ZCTimer*>(element->timers->arr[i])->forgetTarget();
    if (element->currentTimer) element->currentTimer->forgetTarget();
    removeAllTimers(element);
  }
  _hashUpdateEntry* record = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, record);
  if (record) {
    record->targetFreed = true;
    record->key = nullptr;
    unscheduleUpdateEntry(record->entry);
  }
}

void ZCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(INT_MIN); }

void ZCScheduler::unscheduleAllWithMinPriority(int minPriority) {
  // Each release may free further targets and take their entries with
  // them, so every round starts again from the first entry still to go.
  // An entry in its own turn is only emptied, a freed one is empty.
  for (;;) {
    _hashSelectorEntry* element = m_pHashForSelectors;
    while (element && (element->targetFreed || (element == m_pCurrentTarget && element->timers->num == 0)))
      element = static_cast<_hashSelectorEntry*>(element->hh.next);
    if (!element) break;
    unscheduleAllForTarget(element->target);
  }
  // Entries of priority 0 hold priority 0, so one rule serves all three lists.
  for (_listEntry** list : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
    for (;;) {
      _listEntry* entry = *list;
      while (entry && (entry->markedForDeletion || entry->priority < minPriority)) entry = entry->next;
      if (!entry) break;
      unscheduleUpdateEntry(entry);
    }
  }
  m_scriptHandlerEntries.removeAllObjects();
}

unsigned int ZCScheduler::scheduleScriptFunc(unsigned int handler, float interval, bool paused) {
  ZCSchedulerScriptHandlerEntry* entry =
      ZCSchedulerScriptHandlerEntry::create(static_cast<int>(handler), interval, paused);
  m_scriptHandlerEntries.addObject(entry);
  return entry->getEntryId();
}

void ZCScheduler::unscheduleScriptEntry(unsigned int scheduleScriptEntryID) {
  for (int i = static_cast<int>(m_scriptHandlerEntries.count()) - 1; i >= 0; --i) {
    ZCSchedulerScriptHandlerEntry* entry =
        static_cast<ZCSchedulerScriptHandlerEntry*>(m_scriptHandlerEntries.data->arr[i]);
    if (entry->getEntryId() == scheduleScriptEntryID) {
      entry->markedForDeletion();
      break;
    }
  }
}

namespace {

// Pausing and resuming a target set the same two flags.
void setTargetPaused(_hashSelectorEntry* selectors, _hashUpdateEntry* updates, ZelObject* target,
                     bool paused) {
  if (!ZC_ASSERT("ZCScheduler", target != nullptr, "pTarget != NULL")) return;
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(selectors, &target, element);
  if (element) element->paused = paused;
  _hashUpdateEntry* record = nullptr;
  HASH_FIND_PTR(updates, &target, record);
  if (record && ZC_ASSERT("ZCScheduler", record->entry != nullptr, "pElementUpdate->entry != NULL"))
    record->entry->paused = paused;
}

}  // namespace

void ZCScheduler::pauseTarget(ZelObject* target) {
  setTargetPaused(m_pHashForSelectors, m_pHashForUpdates, target, true);
}

void ZCScheduler::resumeTarget(ZelObject* target) {
  setTargetPaused(m_pHashForSelectors, m_pHashForUpdates, target, false);
}

bool ZCScheduler::isTargetPaused(ZelObject* target) {
  if (!ZC_ASSERT("ZCScheduler", target != nullptr, "pTarget != NULL")) return false;
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  if (element) return element->paused;
  _hashUpdateEntry* record = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, record);
  if (record) return record->entry->paused;
  return false;
}

ZCSet* ZCScheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(INT_MIN); }

ZCSet* ZCScheduler::pauseAllTargetsWithMinPriority(int minPriority) {
  ZCSet* paused = new ZCSet();
  for (_hashSelectorEntry* element = m_pHashForSelectors; element;
       element = static_cast<_hashSelectorEntry*>(element->hh.next)) {
    if (element->targetFreed) continue;
    element->paused = true;
    paused->addObject(element->target);
  }
  _listEntry* entry;
  if (minPriority < 0) {
    DL_FOREACH(m_pUpdatesNegList, entry) {
      if (entry->priority >= minPriority && !entry->record->targetFreed) {
        entry->paused = true;
        paused->addObject(entry->target);
      }
    }
  }
  if (minPriority <= 0) {
    DL_FOREACH(m_pUpdates0List, entry) {
      if (entry->record->targetFreed) continue;
      entry->paused = true;
      paused->addObject(entry->target);
    }
  }
  DL_FOREACH(m_pUpdatesPosList, entry) {
    if (entry->priority >= minPriority && !entry->record->targetFreed) {
      entry->paused = true;
      paused->addObject(entry->target);
    }
  }
  return paused;
}

void ZCScheduler::resumeTargets(ZCSet* targetsToResume) {
  if (!targetsToResume) return;
  for (ZelObject* target : *targetsToResume)
    if (target) resumeTarget(target);
}

unsigned int ZCScheduler::numberOfTimersInTarget(ZelObject* target) {
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForSelectors, &target, element);
  return element && element->timers ? element->timers->num : 0;
}

void ZCScheduler::update(float dt) {
  m_bUpdateHashLocked = true;
  if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

  ZCScriptEngineProtocol* engine = zcScriptEngine();
  bool scriptPerTarget = engine && engine->getScriptType() == kZCScriptTypeJavascript;
  for (_listEntry** head : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
    _listEntry* entry;
    _listEntry* tmp;
    // While locked, entries are only marked, never unlinked.
    DL_FOREACH_SAFE(*head, entry, tmp) {
      if (entry->paused || entry->markedForDeletion) continue;
      if (scriptPerTarget) engine->executeSchedule(0, dt, entry->target);
      entry->target->update(dt);
    }
  }

  // The entry visited next becomes current before the one just visited
  // goes: releasing that one's target may free further targets, and the
  // entry of a current target is only emptied, never unlinked.
  m_pCurrentTarget = m_pHashForSelectors;
  m_bCurrentTargetSalvaged = false;
  for (_hashSelectorEntry* element = m_pHashForSelectors; element;) {
    if (!element->paused && element->timers) {
      for (element->timerIndex = 0; element->timerIndex < element->timers->num; ++element->timerIndex) {
        element->currentTimer = static_cast<ZCTimer*>(element->timers->arr[element->timerIndex]);
        element->currentTimerSalvaged = false;
        element->currentTimer->update(dt);
        if (element->currentTimerSalvaged) element->currentTimer->release();
        element->currentTimer = nullptr;
      }
    }
    _hashSelectorEntry* next = static_cast<_hashSelectorEntry*>(element->hh.next);
    bool remove = m_bCurrentTargetSalvaged && element->timers->num == 0;
    m_pCurrentTarget = next;
    m_bCurrentTargetSalvaged = false;
    if (remove) removeHashElement(element);
    element = next;
  }

  for (int i = static_cast<int>(m_scriptHandlerEntries.count()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(m_scriptHandlerEntries.count())) continue;
    ZCSchedulerScriptHandlerEntry* entry =
        static_cast<ZCSchedulerScriptHandlerEntry*>(m_scriptHandlerEntries.data->arr[i]);
    if (entry->isMarkedForDeletion())
      m_scriptHandlerEntries.removeObjectAtIndex(static_cast<unsigned int>(i));
    else if (!entry->isPaused()) {
      // The script may unschedule everything while it runs.
      entry->retain();
      entry->getTimer()->update(dt);
      entry->release();
    }
  }

  for (_listEntry** head : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
    _listEntry* entry;
    _listEntry* tmp;
    DL_FOREACH_SAFE(*head, entry, tmp) {
      if (entry->markedForDeletion) removeUpdateEntry(entry);
    }
  }

  m_bUpdateHashLocked = false;
  m_pCurrentTarget = nullptr;
}

}  // namespace zelframe
