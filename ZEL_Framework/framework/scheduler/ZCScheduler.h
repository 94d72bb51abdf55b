// Calls objects back as time passes: per-frame updates by priority, member
// function timers (a number of times or forever, after an optional first
// delay) and script functions.
#pragma once
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"

namespace zelframe {

class ZCScheduler;
class ZCSet;

// The repeat count that means forever (-2 as a signed int).
const unsigned int kZCRepeatForever = 0xFFFFFFFEu;

class ZCTimer : public ZelObject {
 public:
  ZCTimer();

  static ZCTimer* timerWithTarget(ZelObject* target, SEL_SCHEDULE selector, float interval,
                                  unsigned int repeat, float delay, ZCScheduler* scheduler);
  static ZCTimer* timerWithScriptHandler(int handler, float interval, ZCScheduler* scheduler);
  bool initWithTarget(ZelObject* target, SEL_SCHEDULE selector, float interval, unsigned int repeat,
                      float delay, ZCScheduler* scheduler);
  bool initWithScriptHandler(int handler, float interval, ZCScheduler* scheduler);

  void update(float dt) override;

  float getInterval() const { return m_fInterval; }
  void setInterval(float interval) { m_fInterval = interval; }
  SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
  int getScriptHandler() const { return m_nScriptHandler; }
  ZelObject* getTarget() const { return m_pTarget; }
  unsigned int getTimesExecuted() const { return m_uTimesExecuted; }

 protected:
  friend class ZCScheduler;
  void trigger();
  // The target is being freed: the timer never calls or names it again.
  void forgetTarget() { m_pTarget = nullptr; }

  ZelObject* m_pTarget;
  float m_fElapsed;
  bool m_bRunForever;
  bool m_bUseDelay;
  unsigned int m_uTimesExecuted;
  unsigned int m_uRepeat;
  float m_fDelay;
  float m_fInterval;
  SEL_SCHEDULE m_pfnSelector;
  ZCScheduler* m_pScheduler;
  int m_nScriptHandler;
};

struct _listEntry;
struct _hashUpdateEntry;
struct _hashSelectorEntry;

class ZCScheduler : public ZelObject {
 public:
  ZCScheduler();
  ~ZCScheduler() override;

  float getTimeScale() const { return m_fTimeScale; }
  void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

  // One frame of `dt` seconds.
  void update(float dt) override;

  void scheduleSelector(SEL_SCHEDULE selector, ZelObject* target, float interval, unsigned int repeat,
                        float delay, bool paused);
  void scheduleSelector(SEL_SCHEDULE selector, ZelObject* target, float interval, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, ZelObject* target);

  void scheduleUpdateForTarget(ZelObject* target, int priority, bool paused);
  void unscheduleUpdateForTarget(const ZelObject* target);

  void unscheduleAllForTarget(ZelObject* target);
  // From a dying object: its timers and update entry go and the target is
  // never touched again (not called, not released), even when it dies
  // inside the update.
  void unscheduleAllForFreedTarget(ZelObject* target);
  void unscheduleAll();
  void unscheduleAllWithMinPriority(int minPriority);

  // Returns the new entry's id.
  unsigned int scheduleScriptFunc(unsigned int handler, float interval, bool paused);
  // Takes effect on the next frame.
  void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);

  void pauseTarget(ZelObject* target);
  void resumeTarget(ZelObject* target);
  bool isTargetPaused(ZelObject* target);
  // The caller owns the returned set.
  ZCSet* pauseAllTargets();
  ZCSet* pauseAllTargetsWithMinPriority(int minPriority);
  void resumeTargets(ZCSet* targetsToResume);

  // Number of live timers of a target (0 without an entry).
  unsigned int numberOfTimersInTarget(ZelObject* target);

 private:
  void removeHashElement(_hashSelectorEntry* element);
  void removeAllTimers(_hashSelectorEntry* element);
  void removeUpdateEntry(_listEntry* entry);
  void unscheduleUpdateEntry(_listEntry* entry);
  void priorityIn(_listEntry** list, ZelObject* target, int priority, bool paused);
  void appendIn(_listEntry** list, ZelObject* target, bool paused);
  void addUpdateRecord(_listEntry** list, ZelObject* target, _listEntry* entry);

  float m_fTimeScale;
  _listEntry* m_pUpdatesNegList;
  _listEntry* m_pUpdates0List;
  _listEntry* m_pUpdatesPosList;
  _hashUpdateEntry* m_pHashForUpdates;
  _hashSelectorEntry* m_pHashForSelectors;
  _hashSelectorEntry* m_pCurrentTarget;
  bool m_bCurrentTargetSalvaged;
  bool m_bUpdateHashLocked;
  static const unsigned int kScriptEntriesCapacity = 20;
  ZCArray m_scriptHandlerEntries;
};

}  // namespace zelframe
