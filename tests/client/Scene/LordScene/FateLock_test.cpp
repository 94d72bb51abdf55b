// The fate-lock dialog on the demo set: the client's refusals (no item, the
// cap), a lock that uses the last item, six rows of seven fates, and the
// close that has the opener show its fates again.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/LordFateLockScene.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/Toast.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;
namespace gs = GameSvrClientProto;

namespace {

struct FateOpener : LordFateLockOwner {
  int shown = 0;
  void showFatesNow() override { ++shown; }
};

class FateLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error(); }
  void TearDown() override {
    delete dialog;
    Toast::destroyInstance();
  }
  TLordParam& lord() { return ModelManager::sharedInstance()->getLordModel()->lordParam(); }
  // `count` fates, ids 1 up, the first `locked` of them locked; `items`
  // fate-lock items held.
  void open(int count, int locked, int items) {
    std::vector<FateInfo> fates;
    std::vector<int> lockedIds;
    for (int i = 0; i < count; ++i) {
      FateInfo f;
      f.fateId = i + 1;
      f.fateName = "fate" + std::to_string(i + 1);
      f.fateFixed = i % 2 == 0;
      f.fateLocked = i < locked;
      if (f.fateLocked) lockedIds.push_back(f.fateId);
      fates.push_back(f);
    }
    lord().vecFateInfo = fates;
    lord().iFateLockCount = 0;
    DataCenter* dc = DataCenter::sharedDataCenter();
    // The lord's own fates too: a reply has the lord model rebuild them
    // (the demo destiny rows are 1 to 3).
    std::string ids;
    for (const FateInfo& f : fates) ids += (ids.empty() ? "" : "|") + std::to_string(f.fateId);
    dc->lordDataSource.getData().customHeroInfo.sFateId = ids;
    dc->lordDataSource.getData().customHeroInfo.vecLockedFateId = lockedIds;
    std::vector<gs::TUserItemInfo>& held = dc->itemsDataSource.getData().vecItems;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](const gs::TUserItemInfo& i) {
                                return i.iItemID == LordControllerFateLock::kFateLockItem;
                              }),
               held.end());
    if (items > 0) {
      gs::TUserItemInfo item;
      item.iItemID = LordControllerFateLock::kFateLockItem;
      item.iCount = items;
      held.push_back(item);
    }
    delete dialog;
    dialog = new LordFateLockScene(&opener);
  }
  void press(int row) { dialog->lockCallBack(dialog->lockButton(row), nullptr); }
  std::string toast() {
    Toast* t = Toast::getInstance();
    const char* s = t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? ZAduzev::G_CodeConverter::toUtf8(s) : std::string();
  }
  std::string count() { return dialog->countItem()->getString(); }

  screens::Stage stage;
  FateOpener opener;
  LordFateLockScene* dialog = nullptr;
};

TEST_F(FateLock, WithoutAnItemALockIsRefusedButAnUnlockGoes) {
  open(3, 1, 0);
  ASSERT_NE(dialog->lockButton(1), nullptr);
  press(1);
  EXPECT_EQ(toast(), "您没有足够的缘分锁");
  EXPECT_EQ(dialog->controller().operationInFlight(), -1);
  press(0);
  EXPECT_EQ(dialog->controller().operationInFlight(), GameEnum::E_OPERATE_FATE_UNLOCK);
}

TEST_F(FateLock, AtTheCapAFourthLockIsRefused) {
  open(5, 3, 4);
  EXPECT_EQ(LordControllerFateLock::lockCap(), 3);
  press(3);
  EXPECT_EQ(toast(), "最多只能锁定3个缘分");
  EXPECT_EQ(dialog->controller().operationInFlight(), -1);
}

