// Requests of dragon defence: the day's state, the bonuses offered and
// chosen, and a stage's fight.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
namespace B = BloodyBattle;
using request::uin;
using request::uin32;

}  // namespace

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
