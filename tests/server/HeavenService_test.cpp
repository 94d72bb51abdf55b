// Heaven worship over the run's world and the wire: the offered heroes leave
// the player for their silver and items; an offering of a hero in the
// formation or not held changes nothing. (The rules' cases are in
// DefendDragonService_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

const uint32_t kHeavenAccount = 42;

G::TGameHeroInfo hero(int id, int level) {
  G::TGameHeroInfo h;
  h.iID = id;
  h.iLevel = level;
  h.stBattlePos.nRow = h.stBattlePos.nCol = -1;
  return h;
}

struct Heaven : ::testing::Test {
  // Heroes 2 (level 3) and 3 (level 4) loose, 4 in the formation.
  static G::TGameLoginUserInfo heavenPlayer() {
    G::TGameLoginUserInfo u;
    u.iUin = kHeavenAccount;
    u.iSilverBalance = 10;
    u.vecGameHerosInfo = {hero(2, 3), hero(3, 4), hero(4, 1)};
    G::TUserBattle placed;
    placed.iUserHeroID = 4;
    u.vecUserBattle = {placed};
    return u;
  }
  Heaven() : services(heavenPlayer(), RunPart().add<HeavenService>()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  G::TOfferingRsp offer(const std::vector<int>& ids) {
    LocalWire wire(server, kHeavenAccount);
    G::TOfferingReq req;
    req.iUin = static_cast<int>(kHeavenAccount);
    req.vecOfferingID = ids;
    G::TOfferingRsp rsp;
    EXPECT_TRUE(wire.ask(msg::Offering::kId, req, rsp));
    return rsp;
  }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Heaven, TheOfferedHeroesLeaveForTheirSilverAndItems) {
  const G::TOfferingRsp rsp = offer({3, 2});
  ASSERT_EQ(rsp.iReturn, 0);
  EXPECT_EQ(rsp.vecHeroID, (std::vector<int>{3, 2}));
  const G::TGameLoginUserInfo u = services.world().player();
  ASSERT_EQ(u.vecGameHerosInfo.size(), 1u);
  EXPECT_EQ(u.vecGameHerosInfo[0].iID, 4);
  EXPECT_EQ(u.iSilverBalance, 10 + 7 * HeavenService::kSilverPerLevel);
  int items = 0;
  for (const G::TUserItemInfo& i : u.vecItemInfo)
    if (i.iItemID == HeavenService::kOfferingItem) items += i.iCount;
  EXPECT_EQ(items, 2);
}

TEST_F(Heaven, AnOfferingOfAHeroInTheFormationOrNotHeldChangesNothing) {
  EXPECT_EQ(offer({2, 4}).iReturn, GameSvrClientProto::E_SVR_RET_AT_BATTLES);
  EXPECT_EQ(offer({2, 9}).iReturn, GameSvrClientProto::E_SVR_RET_NOT_HAVE_THE_GENERAL);
  EXPECT_EQ(offer({}).iReturn, GameSvrClientProto::E_SVR_RET_PARA_ERROR);
  EXPECT_EQ(offer({2, 2}).iReturn, GameSvrClientProto::E_SVR_RET_GENERAL_REPEAT);
  const G::TGameLoginUserInfo u = services.world().player();
  EXPECT_EQ(u.vecGameHerosInfo.size(), 3u);
  EXPECT_EQ(u.iSilverBalance, 10);
  EXPECT_TRUE(u.vecItemInfo.empty());
}

}  // namespace
}  // namespace zeltest
