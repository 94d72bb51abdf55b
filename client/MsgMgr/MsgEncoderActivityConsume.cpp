// Requests of the accumulate activities: an activity's info and taking
// a reward.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin32;

}  // namespace

void MsgEncoder::encodeGetAccumulateInfoReq(int activityId) {
  G::TGetAccumulateInfoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  send<msg::AccumulateInfo>(req);
}

void MsgEncoder::encodeGetAccumulateInfoDoReq(int activityId, int cfgId) {
  G::TGetAccumulateInfoDoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  req.iAccumulativeCfgId = cfgId;
  send<msg::AccumulateReceive>(req);
}

}  // namespace zelframe
