// The store over the run's one player: the item list, uses and contents of
// items, the gift inbox and the gift codes. Rules of this server's own:
// - 18039 describes every item the store knows (kItems), the locked chest
//   needing kKeysNeeded keys;
// - 18092 of the treasure bag gives a bag of all seven parts, of the pouch
//   silver -500 (a balance never goes below 0), one washing item and two
//   fragments of the demo tables (kPouchFragment), of the locked chest (with its keys)
//   military orders, of a VIP pack (the shop's VIP gift, once bought) what
//   the shop lists in it; each takes the item (and the keys) and adds the bag to
//   the player; an item not held or not usable answers ITEM_NOT_EXIST, the
//   chest without its keys NEED_OTHER_ITEM, another account's request
//   USER_INDENTITY_FAIL;
// - 18091 gives the contents of the containers and VIP packs (requester kinds 0 and
//   1: items and inbox gifts; 2 and 3 are the activities', answered by
//   their service), DROPGOODS_NULL for other goods; the reply names the
//   requester kind;
// - 18096 holds the inbox: a treasure bag twice under one mall id, silver
//   and washing items, of different ages; 18088 of kind 2 takes the first
//   gift of the mall id out and gives it (ITEM_NOT_EXIST when there is
//   none);
// - command 20000 of the friends service: kGoodCode once (its gift then
//   waits in the inbox), CDKEY_INVALID for a used or unknown code, no reply for
//   kNoReplyCode and an envelope of another command for kWrongCommandCode.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/PurchaseRouter.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

class GoodsService {
 public:
  static constexpr int kTreasureBag = 60100, kPouch = 60101, kLockedChest = 60102, kKey = 60103;
  static constexpr int kKeysNeeded = 2;
  static constexpr int kWashItem = 61000;
  static constexpr int kPouchFragment = 90504;  // 白银甲碎片
  static constexpr int kReceiveKind = 2;
  static constexpr int kTwinMall = 9001, kSilverMall = 9002, kWashMall = 9003, kCodeMall = 9004;
  static const char* const kGoodCode;
  static const char* const kNoReplyCode;
  static const char* const kWrongCommandCode;
  // The shop type of the inbox's receipts.
  static constexpr int kInboxShop = 2;

  explicit GoodsService(PlayerWorld& world) : m_world(world) {}

  static constexpr const char* kName = "the store";

  // Serves 18039, 18091, 18092 and 18096, and owns the purchases of shop
  // type 2 (the inbox's receipts).
  void install(GameTestServer& server, PurchaseRouter& purchases);
  void install(RunServices& run);

  GameSvrClientProto::TGetItemBriefInfoListRsp itemList() const;
  ShopSvrClientProto::TShopWhGoodsUseRsp use(const ShopSvrClientProto::TShopWhGoodsUseReq& req,
                                             GameSvrClientProto::TGameLoginUserInfo& player) const;
  ShopSvrClientProto::TShopWhGoodsDetailRsp contents(
      const ShopSvrClientProto::TShopWhGoodsDetailReq& req) const;
  ShopSvrClientProto::TGiftInboxListInfoRsp inbox(const GameSvrClientProto::TGameLoginUserInfo& player);
  ShopSvrClientProto::TBuyShopGoodsRsp receive(const ShopSvrClientProto::TBuyShopGoodsReq& req,
                                               GameSvrClientProto::TGameLoginUserInfo& player);
  // Puts a gift of `count` of currency `kind` in the inbox under `mallId`,
  // stamped now: the inbox's one currency gift is silver.
  void addCurrencyGift(int mallId, int kind, int count);
  // The friends service's 20000: false for no reply; else the command and
  // body of the reply envelope.
  bool giftCode(const std::vector<char>& body, const GameSvrClientProto::TGameLoginUserInfo& player,
                int* command, std::vector<unsigned char>* reply);

  static GameSvrClientProto::TRewardBag bagOf(int itemId);
  // The store's description of one of its items; false for one it lacks.
  static bool itemCfg(int itemId, GameSvrClientProto::TItemBriefCfgInfo* cfg);
  // Who answers 18091 for the activities' detail sources (2 and 3); without
  // one they get an empty list.
  using ActivityContents = std::function<ShopSvrClientProto::TShopWhGoodsDetailRsp(
      const ShopSvrClientProto::TShopWhGoodsDetailReq&)>;
  void setActivityContents(ActivityContents contents) { m_activityContents = std::move(contents); }

 private:
  // The rules of the requests that the calls above do not take whole.
  msg::ItemBriefInfoList::Reply itemListRule(const msg::ItemBriefInfoList::Request& req);
  msg::GiftInboxList::Reply inboxRule(const msg::GiftInboxList::Request& req,
                                      GameSvrClientProto::TGameLoginUserInfo& player);

  // The inbox made on first need, stamped from the world's server time.
  void fillInbox(int now);

  PlayerWorld& m_world;
  std::mutex m_lock;
  bool m_filled = false;
  std::vector<ShopSvrClientProto::TGiftInboxInfo> m_inbox;
  std::set<std::string> m_usedCodes;
  ActivityContents m_activityContents;
};

}  // namespace zeltest
