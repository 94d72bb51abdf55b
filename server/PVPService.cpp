#include "server/PVPService.h"

#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/FightFixtures.h"
#include "server/GroupService.h"
#include "server/FriendBook.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PurchaseRouter.h"
#include "server/PlayerWorld.h"
#include "server/RewardBag.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;

// The period of the rewards the run offers, and their goods.
const int kRewardPeriod = 1767600000;
const int kItemGoods = 4;

struct Goods {
  int mallId, goods, num, price;
  const char* name;
};
const Goods kExchange[] = {
    {301, rewardbag::kWashItem, 1, 50, rewardbag::kWashItemName},
    {302, 60006, 2, 200, "强化石"},
};
struct Reward {
  int goods, num, stamp;
  const char* desc;
};
const Reward kRewards[] = {
    {60002, 3, kRewardPeriod, "上期排名奖励"},
    {60001, 1, kRewardPeriod + 1, "上期连胜奖励"},
};

}  // namespace

PVPService::PVPService(PlayerWorld& world, GroupService& formations, std::string fight)
    : m_world(world), m_formations(formations), m_fight(std::move(fight)) {
  const unsigned int me = world.player().iUin;
  for (int rank = 1; rank <= kLadderSize; ++rank)
    m_order.push_back(rank == kStartRank ? me : kFirstUin + static_cast<unsigned int>(rank));
}

int PVPService::rankOf(unsigned int uin) const {
  for (size_t i = 0; i < m_order.size(); ++i)
    if (m_order[i] == uin) return static_cast<int>(i) + 1;
  return 0;
}

int PVPService::playerRank() const { return rankOf(m_world.player().iUin); }

int PVPService::attempts() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_attempts; });
}

G::TPVPRankInfoClient PVPService::rowAt(const Player& u, int rank) const {
  G::TPVPRankInfoClient row;
  const unsigned int uin = m_order[static_cast<size_t>(rank - 1)];
  const int mine = rankOf(u.iUin);
  row.iUin = uin;
  row.iZoneID = u.iZoneId;
  row.iRank = rank;
  if (uin == u.iUin) {
    row.sName = u.sName;
    row.iLevel = u.iLevel;
    row.iIcon = u.stCustomHeroInfo.iIconID;
    row.iQuality = u.stCustomHeroInfo.iCategory;
    row.iMatchType = 0;
    row.iCombatIndex = u.iCombatIndex;
    row.iMasterRank = u.stCustomHeroInfo.iRank;
    return row;
  }
  const int n = static_cast<int>(uin - kFirstUin);
  row.sName = wireText("对手" + std::to_string(n));
  row.iLevel = 10 + n % 20;
  row.iIcon = 1 + n % 4;
  row.iQuality = n % 4;
  row.iCombatIndex = 30000 - n * 300;
  row.iMasterRank = n % 3;
  row.iMatchType = rank > mine ? 3 : (mine - rank <= kChallengeReach ? 2 : 1);
  return row;
}

std::vector<G::TPVPRankInfoClient> PVPService::rows(const Player& u) const {
  const int mine = rankOf(u.iUin);
  int first = mine - (kRows - 5);
  if (first < 1) first = 1;
  if (first + kRows - 1 > kLadderSize) first = kLadderSize - kRows + 1;
  std::vector<G::TPVPRankInfoClient> out;
  for (int rank = first; rank < first + kRows; ++rank) out.push_back(rowAt(u, rank));
  return out;
}

