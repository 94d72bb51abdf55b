// Motion and appearance actions: exact positions, angles, scales, alphas and
// colours at chosen times, stacking, restarts and package records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "base/util/zel_ifstream.h"
#include "support/fs/TestDir.h"

using namespace zelframe;

namespace {

// Big-endian record bytes in a file, opened as the engine's reader.
class Record {
 public:
  Record& i32(int v) {
    for (int s = 24; s >= 0; s -= 8) bytes_.push_back((char)((unsigned)v >> s));
    return *this;
  }
  Record& u16(unsigned v) {
    bytes_.push_back((char)(v >> 8));
    bytes_.push_back((char)v);
    return *this;
  }
  Record& raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // Reads the record into `a` and returns the bytes left unread.
  long into(ZCAction* a) {
    const std::string path = zeltest::testFile("motion_record.bin");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes_.data(), 1, bytes_.size(), f);
    std::fclose(f);
    zel_ifstream in(path.c_str());
    a->InputStream(in, 0, nullptr);
    const long left = (long)bytes_.size() - in.tell();
    in.close();
    std::remove(path.c_str());
    return left;
  }

 private:
  std::vector<char> bytes_;
};

}  // namespace

TEST(MotionActions, MoveByMovesInWholePixelsAndMarksDirty) {
  Component c;
  c.initBound(10, 20, 5, 5);
  ZCMoveBy* m = ZCMoveBy::create(1.0f, opoint(3, -7));
  m->startWithTarget(&c);
  struct Case {
    float t;
    int x, y;
  } cases[] = {{0, 10, 20}, {0.25f, 10, 19}, {0.5f, 11, 17}, {0.99f, 12, 14}, {1, 13, 13}};
  for (const Case& k : cases) {
    c.clearFreshRect();
    m->update(k.t);
    EXPECT_EQ(c.getX(), k.x) << k.t;
    EXPECT_EQ(c.getY(), k.y) << k.t;
  }
  // moveTo marked the area it left and the one it entered.
  EXPECT_LT(c.getFreshSX(), 0);
  delete m;
}

TEST(MotionActions, TwoMovesRunTogetherStack) {
  Component c;
  c.initBound(5, 5, 10, 10);
  c.runAction(ZCMoveBy::create(1.0f, opoint(100, 0)));
  c.runAction(ZCMoveBy::create(1.0f, opoint(0, 100)));
  ZCActionManager* mgr = ZelNode::sharedActionManager();
  mgr->update(0.1f);  // first tick: time dropped
  for (int i = 0; i < 4; i++) mgr->update(0.25f);
  EXPECT_EQ(c.getX(), 105);
  EXPECT_EQ(c.getY(), 105);
  EXPECT_EQ(mgr->numberOfRunningActionsInTarget(&c), 0u);
}

TEST(MotionActions, MoveToAimsAtItsEndFromWhereverItStarts) {
  Component c;
  c.setPosition(50, 60);
  ZCMoveTo* m = ZCMoveTo::create(2.0f, opoint(150, 0));
  m->startWithTarget(&c);
  m->update(0.5f);
  EXPECT_EQ(c.getX(), 100);
  EXPECT_EQ(c.getY(), 30);
  m->update(1);
  EXPECT_EQ(c.getX(), 150);
  // Reverse of a started move-to goes back by the delta it used.
  ZCFiniteTimeAction* r = m->reverse();
  ZCMoveBy* rb = dynamic_cast<ZCMoveBy*>(r);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->getPositionDelta().ix, -100);
  EXPECT_EQ(rb->getPositionDelta().iy, 60);
  delete r;
  delete m;
}

TEST(MotionActions, JumpHopsAndReturnsBetweenHops) {
  Component c;
  c.setPosition(0, 100);
  ZCJumpBy* j = ZCJumpBy::create(1.0f, opoint(0, 0), 50, 2);
  j->startWithTarget(&c);
  struct Case {
    float t;
    int y;
  } cases[] = {{0, 100}, {0.25f, 150}, {0.5f, 100}, {0.75f, 150}, {1, 100}};
  for (const Case& k : cases) {
    j->update(k.t);
    EXPECT_EQ(c.getY(), k.y) << k.t;
    EXPECT_EQ(c.getX(), 0);
  }
  delete j;

  // A swing hops sideways.
  c.setPosition(0, 0);
  ZCSwingBy* s = ZCSwingBy::create(1.0f, opoint(0, 40), 10, 1);
  s->startWithTarget(&c);
  s->update(0.5f);
  EXPECT_EQ(c.getX(), 10);
  EXPECT_EQ(c.getY(), 20);
  delete s;
}

