#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"
#include "support/script/RecordingScriptEngine.h"
#include "tests/ZEL_Framework/framework/actions/FreedTargets.h"

using namespace zelframe;

namespace {

// A timer and update target that records what it is called with.
struct Ticker : ZelObject {
  explicit Ticker(std::vector<std::string>* updateLog = nullptr, std::string logName = "")
      : log(updateLog), name(logName) {}
  ~Ticker() override {
    if (deaths) ++*deaths;
  }
  void tick(float dt) {
    ticks.push_back(dt);
    if (onTick) onTick();
  }
  void tock(float dt) { tocks.push_back(dt); }
  void update(float dt) override {
    updates.push_back(dt);
    if (log) log->push_back(name);
    if (onUpdate) onUpdate();
  }
  std::vector<float> ticks, tocks, updates;
  std::function<void()> onTick, onUpdate;
  std::vector<std::string>* log;
  std::string name;
  int* deaths = nullptr;
};

class ZCSchedulerTest : public ::testing::Test {
 protected:
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scheduler.update(dt);
  }
  ZCScheduler scheduler;
};

TEST_F(ZCSchedulerTest, IntervalZeroCallsEveryFrameFromTheSecond) {
  Ticker t;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 0, false);
  scheduler.update(0.1f);
  EXPECT_TRUE(t.ticks.empty());
  scheduler.update(0.02f);
  scheduler.update(0.03f);
  EXPECT_EQ((std::vector<float>{0.02f, 0.03f}), t.ticks);
  scheduler.unscheduleAllForTarget(&t);
}

TEST_F(ZCSchedulerTest, RepeatAndFirstDelayGiveRepeatPlusOneCalls) {
  Ticker t;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 1.0f, 2, 0.5f, false);
  EXPECT_EQ(1u, scheduler.numberOfTimersInTarget(&t));
  // Frame by frame (0.25 s each): which frames call, with what elapsed.
  struct Row {
    int frame;
    size_t calls;
    float last;
  } rows[] = {
      {1, 0, 0},     {2, 0, 0},    {3, 1, 0.5f},  // first frame dropped, delay 0.5 s
      {6, 1, 0.5f},  {7, 2, 1.0f},                // then one interval apart
      {11, 3, 1.0f},                              // third call: repeat + 1
      {20, 3, 1.0f},
  };
  int frame = 0;
  for (const Row& r : rows) {
    while (frame < r.frame) {
      scheduler.update(0.25f);
      ++frame;
    }
    ASSERT_EQ(r.calls, t.ticks.size()) << "frame " << r.frame;
    if (r.calls) {
      EXPECT_FLOAT_EQ(r.last, t.ticks.back()) << "frame " << r.frame;
    }
  }
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(&t));
}

TEST_F(ZCSchedulerTest, SchedulingAgainChangesOnlyTheInterval) {
  Ticker t;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 1.0f, false);
  frames(3, 0.25f);  // first dropped, elapsed 0.5
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 0.75f, 0, 0, false);
  EXPECT_EQ(1u, scheduler.numberOfTimersInTarget(&t));
  scheduler.update(0.25f);  // elapsed 0.75 reaches the new interval
  ASSERT_EQ(1u, t.ticks.size());
  EXPECT_FLOAT_EQ(0.75f, t.ticks[0]);
  frames(10, 0.25f);  // still forever: the repeat 0 given above was ignored
  EXPECT_GT(t.ticks.size(), 2u);
  scheduler.unscheduleAllForTarget(&t);
}

TEST_F(ZCSchedulerTest, TimerRemovingItselfSurvivesItsCallAndTheEntryGoesAtTheEnd) {
  int deaths = 0;
  Ticker* t = new Ticker();
  t->deaths = &deaths;
  t->setManaged(true);  // only the scheduler holds it
  bool aliveDuringCall = false;
  t->onTick = [&] {
    scheduler.unscheduleSelector(schedule_selector(Ticker::tick), t);
    aliveDuringCall = deaths == 0 && t->ticks.size() == 1;
  };
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), t, 0, false);
  EXPECT_EQ(1, t->retainCount());
  frames(2, 0.1f);
  EXPECT_TRUE(aliveDuringCall);
  EXPECT_EQ(1, deaths);  // released with its entry at the end of its turn
  frames(2, 0.1f);
}

