// The local server's forage purchase: what it sells while the day's
// purchases and the ingots last, what it refuses, and the stock a login
// reply gives; the fixture fights' replies around the fight; and the growth
// of orders and forage on the world's clock.
#include <gtest/gtest.h>

#include "client/Protocol/ServerResult.h"
#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/Messages.h"
#include "server/FightFixtures.h"
#include "server/ForageService.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

TEST(ForageService, PurchasesSellUntilTheDayOrTheIngotsRunOut) {
  ForageService::Stock s;
  s.forage = 5;
  s.purchasesLeft = 2;
  s.price = 30;
  s.ingots = 75;
  // A stock of its own, outside any run's world: the purchase's rules alone.
  ForageService service(s);
  struct Step {
    int code, forage, left, nextPrice;
  };
  // 30 then 40 ingots: the third purchase has none left today.
  const Step steps[] = {
      {0, 25, 1, 40}, {0, 45, 0, 50}, {GameSvrClientProto::E_SVR_RET_COMM_BUY_TIMES_LIMIT, 45, 0, 50}};
  for (const Step& st : steps) {
    ShopSvrClientProto::TCommonBuyRsp r = service.buy();
    EXPECT_EQ(r.iReturn, st.code);
    EXPECT_EQ(r.iBuyType, ForageService::kBuyForage);
    EXPECT_EQ(r.stItem.iItemID, ForageService::kForageGoodsId);
    EXPECT_EQ(r.stItem.iCount, st.forage);
    EXPECT_EQ(r.iLeftBuyTimes, st.left);
    EXPECT_EQ(r.iNextPrice, st.nextPrice);
  }
  EXPECT_EQ(service.stock().ingots, 5);

  ForageService::Stock poor = s;
  poor.ingots = 29;
  ForageService refused(poor);
  EXPECT_EQ(refused.buy().iReturn, GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT);
  EXPECT_EQ(refused.stock().forage, 5);
  EXPECT_EQ(refused.stock().ingots, 29);
}

TEST(ForageService, TheStockIsTheLoginsOwn) {
  GameSvrClientProto::TUserLoginRsp login;
  login.stUserInfo.stAutoIncreaseGoods.iForage = 45;
  login.stUserInfo.iIngotLeftAmount = 1280;
  login.stUserInfo.stExInfo.iNowLeftIngotBuyForageTimes = 4;
  login.stUserInfo.stExInfo.iNowIngotForageAmount = 30;
  ForageService::Stock s = ForageService::stockOf(login);
  EXPECT_EQ(s.forage, 45);
  EXPECT_EQ(s.ingots, 1280);
  EXPECT_EQ(s.purchasesLeft, 4);
  EXPECT_EQ(s.price, 30);
}

// Worked from the fixtures' "result" entries.
TEST(FightFixtures, RepliesCarryTheirRewardsAndTheLordsFigures) {
  GameSvrClientProto::TPVERsp r;
  ASSERT_TRUE(fightFixtureReply("basic", r));
  EXPECT_EQ(r.iLevel, 12);
  EXPECT_EQ(r.stAutoIncreaseGoods.iForage, 44);
  EXPECT_EQ(r.stPVEMonsterInfo.iChapterID, 1);
  EXPECT_EQ(r.stPVEMonsterInfo.iStageID, 1);
  EXPECT_EQ(r.stPVEMonsterInfo.iWinResultValue, 3);
  EXPECT_EQ(r.stRewardBag.mapCurrency.at(1), 500);
  EXPECT_EQ(r.stRewardBag.mapCurrency.at(5), 120);
  ASSERT_EQ(r.stRewardBag.vecEquip.size(), 2u);
  EXPECT_EQ(r.stRewardBag.vecEquip[1].iEquipId, 501);
  ASSERT_EQ(r.stRewardBag.vecSoul.size(), 1u);
  EXPECT_EQ(r.stRewardBag.vecSoul[0].iCount, 3);

  ASSERT_TRUE(fightFixtureReply("melee-won", r));
  EXPECT_EQ(r.iLevel, 13);
  ASSERT_EQ(r.vecGameHerosInfo.size(), 1u);
  EXPECT_EQ(r.vecGameHerosInfo[0].iID, 2);
  EXPECT_EQ(r.vecGameHerosInfo[0].iLevel, 9);

  ASSERT_TRUE(fightFixtureReply("outcomes", r));
  const GameSvrClientProto::TRewardBag& b = r.stRewardBag;
  EXPECT_EQ(b.vecEquip.size() + b.vecSkill.size() + b.vecGeneral.size() + b.vecSoul.size() + b.vecItem.size(),
            5u);

  // A fixture without a result keeps the reply's zeros.
  ASSERT_TRUE(fightFixtureReply("empty", r));
  EXPECT_EQ(r.iLevel, 0);
  EXPECT_TRUE(r.stRewardBag.mapCurrency.empty());
}

