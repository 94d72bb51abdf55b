// The ladder over the run's one player. Rules of this server's own:
// - the ladder holds kLadderSize places; the player starts at kStartRank,
//   the others are opponents named "对手<rank>" with uins from kFirstUin up
//   (above 2^31, as the wire's unsigned field allows);
// - 18024 gives kRows rows around the player, the player's own of match
//   type 0; ranks above the player within kChallengeReach are type 2
//   (challenged), further above type 1 (looked at only), below type 3;
// - 18025 fights the fixture of `--fight` (when it has a ladder part) or
//   its own ("rival": another player's side); a win against a better rank swaps the two ranks; a
//   fight costs one attempt and kOrdersPerFight military orders, refused
//   with PVP_BATTLE_TIMES_NOT_ENOUGH without attempts and
//   NO_ENOUGH_MILITARYORDERS without orders (nothing changes); a target
//   not on the ladder is NOT_FIND_PLAYER_PVP_RANK; the
//   rewards go to the wallet (silver, prestige); a friend fight (request
//   type not 0) is answered with its flag and changes no rank; with the
//   run's friend book (setFriendBook) it fights the friend's fixture for
//   one military order (NO_ENOUGH_MILITARYORDERS without,
//   NOT_FIND_PLAYER_PVP_RANK for no friend), pays
//   the book's silver and item, marks the friend and pushes the friend
//   fight notice 18060; every ladder fight is followed by the 18061 notice
//   push;
// - 18026 answers with the request's flag at tag 7 and the player's own
//   formation (the formation service's), under the opponent's name for a
//   ladder opponent; with the book a friend's under the friend's name with
//   the friend's account at tag 8 (NOT_FIND_PLAYER_PVP_RANK for no friend);
// - 18028 lists the exchange goods (priced in prestige) and the period
//   rewards; 18027 gives a period reward once (PVP_PERIOD_REWARD_RECEIVED
//   when taken, PVP_PERIOD_REWARD_NULL for one not listed);
// - 18088 of shop type 3 (its kind of the purchase router) exchanges the
//   goods' listed price in prestige for the goods' listed number, once a
//   request, whatever count it carries (the client sends the goods' number
//   there), as the honour exchange does (ITEM_NOT_EXIST for goods not
//   listed, POPULARITY_NOT_ENOUGH when short: prestige is the game's
//   popularity);
// - 18095 of buy type 2 (its kind of the common purchases; goods 70007)
//   sells kAttemptsPerPurchase attempts for ingots while the day's
//   purchases last (COMM_BUY_TIMES_LIMIT none left, NOT_ENOUGH_INGOT too few
//   ingots).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/PurchaseRouter.h"

namespace zeltest {

class RunServices;

class FriendBook;
class Pushes;
class GroupService;
class GameTestServer;
class PlayerWorld;

class PVPService {
 public:
  static constexpr int kLadderSize = 60;
  static constexpr int kStartRank = 20;
  static constexpr int kRows = 30;
  static constexpr int kChallengeReach = 10;
  static constexpr unsigned int kFirstUin = 3000000000u;
  static constexpr int kStartAttempts = 5;
  static constexpr int kOrdersPerFight = 1;
  static constexpr int kAttemptsPerPurchase = 5;
  // The fight without `--fight`: another player's side, a lord and heroes,
  // whose cards take the heroes' art (a campaign's monsters have none there).
  static constexpr const char* kOwnFight = "rival";
  static constexpr int kPrestigeShop = 3, kBuyAttempts = 2, kAttemptsGoodsId = 70007;
  static constexpr int kPrestigeCurrency = 6;
  static constexpr int kSilverCurrency = 1;
  // The friend fight notice's own status that asks for a fresh friend list.
  static constexpr int kFriendListFresh = 2;

  // `fight` names the fixture of the run ("" for the ladder's own).
  PVPService(PlayerWorld& world, GroupService& formations, std::string fight);

  static constexpr const char* kName = "the ladder";

  // Answers the ladder's requests from now on, and its kinds of the two
  // purchase routers.
  void install(GameTestServer& server, PurchaseRouter& purchases, CommonBuyRouter& commonBuys);
  // In a run: its formations, fight, friends and purchase routers.
  explicit PVPService(RunServices& run);
  void install(RunServices& run);
  void setFight(const std::string& fight) { m_fight = fight; }
  void setFriendBook(FriendBook* book) { m_friends = book; }

  int playerRank() const;
  int attempts() const;

 private:
  using Player = GameSvrClientProto::TGameLoginUserInfo;
  std::vector<GameSvrClientProto::TPVPRankInfoClient> rows(const Player& u) const;
  GameSvrClientProto::TPVPRankInfoClient rowAt(const Player& u, int rank) const;
  int rankOf(unsigned int uin) const;
  // The rules of its requests.
  msg::PvpRank::Reply rank(const msg::PvpRank::Request& req, Player& u);
  msg::PvpBattle::Reply battle(const msg::PvpBattle::Request& req, Player& u, Pushes& pushes);
  msg::PvpBattleInfo::Reply battleInfo(const msg::PvpBattleInfo::Request& req, Player& u);
  msg::PvpPeriodReward::Reply periodRewards(const msg::PvpPeriodReward::Request& req, Player& u);
  msg::ReceivePvpReward::Reply receiveReward(const msg::ReceivePvpReward::Request& req, Player& u);
  msg::ShopGoodsBuy::Reply exchange(const msg::ShopGoodsBuy::Request& req, Player& u);
  msg::CommonBuy::Reply buyAttempts(const msg::CommonBuy::Request& req, Player& u);
  msg::PvpBattle::Reply friendFight(const msg::PvpBattle::Request& req, Player& u, Pushes& pushes);

  PlayerWorld& m_world;
  GroupService& m_formations;
  std::string m_fight;
  FriendBook* m_friends = nullptr;
  // The uins by rank (index 0 is rank 1); the player's is its login uin.
  std::vector<unsigned int> m_order;
  int m_attempts = kStartAttempts;
  std::vector<int> m_rewardsTaken;  // stamps of received period rewards
};

}  // namespace zeltest
