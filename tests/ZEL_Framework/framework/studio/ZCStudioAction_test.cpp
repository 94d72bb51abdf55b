// Action type codes of packages and the component-bound actions: what each
// code makes, trees read from a combiner record, and components placed in,
// and taken out of, their target.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "ZEL_Framework/framework/studio/ZCActionData.h"
#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "support/package/PackageDir.h"
#include "tests/ZEL_Framework/framework/actions/ActionProbes.h"
#include "tests/ZEL_Framework/framework/actions/FreedTargets.h"

using namespace zelframe;
using namespace zeltest;

namespace {

// Deletes an action nobody retained.
void discard(ZCAction* a) { zcDiscardUnowned(a); }

TEST(ActionTypeCodes, EachCodeMakesItsClass) {
  struct Case {
    int code;
    const std::type_info& type;
  };
  const Case cases[] = {
      {1, typeid(ZCSequence)},
      {2, typeid(ZCSpawn)},
      {3, typeid(ZCRepeat)},
      {4, typeid(ZCReverseTime)},
      {5, typeid(ZCRepeatForever)},
      {6, typeid(ZCSpeed)},
      {7, typeid(ZCMoveTo)},
      {8, typeid(ZCMoveBy)},
      {9, typeid(ZCScaleTo)},
      {10, typeid(ZCScaleBy)},
      {11, typeid(ZCFadeIn)},
      {12, typeid(ZCFadeOut)},
      {13, typeid(ZCFadeTo)},
      {14, typeid(ZCJumpBy)},
      {15, typeid(ZCJumpTo)},
      {16, typeid(ZCRotateBy)},
      {17, typeid(ZCRotateTo)},
      {20, typeid(ZCBlink)},
      {21, typeid(ZCDelayTime)},
      {23, typeid(ZCHide)},
      {24, typeid(ZCShow)},
      {25, typeid(ZCPlace)},
      {26, typeid(ZCToggleVisibility)},
      {27, typeid(ZCEaseBackIn)},
      {32, typeid(ZCEaseBounceOut)},
      {35, typeid(ZCEaseElasticOut)},
      {39, typeid(ZCEaseIn)},
      {44, typeid(ZCEaseSineOut)},
      {45, typeid(ZCCallFuncNormal)},
      {46, typeid(ZCStudioAction)},
      {47, typeid(SuperZCAction)},
      {48, typeid(ZCRoundBy)},
  };
  for (const Case& c : cases) {
    ZCAction* a = ZCActionData::getDefaultZCActionByClassType(static_cast<signed char>(c.code));
    ASSERT_NE(a, nullptr) << c.code;
    EXPECT_TRUE(typeid(*a) == c.type) << c.code;
    discard(a);
  }
  for (int code : {0, 18, 19, 22, 49, 100, 127, -1, -100}) {
    EXPECT_EQ(ZCActionData::getDefaultZCActionByClassType(static_cast<signed char>(code)), nullptr) << code;
  }
  ZCAction* d1 = ZCActionData::getDefaultZCActionByClassType(21);
  ZCAction* d2 = ZCActionData::getDefaultZCActionByClassType(21);
  EXPECT_NE(d1, d2);
  EXPECT_FLOAT_EQ(static_cast<ZCFiniteTimeAction*>(d1)->getDuration(), 1.0f);
  discard(d1);
  discard(d2);
  ZCSpeed* speed = ZCActionData::getDefaultZCSpeed();
  EXPECT_FLOAT_EQ(speed->getSpeed(), 1.0f);
  discard(speed);
}

class CombinerTrees : public ::testing::Test {
 protected:
  std::unique_ptr<CProject> load(const CombinerRec& rec) {
    PackageWriter w(3, 3);
    ActionRec a;
    w.addAction(a);
    SpriteRec s;
    s.actions = {0};
    w.addSprite(s);
    w.addCombiner(rec);
    CombinerRec after;  // proves the tree record ended where it should
    after.x = 3;
    w.addCombiner(after);
    EXPECT_TRUE(dir.put(w, "/res/Comb/c.pakx"));
    auto p = std::make_unique<CProject>("/res/Comb/c.pakx", 0);
    EXPECT_TRUE(p->isLoaded());
    EXPECT_EQ(p->GetSize(ATYPE_COMBINER), 2);
    if (CABase* second = p->GetObject(1, ATYPE_COMBINER)) {
      EXPECT_EQ(second->getX(), 3);
    }
    return p;
  }
  PackageDir dir;
};

TEST_F(CombinerTrees, ADelayTreeGivesFreshActions) {
  CombinerRec rec;
  rec.classType = ATYPE_SPRITE;
  rec.actionCode = 21;
  ByteWriter tree;
  tree.be32(500);
  rec.actionRecord = tree.bytes();
  auto p = load(rec);
  auto* c = dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER));
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->getBaseZCActionTree(), nullptr);
  EXPECT_EQ(c->getComponent(), p->GetObject(0, ATYPE_SPRITE));
  ZCAction* a = c->getZCAction();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, c->getBaseZCActionTree());
  EXPECT_FLOAT_EQ(static_cast<ZCFiniteTimeAction*>(a)->getDuration(), 0.5f);
  discard(a);

  // A copy shares the tree and leaves it to its source.
  {
    CCombiner copy(p.get());
    copy.CopyFrom(c);
    EXPECT_EQ(copy.getBaseZCActionTree(), c->getBaseZCActionTree());
  }
  ZCAction* again = c->getZCAction();
  ASSERT_NE(again, nullptr);
  discard(again);
}

