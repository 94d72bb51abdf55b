// The local server's harem over the run's world: the first beauty is picked
// free, a change costs its ingots, and a change without a beauty or the
// ingots, a second pick or an unknown kind is refused with nothing paid.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/Harem.h"
#include "client/Protocol/HaremReq.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kHaremAccount = 37;
const std::time_t kNoon = 1767268800;

struct HaremRun : ::testing::Test {
  HaremRun()
      : services(player(60), RunPart().add<LordHaremService>(LordHaremService::Clock([] { return kNoon; }))) {
  }
  static G::TGameLoginUserInfo player(int ingots) {
    G::TGameLoginUserInfo u;
    u.iUin = kHaremAccount;
    u.iIngotLeftAmount = ingots;
    return u;
  }
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  Harem::TChangeHaremRsp change(int kind) {
    LocalWire wire(server, kHaremAccount);
    Harem::TChangeHaremReq req;
    req.iUin = kHaremAccount;
    req.iChangeType = kind;
    Harem::TChangeHaremRsp rsp;
    EXPECT_TRUE(wire.ask(msg::ChangeHarem::kId, req, rsp));
    return rsp;
  }
  int ingots() { return services.world().player().iIngotLeftAmount; }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(HaremRun, TheFirstPickIsFreeAndAChangeCostsItsIngots) {
  ASSERT_EQ(change(LordHaremService::kPick).iReturn, 0);
  EXPECT_EQ(ingots(), 60);
  const Harem::TChangeHaremRsp changed = change(LordHaremService::kChange);
  ASSERT_EQ(changed.iReturn, 0);
  EXPECT_EQ(changed.iCurrencyType, LordHaremService::kIngots);
  EXPECT_EQ(changed.iCurrencyLeft, 60 - LordHaremService::kChangeCost);
  EXPECT_EQ(ingots(), 60 - LordHaremService::kChangeCost);
}

TEST_F(HaremRun, WhatTheRulesRefuseIsNotPaid) {
  EXPECT_EQ(change(LordHaremService::kChange).iReturn, GameSvrClientProto::E_SVR_RET_HAREM_PRENSET_EMPTY);
  EXPECT_EQ(change(7).iReturn, GameSvrClientProto::E_SVR_RET_CHANGE_BEAUTY_REQ_TYPE_ERROR);
  ASSERT_EQ(change(LordHaremService::kPick).iReturn, 0);
  EXPECT_EQ(change(LordHaremService::kPick).iReturn,
            GameSvrClientProto::E_SVR_RET_ONLY_PRENSET_PICKED_BEAUTY);
  EXPECT_EQ(ingots(), 60);
  ASSERT_EQ(change(LordHaremService::kChange).iReturn, 0);
  // 10 ingots left, the change costs 50.
  EXPECT_EQ(change(LordHaremService::kChange).iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  EXPECT_EQ(ingots(), 60 - LordHaremService::kChangeCost);
}

}  // namespace
}  // namespace zeltest
