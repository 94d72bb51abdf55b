// The forage purchase with ingots (request CommonBuy of buy type 1, goods
// 70003): the local server sells a fixed amount per purchase while the
// day's purchases (COMM_BUY_TIMES_LIMIT after) and the player's ingots
// (NOT_ENOUGH_INGOT) last, each one dearer. Over a
// player world it spends the run's one wallet, and sells military orders
// (buy type 0, goods 70004) by the same rules, kOrdersPerPurchase a time.
// It also grows the world's orders and forage on the world's clock and
// answers the client's growth refresh (GoodsAutoIncrease) with them.
#pragma once
#include <ctime>
#include <functional>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "server/PurchaseRouter.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;

class ForageService {
 public:
  static constexpr int kBuyForage = 1, kForageGoodsId = 70003;
  static constexpr int kBuyOrders = 0, kOrdersGoodsId = 70004, kOrdersPerPurchase = 10;

  struct Stock {
    int forage = 0;
    int purchasesLeft = 0;
    int price = 0;
    int ingots = 0;
    int perPurchase = 20;
    int priceStep = 10;
  };

  // Seconds of real time; tests set their own.
  using Clock = std::function<long long()>;

  explicit ForageService(const Stock& stock) : m_stock(stock) {}
  // Over the world's player: its forage, ingots and the day's purchases.
  explicit ForageService(
      PlayerWorld& world, Clock clock = [] { return static_cast<long long>(std::time(nullptr)); })
      : m_world(&world), m_clock(std::move(clock)) {}
  // The stock a login reply gives the player.
  static Stock stockOf(const GameSvrClientProto::TUserLoginRsp& login);

  static constexpr const char* kName = "the forage";

  // Answers the growth refresh and owns the common purchases of the forage
  // and, over a world, the military orders (the goods of another id are
  // answered with nothing bought); the service must outlive the run.
  void install(GameTestServer& server, CommonBuyRouter& commonBuys);
  void install(RunServices& run);
  // Over a world: answers GoodsAutoIncrease with the world's goods, grown
  // first by what the world's clock makes due, up to the caps of the
  // player's level (the client's level table).
  void installGrowth(GameTestServer& server);
  GameSvrClientProto::TGoodsAutoIncreaseRsp grow();
  // The caps of a level: orders, forage (30 and 20 for a level without a row).
  static int ordersCap(int level);
  static int forageCap(int level);
  ShopSvrClientProto::TCommonBuyRsp buy();
  // Over a world only.
  ShopSvrClientProto::TCommonBuyRsp buyOrders();
  Stock stock() const;

 private:
  // The rules of its requests.
  msg::CommonBuy::Reply purchase(const msg::CommonBuy::Request& req,
                                 GameSvrClientProto::TGameLoginUserInfo& player);
  msg::GoodsAutoIncrease::Reply growRule(const msg::GoodsAutoIncrease::Request& req,
                                         GameSvrClientProto::TGameLoginUserInfo& player);
  static ShopSvrClientProto::TCommonBuyRsp sell(Stock& stock, int buyType, int goodsId);
  // Purchases from the player's own wallet.
  static ShopSvrClientProto::TCommonBuyRsp buyForage(GameSvrClientProto::TGameLoginUserInfo& player);
  static ShopSvrClientProto::TCommonBuyRsp buyOrders(GameSvrClientProto::TGameLoginUserInfo& player);

  // The world's clock: its first server stamp, run on by the real seconds
  // since then.
  long long worldNow(const GameSvrClientProto::TGameLoginUserInfo& player);
  GameSvrClientProto::TGoodsAutoIncreaseRsp grow(GameSvrClientProto::TGameLoginUserInfo& player);

  Stock m_stock;
  PlayerWorld* m_world = nullptr;
  Clock m_clock;
  bool m_clockStarted = false;
  long long m_stampAtStart = 0, m_clockAtStart = 0;
};

}  // namespace zeltest
