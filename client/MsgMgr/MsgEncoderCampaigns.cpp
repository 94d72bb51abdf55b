// Requests of the campaign, ladder and dragon-defence screens.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"

namespace zelframe {

namespace {

const int kMsgIdPVEProgress = 18004;
const int kMsgIdPVEFight = 18010;
const int kMsgIdPVPRank = 18024;
const int kMsgIdPVPBattle = 18025;
const int kMsgIdPlayerBattles = 18026;
const int kMsgIdReceivePVPReward = 18027;
const int kMsgIdPVPPeriodReward = 18028;
const int kMsgIdBloodyBattleInit = 18034;
const int kMsgIdBloodyBattleGetYDReward = 18035;
const int kMsgIdBloodyBattleYDRewardSelected = 18036;
const int kMsgIdBloodyBattleTDRewardSelected = 18037;
const int kMsgIdBloodyBattleFight = 18038;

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
  sendBody(kMsgIdPVEProgress, req);
}

void MsgEncoder::encodePVEFightMsg(int stageId) {
  G::TPVEReq req;
  req.iUin = uin();
  req.iStageID = stageId;
  sendBody(kMsgIdPVEFight, req);
}

void MsgEncoder::encodePVPRankReq() {
  G::TGetPVPRankReq req;
  req.iUin = uin();
  sendBody(kMsgIdPVPRank, req);
}

void MsgEncoder::encodePVPBattleReq(int targetUin, int matchType, int fightSource) {
  G::TPVPBattleReq req;
  // The other player's account number, its bits as an unsigned value.
  req.iTargetUin = uint32_t(targetUin);
  req.iMatchType = matchType;
  req.iFightSource = fightSource;
  sendBody(kMsgIdPVPBattle, req);
}

void MsgEncoder::encodePVPPlayerInfoReq(unsigned int targetUin, int fightSource) {
  G::TGetPlayerBattlesReq req;
  req.iTargetUin = targetUin;
  req.iFightSource = fightSource;
  sendBody(kMsgIdPlayerBattles, req);
}

void MsgEncoder::encodeReceivePvpReward(G::TMiniPVPPeriodReward reward) {
  G::TReceivePVPRewardReq req;
  req.iUin = uin32();
  req.iGoodsID = reward.iGoodsID;
  req.iTimeStamp = reward.iTimeStamp;
  sendBody(kMsgIdReceivePVPReward, req);
}

void MsgEncoder::encodePVPPeriodRewardReq() {
  G::TPVPPeriodRewardReq req;
  req.iUin = uin();
  sendBody(kMsgIdPVPPeriodReward, req);
}

void MsgEncoder::encodeBloodyBattleInitReq() {
  B::TBloodyBattleInitReq req;
  req.iUin = uin();
  sendBody(kMsgIdBloodyBattleInit, req);
}

void MsgEncoder::encodeBloodyBattleGetYDSpecialRewardReq() {
  B::TBloodyBattleGetYDSpecialRewardReq req;
  req.iUin = uin();
  sendBody(kMsgIdBloodyBattleGetYDReward, req);
}

void MsgEncoder::encodeBloodyBattleYDRewardReq(std::vector<BloodyBattleComm::TAttrAdd>& attrs) {
  B::TBloodyBattleYDSpecialRewardSelectedReq req;
  req.iUin = uin();
  req.vecAttrAdd = attrs;
  sendBody(kMsgIdBloodyBattleYDRewardSelected, req);
}

void MsgEncoder::encodeBloodyBattleTodaySpecialRewardSelectedReq(
    BloodyBattleComm::TBloodyBattleSpecialReward& reward) {
  B::TBloodyBattleTDSpecialRewardSelectedReq req;
  req.iUin = uin();
  req.stReward = reward;
  sendBody(kMsgIdBloodyBattleTDRewardSelected, req);
}

void MsgEncoder::encodeBloodyBattleFightReq(int stageIndex, int challengeId) {
  G::TBloodyBattleFightReq req;
  req.iUin = uin32();
  req.iStageIndex = stageIndex;
  req.iChallengeID = challengeId;
  sendBody(kMsgIdBloodyBattleFight, req);
}

}  // namespace zelframe
