// Requests of the ladder: the rank list, a challenge or a look at a player
// (also the friends' fights) and the period rewards.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodePVPRankReq() {
  G::TGetPVPRankReq req;
  req.iUin = uin();
  send<msg::PvpRank>(req);
}

void MsgEncoder::encodePVPBattleReq(unsigned int targetUin, int matchType, int fightSource) {
  G::TPVPBattleReq req;
  req.iTargetUin = targetUin;
  req.iMatchType = matchType;
  req.iFightSource = fightSource;
  send<msg::PvpBattle>(req);
}

void MsgEncoder::encodePVPPlayerInfoReq(unsigned int targetUin, int fightSource) {
  G::TGetPlayerBattlesReq req;
  req.iTargetUin = targetUin;
  req.iFightSource = fightSource;
  send<msg::PvpBattleInfo>(req);
}

void MsgEncoder::encodeReceivePvpReward(G::TMiniPVPPeriodReward reward) {
  G::TReceivePVPRewardReq req;
  req.iUin = uin32();
  req.iGoodsID = reward.iGoodsID;
  req.iTimeStamp = reward.iTimeStamp;
  send<msg::ReceivePvpReward>(req);
}

void MsgEncoder::encodePVPPeriodRewardReq() {
  G::TPVPPeriodRewardReq req;
  req.iUin = uin();
  send<msg::PvpPeriodReward>(req);
}

}  // namespace zelframe
