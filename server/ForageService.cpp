#include "server/ForageService.h"

#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {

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
    rsp.iReturn = kNoMoreToday;
  } else if (s.ingots < s.price) {
    rsp.iReturn = kTooFewIngots;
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

void ForageService::install(GameTestServer& server) {
  PlayerServices services(server, m_world);
  services.serve<msg::CommonBuy>(
      [this](const ShopSvrClientProto::TCommonBuyReq& req, GameSvrClientProto::TGameLoginUserInfo& player) {
        ShopSvrClientProto::TCommonBuyRsp rsp;
        if (req.iBuyType == kBuyForage && req.iGoodsID == kForageGoodsId) {
          rsp = m_world ? buyForage(player) : sell(m_stock, kBuyForage, kForageGoodsId);
        } else if (m_world && req.iBuyType == kBuyOrders && req.iGoodsID == kOrdersGoodsId) {
          rsp = buyOrders(player);
        } else {
          rsp.iBuyType = req.iBuyType;
          rsp.stItem.iItemID = req.iGoodsID;
        }
        return rsp;
      });
}

}  // namespace zeltest
