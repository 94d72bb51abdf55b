// The entry animations' guards: nothing without a project, a combiner, a
// component or a tree, and nothing for more than six rows.
#include "client/Scene/PVP/entryAnimation/EntryAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/item/core/Component.h"

namespace zelframe {
namespace {

TEST(EntryAnimationTest, TheTablesOfCombinersAndTrees) {
  EXPECT_EQ(EntryAnimation::kListCombiner, 3);
  EXPECT_EQ(EntryAnimation::kMeCombiner, 2);
  EXPECT_EQ(EntryAnimation::kEnemyEntryCombiner, 0);
  EXPECT_EQ(EntryAnimation::kEnemyOutCombiner, 1);
  EXPECT_EQ(EntryAnimation::kStageTree, 2);
  const std::vector<int> trees(EntryAnimation::kListTrees, EntryAnimation::kListTrees + 6);
  EXPECT_EQ(trees, (std::vector<int>{2, 6, 10, 14, 18, 22}));
}

unsigned running(Component* c) { return ZelNode::sharedActionManager()->numberOfRunningActionsInTarget(c); }

TEST(EntryAnimationTest, NothingRunsWithoutAProjectComponentOrTree) {
  AnimationDataPara para;
  EXPECT_FALSE(EntryAnimation::createItemEntryAnimation(para, nullptr, nullptr, 2));
  Component node;
  para.node = &node;
  ZCAction* bare = ZCDelayTime::create(0.5f);  // a tree without the child asked for
  EXPECT_FALSE(EntryAnimation::createItemEntryAnimation(para, &node, nullptr, 2));
  EXPECT_FALSE(EntryAnimation::createItemEntryAnimation(para, &node, bare, EntryAnimation::kStageTree));
  zcDiscardUnowned(bare);

  // No project: the rows and the stage are left as they were.
  std::vector<std::unique_ptr<Component>> rows;
  for (int i = 0; i < 7; ++i) rows.emplace_back(new Component());
  for (size_t count : {size_t(3), size_t(7)}) {
    para.components.clear();
    for (size_t i = 0; i < count; ++i) para.components.push_back(rows[i].get());
    EntryAnimation::createPVPListEntryAnimation(para);
    EntryAnimation::createMeEntryAnimation(para);
    EntryAnimation::createEnemyEntryAnimation(para);
    EntryAnimation::createEnemyOutAnimation(para);
    for (auto& row : rows) EXPECT_EQ(running(row.get()), 0u) << count;
    EXPECT_EQ(running(&node), 0u) << count;
  }
}

}  // namespace
}  // namespace zelframe