TEST_F(CombinerTrees, APlacementTreeReadsItsRecord) {
  CombinerRec rec;
  rec.actionCode = 47;
  ByteWriter tree;
  tree.s8(1).u8(21).be32(250);  // child list: one delay of 250 ms
  tree.s8(ATYPE_SPRITE).be32(0).be32(10000).be32(20000).be32(90000).be32(1000).be32(2000).be32(128).s8(1);
  rec.actionRecord = tree.bytes();
  auto p = load(rec);
  auto* c = dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER));
  ASSERT_NE(c, nullptr);
  auto* node = dynamic_cast<SuperZCAction*>(c->getBaseZCActionTree());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getComponent(), p->GetObject(0, ATYPE_SPRITE));
  EXPECT_EQ(node->getComponentPos().ix, 10);
  EXPECT_EQ(node->getComponentPos().iy, 20);
  EXPECT_FLOAT_EQ(node->getRotation(), -90.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
  EXPECT_EQ(node->getOpacity(), 128);
  EXPECT_EQ(node->getTreeNodeID(), 1);  // one child numbered 0 below it
  auto* run = dynamic_cast<SuperZCAction*>(c->getZCAction());
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->getDuration(), 0.25f);
  EXPECT_NE(run->getInnerAction(), nullptr);
  discard(run);
}

// The type byte of a placing node picks an object list; a byte that names
// none gives no component (and is never turned into a type first).
TEST_F(CombinerTrees, PlacingNodesWithATypeByteOfNoListHaveNoComponent) {
  struct Case {
    int type;
    bool found;
  };
  const Case cases[] = {{ATYPE_SPRITE, true},   {ATYPE_ACTION, true}, {-1, false}, {-128, false},
                        {ATYPE_MAX_NUM, false}, {100, false},         {127, false}};
  for (const Case& k : cases) {
    for (int code : {46, 47}) {
      CombinerRec rec;
      rec.actionCode = code;
      ByteWriter tree;
      if (code == 46) {
        tree.be32(500).s8(k.type).be32(0);
      } else {
        tree.s8(1).u8(21).be32(250);
        tree.s8(k.type).be32(0).be32(0).be32(0).be32(0).be32(1000).be32(1000).be32(255).s8(1);
      }
      rec.actionRecord = tree.bytes();
      auto p = load(rec);
      auto* c = dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER));
      ASSERT_NE(c, nullptr);
      ZCAction* node = c->getBaseZCActionTree();
      ASSERT_NE(node, nullptr) << code;
      Component* component = code == 46 ? static_cast<ZCStudioAction*>(node)->getComponent()
                                        : static_cast<SuperZCAction*>(node)->getComponent();
      EXPECT_EQ(component != nullptr, k.found) << "code " << code << " type " << k.type;
      if (k.found) {
        EXPECT_EQ(component, p->GetObject(0, static_cast<ActionType>(k.type)));
      }
    }
  }
}

