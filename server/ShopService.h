// The shop over the run's one player and its one wallet. Rules of this
// server's own:
// - 18086 lists kGoods goods of every goods kind but fragments (0 to 5),
//   priced in silver or ingots, with and without a discount (-1, 0), for
//   ever (-1), a short while (kShortSale seconds from the list) or no more
//   (0), and one gift per VIP level 0 to kMaxVip priced in ingots, the one
//   of level 0 counted as an ordinary good by the client; the error of
//   `--shop-error CODE` (setError) fails every list;
// - 18087 gives a pack's contents (fragments among them); one pack is
//   empty, other goods have none (DROPGOODS_NULL);
// - 18088 of kinds 0 (goods) and 1 (VIP gifts) spends price x count of the
//   good's currency and adds the good (items, currencies, souls, heroes,
//   equipment, skills) to the player, at most rewardbag::kMaxUnits units a
//   purchase (ITEM_NUM_LIMIT above), and answers with the bag given (its
//   new instances' ids among it); a good not listed is ITEM_NOT_EXIST, a
//   limited good sells kStock units (then GOODS_EXED), a good no more on
//   sale answers GOODS_OFFSHELF, too little money the shortfall of its
//   currency (results::shortOf: NOT_ENOUGH_COIN, NOT_ENOUGH_INGOT ...), a
//   currency no wallet holds THIS_CURRENCY_NOT_SUPPORT, a request of
//   another account than the player's USER_INDENTITY_FAIL; other shop
//   types are the ladder's;
// - 18089 lists three hire kinds (kHireKinds), all paid in ingots (the
//   hire's reply carries no other balance): copper for kCopperPrice with
//   kCopperFree free hires a day, silver with one free hire a day, gold
//   whose free hire comes kGoldWait seconds after the list was first asked
//   for; previews of two heads (gold and silver) and
//   none (copper); the error of `--shop-error` fails it too;
// - 18090 hires one of a kind: free while a free hire is left and no
//   countdown runs (the wallet is untouched, ingots -1 in the reply), else
//   for the kind's price (the shortfall of its currency when short); gold
//   and silver give a hero, copper a soul, all kept by the player; an
//   unknown kind answers PARA_ERROR, another account USER_INDENTITY_FAIL.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/PurchaseRouter.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

class ShopService {
 public:
  static constexpr int kMaxVip = 5;
  static constexpr int kShortSale = 90;
  static constexpr int kStock = 2;
  static constexpr int kBuyGoods = 0, kBuyVipGift = 1;
  static constexpr int kHireKinds = 3, kCopperFree = 3, kCopperPrice = 20, kGoldWait = 7200,
                       kPreviewHeads = 2;

  explicit ShopService(PlayerWorld& world) : m_world(world) {}

  static constexpr const char* kName = "the shop";

  // Serves 18086, 18087, 18089 and 18090, and owns the purchases of shop
  // types 0 and 1.
  void install(GameTestServer& server, PurchaseRouter& purchases);
  void install(RunServices& run);
  // 0 answers lists; another code fails them.
  void setError(int code) { m_error = code; }

  ShopSvrClientProto::TShopGoodsListRsp list(std::time_t now);
  ShopSvrClientProto::TQueryGoodsDetailRsp contents(int mallId) const;
  ShopSvrClientProto::TBuyShopGoodsRsp buy(const ShopSvrClientProto::TBuyShopGoodsReq& req,
                                           GameSvrClientProto::TGameLoginUserInfo& player, std::time_t now);

  ShopSvrClientProto::TShopGainSageListRsp hireList(std::time_t now);
  ShopSvrClientProto::TShopGainSageDoRsp hire(const ShopSvrClientProto::TShopGainSageDoReq& req,
                                              GameSvrClientProto::TGameLoginUserInfo& player,
                                              std::time_t now);

  static std::vector<GameSvrClientProto::TShopGoodsInfo> goods();
  static std::vector<GameSvrClientProto::TShopGoodsInfo> vipGifts();
  // The VIP gift of a level: its name (UTF-8), the item the player holds
  // once it is bought (a pack the store opens) and what the pack holds.
  static std::string vipGiftName(int level);
  static int vipPackItem(int level) { return kFirstVipPack + level; }
  static std::vector<ShopSvrClientProto::TGoodsBriefInfo> vipPackContents(int level);
  static constexpr int kFirstVipPack = 320;

 private:
  using Player = GameSvrClientProto::TGameLoginUserInfo;
  // The rules of its requests, on the real clock.
  msg::ShopGoodsList::Reply listRule(const msg::ShopGoodsList::Request& req);
  msg::ShopGoodsDetail::Reply contentsRule(const msg::ShopGoodsDetail::Request& req);
  msg::ShopGainSageList::Reply hireListRule(const msg::ShopGainSageList::Request& req);
  msg::ShopGainSageDo::Reply hireRule(const msg::ShopGainSageDo::Request& req, Player& u);
  msg::ShopGoodsBuy::Reply buyRule(const msg::ShopGoodsBuy::Request& req, Player& u);

  PlayerWorld& m_world;
  int m_error = 0;
  std::time_t m_listedAt = 0;     // when the sale times count from
  std::map<int, int> m_sold;      // units sold per mall id
  std::map<int, int> m_freeUsed;  // free hires used per hire kind
  std::map<int, int> m_hired;     // hires per hire kind, for the next head
  std::time_t m_goldFreeAt = 0;   // when the gold kind's free hire comes
};

}  // namespace zeltest
