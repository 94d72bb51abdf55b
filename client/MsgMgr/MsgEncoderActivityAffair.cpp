// Requests of the government affairs: the slots, sending a hero, unlocking
// a slot and collecting a reward.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeGetGovAffairDispatchReq(int queryParam) {
  G::TGetGovAffairDispatchReq req;
  req.iUin = uin();
  req.iQueryParam = queryParam;
  send<msg::GovAffairInfo>(req);
}

void MsgEncoder::encodeSendGeneralToGovAffairDispatchReq(int a, int b, int c, int d) {
  G::TSendGeneralToGovAffairDispatchReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  send<msg::GovAffairSetGeneral>(req);
}

void MsgEncoder::encodeGovAffairDispatchUnlockReq(int a, int b) {
  G::TGovAffairDispatchUnlockReq req;
  req.iUin = uin();
  req.iSlotID = b;
  req.iShowConditionID = a;
  send<msg::GovAffairUnlock>(req);
}

void MsgEncoder::encodeGovAffairDispatchGainReq(int a, int b, int c, int d) {
  G::TGovAffairDispatchGainReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  send<msg::GovAffairReward>(req);
}

}  // namespace zelframe
