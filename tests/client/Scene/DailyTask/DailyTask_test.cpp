// The daily tasks' model, data-source updates and controller: replies
// handed to the controller as the communication manager hands them, and a
// day against the local server's daily tasks, whose claims pay into the
// run's one player and whose pushes follow what the player does elsewhere.
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DailyTask/DailyTaskController.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Scene/DailyTask/model/DailyTaskModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "server/DailyTaskService.h"
#include "server/GoodsService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/rewards/RecordingRewardPath.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::DailyTaskService;

gs::TDailyQuestRewardInfo dailyReward(int id, int required, int received = 0) {
  gs::TDailyQuestRewardInfo r;
  r.iParam0 = id;
  r.iParam1 = received;
  r.iParam2 = required;
  r.stRewardBag.mapCurrency[1] = 100 * id;
  return r;
}

gs::TDailyQuestTaskInfo dailyTask(int id, int target, int current, int points) {
  gs::TDailyQuestTaskInfo t;
  t.iTaskID = id;
  t.iParam1 = target;
  t.iParam2 = current;
  t.iParam3 = points;
  return t;
}

class DailyTaskTest : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    DailyTaskController::receivedTaskInfoMsg = false;
    DailyTaskController::isReconnect = false;
    model = DailyTaskModel::sharedModel();
    ASSERT_NE(model, nullptr);
  }
  DailyTaskData& data() { return DataCenter::sharedDataCenter()->dailyTaskDataSource.getData(); }
  void setInfo(int points, std::vector<gs::TDailyQuestRewardInfo> rewards,
               std::vector<gs::TDailyQuestTaskInfo> tasks = {}) {
    gs::TDailyQuestGetMsgRsp rsp;
    rsp.iReturn = 0;
    rsp.iParam1 = points;
    rsp.vecRewardInfo = std::move(rewards);
    rsp.vecTaskInfo = std::move(tasks);
    DataCenter::sharedDataCenter()->dailyTaskDataSource.updateGetInfoData(rsp);
  }
  size_t sent(int msgId) {
    size_t n = 0;
    for (const zeltest::GamePacket& p : server.received()) n += p.msgId == msgId;
    return n;
  }

  zeltest::RecordingRewardPath path;
  DailyTaskModel* model = nullptr;
};

TEST_F(DailyTaskTest, ProgressStepsOneNthBetweenThresholds) {
  struct Case {
    std::vector<int> thresholds;
    int points;
    float expected;
  } cases[] = {
      {{}, 50, 0.0f},
      {{30}, 30, 0.0f},  // a single reward: 0 up to and including its points
      {{30}, 31, 1.0f},
      {{10, 20, 40}, 10, 0.0f},   // on the first threshold
      {{10, 20, 40}, 20, 0.5f},   // on an inner threshold: k / n
      {{10, 20, 40}, 30, 0.75f},  // half way inside the second step
      {{10, 20, 40}, 40, 1.0f},   // on the last threshold
      {{10, 10, 40}, 10, 0.0f},   // two equal thresholds divide by nothing
  };
  for (const Case& c : cases) {
    std::vector<gs::TDailyQuestRewardInfo> rewards;
    int id = 1;
    for (int t : c.thresholds) rewards.push_back(dailyReward(id++, t));
    setInfo(c.points, rewards);
    EXPECT_FLOAT_EQ(model->getProcessValue(), c.expected) << c.points << " over " << c.thresholds.size();
  }
}

TEST_F(DailyTaskTest, TheModelShowsTheFirstGoodsAndTellsAClaimableReward) {
  gs::TDailyQuestRewardInfo empty = dailyReward(3, 10);
  empty.stRewardBag.mapCurrency.clear();
  setInfo(20, {dailyReward(1, 20), dailyReward(2, 20, 1), empty});
  ASSERT_EQ(model->getRewards().size(), 3u);
  EXPECT_TRUE(model->getRewards()[0].hasGoods);
  EXPECT_EQ(model->getRewards()[0].detail.tGoodsBriefInfo.iCount, 100);
  EXPECT_FALSE(model->getRewards()[2].hasGoods);
  // Shown, never applied.
  EXPECT_EQ(path.shown.size(), 3u);
  EXPECT_TRUE(path.applied.empty());
  // Reward 1: its points equal the player's, not yet claimed.
  EXPECT_TRUE(model->hasReceivableReward());
  EXPECT_TRUE(MainCityScene::featureHooks().dailyTaskHasReward &&
              MainCityScene::featureHooks().dailyTaskHasReward());
  setInfo(19, {dailyReward(1, 20), dailyReward(2, 10, 1)});
  EXPECT_FALSE(model->hasReceivableReward());
  EXPECT_EQ(model->searchTaskRewardById(2)->iReceived, 1);
  EXPECT_EQ(model->searchTaskRewardById(9), nullptr);
}

struct DailyNotices : Observer {
  int count = 0;
  void updateSelf(void*) override { ++count; }
};