TEST(MotionActions, JumpToRestartedAimsAtTheSameEnd) {
  Component c;
  c.setPosition(50, 0);
  ZCJumpTo* j = ZCJumpTo::create(1.0f, opoint(100, 0), 0, 1);
  j->startWithTarget(&c);
  j->update(1);
  j->stop();
  EXPECT_EQ(c.getX(), 100);
  j->startWithTarget(&c);  // as a repeat does
  j->update(0.5f);
  j->update(1);
  EXPECT_EQ(c.getX(), 100);
  // A copy aims at the same end too.
  c.setPosition(0, 0);
  ZCJumpTo* k = static_cast<ZCJumpTo*>(j->copy());
  k->startWithTarget(&c);
  k->update(1);
  EXPECT_EQ(c.getX(), 100);
  delete k;
  delete j;
}

TEST(MotionActions, RotateToTakesTheShorterWay) {
  struct Case {
    int from;
    float to;
    int half, end;
  } cases[] = {
      {350, 10, 360, 370},     // +20, not -340
      {-350, 10, -350, -350},  // diff 360 corrected to 0
      {10, 350, 0, -10},       // -20
      {720, 90, 45, 90},       // start reduced to 0
  };
  for (const Case& k : cases) {
    Component c;
    c.setRotateAngle(k.from);
    ZCRotateTo* r = ZCRotateTo::create(1.0f, k.to);
    r->startWithTarget(&c);
    r->update(0.5f);
    EXPECT_EQ(c.getRotateAngle(), k.half) << k.from << " -> " << k.to;
    r->update(1);
    EXPECT_EQ(c.getRotateAngle(), k.end) << k.from << " -> " << k.to;
    EXPECT_EQ(r->reverse(), nullptr);
    delete r;
  }
  Component c;
  c.setRotateAngle(30);
  ZCRotateBy* b = ZCRotateBy::create(1.0f, -45);
  b->startWithTarget(&c);
  b->update(0.5f);
  EXPECT_EQ(c.getRotateAngle(), 7);  // 30 - 22.5 truncated
  delete b;
}

