// The local server's accumulate activities over the run's world (five
// logins before the run): a login reward reached gives its piece once, and
// one not reached, unknown or out of the activity's time gives nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameEnum.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kActivityAccount = 35;
// The login activity's fourth reward (five logins) is one piece of 60621.
const int kFifthLoginReward = 14, kFifthLoginGoods = 60621;

G::TGameLoginUserInfo activityConsumePlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kActivityAccount;
  u.iIngotLeftAmount = 50;
  return u;
}

int held(const G::TGameLoginUserInfo& u, int item) {
  int n = 0;
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == item) n += i.iCount;
  return n;
}

struct Accumulate : ::testing::Test {
  // The activities describe their goods through the store, listed before them.
  Accumulate()
      : services(activityConsumePlayer(), RunPart().add<GoodsService>().add<ActivityConsumeService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TGetAccumulateInfoDoRsp take(int activity, int reward) {
    LocalWire wire(server, kActivityAccount);
    G::TGetAccumulateInfoDoReq req;
    req.iUin = static_cast<int>(kActivityAccount);
    req.iActivityID = activity;
    req.iAccumulativeCfgId = reward;
    G::TGetAccumulateInfoDoRsp rsp;
    EXPECT_TRUE(wire.ask(msg::AccumulateReceive::kId, req, rsp));
    return rsp;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Accumulate, ALoginRewardReachedGivesItsPieceOnce) {
  const G::TGetAccumulateInfoDoRsp rsp = take(ActivityConsumeService::kLoginActivity, kFifthLoginReward);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.iAccumulativeCfgId, kFifthLoginReward);
  EXPECT_EQ(held(services.world().player(), kFifthLoginGoods), 1);
  EXPECT_EQ(take(ActivityConsumeService::kLoginActivity, kFifthLoginReward).iReturn,
            GameSvrClientProto::E_SVR_RET_ITEM_ALREADY_RECV);
  EXPECT_EQ(held(services.world().player(), kFifthLoginGoods), 1);
  // The activity's list shows it taken.
  bool taken = false;
  for (const G::TAccumulateInfo& r :
       services.activities().info(ActivityConsumeService::kLoginActivity).vecAccumulateInfo)
    if (r.iAccumulativeCfgId == kFifthLoginReward)
      taken = r.iRewardGetState == G::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK;
  EXPECT_TRUE(taken);
}

TEST_F(Accumulate, ARewardNotReachedUnknownOrOutOfTimeGivesNothing) {
  const struct {
    const char* name;
    int activity, reward, code;
  } refused[] = {
      {"the seventh login", ActivityConsumeService::kLoginActivity, 15,
       GameSvrClientProto::E_SVR_RET_ITEM_NO_RIGHT_TO_RECV},
      {"100 ingots not spent", ActivityConsumeService::kConsumeActivity, 21,
       GameSvrClientProto::E_SVR_RET_ITEM_NO_RIGHT_TO_RECV},
      {"no such reward", ActivityConsumeService::kLoginActivity, 99,
       GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST},
      {"no such activity", 7, 11, GameSvrClientProto::E_SVR_RET_INVALID_ACCUMULATE_ACTIVITY},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(take(r.activity, r.reward).iReturn, r.code);
    EXPECT_TRUE(services.world().player().vecItemInfo.empty());
  }
  services.activities().setPhase(ActivityConsumeService::kEnded);
  EXPECT_EQ(take(ActivityConsumeService::kLoginActivity, kFifthLoginReward).iReturn,
            GameSvrClientProto::E_SVR_RET_ACTIVITY_NOT_IN_ACT_TIME);
  EXPECT_TRUE(services.world().player().vecItemInfo.empty());
}

}  // namespace
}  // namespace zeltest
