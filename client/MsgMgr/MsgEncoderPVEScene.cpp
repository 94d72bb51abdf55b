// Requests of the campaign: its progress and a stage's fight.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"

namespace zelframe {

namespace {

// The progress request's parameter is always 0.
const int kPVEProgressParam = 0;

namespace G = GameSvrClientProto;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodePVEProgressMsg() {
  G::TPVEProgressReq req;
  req.iUin = uin32();
  req.iParam = kPVEProgressParam;
  send<msg::PveProgress>(req);
}

void MsgEncoder::encodePVEFightMsg(int stageId) {
  G::TPVEReq req;
  req.iUin = uin();
  req.iStageID = stageId;
  send<msg::PveFight>(req);
}

}  // namespace zelframe