TEST_F(CombinerTrees, NoTreeForCode255) {
  CombinerRec rec;
  auto p = load(rec);
  auto* c = dynamic_cast<CCombiner*>(p->GetObject(0, ATYPE_COMBINER));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getBaseZCActionTree(), nullptr);
  EXPECT_EQ(c->getZCAction(), nullptr);
}

TEST(SuperAction, PlacesACopyAndRemovesItWhenDestroyed) {
  Component target;
  CClip model(nullptr);
  model.setSize(10, 20);
  ZCDelayTime* inner = ZCDelayTime::create(1);
  SuperZCAction* a = SuperZCAction::create(2, &model, opoint(5, 6), 10, 1.5f, 2, 255, true, inner, true);
  a->retain();
  a->startWithTarget(&target);
  a->update(0.1f);
  ASSERT_EQ(target.getComponentsCount(), 1);
  Component* placed = target.getComponent(0);
  EXPECT_NE(placed, &model);
  EXPECT_NE(dynamic_cast<CClip*>(placed), nullptr);
  EXPECT_EQ(placed->getX(), 5);
  EXPECT_EQ(placed->getY(), 6);
  EXPECT_FLOAT_EQ(placed->getScaleX(), 1.5f);
  EXPECT_EQ(placed->getRotateAngle(), 10);
  EXPECT_EQ(model.getComponentsCount(), 0);
  a->update(0.5f);
  EXPECT_EQ(target.getComponentsCount(), 1);  // placed once per run
  // A second run replaces the copy instead of stacking another.
  a->startWithTarget(&target);
  a->update(0.1f);
  EXPECT_EQ(target.getComponentsCount(), 1);
  a->release();
  EXPECT_EQ(target.getComponentsCount(), 0);
}

TEST(SuperAction, TurnsTheShorterWay) {
  Component target;
  Component c;
  c.setRotateAngle(350);
  SuperZCAction* a = SuperZCAction::create(static_cast<signed char>(255), &c, opoint(0, 0), 10, 1, 1, 255,
                                           true, ZCDelayTime::create(1), false);
  a->retain();
  a->startWithTarget(&target);
  a->update(0);
  EXPECT_EQ(c.getRotateAngle(), 370);
  EXPECT_EQ(target.getComponent(0), &c);
  a->release();
  EXPECT_EQ(target.getComponentsCount(), 0);  // the component itself is taken out again
}

TEST(SuperAction, ComponentTypeFollowsTheClass) {
  SuperZCAction* a = ZCActionData::getDefaultSuperZCAction();
  CSprite s(nullptr);
  Component plain;
  a->setComponent(&s, true);
  EXPECT_EQ(a->getComponentType(), 5);
  a->setComponent(&plain, false);
  EXPECT_EQ(a->getComponentType(), static_cast<signed char>(255));
  discard(a);
}

TEST(StudioAction, StopTakesTheCopyOutAtOnce) {
  Component target;
  CSprite model(nullptr);
  ZCStudioAction* a = ZCStudioAction::create(1, &model, 5);
  a->retain();
  a->startWithTarget(&target);
  a->update(0.5f);
  ASSERT_EQ(target.getComponentsCount(), 1);
  EXPECT_NE(target.getComponent(0), &model);
  a->stop();
  EXPECT_EQ(target.getComponentsCount(), 0);
  EXPECT_NE(a->getInstance(), nullptr);  // deleted with the action
  a->release();
}

TEST(TimeActionShow, SlotFourComponentIsShownInstead) {
  Component target;
  target.setSize(100, 100);
  Component given, fromSlot;
  int slot = 4;
  target.setObjectValue(&slot, &fromSlot);
  opoint at(7, 8);
  TimeAction* a = TimeAction::create(1, nullptr, &given, &at, nullptr, true, false, false);
  a->retain();
  a->startWithTarget(&target);
  EXPECT_EQ(a->getComponent(), &fromSlot);
  ASSERT_EQ(target.getComponentsCount(), 1);
  EXPECT_EQ(target.getComponent(0), &fromSlot);
  EXPECT_EQ(fromSlot.getRotateAngle(), 180);
  EXPECT_EQ(fromSlot.getX(), 7);
  a->stop();
  EXPECT_EQ(target.getComponentsCount(), 0);
  a->release();
}

