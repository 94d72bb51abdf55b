#include "server/ForageService.h"

#include <json/json.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/DemoTables.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

// The demo set's shared tables (levels among them), built in as text.
extern const char* const kSharedTablesJson;

namespace {

// The client's own caps when its level table has no row.
const int kDefaultOrdersCap = 30, kDefaultForageCap = 20;

// Level -> (orders cap, forage cap), from the level table's rows.
const std::map<int, std::pair<int, int>>& levelCaps() {
  static const std::map<int, std::pair<int, int>> caps = [] {
    std::map<int, std::pair<int, int>> out;
    demotables::forEachRow(demotables::parsed(kSharedTablesJson), "TDLevel", [&](const Json::Value& row) {
      out[row["iLvl"].asInt()] = {row["iSpirit"].asInt(), row["iPower"].asInt()};
    });
    return out;
  }();
  return caps;
}

// Grows one good by the units due at `now`; the next unit counts from the
// last one's time, and a good at its cap waits from now.
void growGood(int& amount, int& updateTime, int addTime, int cap, long long now) {
  if (updateTime < 1 || addTime <= 0) return;
  if (amount >= cap) {
    updateTime = static_cast<int>(now);
    return;
  }
  const long long units = (now - updateTime) / addTime;
  if (units <= 0) return;
  const long long grown = std::min<long long>(cap, amount + units);
  updateTime =
      grown >= cap ? static_cast<int>(now) : static_cast<int>(updateTime + (grown - amount) * addTime);
  amount = static_cast<int>(grown);
}

void load(const GameSvrClientProto::TGameLoginUserInfo& u, ForageService::Stock& s) {
  s.forage = u.stAutoIncreaseGoods.iForage;
  s.ingots = u.iIngotLeftAmount;
  s.purchasesLeft = u.stExInfo.iNowLeftIngotBuyForageTimes;
  s.price = u.stExInfo.iNowIngotForageAmount;
}

void store(const ForageService::Stock& s, GameSvrClientProto::TGameLoginUserInfo& u) {
  u.stAutoIncreaseGoods.iForage = s.forage;
  u.iIngotLeftAmount = s.ingots;
  u.stExInfo.iNowLeftIngotBuyForageTimes = s.purchasesLeft;
  u.stExInfo.iNowIngotForageAmount = s.price;
}

}  // namespace

ForageService::Stock ForageService::stockOf(const GameSvrClientProto::TUserLoginRsp& login) {
  Stock s;
  load(login.stUserInfo, s);
  return s;
}