TEST(MotionActions, ScaleAnchorsLoadedAboutTheCentreCreatedAboutTheExistingOne) {
  Component c;
  c.setSize(40, 20);
  c.setScaleCenter(3, 4);
  ZCScaleTo* made = ZCScaleTo::create(1.0f, 2.0f);
  made->startWithTarget(&c);
  made->update(0.5f);
  EXPECT_FLOAT_EQ(c.getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(c.getScaleY(), 1.5f);
  EXPECT_EQ(c.getScaleCX(), 3);
  EXPECT_EQ(c.getScaleCY(), 4);
  delete made;

  ZCScaleTo* loaded = new ZCScaleTo();
  EXPECT_EQ(Record().i32(500).i32(3000).i32(500).into(loaded), 0);
  EXPECT_FLOAT_EQ(loaded->getDuration(), 0.5f);
  loaded->startWithTarget(&c);  // from 1.5
  loaded->update(1);
  EXPECT_FLOAT_EQ(c.getScaleX(), 3.0f);
  EXPECT_FLOAT_EQ(c.getScaleY(), 0.5f);
  EXPECT_EQ(c.getScaleCX(), 20);
  EXPECT_EQ(c.getScaleCY(), 10);
  delete loaded;

  // Scale-by multiplies the start; its reverse divides.
  c.setScale(2.0f);
  ZCScaleBy* by = ZCScaleBy::create(1.0f, 3.0f, 0.5f);
  by->startWithTarget(&c);
  by->update(1);
  EXPECT_FLOAT_EQ(c.getScaleX(), 6.0f);
  EXPECT_FLOAT_EQ(c.getScaleY(), 1.0f);
  ZCFiniteTimeAction* back = by->reverse();
  back->startWithTarget(&c);
  back->update(1);
  EXPECT_FLOAT_EQ(c.getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(c.getScaleY(), 2.0f);
  delete back;
  delete by;
}

TEST(MotionActions, BlinkSlicesAndRestoresVisibility) {
  Component c;
  ZCBlink* b = ZCBlink::create(1.0f, 5);
  b->startWithTarget(&c);
  struct Case {
    float t;
    bool visible;
  } cases[] = {{0.05f, false}, {0.15f, true}, {0.25f, false}, {0.35f, true}, {0.85f, false}, {0.95f, true}};
  for (const Case& k : cases) {
    b->update(k.t);
    EXPECT_EQ(c.isVisible(), k.visible) << k.t;
  }
  b->update(0.05f);
  EXPECT_FALSE(c.isVisible());
  b->stop();
  EXPECT_TRUE(c.isVisible());
  delete b;
}

TEST(MotionActions, FadesWriteAlpha) {
  Component c;
  ZCFadeIn* in = ZCFadeIn::create(1.0f);
  in->startWithTarget(&c);
  in->update(0.25f);
  EXPECT_FLOAT_EQ(c.getAlpha(), 0.25f);
  ZCFiniteTimeAction* out = in->reverse();
  ASSERT_NE(dynamic_cast<ZCFadeOut*>(out), nullptr);
  out->startWithTarget(&c);
  out->update(0.25f);
  EXPECT_FLOAT_EQ(c.getAlpha(), 0.75f);
  delete out;
  delete in;

  c.setAlpha(1.0f);
  ZCFadeTo* to = ZCFadeTo::create(1.0f, 128);
  to->startWithTarget(&c);
  to->update(1);
  EXPECT_FLOAT_EQ(c.getAlpha(), 128.0f / 255.0f);
  delete to;

  ZCFadeTo* loaded = new ZCFadeTo();
  Record().i32(1000).i32(0x1FF).into(loaded);  // only the low 8 bits count
  c.setAlpha(0.0f);
  loaded->startWithTarget(&c);
  loaded->update(1);
  EXPECT_FLOAT_EQ(c.getAlpha(), 1.0f);
  delete loaded;
}

TEST(MotionActions, ColourAndTintActions) {
  Component c;
  c.setFrontColor((int)0xFF000000);
  ZCClolorTo* col = ZCClolorTo::create(1.0f, 0x00FF8040);
  col->startWithTarget(&c);
  col->update(0.5f);
  EXPECT_EQ((unsigned)c.getFrontColor(), 0xFF7F4020u);
  col->stop();
  EXPECT_EQ(c.getFrontColor(), 0x00FF8040);  // as given, alpha byte included
  delete col;

  ZCTintTo* tint = ZCTintTo::create(1.0f, 0, 0, 255);
  tint->startWithTarget(&c);  // from white
  tint->update(0.5f);
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFF7F7FFFu);
  EXPECT_TRUE(c.isTexColorEnabled());
  delete tint;

  c.setTexColor((int)0xFF102030);
  ZCTintBy* by = ZCTintBy::create(1.0f, 300, -100, 16);
  by->startWithTarget(&c);
  by->update(1);
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFFFF0040u);  // clamped, no spill
  delete by;

  ZCTintDelay* hold = ZCTintDelay::create(1.0f, 1, 2, 3);
  hold->startWithTarget(&c);
  hold->update(0);
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFF010203u);
  hold->update(0.9f);
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFF010203u);
  hold->stop();
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFFFFFFFFu);
  // Destroying a running one restores the component as well.
  hold->startWithTarget(&c);
  hold->update(0.5f);
  delete hold;
  EXPECT_EQ((unsigned)c.getTexColor(), 0xFFFFFFFFu);
}

TEST(MotionActions, RoundByCirclesItsCentre) {
  Component c;
  c.setRotateAngle(0);
  ZCRoundBy* r = ZCRoundBy::create(2.0f, opoint(200, 300), 100, 360, 0, 0);
  r->startWithTarget(&c);
  struct Case {
    float t;
    int x, y;
  } cases[] = {{0, 100, 300}, {0.25f, 200, 200}, {0.5f, 300, 300}, {0.75f, 200, 400}, {1, 100, 300}};
  for (const Case& k : cases) {
    r->update(k.t);
    EXPECT_NEAR(c.getX(), k.x, 1) << k.t;
    EXPECT_NEAR(c.getY(), k.y, 1) << k.t;
  }
  EXPECT_EQ(c.getRotateAngle(), 0);
  delete r;

  // Shrinking radius, self rotation about the centre.
  Component d;
  d.setSize(10, 20);
  ZCRoundBy* s = ZCRoundBy::create(1.0f, opoint(0, 0), 50, 0, 90, -100);
  s->startWithTarget(&d);
  s->update(0);
  s->update(0.25f);
  EXPECT_FLOAT_EQ(s->getCurrentRadius(), 25.0f);
  EXPECT_EQ(d.getX(), -25);
  EXPECT_NEAR(d.getRotateAngle(), 22, 1);
  EXPECT_EQ(d.getRotateX(), 5);
  EXPECT_EQ(d.getRotateY(), 10);
  s->update(1);
  EXPECT_FLOAT_EQ(s->getCurrentRadius(), 0.0f);  // never below 0
  delete s;
}

