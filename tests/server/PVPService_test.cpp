// The ladder of a run's services over a small player: the shared replies'
// variants and the refusals, each leaving the player as it was.
#include "client/Protocol/ServerResult.h"
#include "server/PVPService.h"

#include <gtest/gtest.h>

#include <string>

#include "LocalWire.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/RunServices.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

const uint32_t kAccount = 10001;

G::TUserLoginRsp ladderPlayer() {
  G::TUserLoginRsp r;
  G::TGameLoginUserInfo& u = r.stUserInfo;
  u.iUin = kAccount;
  u.iLevel = 12;
  u.iPrestigeCount = 60;
  u.stAutoIncreaseGoods.iMilitaryOrders = 0;
  G::TUserBattle lord;
  lord.iUserHeroID = 1;
  u.vecUserBattle.push_back(lord);
  return r;
}

struct LadderRun : ::testing::Test {
  LadderRun() : services(ladderPlayer(), LoginService::Options()) {}
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(services.install(server, "", &why)) << why;
    ASSERT_TRUE(server.start());
  }
  unsigned int opponentAt(int rank) { return PVPService::kFirstUin + static_cast<unsigned int>(rank); }
  // The server goes first: its thread may still be in a service's handler.
  RunServices services;
  GameTestServer server;
};

TEST_F(LadderRun, TheRankListSurroundsThePlayer) {
  LocalWire wire(server, kAccount);
  G::TGetPVPRankReq req;
  req.iUin = kAccount;
  G::TGetPVPRankRsp rsp;
  ASSERT_TRUE(wire.ask(msg::PvpRank::kId, req, rsp));
  ASSERT_EQ(rsp.vecPVPRankInfo.size(), static_cast<size_t>(PVPService::kRows));
  EXPECT_EQ(rsp.iPrestigeCount, 60u);
  EXPECT_EQ(rsp.stChallengeItem.iCount, PVPService::kStartAttempts);
  int own = 0;
  for (const G::TPVPRankInfoClient& row : rsp.vecPVPRankInfo) {
    const int mine = PVPService::kStartRank;
    const int want = row.iRank == mine ? 0 : row.iRank > mine ? 3 : (mine - row.iRank <= 10 ? 2 : 1);
    EXPECT_EQ(row.iMatchType, want) << row.iRank;
    if (row.iMatchType == 0) {
      ++own;
      EXPECT_EQ(row.iUin, kAccount);
    } else {
      EXPECT_EQ(row.iUin, opponentAt(row.iRank));
    }
  }
  EXPECT_EQ(own, 1);
}

TEST_F(LadderRun, FightsAreRefusedWithoutOrdersAndFriendFightsKeepTheRanks) {
  LocalWire wire(server, kAccount);
  G::TPVPBattleReq req;
  req.iTargetUin = opponentAt(15);
  req.iMatchType = 2;
  G::TPVPBattleRsp rsp;
  ASSERT_TRUE(wire.ask(msg::PvpBattle::kId, req, rsp));
  EXPECT_EQ(rsp.iReturn, GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS);
  // A friend fight is the run's friends': a ladder opponent is no friend,
  // and a friend is fought for an order too. Neither moves a rank.
  req.iFightSource = 1;
  G::TPVPBattleRsp friendly;
  ASSERT_TRUE(wire.ask(msg::PvpBattle::kId, req, friendly));
  EXPECT_EQ(friendly.iReturn, GameSvrClientProto::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK);
  EXPECT_EQ(friendly.iReqType, 1);
  const uint32_t mate = services.friends().friends().at(0).iUin;
  req.iTargetUin = mate;
  ASSERT_TRUE(wire.ask(msg::PvpBattle::kId, req, friendly));
  EXPECT_EQ(friendly.iReturn, GameSvrClientProto::E_SVR_RET_NO_ENOUGH_MILITARYORDERS);
  EXPECT_EQ(friendly.iReqType, 1);
  EXPECT_EQ(services.world().player().stAutoIncreaseGoods.iMilitaryOrders, 0);
  G::TGetPlayerBattlesReq look;
  look.iTargetUin = mate;
  look.iFightSource = 1;
  G::TGetPlayerBattlesRsp formation;
  ASSERT_TRUE(wire.ask(msg::PvpBattleInfo::kId, look, formation));
  EXPECT_EQ(formation.iReturn, 0);
  EXPECT_EQ(formation.iReqType, 1);
  EXPECT_EQ(formation.iParam8, mate);
  EXPECT_EQ(formation.stCustomHeroInfo.sName, services.friends().friends().at(0).sName);
}

