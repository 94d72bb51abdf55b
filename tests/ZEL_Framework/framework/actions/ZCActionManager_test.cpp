#include "ZEL_Framework/framework/actions/ZCActionManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include <functional>

#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "tests/ZEL_Framework/framework/actions/ActionProbes.h"
#include "tests/ZEL_Framework/framework/actions/FreedTargets.h"

using namespace zelframe;
using namespace actiontest;

namespace {

// Components bound to a manager of their own, so that tests do not share
// the process-wide one. The manager outlives the components.
class ActionManagerTest : public ::testing::Test {
 protected:
  Component* make() {
    Component* c = new Component();
    c->setActionManager(&manager);
    owned.push_back(c);
    return c;
  }
  void TearDown() override {
    for (Component* c : owned) delete c;
  }
  ZCActionManager manager;
  std::vector<Component*> owned;
  Log log;
};

TEST_F(ActionManagerTest, RunActionStartsAtOnceAndStepsFromTheNextUpdate) {
  Component* c = make();
  int deaths = 0;
  Probe* p = Probe::create(0.5f, &log, "p", &deaths);
  EXPECT_EQ(p, c->runAction(p));
  EXPECT_EQ((Log{"p.start"}), log);
  EXPECT_EQ(c, p->getTarget());
  EXPECT_EQ(1, p->retainCount());
  for (int i = 0; i < 3; ++i) manager.update(0.25f);
  EXPECT_EQ((Log{"p.start", "p(0)", "p(0.5)", "p(1)", "p.stop", "p.dead"}), log);
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(c));
}

TEST_F(ActionManagerTest, OnlyComponentsAreAccepted) {
  ZelNode node;
  node.setActionManager(&manager);
  int deaths = 0;
  Probe* p = Probe::create(1, &log, "p", &deaths);
  p->retain();
  node.runAction(p);
  manager.addAction(p, nullptr, false);
  manager.addAction(nullptr, make(), false);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(&node));
  EXPECT_TRUE(log.empty());
  p->release();
  EXPECT_EQ(1, deaths);
}

TEST_F(ActionManagerTest, ActionManagerRunsBeforeEveryOtherUpdate) {
  // The shared runners: the manager is registered at the lowest priority.
  struct Early : ZelObject {
    void update(float) override { log->push_back("update"); }
    Log* log;
  } early;
  early.log = &log;
  ZCScheduler* scheduler = ZelNode::sharedScheduler();
  scheduler->scheduleUpdateForTarget(&early, INT_MIN + 1, false);
  {
    Component c;
    EXPECT_EQ(ZelNode::sharedActionManager(), c.getActionManager());
    EXPECT_EQ(scheduler, c.getScheduler());
    c.runAction(Probe::create(1, &log, "p"));
    log.clear();
    scheduler->update(0.1f);
    scheduler->update(0.1f);
  }
  scheduler->unscheduleUpdateForTarget(&early);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ((Log{"p(0)", "update", "p(0.1)", "update"}), Log(log.begin(), log.begin() + 4));
}

TEST_F(ActionManagerTest, CallbackRemovingAllActionsOfItsComponentFinishesItsStep) {
  Component* c = make();
  int seqDeaths = 0;
  struct Counted : ZCSequence {
    int* deaths;
    ~Counted() override { ++*deaths; }
  };
  Probe* a = Probe::create(0.25f, &log, "a");
  bool aliveInCall = false;
  Call* end = Call::create(&log, "end", [&] {
    manager.removeAllActionsFromTarget(c);
    aliveInCall = seqDeaths == 0;
    log.push_back("removed");
  });
  Counted* seq = new Counted();
  seq->deaths = &seqDeaths;
  seq->initWithTwoActions(a, end);
  c->runAction(seq);
  c->runAction(Probe::create(5, &log, "other"));
  for (int i = 0; i < 3; ++i) manager.update(0.25f);
  EXPECT_TRUE(aliveInCall);
  EXPECT_EQ(1, seqDeaths);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(c));
  // The sequence finished the step the call was made in, nothing after.
  auto removed = std::find(log.begin(), log.end(), "removed");
  ASSERT_NE(log.end(), removed);
  EXPECT_EQ(log.end(), std::find(removed, log.end(), "other(0.5)"));
  // A new action later gets a fresh entry.
  c->runAction(Probe::create(1, &log, "again"));
  EXPECT_EQ(1u, manager.numberOfRunningActionsInTarget(c));
}

