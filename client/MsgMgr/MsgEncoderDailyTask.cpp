// Requests of the daily tasks: the task info and a reward claim.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeDailyQuestGetMsgReq() {
  G::TDailyQuestGetMsgReq req;
  req.iUin = uin();
  send<msg::DailyQuestList>(req);
}

void MsgEncoder::encodeDailyQuestGetRewardReq(int questId) {
  G::TDailyQuestGetRewardReq req;
  req.iUin = uin();
  req.iQuestID = questId;
  send<msg::DailyQuestReward>(req);
}

}  // namespace zelframe
