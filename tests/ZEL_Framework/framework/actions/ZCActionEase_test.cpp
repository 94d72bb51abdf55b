#include "ZEL_Framework/framework/actions/ZCActionEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/ZEL_Framework/framework/actions/ActionProbes.h"
#include "tests/ZEL_Framework/framework/actions/ActionStreams.h"

using namespace zelframe;
using namespace actiontest;

namespace {

// The curves written out again from their definitions, in double
// precision, to check the engine's single-precision ones against.
const double kPi = 3.14159265358979;

double bounceRef(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

double elasticRef(double t, double p, int kind) {
  if (t == 0 || t == 1) return t;
  double s = p / 4;
  if (kind == 0) return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p);
  if (kind == 1) return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
  double u = 2 * t - 1;
  if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * 2 * kPi / p);
  return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
}

struct Curve {
  const char* name;
  std::function<ZCActionInterval*(ZCActionInterval*)> make;
  std::function<double(double)> f;
};

std::vector<Curve> curves() {
  const double s1 = 1.70158, s2 = 1.70158 * 1.525;
  return {
      {"EaseIn r2", [](ZCActionInterval* a) { return ZCEaseIn::create(a, 2); },
       [](double t) { return t * t; }},
      {"EaseOut r2", [](ZCActionInterval* a) { return ZCEaseOut::create(a, 2); },
       [](double t) { return std::sqrt(t); }},
      {"EaseInOut r3", [](ZCActionInterval* a) { return ZCEaseInOut::create(a, 3); },
       [](double t) { return t < 0.5 ? 0.5 * std::pow(2 * t, 3) : 1 - 0.5 * std::pow(2 - 2 * t, 3); }},
      {"ExponentialIn", [](ZCActionInterval* a) { return ZCEaseExponentialIn::create(a); },
       [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)) - 0.001; }},
      {"ExponentialOut", [](ZCActionInterval* a) { return ZCEaseExponentialOut::create(a); },
       [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
      {"ExponentialInOut", [](ZCActionInterval* a) { return ZCEaseExponentialInOut::create(a); },
       [](double t) {
         return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
       }},
      {"SineIn", [](ZCActionInterval* a) { return ZCEaseSineIn::create(a); },
       [](double t) { return 1 - std::cos(t * kPi / 2); }},
      {"SineOut", [](ZCActionInterval* a) { return ZCEaseSineOut::create(a); },
       [](double t) { return std::sin(t * kPi / 2); }},
      {"SineInOut", [](ZCActionInterval* a) { return ZCEaseSineInOut::create(a); },
       [](double t) { return -0.5 * (std::cos(t * kPi) - 1); }},
      {"ElasticIn p0.3", [](ZCActionInterval* a) { return ZCEaseElasticIn::create(a); },
       [](double t) { return elasticRef(t, 0.3, 0); }},
      {"ElasticOut p0.4", [](ZCActionInterval* a) { return ZCEaseElasticOut::create(a, 0.4f); },
       [](double t) { return elasticRef(t, 0.4, 1); }},
      {"ElasticInOut p0.3", [](ZCActionInterval* a) { return ZCEaseElasticInOut::create(a); },
       [](double t) { return elasticRef(t, 0.3, 2); }},
      {"BounceIn", [](ZCActionInterval* a) { return ZCEaseBounceIn::create(a); },
       [](double t) { return 1 - bounceRef(1 - t); }},
      {"BounceOut", [](ZCActionInterval* a) { return ZCEaseBounceOut::create(a); },
       [](double t) { return bounceRef(t); }},
      {"BounceInOut", [](ZCActionInterval* a) { return ZCEaseBounceInOut::create(a); },
       [](double t) {
         return t < 0.5 ? 0.5 * (1 - bounceRef(1 - 2 * t)) : 0.5 * bounceRef(2 * t - 1) + 0.5;
       }},
      {"BackIn", [](ZCActionInterval* a) { return ZCEaseBackIn::create(a); },
       [=](double t) { return t * t * ((s1 + 1) * t - s1); }},
      {"BackOut", [](ZCActionInterval* a) { return ZCEaseBackOut::create(a); },
       [=](double t) { return (t - 1) * (t - 1) * ((s1 + 1) * (t - 1) + s1) + 1; }},
      {"BackInOut", [](ZCActionInterval* a) { return ZCEaseBackInOut::create(a); },
       [=](double t) {
         double u = 2 * t;
         if (u < 1) return 0.5 * u * u * ((s2 + 1) * u - s2);
         u -= 2;
         return 0.5 * u * u * ((s2 + 1) * u + s2) + 1;
       }},
      {"plain ease", [](ZCActionInterval* a) { return ZCActionEase::create(a); }, [](double t) { return t; }},
  };
}

