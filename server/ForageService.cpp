#include "server/ForageService.h"

#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/WyzStream.h"
#include "server/GameTestServer.h"

namespace zeltest {

namespace {
const int kCommonBuyId = 18095;
}  // namespace

ForageService::Stock ForageService::stockOf(const GameSvrClientProto::TUserLoginRsp& login) {
  Stock s;
  const GameSvrClientProto::TGameLoginUserInfo& u = login.stUserInfo;
  s.forage = u.stAutoIncreaseGoods.iForage;
  s.ingots = u.iIngotLeftAmount;
  s.purchasesLeft = u.stExInfo.iNowLeftIngotBuyForageTimes;
  s.price = u.stExInfo.iNowIngotForageAmount;
  return s;
}

ShopSvrClientProto::TCommonBuyRsp ForageService::buy() {
  ShopSvrClientProto::TCommonBuyRsp rsp;
  rsp.iBuyType = kBuyForage;
  rsp.stItem.iItemID = kForageGoodsId;
  if (m_stock.purchasesLeft < 1) {
    rsp.iReturn = kNoMoreToday;
  } else if (m_stock.ingots < m_stock.price) {
    rsp.iReturn = kTooFewIngots;
  } else {
    m_stock.ingots -= m_stock.price;
    m_stock.forage += m_stock.perPurchase;
    m_stock.purchasesLeft -= 1;
    m_stock.price += m_stock.priceStep;
  }
  rsp.stItem.iCount = m_stock.forage;
  rsp.iLeftBuyTimes = m_stock.purchasesLeft;
  rsp.iNextPrice = m_stock.price;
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
    } else {
      rsp.iBuyType = req.iBuyType;
      rsp.stItem.iItemID = req.iGoodsID;
    }
    out.push_back(s->reply(kCommonBuyId, wyzPayload(rsp)));
    return out;
  });
}

}  // namespace zeltest
