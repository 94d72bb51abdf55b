// The local server's shop over a player world: what a list shows, what a
// purchase spends and adds, and every refusal.
#include "server/ShopService.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "server/PlayerWorld.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

class ShopServiceTest : public ::testing::Test {
 protected:
  ShopServiceTest() {
    G::TGameLoginUserInfo u;
    u.iUin = 8;
    u.iSilverBalance = 10000;
    u.iIngotLeftAmount = 500;
    world.reset(new PlayerWorld(u));
    shop.reset(new ShopService(*world));
  }
  S::TBuyShopGoodsRsp buy(int mall, int count, int kind, std::time_t now = 1000, unsigned uin = 8) {
    S::TBuyShopGoodsReq req;
    req.iUin = uin;
    req.iMallID = mall;
    req.iNum = count;
    req.iBuyType = kind;
    return world->change([&](G::TGameLoginUserInfo& u) { return shop->buy(req, u, now); });
  }
  S::TShopGainSageDoRsp hire(int mall, std::time_t now = 1000, unsigned uin = 8) {
    S::TShopGainSageDoReq req;
    req.iUin = uin;
    req.iMallID = mall;
    return world->change([&](G::TGameLoginUserInfo& u) { return shop->hire(req, u, now); });
  }
  std::unique_ptr<PlayerWorld> world;
  std::unique_ptr<ShopService> shop;
};

