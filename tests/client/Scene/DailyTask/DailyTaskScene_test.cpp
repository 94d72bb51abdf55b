// The daily-task dialog on the screens harness's stage over the demo
// package: milestones, numbers and glow by the points, the tiles' counts
// and jumps, and the rebuild after a claim.
#include "client/Scene/DailyTask/DailyTaskScene.h"

#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DailyTask/DailyTaskController.h"
#include "client/Scene/DailyTask/model/DailyTaskModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ScreenKit.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

gs::TDailyQuestRewardInfo sceneReward(int id, int required, int received = 0) {
  gs::TDailyQuestRewardInfo r;
  r.iParam0 = id;
  r.iParam1 = received;
  r.iParam2 = required;
  return r;
}

gs::TDailyQuestTaskInfo sceneTask(int id, int target, int current) {
  gs::TDailyQuestTaskInfo t;
  t.iTaskID = id;
  t.iParam1 = target;
  t.iParam2 = current;
  t.iParam3 = 10;
  return t;
}

class DailyTaskDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    DailyTaskController::receivedTaskInfoMsg = true;
    root = screens::showRootScene(stage);
  }
  void info(int points, std::vector<gs::TDailyQuestRewardInfo> rewards,
            std::vector<gs::TDailyQuestTaskInfo> tasks) {
    gs::TDailyQuestGetMsgRsp rsp;
    rsp.iParam1 = points;
    rsp.vecRewardInfo = std::move(rewards);
    rsp.vecTaskInfo = std::move(tasks);
    DataCenter::sharedDataCenter()->dailyTaskDataSource.updateGetInfoData(rsp);
  }
  DailyTaskScene* open() {
    auto* d = new DailyTaskScene();
    d->show(root);
    stage.frames(2);
    return d;
  }

  screens::Stage stage;
  RootScene* root = nullptr;
};

TEST_F(DailyTaskDialog, TheRewardRowFollowsThePoints) {
  info(40, {sceneReward(1, 20, 1), sceneReward(2, 40), sceneReward(3, 60), sceneReward(4, 80)},
       {sceneTask(1, 3, 3), sceneTask(2, 5, 2)});
  DailyTaskScene* d = open();
  const auto& rewards = d->getRewardUIs();
  ASSERT_EQ(rewards.size(), 4u);
  // No marker on the first and the last; frame 0 once reached.
  EXPECT_EQ(rewards[0].marker, nullptr);
  EXPECT_EQ(rewards[3].marker, nullptr);
  ASSERT_NE(rewards[1].marker, nullptr);
  ASSERT_NE(rewards[2].marker, nullptr);
  EXPECT_EQ(rewards[1].marker->GetSubIndex(), 0);
  EXPECT_EQ(rewards[2].marker->GetSubIndex(), 1);
  // Points equal to the required: claimable, its glow on.
  EXPECT_TRUE(rewards[1].button->isClaimable());
  EXPECT_TRUE(rewards[1].button->getGlow()->isVisible());
  EXPECT_TRUE(rewards[1].button->isFocusable());
  // Claimed: its mark, no glow, not clickable; above the points: neither.
  EXPECT_TRUE(rewards[0].button->getClaimedMark()->isVisible());
  EXPECT_FALSE(rewards[0].button->getGlow()->isVisible());
  EXPECT_FALSE(rewards[0].button->isFocusable());
  EXPECT_FALSE(rewards[2].button->isClaimable());
  EXPECT_FALSE(rewards[2].button->getClaimedMark()->isVisible());
  // Numbers centred on their placeholders, in the reached or the pending digits.
  ASSERT_NE(rewards[1].number, nullptr);
  EXPECT_STREQ(rewards[1].number->getString(), "40");
  // The bar: 40 of 20..80 is one third; the head stands at the fill's end.
  ASSERT_NE(d->getFill(), nullptr);
  EXPECT_FLOAT_EQ(d->getFill()->getScaleX(), 1.0f / 3);
  // Tiles: the done mark for a finished task, its count otherwise.
  const auto& tiles = d->getTaskIcons();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NE(tiles[0]->getDoneMark(), nullptr);
  EXPECT_EQ(tiles[0]->getCount(), nullptr);
  ASSERT_NE(tiles[1]->getCount(), nullptr);
  EXPECT_STREQ(tiles[1]->getCount()->getString(), "2/5");
  EXPECT_NE(tiles[1]->getTile(), nullptr);
}