TEST(EaseCurveTest, EveryCurveMatchesItsFormulaThroughTheInnerAction) {
  const double points[] = {0, 0.05, 0.1, 0.2, 0.3, 0.36, 0.42, 0.5, 0.63, 0.7, 0.75, 0.8, 0.9, 0.95, 1};
  Log log;
  for (const Curve& c : curves()) {
    Probe* inner = Probe::create(2.0f, &log, "inner");
    ZCActionInterval* ease = c.make(inner);
    Hold h(ease);
    ASSERT_NE(nullptr, ease) << c.name;
    EXPECT_FLOAT_EQ(2.0f, ease->getDuration()) << c.name;
    ease->startWithTarget(nullptr);
    for (double t : points) {
      ease->update(static_cast<float>(t));
      EXPECT_NEAR(c.f(t), inner->last, 2e-5) << c.name << " at t = " << t;
    }
  }
}

TEST(EaseCurveTest, EndPointsThatCallersRelyOn) {
  EXPECT_EQ(0.0f, ease::exponentialIn(0));
  EXPECT_FLOAT_EQ(0.999f, ease::exponentialIn(1));
  EXPECT_EQ(1.0f, ease::exponentialOut(1));
  EXPECT_EQ(1.0f, ease::backOut(1));
  EXPECT_EQ(0.0f, ease::backIn(0));
  for (float p : {0.3f, 0.45f}) {
    EXPECT_EQ(0.0f, ease::elasticIn(0, p));
    EXPECT_EQ(1.0f, ease::elasticOut(1, p));
  }
  EXPECT_FLOAT_EQ(1.0f, ease::bounceOut(1));
  EXPECT_FLOAT_EQ(0.0f, ease::bounceIn(0));
}

TEST(EaseCurveTest, BackCurvesOvershoot) {
  float lowest = 1, lowestAt = 0, highest = 0;
  float zeroAt = -1;
  for (int i = 1; i < 1000; ++i) {
    float t = i / 1000.0f;
    float v = ease::backIn(t);
    if (v < lowest) {
      lowest = v;
      lowestAt = t;
    }
    if (zeroAt < 0 && t > 0.5f && v >= 0) zeroAt = t;
    highest = std::max(highest, ease::backOut(t));
  }
  EXPECT_NEAR(-0.1f, lowest, 0.001f);
  EXPECT_NEAR(0.42f, lowestAt, 0.01f);
  EXPECT_NEAR(0.63f, zeroAt, 0.01f);
  EXPECT_GT(highest, 1.05f);
}

TEST(EaseCurveTest, ElasticInOutWithPeriodZeroUsesAndKeepsTheDefault) {
  Log log;
  Probe* inner = Probe::create(1, &log, "i");
  ZCEaseElasticInOut* ease = ZCEaseElasticInOut::create(inner, 0);
  Hold h(ease);
  ease->startWithTarget(nullptr);
  ease->update(0.3f);
  EXPECT_EQ(0.45000002f, ease->getPeriod());
  EXPECT_NEAR(elasticRef(0.3, 0.45000002, 2), inner->last, 2e-5);
}

