// The local server's daily tasks over the run's world: a finished task's
// points open a reward that pays once, and a reward above the points, taken
// already or unknown pays nothing.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kTasksAccount = 36;
const std::time_t kMidday = 1767268800;

G::TGameLoginUserInfo dailyTaskPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kTasksAccount;
  u.iSilverBalance = 100;
  return u;
}

struct DailyTasks : ::testing::Test {
  DailyTasks()
      : services(dailyTaskPlayer(),
                 RunPart().add<DailyTaskService>(DailyTaskService::Clock([] { return kMidday; }))) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TDailyQuestGetRewardRsp claim(int reward) {
    LocalWire wire(server, kTasksAccount);
    G::TDailyQuestGetRewardReq req;
    req.iUin = kTasksAccount;
    req.iQuestID = reward;
    G::TDailyQuestGetRewardRsp rsp;
    EXPECT_TRUE(wire.ask(msg::DailyQuestReward::kId, req, rsp));
    return rsp;
  }
  DailyTaskService& tasks() { return services.get<DailyTaskService>(); }
  int silver() { return services.world().player().iSilverBalance; }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

// The shop task (one purchase, 20 points) opens the first reward, 2000 silver.
TEST_F(DailyTasks, AFinishedTasksPointsOpenARewardThatPaysOnce) {
  EXPECT_EQ(tasks().list().iParam1, 0);
  G::TDailyQuestFinishTaskRsp push;
  ASSERT_TRUE(tasks().move(DailyTaskService::kTaskShop, push));
  EXPECT_EQ(push.iParam1, 20);
  EXPECT_FALSE(tasks().move(DailyTaskService::kTaskShop, push));  // past its target
  const G::TDailyQuestGetRewardRsp rsp = claim(1);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stRewardInfo.iParam1, 1);
  EXPECT_EQ(silver(), 100 + 2000);
  EXPECT_EQ(claim(1).iReturn, GameSvrClientProto::E_SVR_RET_DAILY_QUEST_REWARD_ALREADY_RECV);
  EXPECT_EQ(silver(), 100 + 2000);
}

TEST_F(DailyTasks, ARewardAboveThePointsTakenOrUnknownPaysNothing) {
  EXPECT_EQ(claim(1).iReturn, GameSvrClientProto::E_SVR_RET_DAILY_QUEST_REWARD_CAN_NOT_RECV);
  G::TDailyQuestFinishTaskRsp push;
  ASSERT_TRUE(tasks().move(DailyTaskService::kTaskWash, push));  // 10 points
  EXPECT_EQ(claim(1).iReturn, GameSvrClientProto::E_SVR_RET_DAILY_QUEST_REWARD_CAN_NOT_RECV);
  EXPECT_EQ(claim(9).iReturn, GameSvrClientProto::E_SVR_RET_INVALID_DAILY_QUEST_ID);
  EXPECT_EQ(silver(), 100);
  EXPECT_TRUE(services.world().player().vecItemInfo.empty());
}

}  // namespace
}  // namespace zeltest
