// The local server's gift packs over the run's world (five logins before
// the run): a pack reached pays once, and a pack not reached, claimed
// already or unknown pays nothing.
#include <gtest/gtest.h>

#include <string>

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

const uint32_t kPacksAccount = 33;

G::TGameLoginUserInfo giftBagPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kPacksAccount;
  u.iLevel = 7;
  u.iSilverBalance = 100;
  return u;
}

struct GiftPacks : ::testing::Test {
  GiftPacks() : services(giftBagPlayer(), RunPart().add<GiftBagService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TGiftPacksGetRewardRsp claim(int type, int key) {
    LocalWire wire(server, kPacksAccount);
    G::TGiftPacksGetRewardReq req;
    req.iUin = kPacksAccount;
    req.iGiftPacksType = type;
    req.iGiftPacksValue = key;
    G::TGiftPacksGetRewardRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GiftPacksGetReward::kId, req, rsp));
    return rsp;
  }
  int silver() { return services.world().player().iSilverBalance; }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

// The fifth login's pack pays 5 x 500 silver, once; the level-5 pack 500.
TEST_F(GiftPacks, APackReachedPaysOnce) {
  ASSERT_EQ(services.world().logins(), RunServices::kLoginsBeforeRun);
  const G::TGiftPacksGetRewardRsp rsp = claim(GameEnum::E_GIFT_PACKS_LOGIN, 5);
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.stGiftPacksInfo.iParam0, 1);
  EXPECT_EQ(silver(), 100 + 2500);
  EXPECT_EQ(claim(GameEnum::E_GIFT_PACKS_LOGIN, 5).iReturn,
            GameSvrClientProto::E_SVR_RET_GIFT_PACKS_ALREADY_RECV);
  EXPECT_EQ(silver(), 100 + 2500);
  ASSERT_EQ(claim(GameEnum::E_GIFT_PACKS_LEVEL, 5).iReturn, 0);
  EXPECT_EQ(silver(), 100 + 2500 + 500);
  // The list shows both claimed, with the world's login count.
  const G::TGiftPacksShowMsgRsp shown = services.get<GiftBagService>().show();
  EXPECT_EQ(shown.iParam2, RunServices::kLoginsBeforeRun);
  EXPECT_EQ(shown.mapGiftPacks1.at(5).iParam0, 1);
  EXPECT_EQ(shown.mapGiftPacks1.at(7).iParam0, 0);
  EXPECT_EQ(shown.mapGiftPacks3.at(5).iParam0, 1);
}

TEST_F(GiftPacks, APackNotReachedClaimedOrUnknownPaysNothing) {
  const struct {
    const char* name;
    int type, key, code;
  } refused[] = {
      {"the seventh login", GameEnum::E_GIFT_PACKS_LOGIN, 7,
       GameSvrClientProto::E_SVR_RET_GIFT_PACKS_CAN_NOT_RECV},
      {"the first login, claimed at the start", GameEnum::E_GIFT_PACKS_LOGIN, 1,
       GameSvrClientProto::E_SVR_RET_GIFT_PACKS_ALREADY_RECV},
      {"no pack at four logins", GameEnum::E_GIFT_PACKS_LOGIN, 4,
       GameSvrClientProto::E_SVR_RET_GIFT_PACKS_INVALID_GREDE},
      {"level 10 at level 7", GameEnum::E_GIFT_PACKS_LEVEL, 10,
       GameSvrClientProto::E_SVR_RET_GIFT_PACKS_CAN_NOT_RECV},
      {"the VIP sign-in without a VIP", GameEnum::E_GIFT_PACKS_SIGN_IN, GiftBagService::kVipSignKey,
       GameSvrClientProto::E_SVR_RET_GIFT_PACKS_CAN_NOT_RECV},
      {"no such series", 9, 1, GameSvrClientProto::E_SVR_RET_INVALID_GIFT_PACKS_TYPE},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(claim(r.type, r.key).iReturn, r.code);
    EXPECT_EQ(silver(), 100);
  }
}

}  // namespace
}  // namespace zeltest