G::TPVPBattleRsp PVPService::friendFight(const G::TPVPBattleReq& req, Player& u, Pushes& pushes) {
  G::TPVPBattleRsp rsp;
  rsp.iReqType = req.iFightSource;
  const std::string fixture = m_friends->fightOf(req.iTargetUin);
  if (fixture.empty()) {
    rsp.iReturn = G::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK;
  } else if (u.stAutoIncreaseGoods.iMilitaryOrders < kOrdersPerFight) {
    rsp.iReturn = G::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;
  }
  if (rsp.iReturn != 0) return rsp;
  LadderFight fight;
  if (!ladderFixtureReply(fixture, fight)) ladderFixtureReply(kOwnFight, fight);
  rsp.stFightSequence = fight.reply.stFightSequence;
  u.stAutoIncreaseGoods.iMilitaryOrders -= kOrdersPerFight;
  const bool won = rsp.stFightSequence.iWin == 0;
  const int silver = won ? FriendBook::kWinSilver : FriendBook::kLossSilver;
  u.iSilverBalance += silver;
  rsp.stRewardBag.mapCurrency[kSilverCurrency] = silver;
  if (won) {
    G::TUserItemInfo item;
    item.iItemID = FriendBook::kWinItem;
    item.iCount = 1;
    rsp.stRewardBag.vecItem.push_back(item);
    bool held = false;
    for (auto& i : u.vecItemInfo) {
      if (i.iItemID == item.iItemID) {
        i.iCount += item.iCount;
        held = true;
      }
    }
    if (!held) u.vecItemInfo.push_back(item);
  }
  rsp.iRewardSilver = silver;
  rsp.iSilverBalance = u.iSilverBalance;
  rsp.iPrestigeCount = u.iPrestigeCount;
  rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
  m_friends->setFightStatus(req.iTargetUin, won ? FriendBook::kWon : FriendBook::kLost);
  // The friend's side of the fight, and a fresh list asked for.
  G::TFriendFightNotify notice;
  notice.iFriendUin = req.iTargetUin;
  notice.iFriendStatus = won ? FriendBook::kLost : FriendBook::kWon;
  notice.iMyStatus = kFriendListFresh;
  pushes.push<msg::FriendFight>(notice);
  return rsp;
}

G::TGetPVPRankRsp PVPService::rank(const G::TGetPVPRankReq&, Player& u) {
  G::TGetPVPRankRsp rsp;
  rsp.vecPVPRankInfo = rows(u);
  rsp.stChallengeItem.iItemID = kAttemptsGoodsId;
  rsp.stChallengeItem.iCount = m_attempts;
  rsp.iPrestigeCount = u.iPrestigeCount;
  return rsp;
}

G::TPVPBattleRsp PVPService::battle(const G::TPVPBattleReq& req, Player& u, Pushes& pushes) {
  G::TPVPBattleRsp rsp;
  LadderFight fight;
  if (m_fight.empty() || !ladderFixtureReply(m_fight, fight)) ladderFixtureReply(kOwnFight, fight);
  const int target = rankOf(req.iTargetUin);
  const int mine = rankOf(u.iUin);
  if (req.iFightSource != 0 && m_friends) return friendFight(req, u, pushes);
  if (req.iFightSource != 0) {
    // A friend fight: its flag, the fight, no rank changes; the
    // figures the client takes are the world's.
    rsp.stFightSequence = fight.reply.stFightSequence;
    rsp.iReqType = 1;
    rsp.iSilverBalance = u.iSilverBalance;
    rsp.iPrestigeCount = u.iPrestigeCount;
    rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
    return rsp;
  }
  if (target == 0 || target == mine) {
    rsp.iReturn = G::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK;
  } else if (m_attempts < 1) {
    rsp.iReturn = G::E_SVR_RET_PVP_BATTLE_TIMES_NOT_ENOUGH;
  } else if (u.stAutoIncreaseGoods.iMilitaryOrders < kOrdersPerFight) {
    rsp.iReturn = G::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;
  }
  if (rsp.iReturn != 0) return rsp;
  rsp.stFightSequence = fight.reply.stFightSequence;
  m_attempts -= 1;
  u.stAutoIncreaseGoods.iMilitaryOrders -= kOrdersPerFight;
  const bool won = rsp.stFightSequence.iWin == 0;
  if (won && target < mine)
    std::swap(m_order[static_cast<size_t>(target - 1)], m_order[static_cast<size_t>(mine - 1)]);
  rsp.iRewardSilver = fight.reply.iRewardSilver;
  rsp.iRewardPrestige = fight.reply.iRewardPrestige;
  u.iSilverBalance += rsp.iRewardSilver;
  u.iPrestigeCount += static_cast<unsigned int>(rsp.iRewardPrestige);
  rsp.iSilverBalance = u.iSilverBalance;
  rsp.iPrestigeCount = u.iPrestigeCount;
  rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
  rsp.vecRankInfo = rows(u);
  rsp.stChallengeItem.iItemID = kAttemptsGoodsId;
  rsp.stChallengeItem.iCount = m_attempts;
  rsp.iReqType = 0;
  // The ladder's notice: who was fought and the rank now held.
  G::TPVPNotifyInfo notice;
  notice.iParam0 = req.iTargetUin;
  notice.iParam1 = rankOf(u.iUin);
  notice.sName = rowAt(u, target).sName;
  pushes.push<msg::PvpNotice>(notice);
  return rsp;
}

