// The local server's government affairs as a run makes them (the first
// hero back from affair 1 in slot 1): that affair pays at once and once, a
// send the rules refuse takes no slot, and a new affair is not done before
// its time.
#include <gtest/gtest.h>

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

const uint32_t kAffairAccount = 39;
const int kFirstHero = 501, kSecondHero = 502;

G::TGameLoginUserInfo activityAffairPlayer() {
  G::TGameLoginUserInfo u;
  u.iUin = kAffairAccount;
  u.iSilverBalance = 100;
  for (int id : {kFirstHero, kSecondHero}) {
    G::TGameHeroInfo h;
    h.iID = id;
    u.vecGameHerosInfo.push_back(h);
  }
  return u;
}

struct Affairs : ::testing::Test {
  Affairs() : services(activityAffairPlayer(), RunPart().add<ActivityAffairService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TSendGeneralToGovAffairDispatchRsp send(int hero, int affair, int slot) {
    LocalWire wire(server, kAffairAccount);
    G::TSendGeneralToGovAffairDispatchReq req;
    req.iUin = kAffairAccount;
    req.iGeneralID = hero;
    req.iAffairID = affair;
    req.iSlotID = slot;
    G::TSendGeneralToGovAffairDispatchRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GovAffairSetGeneral::kId, req, rsp));
    return rsp;
  }
  G::TGovAffairDispatchGainRsp gain(int hero, int affair, int slot) {
    LocalWire wire(server, kAffairAccount);
    G::TGovAffairDispatchGainReq req;
    req.iUin = kAffairAccount;
    req.iGeneralID = hero;
    req.iAffairID = affair;
    req.iSlotID = slot;
    G::TGovAffairDispatchGainRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GovAffairReward::kId, req, rsp));
    return rsp;
  }
  int silver() { return services.world().player().iSilverBalance; }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

// Affair 1 pays 500 silver.
TEST_F(Affairs, TheRunsSettledAffairPaysAtOnceAndOnce) {
  const G::TGovAffairDispatchGainRsp paid = gain(kFirstHero, 1, 1);
  ASSERT_EQ(paid.iReturn, 0);
  EXPECT_EQ(paid.stGeneral.iID, kFirstHero);
  EXPECT_EQ(silver(), 100 + 500);
  EXPECT_EQ(gain(kFirstHero, 1, 1).iReturn, GameSvrClientProto::E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY);
  EXPECT_EQ(silver(), 100 + 500);
}

TEST_F(Affairs, ARefusedSendTakesNoSlotAndANewAffairIsNotDoneBeforeItsTime) {
  auto slot0 = [&] {
    return services.get<ActivityAffairService>()
        .info(services.world().player())
        .vecAffairSlotInfo.at(0)
        .iSlotStatus;
  };
  const int free = slot0();
  const struct {
    const char* name;
    int hero, affair, slot, code;
  } refused[] = {
      {"no such slot", kSecondHero, 1, ActivityAffairService::kSlots,
       GameSvrClientProto::E_SVR_RET_GOV_AFFAIR_NO_VALID_SLOT},
      {"a slot to unlock first", kSecondHero, 1, 2, GameSvrClientProto::E_SVR_RET_GOV_AFFAIR_NO_VALID_SLOT},
      {"no such affair", kSecondHero, 9, 0, GameSvrClientProto::E_SVR_RET_INVALID_GOV_AFFAIR_ACTIVITY},
      {"a hero not held", 999, 1, 0, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL},
      {"a hero away already", kFirstHero, 1, 0, GameSvrClientProto::E_SVR_RET_GENERAL_ALREADY_IN_SLOT},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(send(r.hero, r.affair, r.slot).iReturn, r.code);
    EXPECT_EQ(slot0(), free);
  }
  ASSERT_EQ(send(kSecondHero, 1, 0).iReturn, 0);
  EXPECT_NE(slot0(), free);
  EXPECT_EQ(gain(kSecondHero, 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_GOV_AFFAIR_NOT_END);
  EXPECT_EQ(silver(), 100);
}

}  // namespace
}  // namespace zeltest
