// The accumulate activities' model and controller, with replies handed to
// the controller as the communication manager hands them: the progress over
// the thresholds, the time window on the test clock, what can be taken, the
// ingots' watch, the replies each controller takes, errors and a taken
// reward's one piece.
#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "support/clock/FakeClock.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
namespace ss = ShopSvrClientProto;

gs::TAccumulateInfo accumulateRecord(int rewardId, int threshold, int goodsId, int taken = 0) {
  gs::TAccumulateInfo r;
  r.iAccumulativeCfgId = rewardId;
  r.iAccumulateCount = threshold;
  r.iRewardGetState = taken;
  r.stItemBriefCfgInfo.iID = goodsId;
  r.stItemBriefCfgInfo.iShow = 1;
  r.iItemCount = 5;  // never read: a taken reward is one piece
  return r;
}

gs::TGetAccumulateInfoRsp accumulateReply(int activityId, int count, const std::vector<int>& thresholds,
                                          int start = 0, int end = 3600, int type = gs::E_ACCUMULATE_LOGIN) {
  gs::TGetAccumulateInfoRsp rsp;
  rsp.iReturn = 0;
  rsp.iActivityID = activityId;
  rsp.iAccumulateCount = count;
  for (size_t i = 0; i < thresholds.size(); ++i)
    rsp.vecAccumulateInfo.push_back(
        accumulateRecord(10 + static_cast<int>(i), thresholds[i], 60000 + static_cast<int>(i)));
  rsp.iStartLeftSeconds = start;
  rsp.iEndLeftSeconds = end;
  rsp.iAccumulateType = type;
  return rsp;
}

std::string accumulateToast() {
  Toast* t = Toast::getInstance();
  if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
  return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
}

class AccumulateModel : public ::testing::Test {
 protected:
  void TearDown() override {
    Toast::destroyInstance();
    WaitingAnimation::destroyInstance();
  }
  zeltest::FakeClock clock;
};

TEST_F(AccumulateModel, ProgressSharesTheBarEquallyBetweenThresholds) {
  struct Case {
    std::vector<int> thresholds;
    int count;
    float progress;
  } cases[] = {
      {{}, 5, 0.0f},
      {{1, 3, 7}, 0, 0.0f},
      {{1, 3, 7}, 1, 0.0f},
      {{1, 3, 7}, 2, 0.25f},
      {{1, 3, 7}, 5, 0.75f},
      {{1, 3, 7}, 9, 1.0f},
      {{100, 200, 300, 400}, 150, 1.0f / 6},
      {{5, 5, 9}, 5, 0.0f},
  };
  for (const Case& c : cases) {
    ActivityConsumeModel model;
    gs::TGetAccumulateInfoRsp rsp = accumulateReply(1, c.count, c.thresholds);
    model.init(&rsp);
    EXPECT_FLOAT_EQ(model.getProcessValue(), c.progress) << c.count << " over " << c.thresholds.size();
  }
}

TEST_F(AccumulateModel, TheTimeWindowFollowsTheClockFromTheReply) {
  struct Case {
    int start, end, after;
    bool active;
  } cases[] = {{10, 100, 5, false}, {10, 100, 20, true}, {10, 100, 101, false},
               {10, -1, 5, false},  {10, -1, 11, true},  {0, -1, 100000, true}};
  for (const Case& c : cases) {
    ActivityConsumeModel model;
    gs::TGetAccumulateInfoRsp rsp = accumulateReply(1, 3, {1}, c.start, c.end);
    model.init(&rsp);
    clock.advance(c.after * 1000);
    EXPECT_EQ(model.isActiveEnable(), c.active) << c.start << ".." << c.end << " after " << c.after;
  }
}

TEST_F(AccumulateModel, OnlyAReachedRewardNotTakenInTheWindowCanBeTaken) {
  ActivityConsumeModel model;
  gs::TGetAccumulateInfoRsp rsp = accumulateReply(1, 5, {3, 5, 7});
  rsp.vecAccumulateInfo[0].iRewardGetState = gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK;
  model.init(&rsp);
  EXPECT_FALSE(model.isCanReceive(60000));  // taken, though reached
  EXPECT_TRUE(model.isCanReceive(60001));   // reached exactly
  EXPECT_FALSE(model.isCanReceive(60002));  // not reached
  EXPECT_FALSE(model.isCanReceive(99));     // no such goods
  EXPECT_EQ(model.findAccumulativeCfgId(60001), 11);
  EXPECT_EQ(model.findAccumulativeCfgId(99), -1);
  clock.advance(3601 * 1000);  // ended
  EXPECT_FALSE(model.isCanReceive(60001));
}

TEST_F(AccumulateModel, SpentIngotsMarkTheDataOldUntilTheNextReply) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->mainCityDataSource.getData().iIngotLeftAmount = 500;
  ActivityConsumeController controller(1002, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME);
  ActivityConsumeModel* model = controller.getActivityConsumeModel();
  EXPECT_TRUE(model->getGoldChanged());  // nothing received yet
  gs::TGetAccumulateInfoRsp rsp = accumulateReply(1002, 0, {100}, 0, 3600, gs::E_ACCUMULATE_CONSUME_GOLDBAR);
  ASSERT_TRUE(controller.execute(msg::AccumulateInfo::kId, &rsp));
  EXPECT_FALSE(model->getGoldChanged());
  ObserverParam same;
  dc->mainCityDataSource.notifyObservers(&same);
  EXPECT_FALSE(model->getGoldChanged());
  // Another source's notice is not the ingots'.
  dc->mainCityDataSource.getData().iIngotLeftAmount = 400;
  ObserverParam other;
  dc->itemsDataSource.notifyObservers(&other);
  dc->mainCityDataSource.getData().iIngotLeftAmount = 500;
  dc->mainCityDataSource.notifyObservers(&same);
  EXPECT_FALSE(model->getGoldChanged());
  dc->mainCityDataSource.getData().iIngotLeftAmount = 450;
  dc->mainCityDataSource.notifyObservers(&same);
  EXPECT_TRUE(model->getGoldChanged());
}