ForageService::Stock ForageService::stock() const {
  if (!m_world) return m_stock;
  Stock s = m_stock;
  load(m_world->player(), s);
  return s;
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buy() {
  if (m_world) return m_world->change([](GameSvrClientProto::TGameLoginUserInfo& u) { return buyForage(u); });
  return sell(m_stock, kBuyForage, kForageGoodsId);
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buyOrders() {
  return m_world->change([](GameSvrClientProto::TGameLoginUserInfo& u) { return buyOrders(u); });
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buyForage(GameSvrClientProto::TGameLoginUserInfo& u) {
  // The player's wallet, taken and given back whole.
  Stock s;
  load(u, s);
  ShopSvrClientProto::TCommonBuyRsp rsp = sell(s, kBuyForage, kForageGoodsId);
  store(s, u);
  return rsp;
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buyOrders(GameSvrClientProto::TGameLoginUserInfo& u) {
  Stock s;
  s.forage = u.stAutoIncreaseGoods.iMilitaryOrders;
  s.ingots = u.iIngotLeftAmount;
  s.purchasesLeft = u.stExInfo.iNowLeftIngotBuyMOrdersTimes;
  s.price = u.stExInfo.iNowIngotMOrdersAmount;
  s.perPurchase = kOrdersPerPurchase;
  ShopSvrClientProto::TCommonBuyRsp rsp = sell(s, kBuyOrders, kOrdersGoodsId);
  u.stAutoIncreaseGoods.iMilitaryOrders = s.forage;
  u.iIngotLeftAmount = s.ingots;
  u.stExInfo.iNowLeftIngotBuyMOrdersTimes = s.purchasesLeft;
  u.stExInfo.iNowIngotMOrdersAmount = s.price;
  return rsp;
}

ShopSvrClientProto::TCommonBuyRsp ForageService::sell(Stock& s, int buyType, int goodsId) {
  ShopSvrClientProto::TCommonBuyRsp rsp;
  rsp.iBuyType = buyType;
  rsp.stItem.iItemID = goodsId;
  if (s.purchasesLeft < 1) {
    rsp.iReturn = GameSvrClientProto::E_SVR_RET_COMM_BUY_TIMES_LIMIT;
  } else if (s.ingots < s.price) {
    rsp.iReturn = GameSvrClientProto::E_SVR_RET_NOT_ENOUGH_INGOT;
  } else {
    s.ingots -= s.price;
    s.forage += s.perPurchase;
    s.purchasesLeft -= 1;
    s.price += s.priceStep;
  }
  rsp.stItem.iCount = s.forage;
  rsp.iLeftBuyTimes = s.purchasesLeft;
  rsp.iNextPrice = s.price;
  return rsp;
}

int ForageService::ordersCap(int level) {
  auto it = levelCaps().find(level);
  return it == levelCaps().end() ? kDefaultOrdersCap : it->second.first;
}

int ForageService::forageCap(int level) {
  auto it = levelCaps().find(level);
  return it == levelCaps().end() ? kDefaultForageCap : it->second.second;
}

long long ForageService::worldNow(const GameSvrClientProto::TGameLoginUserInfo& u) {
  const long long clock = m_clock();
  if (!m_clockStarted) {
    m_clockStarted = true;
    m_clockAtStart = clock;
    m_stampAtStart =
        u.stAutoIncreaseGoods.iServerTimeStamp != 0 ? u.stAutoIncreaseGoods.iServerTimeStamp : clock;
  }
  return m_stampAtStart + (clock - m_clockAtStart);
}

GameSvrClientProto::TGoodsAutoIncreaseRsp ForageService::grow(GameSvrClientProto::TGameLoginUserInfo& u) {
  GameSvrClientProto::TAutoIncreaseGoods& g = u.stAutoIncreaseGoods;
  const long long now = worldNow(u);
  growGood(g.iMilitaryOrders, g.iMilitaryOrdersUpdateTime, g.iMilitaryOrderAddTime, ordersCap(u.iLevel), now);
  growGood(g.iForage, g.iForageUpdateTime, g.iForageAddTime, forageCap(u.iLevel), now);
  g.iServerTimeStamp = static_cast<int>(now);
  GameSvrClientProto::TGoodsAutoIncreaseRsp rsp;
  rsp.iReturn = 0;
  rsp.stAutoIncreaseGoods = g;
  return rsp;
}

GameSvrClientProto::TGoodsAutoIncreaseRsp ForageService::grow() {
  return m_world->change([this](GameSvrClientProto::TGameLoginUserInfo& u) { return grow(u); });
}

GameSvrClientProto::TGoodsAutoIncreaseRsp ForageService::growRule(
    const GameSvrClientProto::TGoodsAutoIncreaseReq&, GameSvrClientProto::TGameLoginUserInfo& player) {
  return grow(player);
}

void ForageService::installGrowth(GameTestServer& server) {
  ServiceRules rules(server, m_world, this);
  rules.serve<msg::GoodsAutoIncrease>(&ForageService::growRule);
}

ShopSvrClientProto::TCommonBuyRsp ForageService::purchase(const ShopSvrClientProto::TCommonBuyReq& req,
                                                          GameSvrClientProto::TGameLoginUserInfo& player) {
  if (req.iBuyType == kBuyForage && req.iGoodsID == kForageGoodsId)
    return m_world ? buyForage(player) : sell(m_stock, kBuyForage, kForageGoodsId);
  if (m_world && req.iBuyType == kBuyOrders && req.iGoodsID == kOrdersGoodsId) return buyOrders(player);
  ShopSvrClientProto::TCommonBuyRsp rsp;
  rsp.iBuyType = req.iBuyType;
  rsp.stItem.iItemID = req.iGoodsID;
  return rsp;
}

void ForageService::install(GameTestServer& server, CommonBuyRouter& commonBuys) {
  installGrowth(server);
  ServiceRules rules(server, m_world, this);
  rules.own(commonBuys, kBuyForage, &ForageService::purchase);
  rules.own(commonBuys, kBuyOrders, &ForageService::purchase);
}

void ForageService::install(RunServices& run) { install(run.server(), run.commonBuys()); }

ZEL_RUN_SERVICE(ForageService)

}  // namespace zeltest