TEST_F(ShopServiceTest, TheListShowsEveryKindDiscountAndSaleTime) {
  S::TShopGoodsListRsp list = shop->list(1000);
  EXPECT_EQ(list.iReturn, 0);
  std::set<int> kinds, discounts, secs;
  for (const G::TShopGoodsInfo& g : list.vecShopGoods) {
    kinds.insert(g.iGoodsType);
    if (g.iDisPrice <= 0) discounts.insert(g.iDisPrice);
    secs.insert(g.iLeftCanBuySecs);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(discounts, (std::set<int>{-1, 0}));
  EXPECT_EQ(secs, (std::set<int>{-1, 0, ShopService::kShortSale}));
  ASSERT_EQ(list.vecShopGoodsExtra.size(), size_t(ShopService::kMaxVip + 1));
  for (int level = 0; level <= ShopService::kMaxVip; ++level)
    EXPECT_EQ(list.vecShopGoodsExtra[level].iLimiteVipLev, level);
  // The short sale counts down from the first list.
  EXPECT_EQ(shop->list(1030).vecShopGoods[3].iLeftCanBuySecs, ShopService::kShortSale - 30);
  shop->setError(12);
  S::TShopGoodsListRsp failed = shop->list(1000);
  EXPECT_EQ(failed.iReturn, 12);
  EXPECT_TRUE(failed.vecShopGoods.empty());
}

TEST_F(ShopServiceTest, ContentsOfPacksAndNoneOfOtherGoods) {
  S::TQueryGoodsDetailRsp full = shop->contents(105);
  EXPECT_EQ(full.iReturn, 0);
  EXPECT_EQ(full.iMallID, 105);
  ASSERT_EQ(full.vecGoodsBriefInfo.size(), 3u);
  EXPECT_EQ(full.vecGoodsBriefInfo[2].iGoodsType, 7);
  EXPECT_EQ(shop->contents(106).iReturn, 0);
  EXPECT_TRUE(shop->contents(106).vecGoodsBriefInfo.empty());
  EXPECT_FALSE(shop->contents(203).vecGoodsBriefInfo.empty());
  EXPECT_EQ(shop->contents(101).iReturn, ShopService::kNoContents);
}

// Silver 10000, ingots 500: goods 102 costs 4000 silver for 5 souls,
// goods 104 (a skill, discount 0) sells two units, the VIP 2 gift 160 ingots.
TEST_F(ShopServiceTest, PurchasesSpendTheWalletAndAddTheGood) {
  shop->list(1000);
  S::TBuyShopGoodsRsp r = buy(102, 2, 0);
  EXPECT_EQ(r.iReturn, 0);
  EXPECT_EQ(r.iLeftCurrency, 2000);
  EXPECT_EQ(buy(102, 1, 0).iReturn, ShopService::kTooLittleMoney);
  G::TGameLoginUserInfo u = world->player();
  EXPECT_EQ(u.iSilverBalance, 2000);
  ASSERT_EQ(u.vecSoul.size(), 1u);
  EXPECT_EQ(u.vecSoul[0].iCount, 10);

  S::TBuyShopGoodsRsp skill = buy(104, 1, 0);
  EXPECT_EQ(skill.iReturn, 0);
  EXPECT_EQ(skill.iBuyExtra, 1);
  EXPECT_EQ(buy(104, 1, 0).iBuyExtra, 0);
  EXPECT_EQ(buy(104, 1, 0).iReturn, ShopService::kSoldOut);
  EXPECT_EQ(world->player().vecGameSkill.size(), 2u);
  EXPECT_EQ(world->player().iIngotLeftAmount, 500);

  S::TBuyShopGoodsRsp gift = buy(202, 1, 1);
  EXPECT_EQ(gift.iReturn, 0);
  EXPECT_EQ(gift.iLeftCurrency, 340);
  EXPECT_EQ(gift.iNum, 1);  // the number now held
  EXPECT_EQ(buy(202, 1, 1).iNum, 2);
  EXPECT_EQ(buy(202, 1, 0).iReturn, ShopService::kNoSuchGoods);  // not a goods of kind 0

  EXPECT_EQ(buy(109, 1, 0).iReturn, ShopService::kNotOnSale);
  EXPECT_EQ(buy(103, 1, 0, 1000 + ShopService::kShortSale).iReturn, ShopService::kNotOnSale);
  EXPECT_EQ(buy(101, 1, 0, 1000, 9).iReturn, ShopService::kIdentityFail);
  EXPECT_EQ(world->player().vecGameHerosInfo.size(), 0u);
  EXPECT_EQ(world->player().iIngotLeftAmount, 180);
}

TEST_F(ShopServiceTest, HiresAreFreeWhileLeftThenPaidAndTheListShowsThem) {
  S::TShopGainSageListRsp list = shop->hireList(1000);
  ASSERT_EQ(list.vecShopGainSageInfo.size(), size_t(ShopService::kHireKinds));
  EXPECT_EQ(list.iHireExtra, ShopService::kPreviewHeads);
  EXPECT_EQ(list.stGainShowedHeroInfo.vecGoldGainedHeroIds.size(), 2u);
  // Copper hires souls: its card shows the generals they recruit.
  EXPECT_EQ(list.stGainShowedHeroInfo.vecCopperGainedHeroIds, (std::vector<int>{101, 104}));
  EXPECT_EQ(list.vecShopGainSageInfo[2].iLeftFreeDoSageSecs, ShopService::kGoldWait);
  // Hire kind, then: result, ingots in the reply, heroes and souls given,
  // the player's ingots and silver after.
  const struct {
    int mall, result, ingots, heroes, souls, walletIngots, walletSilver;
  } steps[] = {{2, 0, -1, 1, 0, 500, 10000},   // silver's free hire
               {2, 0, 400, 1, 0, 400, 10000},  // then for ingots
               {1, 0, -1, 0, 1, 400, 10000},   // copper, free
               {3, 0, 100, 1, 0, 100, 10000},  // gold: its free hire hours off
               {3, ShopService::kTooLittleMoney, -1, 0, 0, 100, 10000},
               {9, ShopService::kNoSuchGoods, -1, 0, 0, 100, 10000}};
  for (const auto& s : steps) {
    S::TShopGainSageDoRsp r = hire(s.mall);
    EXPECT_EQ(r.iReturn, s.result) << s.mall;
    EXPECT_EQ(r.iIngotLeftAmount, s.ingots) << s.mall;
    EXPECT_EQ(r.vecGameHerosInfo.size(), size_t(s.heroes)) << s.mall;
    EXPECT_EQ(r.vecUserHeroSoul.size(), size_t(s.souls)) << s.mall;
    EXPECT_EQ(world->player().iIngotLeftAmount, s.walletIngots) << s.mall;
    EXPECT_EQ(world->player().iSilverBalance, s.walletSilver) << s.mall;
  }
  EXPECT_EQ(world->player().vecGameHerosInfo.size(), 3u);
  EXPECT_EQ(world->player().vecSoul.size(), 1u);
  EXPECT_EQ(hire(1, 1000, 9).iReturn, ShopService::kIdentityFail);
  list = shop->hireList(1000 + ShopService::kGoldWait);
  EXPECT_EQ(list.vecShopGainSageInfo[0].iNowUsedFreeTimes, 1);
  EXPECT_EQ(list.vecShopGainSageInfo[1].iNowUsedFreeTimes, 1);
  EXPECT_EQ(list.vecShopGainSageInfo[2].iLeftFreeDoSageSecs, 0);
  // The gold kind's free hire, once it has come.
  S::TShopGainSageDoRsp gold = hire(3, 1000 + ShopService::kGoldWait);
  EXPECT_EQ(gold.iReturn, 0);
  EXPECT_EQ(gold.iIngotLeftAmount, -1);
  EXPECT_EQ(gold.iHireValue3, ShopService::kGoldWait);
  shop->setError(12);
  EXPECT_EQ(shop->hireList(1000).iReturn, 12);
}

}  // namespace
}  // namespace zeltest
