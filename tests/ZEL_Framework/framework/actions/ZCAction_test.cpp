#include "ZEL_Framework/framework/actions/ZCAction.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "tests/ZEL_Framework/framework/actions/ActionProbes.h"
#include "tests/ZEL_Framework/framework/actions/ActionStreams.h"

using namespace zelframe;
using namespace actiontest;

namespace {

// Reads a whole tree the way the package reader does: root type code and
// record, then the root gets the counter's final value.
ZCAction* readTree(zel_ifstream& in) {
  ZCAction::treeNodeIndex = 0;
  signed char code = 0;
  in >> code;
  ZCAction* root = testActionMaker(code);
  if (!root) return nullptr;
  root->InputStream(in, 0, nullptr);
  root->setTreeNodeID(ZCAction::treeNodeIndex);
  ZCAction::treeNodeIndex = 0;
  return root;
}

std::vector<int> ids(ZCAction* node) {
  std::vector<int> out;
  for (ZCAction* c : node->getChilds()) {
    std::vector<int> sub = ids(c);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  out.push_back(node->getTreeNodeID());
  return out;
}

TEST(ActionTreeTest, NodesAreNumberedInPostOrder) {
  MakerScope maker;
  {
    // Sequence of two delays.
    RecordStream rec(Bytes().i8(1).i8(2).i8(21).i32(100).i8(21).i32(200));
    ZCAction* root = readTree(rec.stream());
    Hold h(root);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ids(root));
    EXPECT_FLOAT_EQ(0.2f, static_cast<ZCDelayTime*>(root->getChilds().at(1))->getDuration());
  }
  {
    // Sequence of (repeat of a delay, 2 times) and a delay.
    RecordStream rec(Bytes().i8(1).i8(2).i8(3).i8(1).i8(21).i32(100).i32(2).i8(21).i32(50));
    ZCAction* root = readTree(rec.stream());
    Hold h(root);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), ids(root));
    ZCRepeat* rep = dynamic_cast<ZCRepeat*>(root->getChilds().at(0));
    ASSERT_NE(nullptr, rep);
    EXPECT_EQ(2u, rep->getTimes());
    EXPECT_EQ(rep, ZCAction::getSelectZCActionTree(root, 1));
    EXPECT_EQ(root, ZCAction::getSelectZCActionTree(root, 3));
    EXPECT_EQ(nullptr, ZCAction::getSelectZCActionTree(root, 9));
  }
}

TEST(ActionTreeTest, UnknownTypeCodesYieldNoChildAndSkipNothing) {
  MakerScope maker;
  // Count 3: unknown 18, a delay, unknown 0; the stream is then at the
  // byte after the delay's record plus the two codes.
  RecordStream rec(Bytes().i8(1).i8(3).i8(18).i8(21).i32(100).i8(0).i8(42));
  ZCAction* root = readTree(rec.stream());
  Hold h(root);
  ASSERT_NE(nullptr, root);
  ASSERT_EQ(1u, root->getChilds().size());
  EXPECT_EQ(1, root->getTreeNodeID());
  signed char next = 0;
  rec.stream() >> next;
  EXPECT_EQ(42, next);
}

TEST(ActionTreeTest, CutShortOrHostileRecordsEndQuietly) {
  MakerScope maker;
  // Child count 100 with the bytes for one child only.
  RecordStream rec(Bytes().i8(1).i8(100).i8(21).i32(100));
  ZCAction* root = readTree(rec.stream());
  Hold h(root);
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(1u, root->getChilds().size());
  // A negative repeat count is read as none at all.
  RecordStream rep(Bytes().i8(3).i8(1).i8(21).i32(100).i32(-1));
  ZCAction* r = readTree(rep.stream());
  Hold hr(r);
  ASSERT_NE(nullptr, dynamic_cast<ZCRepeat*>(r));
  EXPECT_EQ(0u, static_cast<ZCRepeat*>(r)->getTimes());
  // Without a type-code table no child is made.
  ZCAction::setDefaultActionMaker(nullptr);
  RecordStream none(Bytes().i8(1).i8(1).i8(21).i32(100));
  signed char rootCode = 0;
  none.stream() >> rootCode;
  ZCSequence* seq =
      ZCSequence::createWithTwoActions(ZCFiniteTimeAction::create(), ZCFiniteTimeAction::create());
  Hold hs(seq);
  seq->InputStream(none.stream(), 0, nullptr);
  EXPECT_TRUE(seq->getChilds().empty());
}

TEST(ActionTreeTest, BuildingARunnableActionLeavesTheTreeAlone) {
  MakerScope maker;
  RecordStream rec(Bytes().i8(1).i8(3).i8(21).i32(100).i8(21).i32(200).i8(21).i32(300));
  ZCAction* root = readTree(rec.stream());
  Hold h(root);
  root->setTag(9);
  ZCSequence* built = dynamic_cast<ZCSequence*>(root->newZCActionFromChilds());
  ASSERT_NE(nullptr, built);
  Hold b(built);
  EXPECT_FLOAT_EQ(0.6f, built->getDuration());
  EXPECT_EQ(-1, built->getTreeNodeID());
  EXPECT_TRUE(built->getChilds().empty());
  EXPECT_NE(nullptr, dynamic_cast<ZCSequence*>(built->getAction(0)));  // chained from the left
  EXPECT_EQ(3u, root->getChilds().size());
  // A leaf builds a copy: same parameters and tag, not part of a tree.
  ZCAction* leaf = root->getChilds().at(2);
  leaf->setTag(4);
  ZCDelayTime* dup = dynamic_cast<ZCDelayTime*>(leaf->newZCActionFromChilds());
  Hold d(dup);
  ASSERT_NE(nullptr, dup);
  EXPECT_FLOAT_EQ(0.3f, dup->getDuration());
  EXPECT_EQ(4, dup->getTag());
  EXPECT_EQ(-1, dup->getTreeNodeID());
}