// A layer owns, through its recycle list, both the component an effect
// shows and the holder the effect runs on, as the fight's layers do. Its
// lists go last in its destruction: the holder's action then goes with the
// holder and must not reach back into the half-destroyed layer (the
// sanitizers report the member call on it, or the shown component freed
// before it).
TEST(TimeActionShow, ALayerTearingDownIsNotReachedByTheEffectsItOwns) {
  ZCActionManager manager;
  for (bool shownFirst : {true, false}) {
    auto* layer = new Component();
    auto* holder = new Component();
    auto* shown = new Component();
    holder->setActionManager(&manager);
    if (shownFirst) layer->addToRecycleList(shown);
    layer->addToRecycleList(holder);
    if (!shownFirst) layer->addToRecycleList(shown);
    layer->append(holder);
    opoint at(3, 4);
    holder->runAction(TimeAction::create(1, layer, shown, &at, nullptr, false, false, false));
    manager.update(0.1f);
    ASSERT_GE(layer->getComponentIndexOf(shown), 0) << shownFirst;
    EXPECT_EQ(shown->getX(), 3);
    delete layer;
  }
}

// A container that is still whole gets the shown component back when the
// action goes, and only then.
TEST(TimeActionShow, AContainerStillWholeIsLeftWithoutTheShownComponent) {
  ZCActionManager manager;
  Component layer, shown;
  auto* holder = new Component();
  holder->setActionManager(&manager);
  opoint at(0, 0);
  holder->runAction(TimeAction::create(1, &layer, &shown, &at, nullptr, false, false, false));
  manager.update(0.1f);
  ASSERT_EQ(layer.getComponentIndexOf(&shown), 0);
  delete holder;
  EXPECT_EQ(layer.getComponentsCount(), 0);
}

struct PlacingCase {
  const char* name;
  std::function<ZCAction*(Component* model)> make;
};

class PlacedInAFreedTarget : public ::testing::TestWithParam<PlacingCase> {
 protected:
  ~PlacedInAFreedTarget() override { actiontest::Graveyard::clear(); }
  ZCActionManager manager;
};

// The placed component must not be taken out of a target that is gone.
TEST_P(PlacedInAFreedTarget, ReleasingTheActionLaterDoesNotReachTheTarget) {
  Component model;
  model.setSize(4, 4);
  auto* target = new actiontest::Mortal();
  target->setActionManager(&manager);
  ZCAction* a = GetParam().make(&model);
  actiontest::Hold keep(a);
  target->runAction(a);
  manager.update(0.1f);
  manager.update(0.1f);
  ASSERT_EQ(target->getComponentsCount(), 1) << GetParam().name;
  actiontest::bury(target);
  EXPECT_EQ(a->getTarget(), nullptr);
  manager.update(0.1f);
  EXPECT_EQ(actiontest::Tombstone::touches(), 0) << GetParam().name;
  keep.o->release();
  keep.o = nullptr;
  EXPECT_EQ(actiontest::Tombstone::touches(), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlacedInAFreedTarget,
    ::testing::Values(
        PlacingCase{"studio action copy",
                    [](Component* model) -> ZCAction* { return ZCStudioAction::create(1, model, -1); }},
        PlacingCase{"super action copy with a tint on it",
                    [](Component* model) -> ZCAction* {
                      return SuperZCAction::create(static_cast<signed char>(255), model, opoint(0, 0), 0, 1,
                                                   1, 255, true, ZCTintDelay::create(1, 1, 2, 3), true);
                    }},
        PlacingCase{"super action placing the component itself",
                    [](Component* model) -> ZCAction* {
                      return SuperZCAction::create(static_cast<signed char>(255), model, opoint(0, 0), 0, 1,
                                                   1, 255, true, ZCDelayTime::create(1), false);
                    }}),
    [](const ::testing::TestParamInfo<PlacingCase>& param) { return "Kind" + std::to_string(param.index); });

}  // namespace