TEST_F(ZCSchedulerTest, RemovingAllTimersFromInsideACallSkipsTheRest) {
  Ticker t;
  t.onTick = [&] { scheduler.unscheduleAllForTarget(&t); };
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 0, false);
  scheduler.scheduleSelector(schedule_selector(Ticker::tock), &t, 0, false);
  frames(3, 0.1f);
  EXPECT_EQ(1u, t.ticks.size());
  EXPECT_TRUE(t.tocks.empty());
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(&t));
}

TEST_F(ZCSchedulerTest, UpdatesRunByPriorityThenRegistrationOrder) {
  std::vector<std::string> log;
  Ticker zero(&log, "0"), pos(&log, "+3"), a(&log, "-5a"), b(&log, "-5b"), first(&log, "-10"),
      lowest(&log, "min");
  scheduler.scheduleUpdateForTarget(&zero, 0, false);
  scheduler.scheduleUpdateForTarget(&pos, 3, false);
  scheduler.scheduleUpdateForTarget(&a, -5, false);
  scheduler.scheduleUpdateForTarget(&b, -5, false);
  scheduler.scheduleUpdateForTarget(&first, -10, false);
  scheduler.scheduleUpdateForTarget(&lowest, INT_MIN, false);
  scheduler.update(0.5f);
  EXPECT_EQ((std::vector<std::string>{"min", "-10", "-5a", "-5b", "0", "+3"}), log);
  EXPECT_EQ((std::vector<float>{0.5f}), zero.updates);  // updates get every frame, even the first
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, UpdateEntryUnscheduledAndScheduledAgainInAFrameKeepsItsPlace) {
  std::vector<std::string> log;
  Ticker a(&log, "a"), b(&log, "b"), c(&log, "c");
  scheduler.scheduleUpdateForTarget(&a, -1, false);
  scheduler.scheduleUpdateForTarget(&b, -1, true);
  scheduler.scheduleUpdateForTarget(&c, 5, false);
  a.onUpdate = [&] {
    scheduler.unscheduleUpdateForTarget(&c);
    scheduler.scheduleUpdateForTarget(&c, -100, false);
    scheduler.unscheduleUpdateForTarget(&b);
    scheduler.scheduleUpdateForTarget(&b, 0, false);
  };
  scheduler.update(0.1f);
  a.onUpdate = nullptr;
  scheduler.update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"a", "c", "a", "c"}), log);  // b stays paused
  EXPECT_TRUE(scheduler.isTargetPaused(&b));
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, UnscheduledUpdateStopsAtOnceAndReleasesItsTarget) {
  int deaths = 0;
  Ticker* t = new Ticker();
  t->deaths = &deaths;
  t->setManaged(true);
  Ticker killer;
  killer.onUpdate = [&] { scheduler.unscheduleUpdateForTarget(t); };
  scheduler.scheduleUpdateForTarget(&killer, -1, false);
  scheduler.scheduleUpdateForTarget(t, 0, false);
  scheduler.update(0.1f);
  EXPECT_EQ(1, deaths);  // removed after the lists ran, not skipped-then-run
  killer.onUpdate = nullptr;
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, PauseKeepsTimersAndUpdatesWhereTheyAre) {
  Ticker t;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 1.0f, false);
  scheduler.scheduleUpdateForTarget(&t, 0, false);
  frames(3, 0.25f);  // timer elapsed 0.5
  scheduler.pauseTarget(&t);
  EXPECT_TRUE(scheduler.isTargetPaused(&t));
  frames(10, 0.25f);
  EXPECT_TRUE(t.ticks.empty());
  EXPECT_EQ(3u, t.updates.size());
  scheduler.resumeTarget(&t);
  frames(1, 0.25f);
  EXPECT_TRUE(t.ticks.empty());
  frames(1, 0.25f);  // 0.5 + 0.5: no time was added while paused
  EXPECT_EQ(1u, t.ticks.size());
  scheduler.unscheduleAllForTarget(&t);
}

