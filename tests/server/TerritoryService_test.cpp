// The local server's territory over the run's world: an upgrade of a city
// held takes its silver and a cancel gives it back; an upgrade of a city not
// held, one the silver does not pay, or a cancel of a city not upgrading
// changes nothing; a collection takes what the cities stored and spends one
// of the day's, a collection of nothing is refused and spends none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/GameTestServer.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;

const uint32_t kTerritoryAccount = 40;
const int kStart = 1, kCancel = 2;  // the upgrade request's operations
// City 1001 starts at level 3 (its level 4 costs 400); 1003 is not held.
const int kHeld = 1001, kNotHeld = 1003;

// On a clock of the test's: the demo player's silver city 1008 (level 8)
// stored two periods at the start.
struct Territory : ::testing::Test {
  Territory()
      : services(territoryPlayer(), RunPart().add<TerritoryService>(
                                        "", false, TerritoryService::Clock([this] { return seconds; }))) {}
  static G::TGameLoginUserInfo territoryPlayer() {
    G::TGameLoginUserInfo u;
    u.iUin = kTerritoryAccount;
    u.iSilverBalance = 500;
    u.iIngotLeftAmount = 100;
    return u;
  }
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  // Asks the request and gives its reply.
  template <typename M>
  typename M::Reply ask(typename M::Request req) {
    LocalWire wire(server, kTerritoryAccount);
    req.iUin = kTerritoryAccount;
    typename M::Reply rsp;
    EXPECT_TRUE(wire.ask(M::kId, req, rsp));
    return rsp;
  }
  T::TUpgradeCityRsp upgrade(int op, std::vector<int> cities) {
    T::TUpgradeCityReq req;
    req.iOpType = op;
    req.vecCityID = std::move(cities);
    return ask<msg::UpgradeCity>(req);
  }
  T::TPayTaxesRsp collect(bool bought) {
    T::TPayTaxesReq req;
    req.iTimesUsedUp = bought ? 1 : 0;
    return ask<msg::PayTaxes>(req);
  }
  T::TUserPayTaxesInfo counts() {
    return ask<msg::TerritoryProgress>(T::TGetTerritoryProgressReq()).stPayTaxesInfo;
  }
  int silver() { return services.world().player().iSilverBalance; }
  int64_t seconds = 1700000000;
  // The server goes first: its thread may still be in the service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(Territory, AnUpgradeTakesItsSilverAndACancelGivesItBack) {
  ASSERT_EQ(TerritoryService::startCities().at(kHeld), 3);
  const T::TUpgradeCityRsp started = upgrade(kStart, {kHeld});
  ASSERT_EQ(started.iReturn, 0);
  ASSERT_EQ(started.vecUpgradeCity.size(), 1u);
  EXPECT_EQ(started.iSilverBalance, 500 - TerritoryService::upgradeSilver(4));
  EXPECT_EQ(silver(), 500 - TerritoryService::upgradeSilver(4));
  // Upgrading already: a second start is refused.
  EXPECT_EQ(upgrade(kStart, {kHeld}).iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_ALREADY);
  const T::TUpgradeCityRsp cancelled = upgrade(kCancel, {kHeld});
  ASSERT_EQ(cancelled.iReturn, 0);
  EXPECT_EQ(cancelled.vecCancelCityID, std::vector<int>{kHeld});
  EXPECT_EQ(silver(), 500);
  EXPECT_EQ(services.territory().cityLevels().at(kHeld), 3);
}

TEST_F(Territory, WhatTheRulesRefuseChangesNothing) {
  const struct {
    const char* name;
    int op;
    std::vector<int> cities;
    int code;
  } refused[] = {
      {"a city not held", kStart, {kNotHeld}, GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_OWN},
      {"no city named", kStart, {}, GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_BATCH_INVALID},
      {"another operation", 7, {kHeld}, GameSvrClientProto::E_SVR_RET_PARA_ERROR},
      // Level 9 of city 1008 costs 900 of the 500 held.
      {"too little silver", kStart, {1008}, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN},
      {"a cancel of a city not upgrading",
       kCancel,
       {kHeld},
       GameSvrClientProto::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(upgrade(r.op, r.cities).iReturn, r.code);
    EXPECT_EQ(silver(), 500);
    EXPECT_EQ(services.territory().cityLevels(), TerritoryService::startCities());
  }
}

TEST_F(Territory, ACollectionOfNothingIsRefusedAndSpendsNoneOfTheDays) {
  const T::TPayTaxesRsp first = collect(false);
  ASSERT_EQ(first.iReturn, 0);
  EXPECT_EQ(first.iParam1, 2 * TerritoryService::kSilverPerPeriod * 8);
  EXPECT_EQ(first.stUserPayTaxesInfo.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 1);
  const int silver = services.world().player().iSilverBalance;
  // Nothing stored since: refused, the count and the wallet as they were.
  EXPECT_EQ(collect(false).iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_PAYTAXES_NO_SLIVER);
  EXPECT_EQ(counts().iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 1);
  EXPECT_EQ(services.world().player().iSilverBalance, silver);
  // A period later the city holds silver again.
  seconds += TerritoryService::kPeriodSeconds;
  const T::TPayTaxesRsp second = collect(false);
  ASSERT_EQ(second.iReturn, 0);
  EXPECT_EQ(second.iParam1, TerritoryService::kSilverPerPeriod * 8);
  EXPECT_EQ(second.stUserPayTaxesInfo.iLeftFreePayTaxesCount, TerritoryService::kFreeCollections - 2);
}

TEST_F(Territory, ABoughtCollectionOfNothingTakesNoIngots) {
  for (int i = 0; i < TerritoryService::kFreeCollections; ++i) {
    ASSERT_EQ(collect(false).iReturn, 0) << i;
    seconds += TerritoryService::kPeriodSeconds;
  }
  ASSERT_EQ(collect(true).iReturn, 0);
  EXPECT_EQ(services.world().player().iIngotLeftAmount, 100 - TerritoryService::kCollectionPrice);
  EXPECT_EQ(collect(true).iReturn, GameSvrClientProto::E_SVR_RET_TERRITORY_PAYTAXES_NO_SLIVER);
  EXPECT_EQ(services.world().player().iIngotLeftAmount, 100 - TerritoryService::kCollectionPrice);
  EXPECT_EQ(counts().iParam1, TerritoryService::kIngotCollections - 1);
}

}  // namespace
}  // namespace zeltest