TEST_F(FateLock, ALockUsingTheLastItemRemovesItAndRedrawsTheRows) {
  open(3, 0, 1);
  EXPECT_EQ(count(), "1");
  press(2);
  ASSERT_EQ(dialog->controller().operationInFlight(), GameEnum::E_OPERATE_FATE_LOCK);
  gs::TOperateFateRsp rsp;
  rsp.vecFateID = {3};
  rsp.iFateLockValue = 0;
  dialog->controller().handleFateLockRsp(&rsp);
  EXPECT_EQ(toast(), "锁定成功");
  EXPECT_EQ(count(), "0");
  EXPECT_EQ(lord().iFateLockCount, 0);
  for (const gs::TUserItemInfo& i : DataCenter::sharedDataCenter()->itemsDataSource.getData().vecItems)
    EXPECT_NE(i.iItemID, LordControllerFateLock::kFateLockItem);
  EXPECT_EQ(DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo.vecLockedFateId,
            (std::vector<int>{3}));
  EXPECT_TRUE(dialog->rowLocked(2));
  EXPECT_FALSE(dialog->rowLocked(0));
  ASSERT_EQ(lord().vecFateInfo.size(), 3u);
  EXPECT_TRUE(lord().vecFateInfo[2].fateLocked);
  // A refused reply keeps the locks shown.
  rsp.iReturn = 4242;
  dialog->controller().handleFateLockRsp(&rsp);
  EXPECT_EQ(toast(), "服务器返回未知错误码 = 4242");
  EXPECT_TRUE(dialog->rowLocked(2));
}

TEST_F(FateLock, SevenFatesShowSixRowsInTheirFrames) {
  open(7, 2, 1);
  for (int row = 0; row < LordFateLockScene::kRows; ++row) {
    EXPECT_TRUE(dialog->nameItem(row)->isVisible()) << row;
    EXPECT_NE(dialog->lockButton(row), nullptr) << row;
  }
  const struct {
    bool fixed, locked;
    int frame;
  } frames[] = {{true, false, 0}, {false, false, 1}, {true, true, 2}, {false, true, 3}};
  for (const auto& f : frames) {
    FateInfo fate;
    fate.fateFixed = f.fixed;
    fate.fateLocked = f.locked;
    EXPECT_EQ(LordFateLockScene::backgroundFrame(fate), f.frame);
  }
  open(2, 0, 1);
  EXPECT_TRUE(dialog->nameItem(1)->isVisible());
  EXPECT_FALSE(dialog->nameItem(2)->isVisible());
}

// Each row's background shows its fate's frame (the even fates are
// active, the first one locked; rows past the fates hidden), and a lock's
// reply redraws them.
TEST_F(FateLock, EachRowsBackgroundShowsItsFatesFrame) {
  open(3, 1, 1);
  auto back = [&](int row) {
    return dynamic_cast<CSprite*>(dialog->getBaseInLayout(1, LordFateLockScene::kBackgrounds[row]));
  };
  const int frames[3] = {2, 1, 0};
  for (int row = 0; row < 3; ++row) {
    ASSERT_NE(back(row), nullptr) << row;
    EXPECT_EQ(back(row)->GetSubIndex(), frames[row]) << row;
  }
  for (int row = 3; row < LordFateLockScene::kRows; ++row)
    EXPECT_FALSE(back(row) && back(row)->isVisible()) << row;
  press(2);
  gs::TOperateFateRsp rsp;
  rsp.vecFateID = {1, 3};
  dialog->controller().handleFateLockRsp(&rsp);
  // The reply has the lord model rebuild its fates (active by the demo's
  // destiny rows): the rows follow them, the new lock with its frame.
  ASSERT_EQ(lord().vecFateInfo.size(), 3u);
  ASSERT_TRUE(lord().vecFateInfo[2].fateLocked);
  for (int row = 0; row < 3; ++row) {
    const FateInfo& f = lord().vecFateInfo[row];
    EXPECT_EQ(back(row)->GetSubIndex(), (f.fateFixed ? 0 : 1) + (f.fateLocked ? 2 : 0)) << row;
  }
}

TEST_F(FateLock, ClosingHasTheOpenerShowItsFatesAndUndimsTheRoot) {
  screens::showRootScene(stage);
  auto* root = dynamic_cast<StudioWindow*>(SystemManager::getRoot());
  ASSERT_NE(root, nullptr);
  open(2, 0, 1);
  root->setNeedShadow(true);
  dialog->show(root);
  dialog->closeDialog(nullptr, nullptr);
  EXPECT_EQ(opener.shown, 1);
  EXPECT_FALSE(root->isNeedShadow());
  dialog = nullptr;  // disposed: the engine deletes it
  SystemManager::gc();
}

}  // namespace