TEST_F(ZCSchedulerTest, PauseAllThenResumeTargetsRestoresExactlyThose) {
  Ticker a, b, c;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &a, 0, false);
  scheduler.scheduleUpdateForTarget(&b, -3, false);
  scheduler.scheduleUpdateForTarget(&c, 7, false);
  ZCSet* paused = scheduler.pauseAllTargetsWithMinPriority(0);
  EXPECT_TRUE(paused->containsObject(&a));
  EXPECT_FALSE(paused->containsObject(&b));  // below the minimum
  EXPECT_TRUE(paused->containsObject(&c));
  EXPECT_FALSE(scheduler.isTargetPaused(&b));
  scheduler.resumeTargets(paused);
  delete paused;
  EXPECT_FALSE(scheduler.isTargetPaused(&a));
  EXPECT_FALSE(scheduler.isTargetPaused(&c));
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, UnscheduleWithMinPriorityKeepsLowerUpdates) {
  Ticker keep, drop, timer;
  scheduler.scheduleUpdateForTarget(&keep, -10, false);
  scheduler.scheduleUpdateForTarget(&drop, -2, false);
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &timer, 0, false);
  scheduler.unscheduleAllWithMinPriority(-5);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(2u, keep.updates.size());
  EXPECT_TRUE(drop.updates.empty());
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(&timer));
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, TimeScaleMultipliesEveryFrame) {
  Ticker t;
  scheduler.setTimeScale(2.0f);
  scheduler.scheduleUpdateForTarget(&t, 0, false);
  scheduler.update(0.25f);
  EXPECT_EQ((std::vector<float>{0.5f}), t.updates);
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, ScriptFunctionsRunEveryIntervalUntilUnscheduled) {
  zeltest::RecordingScriptEngine engine;
  unsigned int id = scheduler.scheduleScriptFunc(42, 0, false);
  unsigned int other = scheduler.scheduleScriptFunc(43, 0, true);
  EXPECT_EQ(id + 1, other);
  frames(3, 0.1f);
  ASSERT_EQ(2, engine.count("executeSchedule"));  // paused entry never runs
  const zeltest::ScriptCall* call = engine.last("executeSchedule");
  EXPECT_EQ(42, call->handler);
  EXPECT_FLOAT_EQ(0.1f, call->value);
  EXPECT_EQ(nullptr, call->first);
  engine.onCall = [&](const zeltest::ScriptCall&) {
    scheduler.unscheduleScriptEntry(id);
    return 0;
  };
  scheduler.update(0.1f);
  engine.onCall = nullptr;
  scheduler.unscheduleScriptEntry(id);
  engine.clear();
  scheduler.update(0.1f);  // removed during this frame, not called in it
  scheduler.update(0.1f);
  EXPECT_EQ(0, engine.count("executeSchedule"));
}

TEST_F(ZCSchedulerTest, ScriptUnschedulingEverythingFromItsOwnCallIsSafe) {
  zeltest::RecordingScriptEngine engine;
  scheduler.scheduleScriptFunc(5, 0, false);
  engine.onCall = [&](const zeltest::ScriptCall&) {
    scheduler.unscheduleAll();
    return 0;
  };
  frames(3, 0.1f);
  EXPECT_EQ(1, engine.count("executeSchedule"));
}

TEST_F(ZCSchedulerTest, WithoutAnEngineScriptPathsDoNothing) {
  ZCScriptEngineManager::sharedManager()->removeScriptEngine();
  scheduler.scheduleScriptFunc(5, 0, false);
  Ticker t;
  scheduler.scheduleUpdateForTarget(&t, 0, false);
  frames(3, 0.1f);
  EXPECT_EQ(3u, t.updates.size());
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, PerTargetScriptCallOnlyForScriptTypeTwo) {
  Ticker t;
  scheduler.scheduleUpdateForTarget(&t, 0, false);
  {
    zeltest::RecordingScriptEngine lua;
    scheduler.update(0.1f);
    EXPECT_EQ(0, lua.count("executeSchedule"));
  }
  zeltest::RecordingScriptEngine other(kZCScriptTypeJavascript);
  scheduler.update(0.1f);
  ASSERT_EQ(1, other.count("executeSchedule"));
  EXPECT_EQ(0, other.calls[0].handler);
  EXPECT_EQ(&t, other.calls[0].first);
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, ProgrammingErrorsAreReported) {
  std::vector<std::string> reports;
  zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  Ticker t;
  scheduler.scheduleSelector(nullptr, &t, 0, false);
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), nullptr, 0, false);
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &t, 0, false);
  scheduler.scheduleSelector(schedule_selector(Ticker::tock), &t, 0, true);
  scheduler.pauseTarget(nullptr);
  zcSetAssertHandler(nullptr);
  EXPECT_EQ(
      (std::vector<std::string>{"pfnSelector", "pTarget", "pElement->paused == bPaused", "pTarget != NULL"}),
      reports);
  scheduler.unscheduleAll();
}

