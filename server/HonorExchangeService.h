// The territory's honour exchange over the run's one player, spending the
// honour the territory keeps. Rules of this server's own:
// - the goods are drawn from kPool (one or two of every goods kind, priced
//   in honour, currency kHonourCurrency): a list holds kListSize of them,
//   the n-th list starting at goods n of the pool and wrapping round;
// - free lists come at the hours of kRefreshHours (UTC, the server's
//   clock): 18082 of flag 0 answers the current list, a new one once such
//   an hour has passed, with tag 3 the seconds to the next hour, tag 7 1
//   when that hour is tomorrow, tag 8 the hour, tag 4 the paid refreshes
//   of the run;
// - 18082 of flag 1 (paid) costs the territory's refresh price in ingots
//   (NOT_ENOUGH_INGOT when short) and draws the next list at once, tag 5 1 and
//   tag 6 the ingots left;
// - 18088 of shop kind 4 buys a goods of the current list once per list
//   for its price (whatever the count asked) and gives its count in the
//   reply's bag, tag 1 the honour left: ITEM_NOT_EXIST for goods not in
//   the list, GOODS_EXED for a second time, SHOP_PAY_FAIL when short of
//   honour (results::shortOf: no code names honour); another account's
//   request of either answers USER_INDENTITY_FAIL.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "server/PurchaseRouter.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;
class TerritoryService;

class HonorExchangeService {
 public:
  static constexpr int kListSize = 6, kHonourShopKind = 4, kHonourCurrency = 12;
  static constexpr int kPaidFlag = 1;
  static const std::vector<int>& refreshHours();

  using Clock = std::function<int64_t()>;

  // The clock gives the server's seconds (the wall clock by default).
  HonorExchangeService(PlayerWorld& world, TerritoryService& territory, Clock clock = Clock());

  static constexpr const char* kName = "the honour exchange";
  // Its shop type of the purchases.
  static constexpr int kHonourShop = 4;

  // Serves 18082, and owns the purchases of shop type 4.
  void install(GameTestServer& server, PurchaseRouter& purchases);
  // In a run: spending its territory's honour.
  explicit HonorExchangeService(RunServices& run);
  void install(RunServices& run);

  // The goods the exchange draws from.
  static const std::vector<GameSvrClientProto::TShopGoodsInfo>& pool();
  // The n-th list.
  static std::vector<GameSvrClientProto::TShopGoodsInfo> listAt(int n);
  // The next refresh hour after `now` and whether it is tomorrow; the
  // seconds from `now` to it.
  static int secondsToRefresh(int64_t now, int* hour, bool* tomorrow);

  ShopSvrClientProto::TTerriShopGoodsListRsp list(const ShopSvrClientProto::TTerriShopGoodsListReq& req,
                                                  GameSvrClientProto::TGameLoginUserInfo& player);
  ShopSvrClientProto::TBuyShopGoodsRsp buy(const ShopSvrClientProto::TBuyShopGoodsReq& req,
                                           GameSvrClientProto::TGameLoginUserInfo& player);

  // The number of the current list, under the world's lock.
  int draw() const;

 private:
  int64_t now() const;
  // Moves on to a new list when a refresh hour has passed since the last.
  void catchUp();
  void drawNext();

  PlayerWorld& m_world;
  TerritoryService& m_territory;
  Clock m_clock;
  int m_draw = 0;
  int64_t m_period = -1;  // the refresh hour the current list belongs to
  int m_paidRefreshes = 0;
  std::vector<int> m_bought;
};

}  // namespace zeltest
