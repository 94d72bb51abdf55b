// The campaign controller against the local server's campaign service over
// the small campaign world (CampaignWorld.h): the progress and fight
// requests, their replies into the data centre and the model, and a refused
// progress reply, which keeps what is held.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/PVEScene/PVEController.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/PVEService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/PVEScene/CampaignWorld.h"

namespace zelframe {
namespace pve {
namespace controllertest {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::PVEService;

// The server's view of the same stages.
PVEService::Quests serverStages() {
  auto q = [](int id, int chapter, int stage, int type, int difficulty, std::vector<int> next) {
    PVEService::Quest s;
    s.id = id;
    s.chapter = chapter;
    s.stage = stage;
    s.type = type;
    s.difficulty = difficulty;
    s.cost = 6;
    s.times = 5;
    s.coins = 100;
    s.next = std::move(next);
    return s;
  };
  return {q(101, 0, 0, 0, 0, {102, 103}), q(102, 0, 1, 0, 0, {103}), q(103, 0, 2, 1, 0, {}),
          q(104, 0, 3, 0, 3, {}), q(201, 1, 0, 0, 0, {})};
}

struct Target : Component {
  void done() { ++calls; }
  int calls = 0;
};

gs::TGameLoginUserInfo lord() {
  gs::TGameLoginUserInfo u;
  u.iLevel = 5;
  u.iSilverBalance = 1000;
  u.stAutoIncreaseGoods.iForage = 50;
  return u;
}

class PVERequests : public zeltest::RequestFixture<CampaignWorld> {
 protected:
  void SetUp() override { world.write(); }
  void start() {
    run.reset(new zeltest::RunServices(lord(), zeltest::RunPart().add<PVEService>(serverStages())));
    campaign = &run->get<PVEService>();
    std::string why;
    ASSERT_TRUE(run->install(server, "basic", &why)) << why;
    connect();
    controller.reset(new PVEController());
    controller->setNetMsgNotify(&target, static_cast<PVEController::NetMsgNotify>(&Target::done));
  }
  bool progressed(int calls) {
    PVEController::sendUpdatePVEMsg();
    return pumpUntil([&] { return target.calls == calls; });
  }
  PVEModel* model() { return controller->getPVEModel(); }
  void TearDown() override {
    controller.reset();
    RequestFixture::TearDown();
  }

  std::unique_ptr<zeltest::RunServices> run;
  PVEService* campaign = nullptr;
  std::unique_ptr<PVEController> controller;
  Target target;
};

TEST_F(PVERequests, AFightAndTheProgressReachTheModel) {
  start();
  ASSERT_TRUE(progressed(1));
  EXPECT_TRUE(model()->searchStageById(102)->isLock);
  // No loading scene takes the fight reply: the controller stores it.
  PVEController::sendPVEFightMsg(101);
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  ASSERT_TRUE(pumpUntil([&] { return model()->searchStageById(101)->evaluation == 3; }));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_FALSE(model()->searchStageById(102)->isLock);
  EXPECT_EQ(model()->searchStageById(101)->changedCount, 1);
  // The stage's own 100 coins, not the fixture's.
  EXPECT_EQ(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iSilverBalance, 1100);
  // The reward stage's claim arrives the same way and marks it.
  PVEController::sendPVEFightMsg(103);
  ASSERT_TRUE(pumpUntil([&] { return model()->searchStageById(103)->reward == 1; }));

  // A new controller (a new campaign screen) builds afresh and asks again.
  controller.reset(new PVEController());
  controller->setNetMsgNotify(&target, static_cast<PVEController::NetMsgNotify>(&Target::done));
  EXPECT_EQ(model()->searchStageById(101)->evaluation, 0);
  ASSERT_TRUE(progressed(2));
  EXPECT_EQ(model()->searchStageById(101)->evaluation, 3);
  EXPECT_EQ(model()->searchStageById(103)->reward, 1);
  EXPECT_FALSE(model()->searchStageById(102)->isLock);
}

// A refused progress reply toasts its code, keeps the held progress and
// still runs the callback.
TEST_F(PVERequests, ARefusedProgressReplyKeepsTheHeldProgress) {
  start();
  PVEController::sendPVEFightMsg(101);
  ASSERT_TRUE(pumpUntil([&] { return model()->searchStageById(101)->evaluation == 3; }));
  ASSERT_TRUE(progressed(1));
  ASSERT_EQ(DataCenter::sharedDataCenter()->pveDataSource.getData().pveProgress.size(), 1u);
  server.serve<msg::PveProgress>([](const gs::TPVEProgressReq&) {
    gs::TPVEProgressRsp refused;
    refused.iReturn = 73;
    return refused;
  });
  zelframe::Toast::destroyInstance();
  ASSERT_TRUE(progressed(2));
  EXPECT_EQ(toastText(), "服务器返回未知错误码 = 73");
  EXPECT_EQ(DataCenter::sharedDataCenter()->pveDataSource.getData().pveProgress.size(), 1u);
  EXPECT_EQ(model()->searchStageById(101)->evaluation, 3);
}

// Replies of other messages are left to the next listener.
TEST_F(PVERequests, OtherRepliesAreNotTaken) {
  start();
  EXPECT_FALSE(controller->execute(msg::PveProgress::kId + 1, nullptr));
  // An absent progress reply still runs the callback.
  EXPECT_TRUE(controller->execute(msg::PveProgress::kId, nullptr));
  EXPECT_EQ(target.calls, 1);
}

}  // namespace
}  // namespace controllertest
}  // namespace pve
}  // namespace zelframe