TEST_F(ZCSchedulerTest, SchedulingRetainsManagedTargetsUntilUnscheduled) {
  int deaths = 0;
  Ticker* t = new Ticker();
  t->deaths = &deaths;
  t->setManaged(true);
  t->retain();
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), t, 0, false);
  scheduler.scheduleUpdateForTarget(t, 0, false);
  EXPECT_EQ(3, t->retainCount());
  t->release();
  scheduler.unscheduleAllForTarget(t);
  EXPECT_EQ(1, deaths);
}

// A node that the scheduler drives; deleting it leaves a tombstone that
// counts anything still reaching it.
struct Doomed : actiontest::Mortal {
  ~Doomed() override {
    if (onDeath) onDeath();
  }
  void tick(float) {
    ++ticks;
    if (onTick) onTick();
  }
  void update(float) override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  int ticks = 0;
  int updates = 0;
  std::function<void()> onTick, onUpdate, onDeath;
};

// Frees the victim the first time it runs.
std::function<void()> freeOnce(Doomed* victim) {
  auto done = std::make_shared<bool>(false);
  return [victim, done] {
    if (*done) return;
    *done = true;
    actiontest::bury(victim);
  };
}

struct FreeCase {
  const char* name;
  // Arranges for `doomed` to be deleted during an update; `other` must
  // run on unharmed unless the case deletes it too (then it returns false).
  std::function<bool(ZCScheduler&, Doomed* doomed, Doomed* other)> arrange;
};

class ZCSchedulerFreedTargetTest : public ::testing::TestWithParam<FreeCase> {
 protected:
  ~ZCSchedulerFreedTargetTest() override { actiontest::Graveyard::clear(); }
  ZCScheduler scheduler;
};

TEST_P(ZCSchedulerFreedTargetTest, NothingReachesATargetFreedDuringTheUpdate) {
  Doomed* doomed = new Doomed();
  Doomed* other = new Doomed();
  doomed->setScheduler(&scheduler);
  other->setScheduler(&scheduler);
  bool otherSurvives = GetParam().arrange(scheduler, doomed, other);
  for (int i = 0; i < 4; ++i) scheduler.update(0.1f);
  EXPECT_EQ(0, actiontest::Tombstone::touches()) << GetParam().name;
  if (otherSurvives) {
    EXPECT_GE(other->ticks + other->updates, 3) << "the other target runs on";
    scheduler.unscheduleAllForTarget(other);
    delete other;  // an ordinary delete outside the update
  }
  EXPECT_EQ(0, actiontest::Tombstone::touches()) << GetParam().name;
  // The scheduler still works for new targets.
  Ticker fresh;
  scheduler.scheduleSelector(schedule_selector(Ticker::tick), &fresh, 0, false);
  scheduler.scheduleUpdateForTarget(&fresh, 0, false);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(1u, fresh.ticks.size());
  EXPECT_EQ(2u, fresh.updates.size());
  scheduler.unscheduleAllForTarget(&fresh);
}

const SEL_SCHEDULE kTick = schedule_selector(Doomed::tick);