G::TGetPlayerBattlesRsp PVPService::battleInfo(const G::TGetPlayerBattlesReq& req, Player& u) {
  // Anyone is the player's own formation; a ladder opponent under its name.
  G::TGetPlayerBattlesRsp rsp = m_formations.playerBattles(req.iTargetUin);
  VKFriendBean::TFriendInfo mate;
  if (req.iFightSource != 0 && m_friends) {
    if (!m_friends->friendOf(req.iTargetUin, &mate)) {
      rsp = G::TGetPlayerBattlesRsp();
      rsp.iReturn = G::E_SVR_RET_NOT_FIND_PLAYER_PVP_RANK;
    } else if (rsp.iReturn == 0) {
      rsp.stCustomHeroInfo.sName = mate.sName;
    }
    rsp.iParam8 = req.iTargetUin;
    rsp.iReqType = req.iFightSource;
    return rsp;
  }
  const int rank = rankOf(req.iTargetUin);
  if (rsp.iReturn == 0 && rank != 0) rsp.stCustomHeroInfo.sName = rowAt(u, rank).sName;
  rsp.iReqType = req.iFightSource;
  return rsp;
}

G::TPVPPeriodRewardRsp PVPService::periodRewards(const G::TPVPPeriodRewardReq&, Player&) {
  G::TPVPPeriodRewardRsp rsp;
  for (const Goods& g : kExchange) {
    G::TShopGoodsInfo s;
    s.iMallID = g.mallId;
    s.iGoodsType = kItemGoods;
    s.iGoods = g.goods;
    s.sName = wireText(g.name);
    s.iCurryType = kPrestigeCurrency;
    s.iPrice = g.price;
    s.iDisPrice = g.price;
    s.iNum = g.num;
    rsp.vecShopGoodsInfo.push_back(s);
  }
  for (const Reward& r : kRewards) {
    G::TMiniPVPPeriodReward p;
    p.iGoodsType = kItemGoods;
    p.iGoodsID = r.goods;
    p.iNum = r.num;
    p.sDesc = wireText(r.desc);
    bool taken = false;
    for (int s : m_rewardsTaken) taken = taken || s == r.stamp;
    p.iTimeStamp = taken ? 0 : r.stamp;
    rsp.vecMiniPVPPeriodReward.push_back(p);
  }
  return rsp;
}

G::TReceivePVPRewardRsp PVPService::receiveReward(const G::TReceivePVPRewardReq& req, Player& u) {
  G::TReceivePVPRewardRsp rsp;
  rsp.iGoodsID = req.iGoodsID;
  rsp.iTimeStamp = req.iTimeStamp;
  const Reward* found = nullptr;
  for (const Reward& r : kRewards)
    if (r.goods == req.iGoodsID && r.stamp == req.iTimeStamp) found = &r;
  bool taken = false;
  for (int s : m_rewardsTaken) taken = taken || s == req.iTimeStamp;
  if (!found || taken) {
    rsp.iReturn = found ? G::E_SVR_RET_PVP_PERIOD_REWARD_RECEIVED : G::E_SVR_RET_PVP_PERIOD_REWARD_NULL;
    return rsp;
  }
  m_rewardsTaken.push_back(found->stamp);
  rsp.vecItem.push_back(giveItem(u, found->goods, found->num));
  return rsp;
}

