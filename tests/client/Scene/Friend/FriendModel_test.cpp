// The friend source's writes and the friends model's mirror of them: the
// merge order of added friends, deletions, request acceptance and the
// notice flags.
#include "client/Scene/Friend/model/FriendModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {
namespace {

namespace V = VKFriendBean;

V::TFriendInfo mate(uint32_t uin) {
  V::TFriendInfo f;
  f.iUin = uin;
  f.sName = "f" + std::to_string(uin);
  return f;
}

V::TFriendAddNotify asked(uint32_t uin) {
  V::TFriendAddNotify n;
  n.stAddMsg.iUin = uin;
  n.iStatus = 0;
  return n;
}

std::vector<uint32_t> uinsOf(const std::vector<V::TFriendInfo>& list) {
  std::vector<uint32_t> out;
  for (const auto& f : list) out.push_back(f.iUin);
  return out;
}

struct ModelNotices : Observer {
  std::vector<int> ids;
  void updateSelf(void* p) override { ids.push_back(static_cast<ObserverParam*>(p)->id); }
};

class FriendModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelManager::sharedInstance();
    model = FriendModel::sharedModel();
    ASSERT_NE(model, nullptr);
    model->addObserver(&notices);
  }
  void TearDown() override {
    model->removeObserver(&notices);
    ModelManager::destroyInstance();
    DataCenter::destroy();
    DBSearcher::destroyInstance();
  }
  FriendDataSource<FriendData>& source() { return DataCenter::sharedDataCenter()->friendDataSource; }

  FriendModel* model = nullptr;
  ModelNotices notices;
};

TEST_F(FriendModelTest, AddedFriendsComeFirstInTheModelAndLastInTheSource) {
  source().updateData({mate(1), mate(2)}, {asked(3), asked(1), asked(3)}, true);
  // 3000000000 is past the int range: kept whole through both lists.
  source().addData({mate(3), mate(1), mate(3000000000u)}, true);
  EXPECT_EQ(uinsOf(source().getData().friendList), (std::vector<uint32_t>{1, 2, 3, 3000000000u}));
  EXPECT_EQ(uinsOf(*model->getFriendList()), (std::vector<uint32_t>{3, 3000000000u, 1, 2}));
  EXPECT_EQ(uinsOf(*model->getAddFriendList()), (std::vector<uint32_t>{3, 3000000000u}));
  // The first request of each given friend is accepted, the repeated one too.
  const std::vector<V::TFriendAddNotify>& requests = *model->getAddNotify();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].iStatus, 1);
  EXPECT_EQ(requests[1].iStatus, 1);
  EXPECT_EQ(requests[2].iStatus, 0);
  EXPECT_EQ(notices.ids, (std::vector<int>{FriendModel::kNotifyList, FriendModel::kNotifyAdded}));
}

TEST_F(FriendModelTest, AnAddOfKnownFriendsOnlyStillTellsWithNoneAdded) {
  source().updateData({mate(1)}, {}, true);
  source().addData({mate(1)}, true);
  EXPECT_TRUE(model->getAddFriendList()->empty());
  EXPECT_EQ(uinsOf(*model->getFriendList()), std::vector<uint32_t>{1});
  EXPECT_EQ(notices.ids.back(), FriendModel::kNotifyAdded);
}

TEST_F(FriendModelTest, ADeletionRemovesTheFirstOfTheAccountOnly) {
  source().updateData({mate(5), mate(6), mate(5)}, {}, true);
  source().removeData(5, true);
  EXPECT_EQ(uinsOf(source().getData().friendList), (std::vector<uint32_t>{6, 5}));
  EXPECT_EQ(uinsOf(*model->getFriendList()), (std::vector<uint32_t>{6, 5}));
  EXPECT_EQ(*model->getDeleteFriendList(), std::vector<uint32_t>{5});
  // An account not listed: told all the same, with nobody deleted.
  source().removeData(77, true);
  EXPECT_TRUE(model->getDeleteFriendList()->empty());
  EXPECT_EQ(uinsOf(*model->getFriendList()), (std::vector<uint32_t>{6, 5}));
  EXPECT_EQ(notices.ids.back(), FriendModel::kNotifyDeleted);
  EXPECT_NE(model->searchFriendInfoByUin(6), nullptr);
  EXPECT_EQ(model->searchFriendInfoByUin(77), nullptr);
}

TEST_F(FriendModelTest, AFightNoticeOfOwnStatusTwoRaisesTheFightFlag) {
  EXPECT_EQ(model->fightNotify().iMyStatus, -1);
  FriendData& d = source().getData();
  d.fightNotify.iFriendUin = 9;
  d.fightNotify.iMyStatus = 1;
  notifyWithId(source(), FriendModel::kNotifyFightNotice);
  EXPECT_EQ(model->fightNotifyFlag(), 0);
  d.fightNotify.iMyStatus = 2;
  notifyWithId(source(), FriendModel::kNotifyFightNotice);
  EXPECT_EQ(model->fightNotifyFlag(), 1);
  EXPECT_EQ(model->fightNotify().iFriendUin, 9u);
  d.friendNotifyFlag = 1;
  notifyWithId(source(), FriendModel::kNotifyFlags);
  EXPECT_EQ(model->friendNotifyFlag(), 1);
  model->clearFriendNotifyState();
  EXPECT_EQ(model->friendNotifyFlag(), 0);
  EXPECT_EQ(model->fightNotifyFlag(), 0);
  EXPECT_EQ(d.friendNotifyFlag, 0);
}

TEST_F(FriendModelTest, GarrisonForFriendsIsOpenWithoutItsLevelRow) {
  EXPECT_TRUE(FriendModel::checkFriendAssistIsOpen());
}

}  // namespace
}  // namespace zelframe
