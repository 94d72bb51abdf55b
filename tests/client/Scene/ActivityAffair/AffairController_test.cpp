// The government-affair controller: its four requests against the local
// server's affairs (the show-condition id travels last), and the replies
// handed through a real Lua engine to the controller's execute handler; an
// affair reply the script leaves unhandled is still taken, and the busy
// indicator comes down with it.
#include "client/Protocol/ServerResult.h"
#include "client/Scene/ActivityAffair/AffairController.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "server/ActivityAffairService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "support/heros/RequestFixture.h"
#include "support/script/LuaEngineFixture.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::ActivityAffairService;

class AffairTest : public zeltest::RequestFixture<zeltest::HeroWorld> {
 protected:
  void SetUp() override {
    gs::TGameHeroInfo hero;
    hero.iID = 501;
    hero.iHeroID = 1002;
    runWorld.change([&](gs::TGameLoginUserInfo& u) {
      u.vecGameHerosInfo = {hero};
      u.iIngotLeftAmount = 60;
    });
    ASSERT_TRUE(run.install(server, ""));
    connect();
    lua.setGlobal("affair", &controller, "Component");
    // The script's handler: it handles what `handled` names and records
    // every reply it is offered.
    lua.run(
        "offered = {} handled = {}\n"
        "affair:setScriptHandlerExecute(function(self, id, msg)\n"
        "  offered[#offered + 1] = id\n"
        "  return handled[id] and self == affair and msg ~= nil\n"
        "end)");
  }
  void TearDown() override {
    controller.removeScriptHandlerExecute();
    RequestFixture::TearDown();
  }

  // Made over the world alone: the run's own settles an affair before the run.
  zeltest::RunServices run{gs::TGameLoginUserInfo(),
                           zeltest::RunPart().addMade<ActivityAffairService>([](zeltest::RunServices& r) {
                             return std::make_shared<ActivityAffairService>(r.world());
                           })};
  zeltest::PlayerWorld& runWorld = run.world();
  ActivityAffairService& affairs = run.get<ActivityAffairService>();
  zeltest::LuaEngineFixture lua;
  AffairController controller;
};

TEST_F(AffairTest, TheSlotRequestsPutTheShowConditionLast) {
  controller.requestSendGeneral(9, 501, 2, 1);
  auto send = lastRequest<gs::TSendGeneralToGovAffairDispatchReq>(msg::GovAffairSetGeneral::kId);
  EXPECT_EQ(send.iGeneralID, 501);
  EXPECT_EQ(send.iAffairID, 2);
  EXPECT_EQ(send.iSlotID, 1);
  EXPECT_EQ(send.iShowConditionID, 9);
  controller.requestUnlockSlot(8, 2);
  auto unlock = lastRequest<gs::TGovAffairDispatchUnlockReq>(msg::GovAffairUnlock::kId);
  EXPECT_EQ(unlock.iSlotID, 2);
  EXPECT_EQ(unlock.iShowConditionID, 8);
  controller.requestGetReward(7, 501, 2, 1);
  auto gain = lastRequest<gs::TGovAffairDispatchGainReq>(msg::GovAffairReward::kId);
  EXPECT_EQ(gain.iSlotID, 1);
  EXPECT_EQ(gain.iShowConditionID, 7);
  controller.requestGetInfo(4);
  EXPECT_EQ(lastRequest<gs::TGetGovAffairDispatchReq>(msg::GovAffairInfo::kId).iQueryParam, 4);
}

TEST_F(AffairTest, EveryAffairReplyIsTakenAndEndsTheWaitHandledOrNot) {
  struct Case {
    const char* what;
    int msgId;
    bool handled;
    bool taken;
  } cases[] = {
      {"an affair reply the script handles", msg::GovAffairInfo::kId, true, true},
      {"an affair reply the script leaves", msg::GovAffairUnlock::kId, false, true},
      {"another reply the script handles", msg::DailyQuestList::kId, true, true},
      {"another reply the script leaves", msg::AccumulateInfo::kId, false, false},
  };
  gs::TGetGovAffairDispatchRsp reply;
  for (const Case& c : cases) {
    lua.run("handled = {[" + std::to_string(c.msgId) + "] = " + (c.handled ? "true" : "false") + "}");
    WaitingAnimation::notifyShow();
    EXPECT_EQ(controller.execute(c.msgId, &reply), c.taken) << c.what;
    EXPECT_EQ(WaitingAnimation::hasWaitingAnimation(), !c.taken) << c.what;
    WaitingAnimation::notifyDispose();
  }
  lua.run("count = #offered");
  EXPECT_EQ(lua.number("count"), 4);
}

