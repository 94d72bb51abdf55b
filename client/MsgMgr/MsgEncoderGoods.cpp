// Requests of the store: the item list, a goods' contents and use, the
// gifts inbox and the gift-code exchange (HTTP envelope).
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/VKFriendBeanReq.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace V = VKFriendBean;
using request::playerInZone;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodeItemListReq() {
  G::TGetItemBriefInfoListReq req;
  req.iUin = uin32();
  send<msg::ItemBriefInfoList>(req);
}

void MsgEncoder::encodeWhGoodsDetail(int goodsId, int source) {
  S::TShopWhGoodsDetailReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iSource = source;
  send<msg::WarehouseGoodsDetail>(req);
}

void MsgEncoder::encodeWhGoodsUse(int goodsId) {
  S::TShopWhGoodsUseReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  send<msg::WarehouseGoodsUse>(req);
}

void MsgEncoder::encodeGiftInboxListInfo() {
  S::TGiftInboxListInfoReq req;
  req.iUin = uin();
  send<msg::GiftInboxList>(req);
}

void MsgEncoder::encodeCDKeyExchange(int param, std::string& key, std::vector<char>& data) {
  V::TGetGiftByCDKeyReq req = playerInZone<V::TGetGiftByCDKeyReq>();
  req.iExchangeParam = param;
  req.sCDKey = key;
  req.vecExchangeData = data;
  send<msg::GiftByCdKey>(req);
}

}  // namespace zelframe
