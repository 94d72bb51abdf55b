// The local server's enemy territory over the run's territory: a new match
// costs its orders and names the next enemy, the current one is answered
// free; a match without the orders, or a fight with no match or on a city
// the enemy does not hold, changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;

const uint32_t kEnemyAccount = 41;
const int kNew = 0, kCurrent = 2;  // the match request's modes

struct Enemy : ::testing::Test {
  // The enemy territory takes the run's territory, listed before it.
  Enemy()
      : services(enemyTerritoryPlayer(), RunPart().add<TerritoryService>().add<EnemyTerritoryService>()) {}
  static G::TGameLoginUserInfo enemyTerritoryPlayer() {
    G::TGameLoginUserInfo u;
    u.iUin = kEnemyAccount;
    u.stAutoIncreaseGoods.iMilitaryOrders = 5;
    return u;
  }
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  T::TGetMatcherRsp match(int mode) {
    LocalWire wire(server, kEnemyAccount);
    T::TGetMatcherReq req;
    req.iUin = kEnemyAccount;
    req.iMatchOp = mode;
    T::TGetMatcherRsp rsp;
    EXPECT_TRUE(wire.ask(msg::GetMatcher::kId, req, rsp));
    return rsp;
  }
  G::TMatcherTerritoryFightRsp fight(uint32_t enemy, int city) {
    LocalWire wire(server, kEnemyAccount);
    G::TMatcherTerritoryFightReq req;
    req.iUin = kEnemyAccount;
    req.iMatcherUin = enemy;
    req.iCityID = city;
    G::TMatcherTerritoryFightRsp rsp;
    EXPECT_TRUE(wire.ask(msg::MatcherTerritoryFight::kId, req, rsp));
    return rsp;
  }
  int orders() { return services.world().player().stAutoIncreaseGoods.iMilitaryOrders; }
  EnemyTerritoryService& enemies() { return services.get<EnemyTerritoryService>(); }
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Enemy, ANewMatchCostsItsOrdersAndTheCurrentOneIsFree) {
  const T::TGetMatcherRsp first = match(kNew);
  ASSERT_EQ(first.iReturn, 0);
  EXPECT_EQ(first.stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(0));
  EXPECT_EQ(orders(), 5 - EnemyTerritoryService::kMatchOrders);
  EXPECT_EQ(enemies().enemy(), 0);
  EXPECT_EQ(match(kCurrent).stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(0));
  EXPECT_EQ(orders(), 5 - EnemyTerritoryService::kMatchOrders);
  EXPECT_EQ(match(kNew).stMatcherInfo.iParam0, EnemyTerritoryService::uinOf(1));
  EXPECT_EQ(orders(), 5 - 2 * EnemyTerritoryService::kMatchOrders);
  // One order left of the two a match costs.
  EXPECT_EQ(match(kNew).iReturn, GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS);
  EXPECT_EQ(orders(), 1);
  EXPECT_EQ(enemies().enemy(), 1);
}

// Enemy 0 holds rows 1 to 4 but the cities whose id is a multiple of 5.
TEST_F(Enemy, AFightWithNoMatchOrOnACityNotTheEnemysChangesNothing) {
  EXPECT_EQ(fight(EnemyTerritoryService::uinOf(0), 1008).iReturn,
            GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_CUR_MATCHER);
  ASSERT_EQ(match(kNew).iReturn, 0);
  const struct {
    const char* name;
    uint32_t enemy;
    int city, code;
  } refused[] = {
      {"another enemy", EnemyTerritoryService::uinOf(1), 1008,
       GameSvrClientProto::E_SVR_RET_TERRITORY_NOT_CUR_MATCHER},
      {"a city of row 0", EnemyTerritoryService::uinOf(0), 1001,
       GameSvrClientProto::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY},
      {"a city it does not hold", EnemyTerritoryService::uinOf(0), 1010,
       GameSvrClientProto::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY},
  };
  const int troops = enemies().troops();
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(fight(r.enemy, r.city).iReturn, r.code);
    EXPECT_TRUE(enemies().taken().empty());
    EXPECT_EQ(enemies().troops(), troops);
  }
}

}  // namespace
}  // namespace zeltest
