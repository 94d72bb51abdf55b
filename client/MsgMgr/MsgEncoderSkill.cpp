// Requests of the skill screens: a skill's evolution.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeSkillEvolutionMsg(int& skillId, std::vector<int>& materials) {
  G::TSkillEvolutionReq req;
  req.iUin = uin();
  req.iSkillID = skillId;
  req.vecCostSkillID = materials;
  send<msg::SkillEvolution>(req);
}

}  // namespace zelframe
