// The local server's shop over a player world: what a list shows, what a
// purchase spends and adds, and every refusal.
#include "client/Protocol/ServerResult.h"
#include "server/ShopService.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/GoodsService.h"
#include "server/RunServices.h"
#include "server/WireText.h"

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
    run.reset(new RunServices(u, RunPart().add<ShopService>().add<GoodsService>()));
    world = &run->world();
    shop = &run->shop();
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
  std::unique_ptr<RunServices> run;
  PlayerWorld* world;
  ShopService* shop;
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
  EXPECT_EQ(shop->contents(101).iReturn, GameSvrClientProto::E_SVR_RET_DROPGOODS_NULL);
}

// Silver 10000, ingots 500: goods 102 costs 4000 silver for 5 souls,
// goods 104 (a skill for 60 ingots) sells two units, the VIP 2 gift 160
// ingots.
TEST_F(ShopServiceTest, PurchasesSpendTheWalletAndAddTheGood) {
  shop->list(1000);
  S::TBuyShopGoodsRsp r = buy(102, 2, 0);
  EXPECT_EQ(r.iReturn, 0);
  EXPECT_EQ(r.iLeftCurrency, 2000);
  EXPECT_EQ(buy(102, 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_COIN);  // priced in silver
  G::TGameLoginUserInfo u = world->player();
  EXPECT_EQ(u.iSilverBalance, 2000);
  ASSERT_EQ(u.vecSoul.size(), 1u);
  EXPECT_EQ(u.vecSoul[0].iCount, 10);

  S::TBuyShopGoodsRsp skill = buy(104, 1, 0);
  EXPECT_EQ(skill.iReturn, 0);
  EXPECT_EQ(skill.iBuyExtra, 1);
  EXPECT_EQ(buy(104, 1, 0).iBuyExtra, 0);
  EXPECT_EQ(buy(104, 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_GOODS_EXED);
  EXPECT_EQ(world->player().vecGameSkill.size(), 2u);
  EXPECT_EQ(world->player().iIngotLeftAmount, 380);
  // The bag of the reply names the skill given, by its new instance id.
  ASSERT_EQ(skill.stRewardBag.vecSkill.size(), 1u);
  EXPECT_EQ(skill.stRewardBag.vecSkill[0].iSkillID, 40001);
  EXPECT_EQ(skill.stRewardBag.vecSkill[0].iID, world->player().vecGameSkill[0].iID);

  S::TBuyShopGoodsRsp gift = buy(202, 1, 1);
  EXPECT_EQ(gift.iReturn, 0);
  EXPECT_EQ(gift.iLeftCurrency, 220);
  EXPECT_EQ(gift.iNum, 1);  // the number now held
  EXPECT_EQ(buy(202, 1, 1).iNum, 2);
  EXPECT_EQ(buy(202, 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST);  // not a goods of kind 0

  EXPECT_EQ(buy(109, 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_GOODS_OFFSHELF);
  EXPECT_EQ(buy(103, 1, 0, 1000 + ShopService::kShortSale).iReturn,
            GameSvrClientProto::E_SVR_RET_GOODS_OFFSHELF);
  EXPECT_EQ(buy(101, 1, 0, 1000, 9).iReturn, GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL);
  EXPECT_EQ(world->player().vecGameHerosInfo.size(), 0u);
  EXPECT_EQ(world->player().iIngotLeftAmount, 60);
}

// Counts come from the request: units are reckoned in 64 bits and bounded,
// since a hero, piece or skill is a record each.
TEST(ShopGoodsBag, UnitsAreBoundedAndCountedOncePerRecordThatHoldsACount) {
  struct Case {
    const char* name;
    int kind, num, count;
    size_t records;
    int units;  // in the one record of a kind with a count
  } cases[] = {
      {"items, one record", 4, 3, 5, 1, 15},
      {"items past 32 bits", 4, 3, 1000000000, 0, 0},
      {"souls at the bound", 1, 1, rewardbag::kMaxUnits, 1, rewardbag::kMaxUnits},
      {"heroes, a record each", 0, 2, 3, 6, 0},
      {"heroes past the bound", 0, 1, rewardbag::kMaxUnits + 1, 0, 0},
      {"no count", 4, 1, 0, 0, 0},
      {"a negative count", 3, 2, -4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::TShopGoodsInfo g;
    g.iGoodsType = c.kind;
    g.iGoods = 101;
    g.iNum = c.num;
    const G::TRewardBag bag = goodsBag(g, c.count);
    const size_t records =
        bag.vecItem.size() + bag.vecSoul.size() + bag.vecGeneral.size() + bag.vecSkill.size();
    EXPECT_EQ(records, c.records);
    if (!bag.vecItem.empty()) {
      EXPECT_EQ(bag.vecItem[0].iCount, c.units);
    }
    if (!bag.vecSoul.empty()) {
      EXPECT_EQ(bag.vecSoul[0].iCount, c.units);
    }
  }
}

TEST_F(ShopServiceTest, ACountPastTheBoundIsRefusedAndSpendsNothing) {
  world->change([](G::TGameLoginUserInfo& u) { u.iIngotLeftAmount = 2000000000; });
  shop->list(1000);
  // 关羽 at 300 ingots: 10,000 of them are within the wallet.
  EXPECT_EQ(buy(101, rewardbag::kMaxUnits + 1, 0).iReturn, GameSvrClientProto::E_SVR_RET_ITEM_NUM_LIMIT);
  EXPECT_EQ(world->player().iIngotLeftAmount, 2000000000);
  EXPECT_TRUE(world->player().vecGameHerosInfo.empty());
  S::TBuyShopGoodsRsp two = buy(101, 2, 0);
  EXPECT_EQ(two.iReturn, 0);
  EXPECT_EQ(two.iLeftCurrency, 2000000000 - 600);
  EXPECT_EQ(world->player().vecGameHerosInfo.size(), 2u);
}

// A VIP gift bought is a pack the player holds: the store describes it as a
// container and opening it gives what the shop lists in it.
TEST_F(ShopServiceTest, ABoughtVipGiftOpensInTheStoreToWhatTheShopListsInIt) {
  GoodsService& store = run->store();
  const int level = 1, pack = ShopService::vipPackItem(level);
  ASSERT_EQ(buy(200 + level, 1, ShopService::kBuyVipGift).iReturn, 0);
  G::TItemBriefCfgInfo cfg;
  ASSERT_TRUE(GoodsService::itemCfg(pack, &cfg));
  EXPECT_EQ(cfg.iType, 1);   // used through the server
  EXPECT_EQ(cfg.iType2, 1);  // with contents to show
  S::TShopWhGoodsDetailReq ask;
  ask.iGoodsID = pack;
  const S::TShopWhGoodsDetailRsp detail = store.contents(ask);
  EXPECT_EQ(detail.iReturn, 0);
  const std::vector<S::TGoodsBriefInfo> listed = shop->contents(200 + level).vecGoodsBriefInfo;
  ASSERT_EQ(detail.vecGoodsBriefInfo.size(), listed.size());
  const int ingots = world->player().iIngotLeftAmount;
  S::TShopWhGoodsUseReq use;
  use.iUin = 8;
  use.iGoodsID = pack;
  const S::TShopWhGoodsUseRsp opened =
      world->change([&](G::TGameLoginUserInfo& u) { return store.use(use, u); });
  EXPECT_EQ(opened.iReturn, 0);
  const G::TGameLoginUserInfo u = world->player();
  for (const S::TGoodsBriefInfo& b : listed) {
    if (b.iGoodsType == 5) {
      EXPECT_EQ(u.iIngotLeftAmount, ingots + b.iCount);
    } else if (b.iGoodsType == 1) {
      ASSERT_EQ(u.vecSoul.size(), 1u);
      EXPECT_EQ(u.vecSoul[0].iSoulID, b.iGoods);
      EXPECT_EQ(u.vecSoul[0].iCount, b.iCount);
    }
  }
  bool held = false;
  for (const G::TUserItemInfo& i : u.vecItemInfo) held = held || (i.iItemID == pack && i.iCount > 0);
  EXPECT_FALSE(held);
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
  } steps[] = {
      {2, 0, -1, 1, 0, 500, 10000},   // silver's free hire
      {2, 0, 400, 1, 0, 400, 10000},  // then for ingots
      {1, 0, -1, 0, 1, 400, 10000},   // copper, free three times
      {1, 0, -1, 0, 1, 400, 10000},
      {1, 0, -1, 0, 1, 400, 10000},
      // then for ingots too: the reply carries no other balance
      {1, 0, 400 - ShopService::kCopperPrice, 0, 1, 400 - ShopService::kCopperPrice, 10000},
      {3, 0, 100 - ShopService::kCopperPrice, 1, 0, 100 - ShopService::kCopperPrice, 10000},
      {3, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT, -1, 0, 0, 100 - ShopService::kCopperPrice, 10000},
      {9, GameSvrClientProto::E_SVR_RET_PARA_ERROR, -1, 0, 0, 100 - ShopService::kCopperPrice, 10000}};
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
  EXPECT_EQ(world->player().vecSoul.size(), 3u);
  EXPECT_EQ(hire(1, 1000, 9).iReturn, GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL);
  list = shop->hireList(1000 + ShopService::kGoldWait);
  for (const S::TShopGainSageInfo& k : list.vecShopGainSageInfo) EXPECT_EQ(k.iCurryType, 2) << k.iMallID;
  EXPECT_EQ(list.vecShopGainSageInfo[0].iNowUsedFreeTimes, ShopService::kCopperFree);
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

// The server names things as the screens do: the hire kinds by their tiers
// (the shop's labels), a general's soul as 魂魄 (the hero tables' names).
TEST_F(ShopServiceTest, ItNamesHireKindsAndSoulsAsTheScreensDo) {
  S::TShopGainSageListRsp list = shop->hireList(1000);
  std::vector<std::string> names;
  for (const S::TShopGainSageInfo& k : list.vecShopGainSageInfo) names.push_back(k.sName);
  EXPECT_EQ(names,
            (std::vector<std::string>{wireText("铜牌纳贤"), wireText("银牌纳贤"), wireText("金牌纳贤")}));
  bool soul = false;
  for (const G::TShopGoodsInfo& g : ShopService::goods()) soul = soul || g.sName == wireText("关羽魂魄");
  EXPECT_TRUE(soul);
  EXPECT_EQ(ShopService::vipPackContents(1).at(1).sName, wireText("关羽魂魄"));
}

}  // namespace
}  // namespace zeltest
