// The honour exchange of the local server: the refresh hours and the list
// they move on, the paid refresh for ingots, purchases paying honour once
// per list with their refusals, and the one 18088 handler of a run taking
// shop kind 4 to it.
#include "client/Protocol/ServerResult.h"
#include "server/HonorExchangeService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/PVPService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"
#include "server/TerritoryService.h"
#include "LocalWire.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

// 2023-11-15 00:00:00 UTC.
const int64_t kHonourMidnight = 1700006400;
const int64_t kHonourHour = 3600;
const uint32_t kHonourAccount = 12;

class HonourShop : public ::testing::Test {
 protected:
  HonourShop() {
    G::TGameLoginUserInfo u;
    u.iUin = kHonourAccount;
    u.iIngotLeftAmount = 30;
    run.reset(new RunServices(
        u, RunPart().add<TerritoryService>().addMade<HonorExchangeService>([this](RunServices& r) {
          return std::make_shared<HonorExchangeService>(r.world(), r.territory(), [this] { return clock; });
        })));
    world = &run->world();
    territory = &run->territory();
    shop = &run->get<HonorExchangeService>();
  }
  S::TTerriShopGoodsListRsp list(int flag, uint32_t uin = kHonourAccount) {
    S::TTerriShopGoodsListReq req;
    req.iUin = uin;
    req.iListFlag = flag;
    return world->change([&](G::TGameLoginUserInfo& u) { return shop->list(req, u); });
  }
  S::TBuyShopGoodsRsp buy(int mall, uint32_t uin = kHonourAccount) {
    S::TBuyShopGoodsReq req;
    req.iUin = uin;
    req.iMallID = mall;
    req.iNum = 1;
    req.iBuyType = HonorExchangeService::kHonourShopKind;
    return world->change([&](G::TGameLoginUserInfo& u) { return shop->buy(req, u); });
  }
  int64_t clock = kHonourMidnight + 10 * kHonourHour;
  std::unique_ptr<RunServices> run;
  PlayerWorld* world;
  TerritoryService* territory;
  HonorExchangeService* shop;
};

TEST(HonourShopHours, TheNextRefreshHourTodayOrTomorrow) {
  struct Case {
    int64_t at;  // seconds after midnight
    int hour;
    bool tomorrow;
    int seconds;
  } cases[] = {
      {0, 9, false, 9 * 3600},         {9 * 3600 - 1, 9, false, 1},
      {9 * 3600, 12, false, 3 * 3600}, {20 * 3600 + 59 * 60, 21, false, 60},
      {21 * 3600, 9, true, 12 * 3600}, {86399, 9, true, 9 * 3600 + 1},
  };
  for (const Case& c : cases) {
    int hour = -1;
    bool tomorrow = false;
    EXPECT_EQ(HonorExchangeService::secondsToRefresh(kHonourMidnight + c.at, &hour, &tomorrow), c.seconds)
        << c.at;
    EXPECT_EQ(hour, c.hour) << c.at;
    EXPECT_EQ(tomorrow, c.tomorrow) << c.at;
  }
}

TEST_F(HonourShop, AFreeListStaysUntilARefreshHourPassesThenMovesOnAndForgetsThePurchases) {
  S::TTerriShopGoodsListRsp first = list(0);
  ASSERT_EQ(first.iReturn, 0);
  ASSERT_EQ(first.vecShopGoodsInfo.size(), size_t(HonorExchangeService::kListSize));
  EXPECT_EQ(first.iParam3, 2 * 3600);  // 10:00, the next hour is 12
  EXPECT_EQ(first.iParam7, 0);
  EXPECT_EQ(first.iParam8, 12);
  EXPECT_EQ(first.iParam5, 0);
  EXPECT_EQ(first.vecShopGoodsInfo[0].iCurryType, HonorExchangeService::kHonourCurrency);
  const int mall = first.vecShopGoodsInfo[1].iMallID;
  ASSERT_EQ(buy(mall).iReturn, 0);
  clock += 3600;  // 11:00: the same list, the purchase kept
  S::TTerriShopGoodsListRsp same = list(0);
  EXPECT_EQ(same.vecShopGoodsInfo[0].iMallID, first.vecShopGoodsInfo[0].iMallID);
  EXPECT_EQ(same.vecParam2, std::vector<int>{mall});
  clock += 3600;  // 12:00
  S::TTerriShopGoodsListRsp next = list(0);
  EXPECT_EQ(next.vecShopGoodsInfo[0].iMallID, first.vecShopGoodsInfo[1].iMallID);
  EXPECT_TRUE(next.vecParam2.empty());
  EXPECT_EQ(next.iParam8, 21);
  EXPECT_EQ(shop->draw(), 1);
}