TEST(EaseActionTest, StartsStepsAndStopsTheInnerActionOnItsTarget) {
  Log log;
  Probe* inner = Probe::create(1, &log, "i");
  ZCEaseIn* ease = ZCEaseIn::create(inner, 2);
  Hold h(ease);
  ease->startWithTarget(nullptr);
  ease->step(0.1f);
  ease->step(0.5f);
  ease->step(0.5f);
  EXPECT_TRUE(ease->isDone());
  ease->stop();
  EXPECT_EQ((Log{"i.start", "i(0)", "i(0.25)", "i(1)", "i.stop"}), log);
  EXPECT_EQ(nullptr, ZCEaseIn::create(nullptr, 2));
  EXPECT_EQ(nullptr, ZCEaseBounceOut::create(nullptr));
}

TEST(EaseActionTest, ReversesIntoTheirCounterpartsOverTheReversedInner) {
  Log log;
  struct Row {
    const char* name;
    ZCActionInterval* ease;
    std::function<bool(ZCFiniteTimeAction*)> check;
  } rows[] = {
      {"EaseIn", ZCEaseIn::create(Probe::create(1, &log, "a"), 2),
       [](ZCFiniteTimeAction* r) {
         auto* e = dynamic_cast<ZCEaseIn*>(r);
         return e && e->getRate() == 0.5f;
       }},
      {"EaseOut", ZCEaseOut::create(Probe::create(1, &log, "a"), 4),
       [](ZCFiniteTimeAction* r) {
         auto* e = dynamic_cast<ZCEaseOut*>(r);
         return e && e->getRate() == 0.25f;
       }},
      {"EaseInOut", ZCEaseInOut::create(Probe::create(1, &log, "a"), 3),
       [](ZCFiniteTimeAction* r) {
         auto* e = dynamic_cast<ZCEaseInOut*>(r);
         return e && e->getRate() == 3.0f;
       }},
      {"ExponentialIn", ZCEaseExponentialIn::create(Probe::create(1, &log, "a")),
       [](ZCFiniteTimeAction* r) { return dynamic_cast<ZCEaseExponentialOut*>(r) != nullptr; }},
      {"SineOut", ZCEaseSineOut::create(Probe::create(1, &log, "a")),
       [](ZCFiniteTimeAction* r) { return dynamic_cast<ZCEaseSineIn*>(r) != nullptr; }},
      {"ElasticIn", ZCEaseElasticIn::create(Probe::create(1, &log, "a"), 0.6f),
       [](ZCFiniteTimeAction* r) {
         auto* e = dynamic_cast<ZCEaseElasticOut*>(r);
         return e && e->getPeriod() == 0.6f;
       }},
      {"BounceIn", ZCEaseBounceIn::create(Probe::create(1, &log, "a")),
       [](ZCFiniteTimeAction* r) { return dynamic_cast<ZCEaseBounceOut*>(r) != nullptr; }},
      {"BackInOut", ZCEaseBackInOut::create(Probe::create(1, &log, "a")),
       [](ZCFiniteTimeAction* r) { return dynamic_cast<ZCEaseBackInOut*>(r) != nullptr; }},
  };
  for (Row& row : rows) {
    Hold h(row.ease);
    ZCFiniteTimeAction* reversed = row.ease->reverse();
    Hold r(reversed);
    EXPECT_TRUE(row.check(reversed)) << row.name;
    auto* inner = dynamic_cast<Probe*>(static_cast<ZCActionEase*>(reversed)->getInnerAction());
    ASSERT_NE(nullptr, inner) << row.name;
    EXPECT_EQ("a'", inner->name) << row.name;
  }
  Hold plain(ZCEaseElastic::create(Probe::create(1, &log, "a")));
  EXPECT_EQ(nullptr, static_cast<ZCEaseElastic*>(plain.o)->reverse());
}