// Worked from the fixtures' "ladder" entries: the fight is the campaign
// reply's own, the ranks stay with the ladder, not in the reply.
TEST(FightFixtures, LadderRepliesCarryTheFightTheRewardsAndTheRanks) {
  struct Case {
    const char* name;
    int win, silver, prestige, balance, last, current;
  };
  const Case cases[] = {{"basic", 0, 1200, 30, 58500, 58, 41}, {"melee-lost", 1, 300, 5, 57100, 58, 58}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LadderFight l;
    std::string why;
    ASSERT_TRUE(ladderFixtureReply(c.name, l, &why)) << why;
    GameSvrClientProto::TPVERsp campaign;
    ASSERT_TRUE(fightFixtureReply(c.name, campaign));
    EXPECT_EQ(l.reply.stFightSequence.iWin, c.win);
    EXPECT_EQ(l.reply.stFightSequence.vecRounds.size(), campaign.stFightSequence.vecRounds.size());
    EXPECT_EQ(l.reply.iRewardSilver, c.silver);
    EXPECT_EQ(l.reply.iRewardPrestige, c.prestige);
    EXPECT_EQ(l.reply.iSilverBalance, c.balance);
    EXPECT_TRUE(l.reply.vecRankInfo.empty());
    EXPECT_EQ(l.lastRank, c.last);
    EXPECT_EQ(l.currentRank, c.current);
  }
  // A fight the ladder does not serve, and no fight at all, are refused.
  LadderFight l;
  std::string why;
  EXPECT_FALSE(ladderFixtureReply("skills", l, &why));
  EXPECT_NE(why.find("no ladder part"), std::string::npos) << why;
  EXPECT_FALSE(ladderFixtureReply("nothing-of-that-name", l, &why));
  EXPECT_NE(why.find("no fixture fight"), std::string::npos) << why;
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

// Level 10 of the demo's level table: caps of 35 orders and 50 forage.
GameSvrClientProto::TGameLoginUserInfo growingPlayer(int stamp) {
  GameSvrClientProto::TGameLoginUserInfo u;
  u.iUin = 10001;
  u.iLevel = 10;
  GameSvrClientProto::TAutoIncreaseGoods& g = u.stAutoIncreaseGoods;
  g.iMilitaryOrders = 28;
  g.iMilitaryOrdersUpdateTime = stamp;
  g.iMilitaryOrderAddTime = 600;
  g.iForage = 45;
  g.iForageUpdateTime = stamp;
  g.iForageAddTime = 300;
  g.iServerTimeStamp = stamp;
  return u;
}

// The growth refresh is answered from the world, grown on the world's
// clock (its first stamp run on by real seconds) up to the level's caps:
// never the bare default, whose zeros the client would store.
TEST(ForageService, TheGrowthRefreshAnswersTheWorldsGoodsGrownOnItsClock) {
  const int stamp = 1767607200;
  EXPECT_EQ(ForageService::ordersCap(10), 35);
  EXPECT_EQ(ForageService::forageCap(10), 50);
  struct Case {
    const char* name;
    long long elapsed;
    int orders, ordersUpdate, forage, forageUpdate;
  } cases[] = {
      {"nothing due", 299, 28, stamp, 45, stamp},
      {"one order, two forage", 650, 29, stamp + 600, 47, stamp + 600},
      {"long away: at the caps", 100000, 35, stamp + 100000, 50, stamp + 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long long clock = 5000;
    RunServices run(growingPlayer(stamp),
                    RunPart().add<ForageService>(ForageService::Clock([&clock] { return clock; })));
    PlayerWorld& world = run.world();
    ForageService& forage = run.get<ForageService>();
    GameTestServer server;
    forage.installGrowth(server);
    ASSERT_TRUE(server.start());
    LocalWire wire(server, 10001);
    GameSvrClientProto::TGoodsAutoIncreaseReq req;
    req.iUin = 10001;
    GameSvrClientProto::TGoodsAutoIncreaseRsp first;
    ASSERT_TRUE(wire.ask(msg::GoodsAutoIncrease::kId, req, first));
    EXPECT_EQ(first.stAutoIncreaseGoods.iMilitaryOrders, 28);
    clock += c.elapsed;
    GameSvrClientProto::TGoodsAutoIncreaseRsp rsp;
    ASSERT_TRUE(wire.ask(msg::GoodsAutoIncrease::kId, req, rsp));
    EXPECT_EQ(rsp.iReturn, 0);
    const GameSvrClientProto::TAutoIncreaseGoods& g = rsp.stAutoIncreaseGoods;
    EXPECT_EQ(g.iMilitaryOrders, c.orders);
    EXPECT_EQ(g.iMilitaryOrdersUpdateTime, c.ordersUpdate);
    EXPECT_EQ(g.iForage, c.forage);
    EXPECT_EQ(g.iForageUpdateTime, c.forageUpdate);
    EXPECT_EQ(g.iServerTimeStamp, stamp + c.elapsed);
    EXPECT_EQ(g.iMilitaryOrderAddTime, 600);
    // The world holds what the reply says.
    const GameSvrClientProto::TAutoIncreaseGoods held = world.player().stAutoIncreaseGoods;
    EXPECT_EQ(held.iMilitaryOrders, g.iMilitaryOrders);
    EXPECT_EQ(held.iForage, g.iForage);
    EXPECT_TRUE(server.defaultAnswers().empty());
  }
}

}  // namespace
}  // namespace zeltest
