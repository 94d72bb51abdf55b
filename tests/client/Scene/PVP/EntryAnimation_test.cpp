// The entry animations' guards: nothing without a project, a combiner, a
// component or a tree, and nothing for more than six rows.
#include "client/Scene/PVP/entryAnimation/EntryAnimation.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(EntryAnimationTest, NothingRunsWithoutAProjectComponentOrTree) {
  AnimationDataPara para;
  EXPECT_FALSE(EntryAnimation::createItemEntryAnimation(para, nullptr, nullptr, 2));
  // No project: every function returns without touching its (absent) nodes.
  para.components.assign(3, nullptr);
  EntryAnimation::createPVPListEntryAnimation(para);
  EntryAnimation::createMeEntryAnimation(para);
  EntryAnimation::createEnemyEntryAnimation(para);
  EntryAnimation::createEnemyOutAnimation(para);
  para.components.assign(7, nullptr);  // more than six rows: nothing
  EntryAnimation::createPVPListEntryAnimation(para);
  SUCCEED();
}

}  // namespace
}  // namespace zelframe