TEST(ActionTreeTest, OneChildSequencesAndSpawnsArePadded) {
  MakerScope maker;
  RecordStream rec(Bytes().i8(1).i8(1).i8(21).i32(500));
  ZCAction* root = readTree(rec.stream());
  Hold h(root);
  ZCSequence* built = dynamic_cast<ZCSequence*>(root->newZCActionFromChilds());
  Hold b(built);
  ASSERT_NE(nullptr, built);
  EXPECT_FLOAT_EQ(0.5f, built->getDuration());
  Hold r(built->reverse());  // the padding reverses
  EXPECT_NE(nullptr, r.o);
  ZCSequence* empty =
      ZCSequence::createWithTwoActions(ZCFiniteTimeAction::create(), ZCFiniteTimeAction::create());
  Hold e(empty);
  EXPECT_EQ(nullptr, empty->newZCActionFromChilds());
}

TEST(ActionTreeTest, CopyOfATreeKeepsItsNumbers) {
  MakerScope maker;
  RecordStream rec(Bytes().i8(1).i8(2).i8(3).i8(1).i8(21).i32(100).i32(4).i8(21).i32(50));
  ZCAction* root = readTree(rec.stream());
  Hold h(root);
  ZCAction* dup = root->getCopyChilds();
  Hold d(dup);
  ASSERT_NE(nullptr, dynamic_cast<ZCSequence*>(dup));
  EXPECT_EQ(ids(root), ids(dup));
  ZCRepeat* rep = dynamic_cast<ZCRepeat*>(dup->getChilds().at(0));
  ASSERT_NE(nullptr, rep);
  EXPECT_EQ(4u, rep->getTimes());
  EXPECT_NE(root->getChilds().at(0), rep);
}

TEST(ActionTreeTest, ChildrenDieWithTheirNodeWhateverTheirCounts) {
  int deaths = 0;
  Log log;
  ZCAction* node = new ZCAction();
  Probe* child = Probe::create(1, &log, "c", &deaths);
  child->retain();
  child->retain();
  node->addChild(child);
  node->addChild(nullptr);
  EXPECT_EQ(1u, node->getChilds().size());
  delete node;
  EXPECT_EQ(1, deaths);
}

class SpeedFollowTest : public ::testing::Test {
 protected:
  SpeedFollowTest() { component.setActionManager(&manager); }
  ZCActionManager manager;
  Component component;
  Log log;
};

TEST_F(SpeedFollowTest, DoubleSpeedFinishesInHalfTheTime) {
  Probe* inner = Probe::create(1.0f, &log, "i");
  ZCSpeed* speed = ZCSpeed::create(inner, 2.0f);
  Hold keep(speed);  // still inspectable after its removal
  component.runAction(speed);
  manager.update(0.1f);  // first frame: its time dropped
  for (int i = 0; i < 3; ++i) manager.update(0.125f);
  EXPECT_EQ(1u, manager.numberOfRunningActionsInTarget(&component));
  EXPECT_FLOAT_EQ(0.75f, inner->last);
  manager.update(0.125f);  // 0.5 s of steps in all
  EXPECT_FLOAT_EQ(1.0f, inner->last);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(&component));
  ZCSpeed* rev = dynamic_cast<ZCSpeed*>(speed->reverse());
  Hold r(rev);
  ASSERT_NE(nullptr, rev);
  EXPECT_EQ(2.0f, rev->getSpeed());
  EXPECT_EQ("i'", static_cast<Probe*>(rev->getInnerAction())->name);
}

TEST_F(SpeedFollowTest, SpeedIsDoneOnTheStepWhereTheScaledTimeReachesTheDuration) {
  Probe* inner = Probe::create(1.0f, &log, "i");
  ZCSpeed* speed = ZCSpeed::create(inner, 2.0f);
  Hold h(speed);
  speed->startWithTarget(&component);
  speed->step(0.3f);
  speed->step(0.25f);
  EXPECT_FALSE(speed->isDone());
  speed->step(0.25f);
  EXPECT_TRUE(speed->isDone());
  speed->stop();
  EXPECT_EQ(nullptr, speed->getTarget());
  EXPECT_EQ(nullptr, inner->getTarget());
  EXPECT_EQ(&component, speed->getOriginalTarget());
}

TEST_F(SpeedFollowTest, FollowIsRemovedAfterOneFrameAndReleasesItsNode) {
  Component* followed = new Component();
  followed->setManaged(true);
  followed->retain();
  ZCFollow* follow = ZCFollow::create(followed, orect(0, 0, 640, 1024));
  EXPECT_EQ(2, followed->retainCount());
  EXPECT_TRUE(follow->isBoundarySet());
  component.runAction(follow);
  manager.update(0.1f);
  EXPECT_EQ(0u, manager.numberOfRunningActionsInTarget(&component));
  EXPECT_EQ(1, followed->retainCount());
  followed->release();
  std::vector<std::string> reports;
  zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  EXPECT_EQ(nullptr, ZCFollow::create(nullptr));
  zcSetAssertHandler(nullptr);
  EXPECT_EQ((std::vector<std::string>{"pFollowedNode != NULL"}), reports);
}

}  // namespace