TEST_F(LadderRun, RewardsAreGivenOnceAndPrestigeBuysOnlyWhatItCovers) {
  LocalWire wire(server, kAccount);
  G::TPVPPeriodRewardReq list;
  G::TPVPPeriodRewardRsp rewards;
  ASSERT_TRUE(wire.ask(msg::PvpPeriodReward::kId, list, rewards));
  ASSERT_EQ(rewards.vecMiniPVPPeriodReward.size(), 2u);
  ASSERT_EQ(rewards.vecShopGoodsInfo.size(), 2u);
  G::TReceivePVPRewardReq take;
  take.iGoodsID = rewards.vecMiniPVPPeriodReward[0].iGoodsID;
  take.iTimeStamp = rewards.vecMiniPVPPeriodReward[0].iTimeStamp;
  for (int expected : {0, int(G::E_SVR_RET_PVP_PERIOD_REWARD_RECEIVED)}) {
    G::TReceivePVPRewardRsp got;
    ASSERT_TRUE(wire.ask(msg::ReceivePvpReward::kId, take, got));
    EXPECT_EQ(got.iReturn, expected);
  }
  // A reward the list never held.
  G::TReceivePVPRewardReq unlisted = take;
  unlisted.iTimeStamp += 1;
  G::TReceivePVPRewardRsp none;
  ASSERT_TRUE(wire.ask(msg::ReceivePvpReward::kId, unlisted, none));
  EXPECT_EQ(none.iReturn, G::E_SVR_RET_PVP_PERIOD_REWARD_NULL);
  ASSERT_TRUE(wire.ask(msg::PvpPeriodReward::kId, list, rewards));
  EXPECT_EQ(rewards.vecMiniPVPPeriodReward[0].iTimeStamp, 0);
  struct Case {
    int mallId, buyType, result;
    unsigned int prestige;
  } cases[] = {
      {301, PVPService::kPrestigeShop, 0, 10},                                                    // 50 of 60
      {301, PVPService::kPrestigeShop, GameSvrClientProto::E_SVR_RET_POPULARITY_NOT_ENOUGH, 10},  // 50 of 10
      {999, PVPService::kPrestigeShop, GameSvrClientProto::E_SVR_RET_ITEM_NOT_EXIST, 10},
      {301, 5, 0, 10},  // another shop's: answered, nothing spent
  };
  for (const Case& c : cases) {
    S::TBuyShopGoodsReq buy;
    buy.iMallID = c.mallId;
    buy.iNum = 1;
    buy.iBuyType = c.buyType;
    S::TBuyShopGoodsRsp got;
    ASSERT_TRUE(wire.ask(msg::ShopGoodsBuy::kId, buy, got));
    EXPECT_EQ(got.iReturn, c.result) << c.mallId << "/" << c.buyType;
    EXPECT_EQ(got.iBuyType, c.buyType);
    EXPECT_EQ(services.world().player().iPrestigeCount, c.prestige);
  }
  EXPECT_EQ(services.world().player().stCustomHeroInfo.iWashCapsCount, 1);
  EXPECT_TRUE(server.defaultAnswers().empty());
}

// The client sends the goods' own number as the count, checks the listed
// price and adds that number: the server takes that price once and gives
// that number, whatever the count.
TEST_F(LadderRun, AnExchangeTakesTheListedPriceOnceForTheListedNumber) {
  const int kStone = 60006;  // goods 302: two at 200
  services.world().change([](G::TGameLoginUserInfo& u) { u.iPrestigeCount = 500; });
  LocalWire wire(server, kAccount);
  struct Case {
    const char* name;
    int count;
    unsigned int prestige;
    int stones;
  } cases[] = {
      {"the goods' number, as the client sends it", 2, 300, 2},
      {"another count", 7, 100, 4},
      {"no count, with 100 left: short of the price", 0, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S::TBuyShopGoodsReq buy;
    buy.iUin = kAccount;
    buy.iMallID = 302;
    buy.iNum = c.count;
    buy.iBuyType = PVPService::kPrestigeShop;
    S::TBuyShopGoodsRsp got;
    ASSERT_TRUE(wire.ask(msg::ShopGoodsBuy::kId, buy, got));
    const G::TGameLoginUserInfo u = services.world().player();
    EXPECT_EQ(u.iPrestigeCount, c.prestige);
    EXPECT_EQ(got.iLeftCurrency, static_cast<int>(c.prestige));
    int stones = 0;
    for (const G::TUserItemInfo& i : u.vecItemInfo)
      if (i.iItemID == kStone) stones = i.iCount;
    EXPECT_EQ(stones, c.stones);
  }
}

}  // namespace
}  // namespace zeltest
