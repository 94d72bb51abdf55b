// Requests of the gift packs: their state and a claim.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeGiftBagInfoReq() {
  G::TGiftPacksShowMsgReq req;
  req.iUin = uin();
  send<msg::GiftPacksShow>(req);
}

void MsgEncoder::encodeGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE type, int value) {
  G::TGiftPacksGetRewardReq req;
  req.iUin = uin();
  req.iGiftPacksType = int(type);
  req.iGiftPacksValue = value;
  send<msg::GiftPacksGetReward>(req);
}

}  // namespace zelframe
