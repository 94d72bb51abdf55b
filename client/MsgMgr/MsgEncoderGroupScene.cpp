// Requests of the formation screens: the formation.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;

}  // namespace

void MsgEncoder::encodeUpdateBattle(std::vector<G::TUserBattle>& formation) {
  G::TUpdateBattleReq req;
  req.iUin = uin();
  req.vecUserBattle = formation;
  send<msg::UpdateBattle>(req);
}

}  // namespace zelframe
