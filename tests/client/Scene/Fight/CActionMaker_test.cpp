// The action-script language: every case as the tree it builds (newest
// first), the numbers of a group, the motions' parameters by their effect,
// and scripts that are not well formed.
#include "client/Scene/Fight/ActionMaker/CActionMaker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/Component.h"

using namespace zelframe;

namespace {

std::string seconds(ZCAction* a) {
  // The engine keeps an interval of 0 s as the shortest one.
  float d = static_cast<ZCFiniteTimeAction*>(a)->getDuration();
  char b[32];
  std::snprintf(b, sizeof b, "%g", d < 1e-6f ? 0.0f : d);
  return b;
}

// The tree as text: seq(...), spawn(...), the motions with their durations.
std::string tree(ZCAction* a) {
  if (!a) return "null";
  if (auto* s = dynamic_cast<ZCSequence*>(a))
    return "seq(" + tree(s->getAction(0)) + "," + tree(s->getAction(1)) + ")";
  if (auto* s = dynamic_cast<ZCSpawn*>(a))
    return "spawn(" + tree(s->getOne()) + "," + tree(s->getTwo()) + ")";
  if (dynamic_cast<ZCSwingBy*>(a)) return "swing:" + seconds(a);
  if (dynamic_cast<ZCJumpBy*>(a)) return "jump:" + seconds(a);
  if (dynamic_cast<ZCScaleTo*>(a)) return "scale:" + seconds(a);
  if (dynamic_cast<ZCRotateBy*>(a)) return "rotate:" + seconds(a);
  if (dynamic_cast<ZCDelayTime*>(a)) return "delay:" + seconds(a);
  if (dynamic_cast<ExtraAction*>(a)) return "extra";
  return "?";
}

std::string parse(const char* script) {
  ZCAction* a = CActionMaker::makeActionFromStr(script);
  std::string t = tree(a);
  zcDiscardUnowned(a);
  // Every parse leaves both stacks empty.
  EXPECT_TRUE(CActionMaker::m_Combins.empty()) << script;
  EXPECT_TRUE(CActionMaker::m_Actions.empty()) << script;
  return t;
}

TEST(ActionScript, ScriptsBuildTheirTreesNewestFirst) {
  struct Case {
    const char* script;
    const char* tree;
  } cases[] = {
      {"(B:0.1,0,0,5,1)", "jump:0.1"},
      {"(C:0.5,2,2)", "scale:0.5"},
      {"(D:1,90)", "rotate:1"},
      {"(A:1,10,0,5,2)", "swing:1"},
      {"(Z:1,2)", "null"},
      {"()", "null"},
      {"(:1,2)", "null"},
      // Two groups in sequence: the newer first.
      {"(A:1,10,0,5,2)|(D:1,90)", "seq(rotate:1,swing:1)"},
      // '&' below '|': the sequence joins the two newest, the spawn the rest;
      // the spawn pads its shorter member with a delay.
      {"(C:1,2,2)&(D:1,90)|(B:1,0,0,5,1)", "spawn(seq(jump:1,rotate:1),seq(scale:1,delay:1))"},
      // Three in one sequence chain from the left.
      {"(D:1,1)|(D:2,2)|(D:3,3)", "seq(seq(rotate:3,rotate:2),rotate:1)"},
      // A run of one operator counts once; alternating ones each push.
      {"(D:1,1)||(D:2,2)", "seq(rotate:2,rotate:1)"},
      {"(D:1,1)|&(D:2,2)", "seq(spawn(rotate:2,seq(extra,delay:2)),rotate:1)"},
      // The last capital before the colon counts; other characters between
      // groups are skipped.
      {"(XYC:1,3,3)", "scale:1"},
      {"  x(D:1,90) y ", "rotate:1"},
      {"(C:0.2, 1.5 ,1.5)", "scale:0.2"},
      {"(D)", "rotate:0"},
      {nullptr, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.script), c.tree) << (c.script ? c.script : "(null)");
}

TEST(ActionScript, AGroupsNumbersEndWithOneValue) {
  struct Case {
    const char* text;
    std::vector<float> values;
  } cases[] = {
      {"0.5", {0.5f}},
      {"0.5,", {0.5f, 0}},
      {"", {0}},
      {" 1.5 ,1.5", {1.5f, 1.5f}},
      {"-3,1e2", {-3, 100}},
      {",,", {0, 0, 0}},
      // Past 15 characters a number is cut.
      {"1234567890123456789", {123456789012345.0f}},
  };
  for (const Case& c : cases) {
    int n = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(CActionMaker::parseActionParam(c.text, 0, n), c.values) << '"' << c.text << '"';
  }
}

TEST(ActionScript, MotionsTakeTheirNumbersInOrder) {
  Component c;
  c.setPosition(100, 100);
  ZCAction* scale = CActionMaker::makeActionFromStr("(C:0.5,2,3)");
  scale->retain();
  scale->startWithTarget(&c);
  scale->update(1);
  EXPECT_FLOAT_EQ(c.getScaleX(), 2);
  EXPECT_FLOAT_EQ(c.getScaleY(), 3);
  scale->release();
  ZCAction* turn = CActionMaker::makeActionFromStr("(D:1,90)");
  turn->retain();
  turn->startWithTarget(&c);
  turn->update(1);
  EXPECT_EQ(c.getRotateAngle(), 90);
  turn->release();
  // One hop of height 5 over 30 pixels (whole pixels of 30.9): 5 off its
  // line half-way, on it at the end.
  ZCAction* hop = CActionMaker::makeActionFromStr("(B:0.1,30.9,0,5,1)");
  hop->retain();
  hop->startWithTarget(&c);
  hop->update(0.5f);
  EXPECT_EQ(std::abs(c.getY() - 100), 5);
  EXPECT_EQ(c.getX(), 115);
  hop->update(1);
  EXPECT_EQ(c.getX(), 130);
  EXPECT_EQ(c.getY(), 100);
  hop->release();
}

TEST(ActionScript, ScriptsThatAreNotWellFormedGiveWhatTheyCan) {
  struct Case {
    const char* script;
    const char* tree;
  } cases[] = {
      {"(B:0.1,0,0", "null"},  // no closing parenthesis
      {"(D:1,90)|(B:0.1,0", "seq(rotate:1,extra)"},
      {"(B:1)", "jump:1"},               // missing numbers are 0
      {"(D:1,90)(D:2,45)", "rotate:2"},  // no operator: the newest
      {"||&", "null"},                   // operators without groups
      // The spawn finds no action the sequence below it does not need.
      {"(D:1,90)|||&&", "seq(rotate:1,extra)"},
      {"(A:1,0,0,5,-3)", "swing:1"},  // a negative count is none
      {"(A:1,0,0,5,1e30)", "swing:1"},
      {"(B:nan,0,0,1,1)", "jump:0"},
      {"(C:inf,1,1)", "scale:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.script), c.tree) << c.script;
  // Huge numbers are capped: a rotation stays within whole degrees.
  Component c;
  ZCAction* spin = CActionMaker::makeActionFromStr("(D:1,33333333333333)");
  spin->retain();
  spin->startWithTarget(&c);
  spin->update(1);
  EXPECT_EQ(c.getRotateAngle(), 1000000);
  spin->release();
  // What a script leaves over never joins the next one.
  parse("(D:1,90)(D:2,45)(D:3,10)");
  EXPECT_EQ(parse("(C:1,2,2)|"), "seq(scale:1,extra)");
}

}  // namespace