TEST_F(AffairTest, ARunOfDispatchesUnlocksAndRewardsReachTheScript) {
  const std::string info = std::to_string(msg::GovAffairInfo::kId),
                    send = std::to_string(msg::GovAffairSetGeneral::kId),
                    unlock = std::to_string(msg::GovAffairUnlock::kId),
                    reward = std::to_string(msg::GovAffairReward::kId);
  lua.run("handled = {[" + info + "] = true, [" + send + "] = true, [" + unlock + "] = true, [" + reward +
          "] = true}");
  const int silver = runWorld.player().iSilverBalance;
  controller.requestGetInfo(0);
  controller.requestSendGeneral(1, 501, 1, 0);
  controller.requestSendGeneral(1, 501, 1, 1);  // the hero is away
  controller.requestUnlockSlot(1, 2);
  controller.requestUnlockSlot(1, 3);         // locked for good
  controller.requestGetReward(1, 501, 1, 0);  // not finished
  ASSERT_TRUE(pumpUntil([&] {
    lua.run("count = #offered");
    return lua.number("count") == 6;
  }));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_EQ(runWorld.player().iIngotLeftAmount, 60 - ActivityAffairService::kUnlockIngots);
  EXPECT_EQ(runWorld.player().iSilverBalance, silver);
  lua.run("ids = table.concat(offered, ',')");
  EXPECT_EQ(lua.string("ids"), info + "," + send + "," + send + "," + unlock + "," + unlock + "," + reward);
}

TEST(ActivityAffairService, AFinishedAffairPaysOnceAndFreesItsSlot) {
  std::time_t now = 1767268800;
  zeltest::RunServices run(gs::TGameLoginUserInfo(), zeltest::RunPart().add<ActivityAffairService>(
                                                         ActivityAffairService::Clock([&] { return now; })));
  zeltest::PlayerWorld& world = run.world();
  ActivityAffairService& affairs = run.get<ActivityAffairService>();
  gs::TGameHeroInfo hero;
  hero.iID = 7;
  world.change([&](gs::TGameLoginUserInfo& u) { u.vecGameHerosInfo = {hero}; });
  gs::TGameLoginUserInfo u = world.player();
  EXPECT_EQ(affairs.send(7, 1, 0, u).iReturn, 0);
  EXPECT_EQ(affairs.send(8, 1, 1, u).iReturn, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL);
  EXPECT_EQ(affairs.info(u).vecAffairSlotInfo[0].iLeftTime, ActivityAffairService::kAffairSeconds);
  EXPECT_EQ(affairs.gain(7, 1, 0, u).iReturn, GameSvrClientProto::E_SVR_RET_GOV_AFFAIR_NOT_END);
  now += ActivityAffairService::kAffairSeconds;
  const int silver = u.iSilverBalance;
  gs::TGovAffairDispatchGainRsp paid = affairs.gain(7, 1, 0, u);
  EXPECT_EQ(paid.iReturn, 0);
  EXPECT_EQ(paid.stGeneral.iID, 7);
  EXPECT_EQ(u.iSilverBalance, silver + 500);
  EXPECT_EQ(affairs.gain(7, 1, 0, u).iReturn, GameSvrClientProto::E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY);
  EXPECT_EQ(paid.vecAffairSlotInfo[0].iSlotStatus, 1);
}

// An affair settled before the run is due at once, and only an open slot
// and a known affair take one.
TEST(ActivityAffairService, ASettledAffairIsDueAtOnce) {
  std::time_t now = 1767268800;
  zeltest::RunServices run(gs::TGameLoginUserInfo(), zeltest::RunPart().add<ActivityAffairService>(
                                                         ActivityAffairService::Clock([&] { return now; })));
  zeltest::PlayerWorld& world = run.world();
  ActivityAffairService& affairs = run.get<ActivityAffairService>();
  EXPECT_FALSE(affairs.settle(2, 1, 7));  // to unlock first
  EXPECT_FALSE(affairs.settle(0, 9, 7));  // no such affair
  EXPECT_FALSE(affairs.settle(4, 1, 7));
  ASSERT_TRUE(affairs.settle(1, 2, 7));
  EXPECT_FALSE(affairs.settle(1, 1, 8));  // held already
  gs::TGameLoginUserInfo u = world.player();
  const gs::TGovAffairDispatchSlotInfo slot = affairs.info(u).vecAffairSlotInfo[1];
  EXPECT_EQ(slot.iSlotStatus, 0);
  EXPECT_EQ(slot.iLeftTime, 0);
  EXPECT_EQ(slot.iGeneralID, 7);
  const int ingots = u.iIngotLeftAmount;
  EXPECT_EQ(affairs.gain(7, 2, 1, u).iReturn, 0);
  EXPECT_EQ(u.iIngotLeftAmount, ingots + 5);
}

}  // namespace
}  // namespace zelframe