TEST(MotionActions, RoundByRestartedBeginsItsOrbitAgain) {
  Component c;
  ZCRoundBy* r = ZCRoundBy::create(1.0f, opoint(0, 0), 100, 90, 0, 0);
  r->startWithTarget(&c);
  r->update(0);
  r->update(1);
  EXPECT_NEAR(c.getX(), 0, 1);
  EXPECT_NEAR(c.getY(), -100, 1);
  r->stop();
  r->startWithTarget(&c);  // as a repeat does
  r->update(0);
  EXPECT_NEAR(c.getX(), -100, 1);
  EXPECT_NEAR(c.getY(), 0, 1);
  delete r;
}

TEST(MotionActions, PackageRecords) {
  ZCMoveBy* m = new ZCMoveBy();
  EXPECT_EQ(Record().i32(1500).i32(3500).i32(-2999).into(m), 0);
  EXPECT_FLOAT_EQ(m->getDuration(), 1.5f);
  EXPECT_EQ(m->getPositionDelta().ix, 3);  // thousandths truncated
  EXPECT_EQ(m->getPositionDelta().iy, -2);
  delete m;

  ZCMoveTo* t = new ZCMoveTo();
  Record().i32(0).i32(10000).i32(20000).into(t);
  EXPECT_FLOAT_EQ(t->getDuration(), kZCMinimumDuration);  // duration rule
  EXPECT_EQ(t->getEndPosition().ix, 10);
  delete t;

  Component c;
  c.setSize(30, 10);
  ZCRotateTo* r = new ZCRotateTo();
  Record().i32(1000).i32(90000).into(r);
  EXPECT_FLOAT_EQ(r->getAnchorX(), 0.5f);
  r->startWithTarget(&c);
  r->update(1);
  EXPECT_EQ(c.getRotateAngle(), -90);  // package angles turn the other way
  EXPECT_EQ(c.getRotateX(), 15);
  EXPECT_EQ(c.getRotateY(), 5);
  delete r;

  // A negative hop count is malformed: it gives no hops rather than billions.
  ZCJumpBy* j = new ZCJumpBy();
  Record().i32(1000).i32(0).i32(0).i32(50000).i32(-3).into(j);
  c.setPosition(0, 0);
  j->startWithTarget(&c);
  j->update(0.25f);
  EXPECT_EQ(c.getY(), 0);
  delete j;

  // A record cut short leaves zeros, never garbage.
  ZCBlink* b = new ZCBlink();
  Record().i32(2000).into(b);
  EXPECT_FLOAT_EQ(b->getDuration(), 2.0f);
  delete b;
}

TEST(MotionActions, CopiesCarryParametersNotRunningState) {
  Component c;
  c.setPosition(0, 0);
  ZCMoveBy* m = ZCMoveBy::create(1.0f, opoint(10, 0));
  m->setTag(7);
  m->startWithTarget(&c);
  m->update(0.5f);
  ZCMoveBy* k = static_cast<ZCMoveBy*>(m->copy());
  EXPECT_EQ(k->getTag(), 7);
  EXPECT_FLOAT_EQ(k->getDuration(), 1.0f);
  EXPECT_EQ(k->getTarget(), nullptr);
  EXPECT_TRUE(k->isFirstTick());
  k->startWithTarget(&c);  // from (5, 0)
  k->update(1);
  EXPECT_EQ(c.getX(), 15);
  delete k;
  delete m;

  ZCRotateTo* r = ZCRotateTo::create(1.0f, 90);
  r->setAnchor(0.5f, 0.5f);
  ZCRotateTo* rc = static_cast<ZCRotateTo*>(r->copy());
  EXPECT_FLOAT_EQ(rc->getAnchorX(), 0.5f);
  delete rc;
  delete r;
}