INSTANTIATE_TEST_SUITE_P(
    Cases, ZCSchedulerFreedTargetTest,
    ::testing::Values(FreeCase{"update deletes its own target",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 doomed->onUpdate = freeOnce(doomed);
                                 s.scheduleUpdateForTarget(doomed, 0, false);
                                 s.scheduleUpdateForTarget(other, 0, false);
                                 return true;
                               }},
                      FreeCase{"update deletes a target later in the lists",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 other->onUpdate = freeOnce(doomed);
                                 s.scheduleUpdateForTarget(other, -1, false);
                                 s.scheduleUpdateForTarget(doomed, 0, false);
                                 return true;
                               }},
                      FreeCase{"timer deletes its own target",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 doomed->onTick = freeOnce(doomed);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return true;
                               }},
                      FreeCase{"timer on its last repeat deletes its own target",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 doomed->onTick = freeOnce(doomed);
                                 s.scheduleSelector(kTick, doomed, 0, 0, 0, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return true;
                               }},
                      FreeCase{"timer deletes its target that also has an update entry",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 doomed->onTick = freeOnce(doomed);
                                 s.scheduleUpdateForTarget(doomed, 0, false);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return true;
                               }},
                      FreeCase{"timer deletes another timer's target visited later",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 other->onTick = freeOnce(doomed);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 return true;
                               }},
                      FreeCase{"timer deletes another timer's target visited earlier",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 other->onTick = freeOnce(doomed);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return true;
                               }},
                      FreeCase{"managed target held only by the scheduler, deleted by its own timer",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 doomed->setManaged(true);
                                 doomed->onTick = freeOnce(doomed);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 s.scheduleUpdateForTarget(doomed, 5, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return true;
                               }},
                      FreeCase{"update deletes both targets before their timers run",
                               [](ZCScheduler& s, Doomed* doomed, Doomed* other) {
                                 auto killOther = freeOnce(other);
                                 auto killSelf = freeOnce(doomed);
                                 doomed->onUpdate = [killOther, killSelf] {
                                   killOther();
                                   killSelf();
                                 };
                                 s.scheduleUpdateForTarget(doomed, -3, false);
                                 s.scheduleSelector(kTick, doomed, 0, false);
                                 s.scheduleSelector(kTick, other, 0, false);
                                 return false;
                               }}),
    [](const ::testing::TestParamInfo<FreeCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(ZCSchedulerTest, TargetFreedOutsideTheUpdateLeavesNoEntry) {
  Doomed* d = new Doomed();
  d->setScheduler(&scheduler);
  scheduler.scheduleSelector(schedule_selector(Doomed::tick), d, 0, false);
  scheduler.scheduleUpdateForTarget(d, 0, false);
  actiontest::bury(d);
  frames(3, 0.1f);
  EXPECT_EQ(0, actiontest::Tombstone::touches());
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(d));
  ZCSet* paused = scheduler.pauseAllTargets();
  EXPECT_EQ(0, paused->count());
  delete paused;
  actiontest::Graveyard::clear();
}

// An owner held only by the scheduler frees a target of its own when it
// dies; that target's entry is the one visited next.
class ZCSchedulerOwnerTest : public ZCSchedulerTest {
 protected:
  ZCSchedulerOwnerTest() {
    for (Doomed* d : {owner, child, last}) d->setScheduler(&scheduler);
    owner->setManaged(true);
    owner->onDeath = [this] { actiontest::bury(child); };
    scheduler.scheduleSelector(kTick, owner, 0, false);
    scheduler.scheduleSelector(kTick, child, 0, false);
    scheduler.scheduleSelector(kTick, last, 0, false);
  }
  ~ZCSchedulerOwnerTest() override {
    scheduler.unscheduleAllForTarget(last);
    delete last;
    actiontest::Graveyard::clear();
  }
  Doomed* owner = new Doomed();
  Doomed* child = new Doomed();
  Doomed* last = new Doomed();
};

TEST_F(ZCSchedulerOwnerTest, ReleaseAtTheEndOfATurnMayFreeTheTargetVisitedNext) {
  owner->onTick = [this] { scheduler.unscheduleSelector(kTick, owner); };
  frames(3, 0.1f);
  EXPECT_EQ(0, actiontest::Tombstone::touches());
  EXPECT_EQ(2, last->ticks);
  EXPECT_EQ(1u, scheduler.numberOfTimersInTarget(last));
}

TEST_F(ZCSchedulerOwnerTest, UnschedulingAllMayFreeTheTargetsOfLaterEntries) {
  scheduler.scheduleUpdateForTarget(last, 0, false);
  scheduler.unscheduleAll();
  EXPECT_EQ(0, actiontest::Tombstone::touches());
  EXPECT_EQ(0u, scheduler.numberOfTimersInTarget(last));
  frames(2, 0.1f);
  EXPECT_EQ(0, last->ticks + last->updates);
}

}  // namespace
