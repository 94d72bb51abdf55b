// Requests of the shop: the coin balance, goods lists and details,
// purchases, hiring and the hidden items.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/ShopSvrClientReqShop.h"

namespace zelframe {

namespace {

namespace S = ShopSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeQueryUserCoin() {
  S::TQueryUserCoinAccountReq req;
  req.iUin = uin();
  send<msg::QueryUserCoin>(req);
}

void MsgEncoder::encodeShopGoodsList(int shopType) {
  S::TShopGoodsListReq req;
  req.iUin = uin();
  req.iShopType = shopType;
  send<msg::ShopGoodsList>(req);
}

void MsgEncoder::encodeShopGoodsDetail(int mallId) {
  S::TQueryGoodsDetailReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  send<msg::ShopGoodsDetail>(req);
}

void MsgEncoder::encodeBuyShopGoods(int mallId, int count, int buyType) {
  S::TBuyShopGoodsReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  req.iNum = count;
  req.iBuyType = buyType;
  send<msg::ShopGoodsBuy>(req);
}

void MsgEncoder::encodeShopGainSageList(int listType) {
  S::TShopGainSageListReq req;
  req.iUin = uin();
  req.iListType = listType;
  send<msg::ShopGainSageList>(req);
}

void MsgEncoder::encodeShopGainSageDo(int mallId) {
  S::TShopGainSageDoReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  send<msg::ShopGainSageDo>(req);
}

void MsgEncoder::encodeBuyHiddenItem(int goodsId, int buyType) {
  S::TCommonBuyReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iBuyType = buyType;
  send<msg::CommonBuy>(req);
}

}  // namespace zelframe