TEST_F(ActionManagerTest, CallbackRemovingTheNextActionDoesNotSkipTheOneAfter) {
  Component* c = make();
  Probe* b = Probe::create(1, &log, "b");
  c->runAction(Call::create(&log, "call", [&] { manager.removeAction(b); }));
  c->runAction(b);
  c->runAction(Probe::create(1, &log, "c"));
  log.clear();
  manager.update(0.1f);
  EXPECT_EQ((Log{"call!", "b.dead", "call.stop", "c(0)"}), log);
  EXPECT_EQ(1u, manager.numberOfRunningActionsInTarget(c));
}

TEST_F(ActionManagerTest, ActionRemovingItselfSurvivesItsStep) {
  Component* c = make();
  int deaths = 0;
  Probe* p = Probe::create(1, &log, "p", &deaths);
  bool aliveAfterRemove = false;
  p->onUpdate = [&](float) {
    manager.removeAction(p);
    aliveAfterRemove = deaths == 0 && p->getTarget() == c;
  };
  c->runAction(p);
  c->runAction(Probe::create(1, &log, "q"));
  log.clear();
  manager.update(0.1f);
  EXPECT_TRUE(aliveAfterRemove);
  EXPECT_EQ(1, deaths);
  EXPECT_EQ((Log{"p(0)", "p.dead", "q(0)"}), log);
}

TEST_F(ActionManagerTest, FinishedActionCountsUntilItsRemovalAtTheEndOfItsStep) {
  Component* c = make();
  unsigned int during = 99;
  c->runAction(Call::create(&log, "call", [&] { during = manager.numberOfRunningActionsInTarget(c); }));
  manager.update(0.1f);
  EXPECT_EQ(1u, during);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(c));
}

TEST_F(ActionManagerTest, PausedTargetResumesFromTheSameElapsedTime) {
  Component* c = make();
  Probe* p = Probe::create(1, &log, "p");
  c->runAction(p);
  manager.update(0.25f);
  manager.update(0.25f);
  manager.pauseTarget(c);
  for (int i = 0; i < 5; ++i) manager.update(0.25f);
  EXPECT_FLOAT_EQ(0.25f, p->last);
  manager.resumeTarget(c);
  manager.update(0.25f);
  EXPECT_FLOAT_EQ(0.5f, p->last);
}

TEST_F(ActionManagerTest, PauseAllThenResumeTargetsResumesExactlyTheRunningOnes) {
  Component* a = make();
  Component* b = make();
  Component* idle = make();
  a->runAction(Probe::create(1, &log, "a"));
  b->runAction(Probe::create(1, &log, "b"));
  manager.pauseTarget(b);
  ZCSet* running = manager.pauseAllRunningActions();
  EXPECT_EQ(1, running->count());
  EXPECT_TRUE(running->containsObject(a));
  EXPECT_FALSE(running->containsObject(idle));
  manager.resumeTargets(running);
  delete running;
  log.clear();
  manager.update(0.1f);
  EXPECT_EQ((Log{"a(0)"}), log);
}

TEST_F(ActionManagerTest, ExistingEntryKeepsItsPausedFlag) {
  Component* c = make();
  c->runAction(Probe::create(1, &log, "p"));
  manager.addAction(Probe::create(1, &log, "q"), c, true);
  log.clear();
  manager.update(0.1f);
  EXPECT_EQ((Log{"p(0)", "q(0)"}), log);
}

TEST_F(ActionManagerTest, NodeThatIsNotRunningStartsActionsPaused) {
  Component* c = make();
  c->setRunning(false);
  c->runAction(Probe::create(1, &log, "p"));
  log.clear();
  manager.update(0.1f);
  EXPECT_TRUE(log.empty());
  c->resumeSchedulerAndActions();
  manager.update(0.1f);
  EXPECT_EQ((Log{"p(0)"}), log);
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstActionWithThatTag) {
  Component* c = make();
  Probe* a = Probe::create(1, &log, "a");
  Probe* b = Probe::create(1, &log, "b");
  a->setTag(5);
  b->setTag(5);
  c->runAction(a);
  c->runAction(b);
  EXPECT_EQ(a, c->getActionByTag(5));
  EXPECT_EQ(nullptr, c->getActionByTag(6));
  c->stopActionByTag(5);
  EXPECT_EQ(b, c->getActionByTag(5));
  std::vector<std::string> reports;
  zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  c->stopActionByTag(kZCActionTagInvalid);
  EXPECT_EQ(nullptr, c->getActionByTag(kZCActionTagInvalid));
  zcSetAssertHandler(nullptr);
  EXPECT_EQ((std::vector<std::string>{"tag != kZCActionTagInvalid", "tag != kZCActionTagInvalid"}), reports);
  EXPECT_EQ(b, c->getActionByTag(5));
}