TEST_F(AccumulateModel, EachControllerTakesOnlyTheRepliesOfItsActivityAndSource) {
  ActivityConsumeController login(1001, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN);
  ActivityConsumeController consume(1002, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME);
  gs::TGetAccumulateInfoRsp info = accumulateReply(1002, 4, {1});
  gs::TGetAccumulateInfoDoRsp taken;
  taken.iReturn = 9;
  taken.iActivityID = 1001;
  ss::TShopWhGoodsDetailRsp detail;
  detail.iReturn = 9;
  struct Case {
    const char* what;
    int msgId;
    void* reply;
    std::function<void()> set;
    bool loginTakes, consumeTakes;
  } cases[] = {
      {"info of 1002", msg::AccumulateInfo::kId, &info, [] {}, false, true},
      {"take of 1001", msg::AccumulateReceive::kId, &taken, [] {}, true, false},
      {"detail of source 3", msg::WarehouseGoodsDetail::kId, &detail,
       [&] { detail.iDetailExtra = gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME; }, false, true},
      {"detail of the store", msg::WarehouseGoodsDetail::kId, &detail,
       [&] { detail.iDetailExtra = gs::E_SHOP_GOODSDETAIL_SOURCE_WH; }, false, false},
      {"a daily task's", msg::DailyQuestList::kId, &info, [] {}, false, false},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(login.execute(c.msgId, c.reply), c.loginTakes) << c.what;
    EXPECT_EQ(consume.execute(c.msgId, c.reply), c.consumeTakes) << c.what;
  }
  EXPECT_EQ(consume.getActivityConsumeModel()->getCurAccumulateCount(), 4);
  EXPECT_EQ(login.getActivityConsumeModel()->getAccumulateType(), -1);
}

TEST_F(AccumulateModel, AnErrorIsToastedAndChangesNothing) {
  ActivityConsumeController controller(1001, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN);
  gs::TGetAccumulateInfoRsp rsp = accumulateReply(1001, 2, {1, 3});
  ASSERT_TRUE(controller.execute(msg::AccumulateInfo::kId, &rsp));
  struct Case {
    int msgId;
    const char* toast;
  } cases[] = {{msg::AccumulateInfo::kId, "服务器返回错误码=777"},
               {msg::AccumulateReceive::kId, "服务器返回未知错误码 = 777"},
               {msg::WarehouseGoodsDetail::kId, "服务器返回未知错误码 = 777"}};
  gs::TGetAccumulateInfoRsp failedInfo = accumulateReply(1001, 9, {9});
  failedInfo.iReturn = 777;
  gs::TGetAccumulateInfoDoRsp failedTake;
  failedTake.iReturn = 777;
  failedTake.iActivityID = 1001;
  failedTake.iAccumulativeCfgId = 10;
  ss::TShopWhGoodsDetailRsp failedDetail;
  failedDetail.iReturn = 777;
  failedDetail.iDetailExtra = gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN;
  void* replies[] = {&failedInfo, &failedTake, &failedDetail};
  for (size_t i = 0; i < 3; ++i) {
    Toast::clearToast();
    WaitingAnimation::notifyShow();
    ASSERT_TRUE(controller.execute(cases[i].msgId, replies[i]));
    EXPECT_EQ(accumulateToast(), cases[i].toast);
    EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation()) << cases[i].toast;
  }
  const ActivityConsumeModel* model = controller.getActivityConsumeModel();
  EXPECT_EQ(model->getCurAccumulateCount(), 2);
  EXPECT_EQ(model->getAccumulateInfo()[0].iRewardGetState, 0);
  EXPECT_EQ(controller.getRewardDialog(), nullptr);
}

TEST_F(AccumulateModel, ATakenRewardIsMarkedAndAddsOnePieceOfItsGoods) {
  DataCenter* dc = DataCenter::sharedDataCenter();
  auto& items = dc->itemsDataSource.getData().vecItems;
  items.clear();
  gs::TUserItemInfo held;
  held.iItemID = 60002;
  held.iCount = 3;
  items.push_back(held);
  ActivityConsumeController controller(1001, gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN);
  gs::TGetAccumulateInfoRsp rsp = accumulateReply(1001, 9, {1, 3, 7});
  ASSERT_TRUE(controller.execute(msg::AccumulateInfo::kId, &rsp));
  gs::TGetAccumulateInfoDoRsp taken;
  taken.iReturn = 0;
  taken.iActivityID = 1001;
  taken.iAccumulativeCfgId = 12;
  ASSERT_TRUE(controller.execute(msg::AccumulateReceive::kId, &taken));
  const ActivityConsumeModel* model = controller.getActivityConsumeModel();
  EXPECT_EQ(model->findAccmulateInfo(12)->iRewardGetState, 1);
  EXPECT_EQ(model->findAccmulateInfo(11)->iRewardGetState, 0);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].iCount, 4);  // one piece, not iItemCount
  // An unknown reward id: nothing marked, nothing added.
  taken.iAccumulativeCfgId = 99;
  ASSERT_TRUE(controller.execute(msg::AccumulateReceive::kId, &taken));
  EXPECT_EQ(items[0].iCount, 4);
  EXPECT_EQ(items.size(), 1u);
}

}  // namespace
}  // namespace zelframe
