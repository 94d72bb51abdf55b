#include "server/ForageService.h"

#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace {
const int kCommonBuyId = 18095;
}  // namespace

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
  if (m_world) {
    // The world's wallet, taken and given back whole.
    return m_world->change([this](GameSvrClientProto::TGameLoginUserInfo& u) {
      load(u, m_stock);
      ShopSvrClientProto::TCommonBuyRsp rsp = sell(m_stock, kBuyForage, kForageGoodsId);
      store(m_stock, u);
      return rsp;
    });
  }
  return sell(m_stock, kBuyForage, kForageGoodsId);
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buyOrders() {
  return m_world->change([](GameSvrClientProto::TGameLoginUserInfo& u) {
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
  });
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
  GameTestServer* s = &server;
  server.on(kCommonBuyId, [this, s](const GamePacket& p) {
    ShopSvrClientProto::TCommonBuyReq req;
    std::vector<GamePacket> out;
    try {
      oyb::WyzReader is(p.payload.data(), p.payload.size());
      req.readFrom(is);
    } catch (const std::exception&) {
      return out;
    }
    ShopSvrClientProto::TCommonBuyRsp rsp;
    if (req.iBuyType == kBuyForage && req.iGoodsID == kForageGoodsId) {
      rsp = buy();
    } else if (m_world && req.iBuyType == kBuyOrders && req.iGoodsID == kOrdersGoodsId) {
      rsp = buyOrders();
    } else {
      rsp.iBuyType = req.iBuyType;
      rsp.stItem.iItemID = req.iGoodsID;
    }
    out.push_back(s->reply(kCommonBuyId, wyzPayload(rsp)));
    return out;
  });
}

}  // namespace zeltest
