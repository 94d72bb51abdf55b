#include "ZEL_Framework/framework/actions/ZCActionInterval.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "tests/ZEL_Framework/framework/actions/ActionProbes.h"

using namespace zelframe;
using namespace actiontest;

namespace {

class IntervalTest : public ::testing::Test {
 protected:
  // Starts the action on the component and steps it once per dt.
  void run(ZCAction* action, std::vector<float> dts) {
    action->startWithTarget(&component);
    for (float dt : dts) action->step(dt);
  }
  Component component;
  Log log;
};

TEST_F(IntervalTest, ZeroDurationBecomesTheSmallestStep) {
  Hold empty(ZCActionInterval::create(0));
  EXPECT_EQ(1.1920929e-7f, static_cast<ZCActionInterval*>(empty.o)->getDuration());
  ZCDelayTime* delay = ZCDelayTime::create(0);
  Hold h(delay);
  EXPECT_EQ(1.1920929e-7f, delay->getDuration());
  Hold c(delay->copy());
  EXPECT_EQ(1.1920929e-7f, static_cast<ZCDelayTime*>(c.o)->getDuration());
  // Two frames: the first frame's time is dropped.
  delay->startWithTarget(&component);
  delay->step(0.016f);
  EXPECT_FALSE(delay->isDone());
  delay->step(0.016f);
  EXPECT_TRUE(delay->isDone());
}

TEST_F(IntervalTest, FirstFrameTimeIsDroppedAndProgressIsClamped) {
  Probe* p = Probe::create(1.0f, &log, "p");
  Hold h(p);
  struct Row {
    float dt;
    float t;
    bool done;
  } rows[] = {
      {0.5f, 0.0f, false},  // first frame: elapsed 0 whatever its time
      {0.25f, 0.25f, false}, {0.5f, 0.75f, false},
      {0.25f, 1.0f, true},  // the later frames add up to 1 second
      {0.5f, 1.0f, true},   // clamped at 1
  };
  p->startWithTarget(&component);
  for (const Row& r : rows) {
    p->step(r.dt);
    EXPECT_FLOAT_EQ(r.t, p->last) << "dt " << r.dt;
    EXPECT_EQ(r.done, p->isDone()) << "dt " << r.dt;
  }
}

TEST_F(IntervalTest, SequenceSplitsItsProgressBetweenTheTwoActions) {
  Probe* a = Probe::create(1.0f, &log, "a");
  Probe* b = Probe::create(3.0f, &log, "b");
  ZCSequence* seq = ZCSequence::createWithTwoActions(a, b);
  Hold h(seq);
  EXPECT_FLOAT_EQ(4.0f, seq->getDuration());
  seq->startWithTarget(&component);
  EXPECT_TRUE(log.empty());  // neither inner action starts with the sequence
  for (float t : {0.0f, 0.125f, 0.5f, 1.0f}) seq->update(t);
  EXPECT_EQ((Log{"a.start", "a(0)", "a(0.5)", "a(1)", "a.stop", "b.start", "b(0.333333)", "b(1)"}), log);
  log.clear();
  seq->stop();
  EXPECT_EQ((Log{"b.stop"}), log);
}

TEST_F(IntervalTest, SequenceJumpingPastTheFirstActionRunsItWhole) {
  ZCSequence* seq =
      ZCSequence::createWithTwoActions(Probe::create(1, &log, "a"), Probe::create(1, &log, "b"));
  Hold h(seq);
  seq->startWithTarget(&component);
  seq->update(0.75f);
  EXPECT_EQ((Log{"a.start", "a(1)", "a.stop", "b.start", "b(0.5)"}), log);
}

TEST_F(IntervalTest, SequenceStartingWithAnInstantCallRunsItOnTheFirstFrame) {
  ZCSequence* seq = ZCSequence::create(Call::create(&log, "call"), Probe::create(1, &log, "b"), nullptr);
  Hold h(seq);
  run(seq, {0.1f});
  EXPECT_EQ((Log{"call.start", "call!", "call.stop", "b.start", "b(0)"}), log);
}

TEST_F(IntervalTest, SequenceEndingWithAnInstantCallRunsItOnceWhenTReachesOne) {
  ZCSequence* seq = ZCSequence::create(Probe::create(0.5f, &log, "a"), Call::create(&log, "end"), nullptr);
  Hold h(seq);
  run(seq, {0.1f, 0.25f});
  EXPECT_EQ(0, std::count(log.begin(), log.end(), "end!"));
  seq->step(0.25f);
  seq->step(0.25f);
  EXPECT_TRUE(seq->isDone());
  EXPECT_EQ(1, std::count(log.begin(), log.end(), "end!"));
}

TEST_F(IntervalTest, SequenceOfOneIsPaddedWithAnExtraAction) {
  Probe* a = Probe::create(2.0f, &log, "a");
  ZCSequence* seq = ZCSequence::create(a, nullptr);
  Hold h(seq);
  EXPECT_FLOAT_EQ(2.0f, seq->getDuration());
  EXPECT_EQ(a, seq->getAction(0));
  EXPECT_NE(nullptr, dynamic_cast<ExtraAction*>(seq->getAction(1)));
  EXPECT_EQ(nullptr, ZCSequence::create(nullptr, a, nullptr));
  ZCArray empty;
  EXPECT_EQ(nullptr, ZCSequence::create(&empty));
}

TEST_F(IntervalTest, SequenceChainsFromTheLeft) {
  ZCArray list;
  list.addObject(Probe::create(1, &log, "a"));
  list.addObject(Probe::create(1, &log, "b"));
  list.addObject(Probe::create(2, &log, "c"));
  ZCSequence* seq = ZCSequence::create(&list);
  Hold h(seq);
  EXPECT_FLOAT_EQ(4.0f, seq->getDuration());
  ZCSequence* left = dynamic_cast<ZCSequence*>(seq->getAction(0));
  ASSERT_NE(nullptr, left);
  EXPECT_EQ("c", static_cast<Probe*>(seq->getAction(1))->name);
  EXPECT_EQ("a", static_cast<Probe*>(left->getAction(0))->name);
  run(seq, {0, 1, 1, 1, 1});
  EXPECT_EQ((Log{"a(0)", "a(1)", "b(0)", "b(1)", "c(0)", "c(0.5)", "c(1)"}), updatesOnly(log));
}

TEST_F(IntervalTest, SequenceReverseSwapsAndReversesItsActions) {
  ZCSequence* seq = ZCSequence::create(Probe::create(1, &log, "a"), Probe::create(2, &log, "b"), nullptr);
  Hold h(seq);
  ZCSequence* rev = dynamic_cast<ZCSequence*>(seq->reverse());
  ASSERT_NE(nullptr, rev);
  Hold r(rev);
  EXPECT_EQ("b'", static_cast<Probe*>(rev->getAction(0))->name);
  EXPECT_EQ("a'", static_cast<Probe*>(rev->getAction(1))->name);
  // A padded sequence reverses too: the padding reverses to new padding.
  ZCSequence* one = ZCSequence::create(Probe::create(1, &log, "x"), nullptr);
  Hold o(one);
  Hold oneRev(one->reverse());
  EXPECT_NE(nullptr, oneRev.o);
}

TEST_F(IntervalTest, SpawnPadsTheShorterActionWithADelay) {
  Probe* a = Probe::create(1.0f, &log, "a");
  Probe* b = Probe::create(2.0f, &log, "b");
  ZCSpawn* spawn = ZCSpawn::createWithTwoActions(a, b);
  Hold h(spawn);
  EXPECT_FLOAT_EQ(2.0f, spawn->getDuration());
  ZCSequence* padded = dynamic_cast<ZCSequence*>(spawn->getOne());
  ASSERT_NE(nullptr, padded);
  EXPECT_EQ(a, padded->getAction(0));
  ZCDelayTime* delay = dynamic_cast<ZCDelayTime*>(padded->getAction(1));
  ASSERT_NE(nullptr, delay);
  EXPECT_FLOAT_EQ(1.0f, delay->getDuration());
  EXPECT_EQ(b, spawn->getTwo());
  run(spawn, {0, 1, 1});
  EXPECT_EQ((Log{"a(0)", "b(0)", "a(1)", "b(0.5)", "b(1)"}), updatesOnly(log));
  EXPECT_TRUE(spawn->isDone());
}

TEST_F(IntervalTest, SpawnOfEqualDurationsKeepsBoth) {
  Probe* a = Probe::create(1.0f, &log, "a");
  Probe* b = Probe::create(1.0f, &log, "b");
  ZCSpawn* spawn = ZCSpawn::create(a, b, nullptr);
  Hold h(spawn);
  EXPECT_EQ(a, spawn->getOne());
  EXPECT_EQ(b, spawn->getTwo());
  run(spawn, {0});
  EXPECT_EQ((Log{"a.start", "b.start", "a(0)", "b(0)"}), log);
}

TEST_F(IntervalTest, RepeatCompletesEachRunBeforeTheNext) {
  Probe* move = Probe::create(0.5f, &log, "m");
  ZCRepeat* rep = ZCRepeat::create(move, 3);
  Hold h(rep);
  EXPECT_FLOAT_EQ(1.5f, rep->getDuration());
  run(rep, {0, 0.25f});
  EXPECT_EQ((Log{"m.start", "m(0)", "m(0.5)"}), log);
  log.clear();
  rep->step(0.5f);  // jumps over the first boundary: elapsed 0.75
  EXPECT_EQ((Log{"m(1)", "m.stop", "m.start", "m(0.5)"}), log);
  EXPECT_FALSE(rep->isDone());
  log.clear();
  rep->step(0.5f);   // 1.25
  rep->step(0.25f);  // 1.5: the third run completes
  EXPECT_EQ((Log{"m(1)", "m.stop", "m.start", "m(0.5)", "m(1)", "m.stop"}), log);
  EXPECT_TRUE(rep->isDone());
}

TEST_F(IntervalTest, RepeatOfAnInstantRunsItOneTimeFewer) {
  struct Row {
    unsigned int times;
    int calls;
  } rows[] = {{3, 2}, {1, 0}, {0, 0}};
  for (const Row& r : rows) {
    log.clear();
    ZCRepeat* rep = ZCRepeat::create(Call::create(&log, "c"), r.times);
    Hold h(rep);
    run(rep, {0.1f, 0.1f, 0.1f});
    EXPECT_EQ(r.calls, std::count(log.begin(), log.end(), "c!")) << r.times << " times";
    EXPECT_TRUE(rep->isDone()) << r.times << " times";
  }
}

TEST_F(IntervalTest, RepeatForeverCarriesOnlyOneRunsOvershoot) {
  Probe* inner = Probe::create(1.0f, &log, "i");
  ZCRepeatForever* forever = ZCRepeatForever::create(inner);
  Hold h(forever);
  run(forever, {0, 0.5f});
  EXPECT_FALSE(forever->isDone());
  forever->step(3.0f);  // elapsed 3.5: one restart, overshoot 2.5 carried
  EXPECT_FLOAT_EQ(2.5f, inner->getElapsed());
  EXPECT_EQ(2, std::count(log.begin(), log.end(), "i.start"));
  forever->step(0.0f);  // still done: restarts again with overshoot 1.5
  EXPECT_FLOAT_EQ(1.5f, inner->getElapsed());
  forever->step(100.0f);
  EXPECT_FALSE(forever->isDone());
}

TEST_F(IntervalTest, ReverseTimePlaysBackwards) {
  Probe* p = Probe::create(1.0f, &log, "p");
  ZCReverseTime* rev = ZCReverseTime::create(p);
  Hold h(rev);
  run(rev, {0, 0.25f, 0.75f});
  EXPECT_EQ((Log{"p(1)", "p(0.75)", "p(0)"}), updatesOnly(log));
  Hold back(rev->reverse());
  EXPECT_EQ("p#", static_cast<Probe*>(back.o)->name);  // a copy of the inner action
}

TEST_F(IntervalTest, TargetedActionRunsOnItsForcedTarget) {
  Component other;
  Probe* p = Probe::create(1.0f, &log, "p");
  ZCTargetedAction* targeted = ZCTargetedAction::create(&other, p);
  Hold h(targeted);
  targeted->startWithTarget(&component);
  EXPECT_EQ(&other, p->getTarget());
  EXPECT_EQ(&component, targeted->getTarget());
  targeted->step(0);
  targeted->stop();
  EXPECT_EQ(nullptr, p->getTarget());
  EXPECT_EQ(&component, targeted->getTarget());  // its own target stays set
}

TEST_F(IntervalTest, CopiesAreFreshAndOwnCopiesOfTheirActions) {
  Probe* a = Probe::create(1, &log, "a");
  ZCSequence* seq = ZCSequence::create(a, Probe::create(2, &log, "b"), nullptr);
  seq->setTag(7);
  seq->setTreeNodeID(3);
  Hold h(seq);
  run(seq, {0, 0.5f});
  ZCSequence* dup = static_cast<ZCSequence*>(seq->copy());
  Hold d(dup);
  EXPECT_EQ(7, dup->getTag());
  EXPECT_EQ(-1, dup->getTreeNodeID());
  EXPECT_EQ(nullptr, dup->getTarget());
  EXPECT_FLOAT_EQ(0.0f, dup->getElapsed());
  EXPECT_TRUE(dup->isFirstTick());
  EXPECT_FLOAT_EQ(3.0f, dup->getDuration());
  EXPECT_NE(a, dup->getAction(0));
  EXPECT_EQ("a#", static_cast<Probe*>(dup->getAction(0))->name);
  EXPECT_EQ(1, dup->getAction(0)->retainCount());
}

TEST_F(IntervalTest, CompositesReleaseTheirActionsExactlyOnce) {
  int deaths = 0;
  {
    Probe* a = Probe::create(1, &log, "a", &deaths);
    Probe* b = Probe::create(1, &log, "b", &deaths);
    Probe* c = Probe::create(2, &log, "c", &deaths);
    ZCSpawn* spawn = ZCSpawn::create(ZCSequence::create(a, b, nullptr), c, nullptr);
    Hold h(spawn);
    a->retain();  // held elsewhere too: must survive the composite
    EXPECT_EQ(0, deaths);
    h.~Hold();
    h.o = nullptr;
    EXPECT_EQ(2, deaths);
    a->release();
    EXPECT_EQ(3, deaths);
  }
}

TEST_F(IntervalTest, NullOperandsAreReported) {
  std::vector<std::string> reports;
  zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  Probe* a = Probe::create(1, &log, "a");
  Hold h(a);
  EXPECT_EQ(nullptr, ZCSequence::createWithTwoActions(a, nullptr));
  EXPECT_EQ(nullptr, ZCSpawn::createWithTwoActions(nullptr, a));
  EXPECT_EQ(nullptr, ZCRepeatForever::create(nullptr));
  EXPECT_EQ(nullptr, ZCReverseTime::create(nullptr));
  zcSetAssertHandler(nullptr);
  EXPECT_EQ((std::vector<std::string>{"pActionTwo != NULL", "pAction1 != NULL", "pAction != NULL",
                                      "pAction != NULL"}),
            reports);
  EXPECT_EQ(1, a->retainCount());
}

}  // namespace