TEST_F(DailyTaskTest, UpdatesReplaceTheFirstOfTheirIdAndNotifyEvenWithoutOne) {
  setInfo(5, {dailyReward(1, 10), dailyReward(1, 20)}, {dailyTask(7, 3, 0, 10), dailyTask(7, 2, 0, 5)});
  DailyNotices notices;
  auto& source = DataCenter::sharedDataCenter()->dailyTaskDataSource;
  source.addObserver(&notices);
  gs::TDailyQuestGetRewardRsp claimed;
  claimed.stRewardInfo = dailyReward(1, 10, 1);
  source.updataGetRewardData(claimed);
  EXPECT_EQ(data().vecRewardInfo[0].iParam1, 1);
  EXPECT_EQ(data().vecRewardInfo[1].iParam1, 0);
  gs::TDailyQuestFinishTaskRsp pushed;
  pushed.iParam1 = 15;
  pushed.stTaskInfo = dailyTask(7, 3, 1, 10);
  source.updataPushData(pushed);
  EXPECT_EQ(data().vecTaskInfo[0].iParam2, 1);
  EXPECT_EQ(data().vecTaskInfo[1].iParam2, 0);
  // Unknown ids: the points move, nothing else, and both still notify.
  claimed.stRewardInfo = dailyReward(9, 10, 1);
  source.updataGetRewardData(claimed);
  pushed.iParam1 = 25;
  pushed.stTaskInfo = dailyTask(99, 1, 1, 1);
  source.updataPushData(pushed);
  EXPECT_EQ(data().iValue, 25);
  EXPECT_EQ(data().vecTaskInfo.size(), 2u);
  EXPECT_EQ(notices.count, 4);
  source.removeObserver(&notices);
}

TEST_F(DailyTaskTest, FailedRepliesChangeNothingAndOtherIdsAreLeftToOthers) {
  connect();
  DailyTaskController controller;
  setInfo(30, {dailyReward(1, 20)}, {dailyTask(1, 3, 1, 10)});
  gs::TDailyQuestGetMsgRsp info;
  info.iReturn = 3;
  info.iParam1 = 99;
  EXPECT_TRUE(controller.execute(msg::DailyQuestList::kId, &info));
  EXPECT_TRUE(DailyTaskController::receivedTaskInfoMsg);
  gs::TDailyQuestGetRewardRsp claim;
  claim.iReturn = 90;
  claim.stRewardInfo = dailyReward(1, 20, 1);
  EXPECT_TRUE(controller.execute(msg::DailyQuestReward::kId, &claim));
  gs::TDailyQuestFinishTaskRsp push;
  push.iReturn = 1;
  push.iParam1 = 99;
  EXPECT_TRUE(controller.execute(msg::DailyQuestFinished::kId, &push));
  EXPECT_EQ(data().iValue, 30);
  EXPECT_EQ(data().vecRewardInfo[0].iParam1, 0);
  EXPECT_TRUE(path.applied.empty());
  EXPECT_EQ(toastText(), "");
  EXPECT_FALSE(controller.execute(msg::DailyQuestList::kId - 1, &info));
  EXPECT_FALSE(controller.execute(msg::ShopGoodsBuy::kId, &info));
}

TEST_F(DailyTaskTest, AReconnectionAsksAgainOnceNotEveryFrame) {
  connect();
  DailyTaskController controller;  // asks once at its start
  ASSERT_TRUE(server.waitForRequests(1));
  for (int frame = 0; frame < 3; ++frame) controller.sendReconnectGetTaskInfo();
  controller.replaySuccess();
  for (int frame = 0; frame < 3; ++frame) controller.sendReconnectGetTaskInfo();
  // A marker behind them: everything sent before it has arrived.
  MsgEncoder marker;
  marker.encodeBuyShopGoods(1, 1, 0);
  game->sendSocketMsg(marker.getBuffer(), marker.getLength(), true);
  ASSERT_TRUE(server.waitForRequest(msg::ShopGoodsBuy::kId));
  EXPECT_EQ(sent(msg::DailyQuestList::kId), 2u);
}

class DailyTaskDay : public DailyTaskTest {
 protected:
  void SetUp() override {
    DailyTaskTest::SetUp();
    // The task service of the run alone: the shop's buy below is the test's
    // own, which the run's purchase router would also claim.
    tasks.install(server);
    // A purchase the shop grants: the day's shop task follows it.
    server.serve<msg::ShopGoodsBuy>([](const ShopSvrClientProto::TBuyShopGoodsReq& req) {
      ShopSvrClientProto::TBuyShopGoodsRsp rsp;
      rsp.iMallID = req.iMallID;
      rsp.iReturn = req.iMallID == kRefusedMall ? 78 : 0;
      return rsp;
    });
    connect();
  }
  static constexpr int kRefusedMall = 13;
  void buy(int mall, int kind = 0) {
    MsgEncoder e;
    e.encodeBuyShopGoods(mall, 1, kind);
    game->sendSocketMsg(e.getBuffer(), e.getLength(), true);
  }
  int shopCount() {
    for (const auto& t : model->getTasks())
      if (t.iTaskID == DailyTaskService::kTaskShop) return t.iParam2;
    return -1;
  }