// A tile's count ("2/5") and its points ("+20" with the activity mark)
// each read on their own: the count stood over the points' top and hid them.
TEST_F(DailyTaskDialog, ATilesCountStandsClearOfItsPoints) {
  info(0, {sceneReward(1, 20)}, {sceneTask(1, 5, 2), sceneTask(2, 12, 10)});
  DailyTaskScene* d = open();
  for (TaskIcon* tile : d->getTaskIcons()) {
    ImageText* count = tile->getCount();
    ASSERT_NE(count, nullptr);
    SCOPED_TRACE(count->getString());
    const int top = count->getY(), bottom = count->getY() + count->getHeight();
    for (int item : {TaskIcon::kPointsItem, TaskIcon::kActivityIconItem}) {
      const orect r = screenkit::layoutRect(tile, item);
      EXPECT_TRUE(bottom <= r.iay || top >= r.iay + r.geth())
          << "item " << item << " on y " << r.iay << ".." << r.iay + r.geth() << ", the count on " << top
          << ".." << bottom;
    }
  }
}

TEST_F(DailyTaskDialog, AClaimRebuildsTheDialogWithTheClaimedMark) {
  info(40, {sceneReward(1, 20), sceneReward(2, 40)}, {});
  DailyTaskScene* d = open();
  ASSERT_TRUE(d->getRewardUIs()[0].button->isClaimable());
  gs::TDailyQuestGetRewardRsp claimed;
  claimed.stRewardInfo = sceneReward(1, 20, 1);
  DataCenter::sharedDataCenter()->dailyTaskDataSource.updataGetRewardData(claimed);
  const auto& rewards = d->getRewardUIs();
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_FALSE(rewards[0].button->isClaimable());
  EXPECT_TRUE(rewards[0].button->getClaimedMark()->isVisible());
  EXPECT_FALSE(rewards[0].button->getGlow()->isVisible());
  EXPECT_TRUE(rewards[1].button->isClaimable());
}

// A rebuild takes its reward icons' packages down with the old icons: the
// dialog holds them, so that the new icons find them loaded, not freed and
// decoded again.
TEST_F(DailyTaskDialog, ARebuildFindsTheRewardIconsPackagesLoaded) {
  gs::TDailyQuestRewardInfo reward = sceneReward(1, 20);
  gs::TUserItemInfo item;
  item.iItemID = 60210;
  item.iCount = 2;
  reward.stRewardBag.vecItem.push_back(item);
  info(10, {reward}, {});
  ResManager* res = ResManager::sharedInstance();
  ASSERT_NE(res, nullptr);
  const int before = res->countOf(kShopPackage);
  DailyTaskScene* d = open();
  ASSERT_EQ(d->getRewardUIs().size(), 1u);
  ASSERT_NE(d->getRewardUIs()[0].button->getIcon(), nullptr);
  d->clearUI();
  EXPECT_GT(res->countOf(kShopPackage), before);
  d->updateUI();
  EXPECT_NE(d->getRewardUIs()[0].button->getIcon(), nullptr);
}

TEST_F(DailyTaskDialog, MoreThanThePackageHoldsStopsAtTheLastSlot) {
  std::vector<gs::TDailyQuestRewardInfo> rewards;
  for (int i = 1; i <= 9; ++i) rewards.push_back(sceneReward(i, i * 10));
  std::vector<gs::TDailyQuestTaskInfo> tasks;
  for (int id : {1, 2, 3, 4, 9, 10, 11, 12}) tasks.push_back(sceneTask(id, 2, 1));
  info(10, rewards, tasks);
  DailyTaskScene* d = open();
  EXPECT_EQ(d->getRewardUIs().size(), 4u);
  EXPECT_EQ(d->getTaskIcons().size(), 5u);
  // A task without a tile row: no picture and no jump.
  EXPECT_EQ(d->getTaskIcons()[4]->getTile(), nullptr);
}

TEST_F(DailyTaskDialog, ATileJumpsToItsFeatureAndTheDialogCloses) {
  struct Case {
    int task;
    EntryFromMainScene entry;
  } cases[] = {{4, ENTRY_SELF}, {5, ENTRY_FRIEND}, {9, ENTRY_MAINSCENE}};
  for (const Case& c : cases) {
    root->gotoMainScene();
    stage.frames(2);
    info(0, {sceneReward(1, 20)}, {sceneTask(c.task, 2, 0)});
    DailyTaskScene* d = open();
    TaskIcon* tile = d->getTaskIcons().front();
    tile->taskJumpCallBack(tile->getTile(), tile);
    stage.frames(2);
    EXPECT_EQ(root->getCurrEntry(), c.entry) << c.task;
  }
}

}  // namespace
