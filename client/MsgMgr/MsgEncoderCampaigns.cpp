// Requests of the campaign, ladder and dragon-defence screens.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"

namespace zelframe {

namespace {

// The progress request's parameter is always 0.
const int kPVEProgressParam = 0;

namespace G = GameSvrClientProto;
namespace B = BloodyBattle;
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

void MsgEncoder::encodeBloodyBattleInitReq() {
  B::TBloodyBattleInitReq req;
  req.iUin = uin();
  send<msg::BloodyBattleInit>(req);
}

void MsgEncoder::encodeBloodyBattleGetYDSpecialRewardReq() {
  B::TBloodyBattleGetYDSpecialRewardReq req;
  req.iUin = uin();
  send<msg::BloodyBattleYesterdayReward>(req);
}

void MsgEncoder::encodeBloodyBattleYDRewardReq(std::vector<BloodyBattleComm::TAttrAdd>& attrs) {
  B::TBloodyBattleYDSpecialRewardSelectedReq req;
  req.iUin = uin();
  req.vecAttrAdd = attrs;
  send<msg::BloodyBattleYesterdayRewardChosen>(req);
}

void MsgEncoder::encodeBloodyBattleTodaySpecialRewardSelectedReq(
    BloodyBattleComm::TBloodyBattleSpecialReward& reward) {
  B::TBloodyBattleTDSpecialRewardSelectedReq req;
  req.iUin = uin();
  req.stReward = reward;
  send<msg::BloodyBattleTodayRewardChosen>(req);
}

void MsgEncoder::encodeBloodyBattleFightReq(int stageIndex, int challengeId) {
  G::TBloodyBattleFightReq req;
  req.iUin = uin32();
  req.iStageIndex = stageIndex;
  req.iChallengeID = challengeId;
  send<msg::BloodyBattleFight>(req);
}

}  // namespace zelframe