TEST(EaseActionTest, CopyKeepsClassParameterAndCopiesTheInner) {
  Log log;
  Probe* inner = Probe::create(1.5f, &log, "a");
  ZCEaseInOut* ease = ZCEaseInOut::create(inner, 3);
  ease->setTag(4);
  Hold h(ease);
  ZCEaseInOut* dup = dynamic_cast<ZCEaseInOut*>(static_cast<ZelObject*>(ease->copy()));
  ASSERT_NE(nullptr, dup);
  Hold d(dup);
  EXPECT_EQ(3.0f, dup->getRate());
  EXPECT_EQ(4, dup->getTag());
  EXPECT_FLOAT_EQ(1.5f, dup->getDuration());
  EXPECT_NE(inner, dup->getInnerAction());
  EXPECT_EQ(1, dup->getInnerAction()->retainCount());
  ZCEaseElasticOut* el = ZCEaseElasticOut::create(Probe::create(1, &log, "b"), 0.7f);
  Hold e(el);
  Hold ec(el->copy());
  EXPECT_EQ(0.7f, dynamic_cast<ZCEaseElasticOut*>(ec.o)->getPeriod());
}

TEST(EaseStreamTest, RateRecordIsReadInThousandths) {
  MakerScope maker;
  // One child (a 1000 ms delay), then the rate 2000.
  RecordStream rec(Bytes().i8(1).i8(21).i32(1000).i32(2000));
  ZCEaseOut* node = ZCEaseOut::create(ZCActionInterval::create(0), 0.5f);
  Hold h(node);
  node->InputStream(rec.stream(), 0, nullptr);
  EXPECT_EQ(2.0f, node->getRate());
  ASSERT_FALSE(node->getChilds().empty());
  ASSERT_EQ(1u, node->getChilds().size());
  ZCEaseOut* built = dynamic_cast<ZCEaseOut*>(node->newZCActionFromChilds());
  ASSERT_NE(nullptr, built);
  Hold b(built);
  EXPECT_EQ(2.0f, built->getRate());
  EXPECT_FLOAT_EQ(1.0f, built->getDuration());
  EXPECT_NE(nullptr, dynamic_cast<ZCDelayTime*>(built->getInnerAction()));
}

TEST(EaseStreamTest, PeriodRecordAndParameterlessRecords) {
  MakerScope maker;
  RecordStream rec(Bytes().i8(1).i8(21).i32(500).i32(450).i8(1).i8(21).i32(250).i8(0));
  ZCEaseElasticIn* el = ZCEaseElasticIn::create(ZCActionInterval::create(0));
  Hold h(el);
  el->InputStream(rec.stream(), 0, nullptr);
  EXPECT_FLOAT_EQ(0.45f, el->getPeriod());
  ZCEaseSineIn* sine = ZCEaseSineIn::create(ZCActionInterval::create(0));
  Hold s(sine);
  sine->InputStream(rec.stream(), 0, nullptr);
  ASSERT_FALSE(sine->getChilds().empty());
  EXPECT_EQ(1u, sine->getChilds().size());
  signed char next = 7;
  rec.stream() >> next;
  EXPECT_EQ(0, next);  // nothing read past the sine's child list
}

TEST(EaseTreeTest, CopyOfATreeKeepsNumbersAndParameter) {
  MakerScope maker;
  RecordStream rec(Bytes().i8(1).i8(21).i32(300).i32(1500));
  ZCAction::treeNodeIndex = 0;
  ZCEaseIn* node = ZCEaseIn::create(ZCActionInterval::create(0), 0.5f);
  Hold h(node);
  node->InputStream(rec.stream(), 0, nullptr);
  node->setTreeNodeID(ZCAction::treeNodeIndex);
  ZCAction::treeNodeIndex = 0;
  ZCEaseIn* dup = dynamic_cast<ZCEaseIn*>(node->getCopyChilds());
  ASSERT_NE(nullptr, dup);
  Hold d(dup);
  EXPECT_EQ(1.5f, dup->getRate());
  EXPECT_EQ(1, dup->getTreeNodeID());
  ASSERT_FALSE(dup->getChilds().empty());
  EXPECT_EQ(0, dup->getChilds().front()->getTreeNodeID());
  Hold leaf(ZCEaseIn::create(ZCActionInterval::create(0), 1));
  EXPECT_EQ(nullptr, static_cast<ZCAction*>(leaf.o)->newZCActionFromChilds());  // no children
}

}  // namespace