TEST_F(ActionManagerTest, TargetsAreVisitedInTheOrderTheyFirstGotAnAction) {
  Component* a = make();
  Component* b = make();
  b->runAction(Probe::create(1, &log, "b"));
  a->runAction(Probe::create(1, &log, "a"));
  log.clear();
  manager.update(0.1f);
  EXPECT_EQ((Log{"b(0)", "a(0)"}), log);
}

TEST_F(ActionManagerTest, ActionAddedDuringTheUpdateForANewTargetRunsThisFrame) {
  Component* a = make();
  Component* b = make();
  a->runAction(Call::create(&log, "spawn", [&] { b->runAction(Probe::create(1, &log, "late")); }));
  log.clear();
  manager.update(0.1f);
  EXPECT_EQ((Log{"spawn!", "late.start", "spawn.stop", "late(0)"}), log);
}

TEST_F(ActionManagerTest, EntryRetainsManagedTargetsUntilTheirActionsEnd) {
  ZelObject owner;
  Component* c = new Component();
  c->setActionManager(&manager);
  owner.addToReleaseList(c);
  c->runAction(Probe::create(0.1f, &log, "p"));
  EXPECT_EQ(2, c->retainCount());
  manager.update(0.1f);
  manager.update(0.1f);
  EXPECT_EQ(1, c->retainCount());
}

TEST_F(ActionManagerTest, TargetFreedDuringAStepIsNeverSteppedOrReleasedAgain) {
  // A managed component, held elsewhere and by its entry, deleted outright
  // from inside one of its own actions (as deferred deletion does).
  Component* c = new Component();
  c->setActionManager(&manager);
  c->setManaged(true);
  c->retain();
  int deaths = 0;
  Probe* tail = Probe::create(1, &log, "tail", &deaths);
  Probe* other = Probe::create(1, &log, "other", &deaths);
  ZCSequence* seq = ZCSequence::create(Call::create(
                                           &log, "kill", [&] { delete c; }, &deaths),
                                       tail, nullptr);
  c->runAction(seq);
  c->runAction(other);
  EXPECT_EQ(2, c->retainCount());
  log.clear();
  manager.update(0.1f);
  manager.update(0.1f);
  EXPECT_EQ(3, deaths);  // the call, tail and other: each freed once
  EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "other(0)"));
  EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "tail(0.1)"));
  // A new component (perhaps at the same address) starts clean.
  Component* fresh = make();
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(fresh));
  fresh->runAction(Probe::create(1, &log, "fresh"));
  EXPECT_EQ(1u, manager.numberOfRunningActionsInTarget(fresh));
}

// How an action wraps a tint delay that runs on the same target.
struct Wrapping {
  const char* name;
  std::function<ZCAction*(ZCTintDelay*)> wrap;
};

class FreedTargetActionTest : public ::testing::TestWithParam<Wrapping> {
 protected:
  ~FreedTargetActionTest() override { Graveyard::clear(); }
  ZCActionManager manager;
};

