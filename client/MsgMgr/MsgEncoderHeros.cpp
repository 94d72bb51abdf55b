// Requests of the hero screens: evolution, teaching, hiring a soul,
// training and the hero chart.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"

namespace zelframe {

namespace {

namespace G = GameSvrClientProto;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodeHeroEvolve(int heroId, std::vector<int> materials) {
  G::THeroEvolutionReq req;
  req.iUin = uin();
  req.iHeroID = heroId;
  req.vecCostHeroID = std::move(materials);
  send<msg::HeroEvolution>(req);
}

void MsgEncoder::encodeTeach(int teacherHeroId, int studentHeroId, GameEnum::E_TEACH_TYPE type) {
  G::TGeneralTeachReq req;
  req.iUin = uin();
  req.iTeacherHeroID = teacherHeroId;
  req.iStudentHeroID = studentHeroId;
  req.iTeachType = int(type);
  send<msg::Teach>(req);
}

void MsgEncoder::encodeSoulRecruit(int soulId) {
  G::THeroRecruitReq req;
  req.iUin = uin32();
  req.iSoulID = soulId;
  send<msg::HeroRecruit>(req);
}

void MsgEncoder::encodeTrain(int heroId, int trainType, int trainCount) {
  G::TGeneralTrainedReq req;
  req.iUin = uin32();
  req.iHeroID = heroId;
  req.iTrainType = trainType;
  req.iTrainCount = trainCount;
  send<msg::GeneralTrain>(req);
}

void MsgEncoder::encodeHeroChartReq() {
  G::TGetGeneralChartReq req;
  req.iUin = uin32();
  send<msg::GeneralChart>(req);
}

}  // namespace zelframe