S::TBuyShopGoodsRsp PVPService::exchange(const S::TBuyShopGoodsReq& req, Player& u) {
  S::TBuyShopGoodsRsp rsp;
  rsp.iUin = u.iUin;
  rsp.iMallID = req.iMallID;
  rsp.iNum = req.iNum;
  rsp.iBuyType = req.iBuyType;
  const Goods* goods = nullptr;
  for (const Goods& g : kExchange)
    if (g.mallId == req.iMallID) goods = &g;
  // The request's count is the goods' own number, which the client
  // checks its listed price against and adds: one purchase, one price.
  if (!goods) {
    rsp.iReturn = G::E_SVR_RET_ITEM_NOT_EXIST;
  } else if (u.iPrestigeCount < static_cast<unsigned int>(goods->price)) {
    rsp.iReturn = results::shortOf(kPrestigeCurrency);
  } else {
    u.iPrestigeCount -= static_cast<unsigned int>(goods->price);
    giveItem(u, goods->goods, goods->num);
  }
  rsp.iLeftCurrency = static_cast<int>(u.iPrestigeCount);
  return rsp;
}

S::TCommonBuyRsp PVPService::buyAttempts(const S::TCommonBuyReq& req, Player& u) {
  S::TCommonBuyRsp rsp;
  rsp.iBuyType = req.iBuyType;
  rsp.stItem.iItemID = req.iGoodsID;
  if (req.iGoodsID != kAttemptsGoodsId) return rsp;
  const int gain =
      u.stExInfo.iIngotPerBuyPvpGainTimes > 0 ? u.stExInfo.iIngotPerBuyPvpGainTimes : kAttemptsPerPurchase;
  if (u.stExInfo.iNowLeftIngotBuyPvpTimes < 1) {
    rsp.iReturn = G::E_SVR_RET_COMM_BUY_TIMES_LIMIT;
  } else if (u.iIngotLeftAmount < u.stExInfo.iNowIngotPvpTimesAmount) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
  } else {
    u.iIngotLeftAmount -= u.stExInfo.iNowIngotPvpTimesAmount;
    u.stExInfo.iNowLeftIngotBuyPvpTimes -= 1;
    u.stExInfo.iNowIngotPvpTimesAmount += 10;
    m_attempts += gain;
    rsp.stItem.iCount = gain;
  }
  rsp.iLeftBuyTimes = u.stExInfo.iNowLeftIngotBuyPvpTimes;
  rsp.iNextPrice = u.stExInfo.iNowIngotPvpTimesAmount;
  return rsp;
}

void PVPService::install(GameTestServer& server, PurchaseRouter& purchases, CommonBuyRouter& commonBuys) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::PvpRank>(&PVPService::rank);
  rules.serve<msg::PvpBattle>(&PVPService::battle);
  rules.serve<msg::PvpBattleInfo>(&PVPService::battleInfo);
  rules.serve<msg::PvpPeriodReward>(&PVPService::periodRewards);
  rules.serve<msg::ReceivePvpReward>(&PVPService::receiveReward);
  rules.own(purchases, kPrestigeShop, &PVPService::exchange);
  rules.own(commonBuys, kBuyAttempts, &PVPService::buyAttempts);
}

PVPService::PVPService(RunServices& run) : PVPService(run.world(), run.get<GroupService>(), "") {}

void PVPService::install(RunServices& run) {
  setFight(run.fight());
  setFriendBook(&run.friends());
  install(run.server(), run.purchases(), run.commonBuys());
}

ZEL_RUN_SERVICE(PVPService)

}  // namespace zeltest