// Deleting a component while a tint delay runs on it: the delay's stop (run
// again by its destructor) must find no target, or it would restore the
// colour of a half-destroyed component.
TEST_P(FreedTargetActionTest, ActionsDropTheTargetBeforeTheyAreReleased) {
  Mortal* c = new Mortal();
  c->setActionManager(&manager);
  ZCTintDelay* tint = ZCTintDelay::create(1, 10, 20, 30);
  ZCAction* action = GetParam().wrap(tint);
  Hold keepTint(tint != action ? tint : nullptr);
  Hold keepAction(action);
  c->runAction(action);
  manager.update(0.1f);
  manager.update(0.1f);
  ASSERT_EQ(c, tint->getTarget()) << GetParam().name;
  bury(c);
  EXPECT_EQ(nullptr, tint->getTarget()) << GetParam().name;
  EXPECT_EQ(nullptr, tint->getOriginalTarget()) << GetParam().name;
  EXPECT_EQ(nullptr, action->getTarget()) << GetParam().name;
  EXPECT_EQ(nullptr, action->getOriginalTarget()) << GetParam().name;
  EXPECT_EQ(1, action->retainCount()) << "the manager let go of it";
  manager.update(0.1f);
  EXPECT_EQ(0, Tombstone::touches());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FreedTargetActionTest,
    ::testing::Values(
        Wrapping{"alone", [](ZCTintDelay* tint) -> ZCAction* { return tint; }},
        Wrapping{"sequence",
                 [](ZCTintDelay* tint) -> ZCAction* {
                   return ZCSequence::create(tint, ZCDelayTime::create(1), nullptr);
                 }},
        Wrapping{"spawn",
                 [](ZCTintDelay* tint) -> ZCAction* {
                   return ZCSpawn::create(ZCDelayTime::create(2), tint, nullptr);
                 }},
        Wrapping{"repeat", [](ZCTintDelay* tint) -> ZCAction* { return ZCRepeat::create(tint, 3); }},
        Wrapping{"forever", [](ZCTintDelay* tint) -> ZCAction* { return ZCRepeatForever::create(tint); }},
        Wrapping{"reverse time", [](ZCTintDelay* tint) -> ZCAction* { return ZCReverseTime::create(tint); }},
        Wrapping{"ease", [](ZCTintDelay* tint) -> ZCAction* { return ZCEaseIn::create(tint, 2); }},
        Wrapping{"speed", [](ZCTintDelay* tint) -> ZCAction* { return ZCSpeed::create(tint, 0.5f); }}),
    [](const ::testing::TestParamInfo<Wrapping>& param) { return "Kind" + std::to_string(param.index); });

TEST_F(ActionManagerTest, CompositeWhoseActionFreesTheTargetStartsNothingMore) {
  Mortal* c = new Mortal();
  c->setActionManager(&manager);
  ZCTintBy* tail = ZCTintBy::create(1, 10, 10, 10);
  Hold keepTail(tail);
  // The call has no duration, so the first step runs it whole and then
  // starts the tail in the same update.
  c->runAction(ZCSequence::create(Call::create(&log, "kill", [c] { bury(c); }), tail, nullptr));
  manager.update(0.1f);
  EXPECT_EQ((Log{"kill.start", "kill!", "kill.stop"}), log);
  EXPECT_EQ(nullptr, tail->getTarget());
  EXPECT_EQ(0, Tombstone::touches());
  Graveyard::clear();
}

TEST_F(ActionManagerTest, RepeatWhoseRunFreesTheTargetStartsNoFurtherRun) {
  Mortal* c = new Mortal();
  c->setActionManager(&manager);
  int runs = 0;
  Probe* inner = Probe::create(0.1f, &log, "p");
  inner->onUpdate = [&runs, c](float t) {
    if (t >= 1 && ++runs == 1) bury(c);
  };
  Hold keepInner(inner);
  c->runAction(ZCRepeat::create(inner, 3));
  log.clear();
  manager.update(0.1f);
  manager.update(0.25f);  // crosses two run boundaries at once
  EXPECT_EQ(1, runs);
  EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "p.start")) << "no second run";
  EXPECT_EQ(nullptr, inner->getTarget());
  EXPECT_EQ(0, Tombstone::touches());
  Graveyard::clear();
}

// A component held only by its entry frees another component when it dies;
// that one's entry is the one visited next.
struct Owner : Mortal {
  ~Owner() override {
    if (onDeath) onDeath();
  }
  std::function<void()> onDeath;
};

TEST_F(ActionManagerTest, ReleasingATargetMayFreeTheTargetVisitedNext) {
  struct Case {
    const char* name;
    bool byUpdate;  // the owner's last action ends, or all actions are removed
  };
  for (const Case& k : {Case{"update", true}, Case{"remove all", false}}) {
    Owner* owner = new Owner();
    Mortal* child = new Mortal();
    Component* last = make();
    owner->setActionManager(&manager);
    child->setActionManager(&manager);
    owner->setManaged(true);
    owner->onDeath = [child] { bury(child); };
    owner->runAction(Probe::create(0.05f, &log, "owner"));
    child->runAction(Probe::create(1, &log, "child"));
    last->runAction(Probe::create(1, &log, "last"));
    log.clear();
    if (k.byUpdate) {
      manager.update(0.1f);
      manager.update(0.1f);
      EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "last(0.1)")) << k.name;
    } else {
      manager.removeAllActions();
    }
    EXPECT_EQ(0, Tombstone::touches()) << k.name;
    EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "child(0.1)")) << k.name;
    manager.removeAllActionsFromTarget(last);
    Graveyard::clear();
  }
}

}  // namespace