TEST_F(HonourShop, APaidRefreshCostsTheTerritorysPriceInIngotsAndDrawsAtOnce) {
  list(0);
  S::TTerriShopGoodsListRsp paid = list(HonorExchangeService::kPaidFlag);
  ASSERT_EQ(paid.iReturn, 0);
  EXPECT_EQ(paid.iParam5, 1);
  EXPECT_EQ(paid.iParam6, 30 - TerritoryService::kHonourRefreshPrice);
  EXPECT_EQ(paid.iParam4, 1);
  EXPECT_EQ(world->player().iIngotLeftAmount, 30 - TerritoryService::kHonourRefreshPrice);
  EXPECT_EQ(shop->draw(), 1);
  // 10 ingots left: the next is refused and changes nothing.
  S::TTerriShopGoodsListRsp refused = list(HonorExchangeService::kPaidFlag);
  EXPECT_EQ(refused.iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  EXPECT_EQ(world->player().iIngotLeftAmount, 30 - TerritoryService::kHonourRefreshPrice);
  EXPECT_EQ(shop->draw(), 1);
}

// The start honour is 100: the soul lot (402) costs 60, the hero (401) 300.
TEST_F(HonourShop, APurchasePaysHonourOnceAndGivesTheLotWithItsRefusals) {
  list(0);
  S::TBuyShopGoodsRsp soul = buy(402);
  ASSERT_EQ(soul.iReturn, 0);
  EXPECT_EQ(soul.iLeftCurrency, TerritoryService::kStartHonour - 60);
  EXPECT_EQ(territory->honour(), TerritoryService::kStartHonour - 60);
  ASSERT_EQ(soul.stRewardBag.vecSoul.size(), 1u);
  EXPECT_EQ(soul.stRewardBag.vecSoul[0].iCount, 5);
  ASSERT_EQ(world->player().vecSoul.size(), 1u);
  EXPECT_EQ(world->player().vecSoul[0].iCount, 5);
  struct Case {
    int mall;
    uint32_t uin;
    int code;
  } cases[] = {
      {402, kHonourAccount, GameSvrClientProto::E_SVR_RET_GOODS_EXED},
      {401, kHonourAccount, GameSvrClientProto::E_SVR_RET_SHOP_PAY_FAIL},
      {499, kHonourAccount, GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST},
      {403, kHonourAccount + 1, GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL},
  };
  for (const Case& c : cases) {
    S::TBuyShopGoodsRsp r = buy(c.mall, c.uin);
    EXPECT_EQ(r.iReturn, c.code) << c.mall;
    EXPECT_EQ(r.iLeftCurrency, TerritoryService::kStartHonour - 60) << c.mall;
    EXPECT_TRUE(r.stRewardBag.vecSoul.empty() && r.stRewardBag.vecGeneral.empty()) << c.mall;
  }
  EXPECT_EQ(territory->honour(), TerritoryService::kStartHonour - 60);
  EXPECT_EQ(world->player().vecSoul[0].iCount, 5);
  EXPECT_EQ(list(0, kHonourAccount + 1).iReturn, GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL);
}

// A run's one 18088 handler: kind 4 is the exchange's, kind 3 the ladder's.
TEST(HonourShopRun, TheRunsOneBuyHandlerTakesKindFourToTheExchange) {
  G::TUserLoginRsp login;
  login.stUserInfo.iUin = kHonourAccount;
  RunServices services(login, LoginService::Options());
  GameTestServer server;
  std::string why;
  ASSERT_TRUE(services.install(server, "", &why)) << why;
  ASSERT_TRUE(server.start());
  LocalWire wire(server, kHonourAccount);
  S::TTerriShopGoodsListReq listReq;
  listReq.iUin = kHonourAccount;
  S::TTerriShopGoodsListRsp listed;
  ASSERT_TRUE(wire.ask(msg::TerriShopGoodsList::kId, listReq, listed));
  ASSERT_EQ(listed.iReturn, 0);
  S::TBuyShopGoodsReq req;
  req.iUin = kHonourAccount;
  req.iMallID = 402;
  req.iNum = 5;
  req.iBuyType = HonorExchangeService::kHonourShopKind;
  S::TBuyShopGoodsRsp bought;
  ASSERT_TRUE(wire.ask(msg::ShopGoodsBuy::kId, req, bought));
  EXPECT_EQ(bought.iReturn, 0);
  EXPECT_EQ(bought.iBuyType, HonorExchangeService::kHonourShopKind);
  EXPECT_EQ(bought.iLeftCurrency, TerritoryService::kStartHonour - 60);
  EXPECT_EQ(services.territory().honour(), TerritoryService::kStartHonour - 60);
  req.iBuyType = PVPService::kPrestigeShop;
  S::TBuyShopGoodsRsp prestige;
  ASSERT_TRUE(wire.ask(msg::ShopGoodsBuy::kId, req, prestige));
  EXPECT_EQ(prestige.iReturn, GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST);
  EXPECT_EQ(services.territory().honour(), TerritoryService::kStartHonour - 60);
}

}  // namespace
}  // namespace zeltest