  zeltest::RunServices run{gs::TGameLoginUserInfo(), zeltest::RunPart().add<DailyTaskService>()};
  zeltest::PlayerWorld& world = run.world();
  DailyTaskService& tasks = run.get<DailyTaskService>();
};

// A day starts with nothing done: every task at 0, no points, no reward to
// claim. A granted purchase of the shop finishes its task (20 points), whose
// reward then pays once; a refused purchase, a receipt of the inbox (the
// same request, kind 2) and a purchase past the target move nothing.
TEST_F(DailyTaskDay, TheShopTaskFollowsThePurchasesAndItsPointsPayTheFirstReward) {
  DailyTaskController controller;
  ASSERT_TRUE(pumpUntil([&] { return model->getRewards().size() == 4; }));
  EXPECT_EQ(model->getActiveValue(), 0);
  for (const auto& t : model->getTasks()) EXPECT_EQ(t.iParam2, 0) << "task " << t.iTaskID;
  EXPECT_FALSE(model->hasReceivableReward());
  const int silver = world.player().iSilverBalance;
  DailyTaskController::sendGetTaskReward(1);
  data().iValue = -1;
  DailyTaskController::sendGetTaskInfo();
  ASSERT_TRUE(pumpUntil([&] { return data().iValue == 0; }));
  EXPECT_EQ(model->searchTaskRewardById(1)->iReceived, 0);
  EXPECT_EQ(world.player().iSilverBalance, silver);

  buy(kRefusedMall);
  buy(1, zeltest::GoodsService::kInboxShop);
  buy(1);
  ASSERT_TRUE(pumpUntil([&] { return shopCount() == 1; }));
  EXPECT_EQ(model->getActiveValue(), 20);
  EXPECT_TRUE(model->hasReceivableReward());
  buy(2);
  data().iValue = -1;
  DailyTaskController::sendGetTaskInfo();
  ASSERT_TRUE(pumpUntil([&] { return data().iValue == 20; }));
  EXPECT_EQ(shopCount(), 1);

  DailyTaskController::sendGetTaskReward(1);
  ASSERT_TRUE(pumpUntil([&] { return model->searchTaskRewardById(1)->iReceived == 1; }));
  EXPECT_EQ(toastText(), "领取成功");
  EXPECT_EQ(world.player().iSilverBalance, silver + 2000);
  ASSERT_EQ(path.applied.size(), 1u);
  EXPECT_EQ(path.applied[0].mapCurrency.at(1), 2000);
  EXPECT_FALSE(model->hasReceivableReward());

  // A second claim and one below its points are refused; nothing is paid.
  DailyTaskController::sendGetTaskReward(1);
  DailyTaskController::sendGetTaskReward(2);
  data().iValue = -1;
  DailyTaskController::sendGetTaskInfo();
  ASSERT_TRUE(pumpUntil([&] { return data().iValue == 20; }));
  EXPECT_EQ(world.player().iSilverBalance, silver + 2000);
  EXPECT_EQ(path.applied.size(), 1u);
}

TEST(DailyTaskService, ANewDayStartsTheCountsAndClaimsAnew) {
  std::time_t now = 1767268800;  // midday (UTC): the next day is 24 h on in any zone but the farthest
  zeltest::RunServices run(gs::TGameLoginUserInfo(), zeltest::RunPart().add<DailyTaskService>(
                                                         DailyTaskService::Clock([&] { return now; })));
  zeltest::PlayerWorld& world = run.world();
  DailyTaskService& tasks = run.get<DailyTaskService>();
  gs::TDailyQuestFinishTaskRsp push;
  ASSERT_TRUE(tasks.move(DailyTaskService::kTaskShop, push));
  EXPECT_EQ(push.iParam1, 20);
  ASSERT_TRUE(world.change([&](gs::TGameLoginUserInfo& u) { return tasks.claim(1, u).iReturn == 0; }));
  EXPECT_FALSE(tasks.move(DailyTaskService::kTaskShop, push));  // past its target
  ASSERT_TRUE(tasks.move(DailyTaskService::kTaskDragon, push));
  EXPECT_EQ(push.stTaskInfo.iParam2, 1);
  now += 24 * 60 * 60;
  const gs::TDailyQuestGetMsgRsp day = tasks.list();
  EXPECT_EQ(day.iParam1, 0);
  EXPECT_EQ(day.vecRewardInfo[0].iParam1, 0);
  for (const auto& t : day.vecTaskInfo) EXPECT_EQ(t.iParam2, 0) << "task " << t.iTaskID;
  EXPECT_EQ(world.change([&](gs::TGameLoginUserInfo& u) { return tasks.claim(7, u).iReturn; }),
            GameSvrClientProto::E_SVR_RET_INVALID_DAILY_QUEST_ID);
  EXPECT_EQ(world.change([&](gs::TGameLoginUserInfo& u) { return tasks.claim(1, u).iReturn; }),
            GameSvrClientProto::E_SVR_RET_DAILY_QUEST_REWARD_CAN_NOT_RECV);
}

}  // namespace
}  // namespace zelframe
