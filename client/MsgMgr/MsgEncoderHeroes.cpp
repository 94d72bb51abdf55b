// Requests of the hero, skill, formation and lord screens.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/HaremReq.h"

namespace zelframe {

namespace {

// iChangeType of the harem request.
const int kHaremPick = 0;
const int kHaremChange = 1;

namespace G = GameSvrClientProto;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodeUpdateBattle(std::vector<G::TUserBattle>& formation) {
  G::TUpdateBattleReq req;
  req.iUin = uin();
  req.vecUserBattle = formation;
  send<msg::UpdateBattle>(req);
}

void MsgEncoder::encodeHeroEvolve(int heroId, std::vector<int> materials) {
  G::THeroEvolutionReq req;
  req.iUin = uin();
  req.iHeroID = heroId;
  req.vecCostHeroID = std::move(materials);
  send<msg::HeroEvolution>(req);
}

void MsgEncoder::encodeSkillEvolutionMsg(int& skillId, std::vector<int>& materials) {
  G::TSkillEvolutionReq req;
  req.iUin = uin();
  req.iSkillID = skillId;
  req.vecCostSkillID = materials;
  send<msg::SkillEvolution>(req);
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

void MsgEncoder::encodeHeavenMsg(std::vector<int>& offerings) {
  G::TOfferingReq req;
  req.iUin = uin32();
  req.vecOfferingID = offerings;
  send<msg::Offering>(req);
}

void MsgEncoder::encodeWashMsg(G::E_WASH_USEDTYPE type) {
  G::TWashPropReq req;
  req.iUin = uin();
  req.nWashUsedType = int16_t(type);
  send<msg::WashProp>(req);
}

void MsgEncoder::encodeSetLordSkill(int skillId) {
  G::TSetCustHeroSkillReq req;
  req.iUin = uin32();
  req.iSkillID = skillId;
  send<msg::SetLordSkill>(req);
}

void MsgEncoder::encodeUpgradeLordSkill(int skillId, std::vector<G::TUserHeroSoul>& souls) {
  G::TCustHeroSkillUpLevelReq req;
  req.iUin = uin32();
  req.iSkillID = skillId;
  req.vecCostSoul = souls;
  send<msg::UpgradeLordSkill>(req);
}

void MsgEncoder::encodeCustomHeroInitReq(int iconId, int sex, std::string name) {
  G::TCustomHeroInitReq req;
  req.iUin = uin();
  req.iIconID = iconId;
  req.iSex = sex;
  req.sName = std::move(name);
  send<msg::LordCreation>(req);
}

void MsgEncoder::encodeFateLockMsg(GameEnum::E_OPERATE_FATE_TYPE op, int fateId) {
  G::TOperateFateReq req;
  req.iUin = uin();
  req.iOperateType = int(op);
  req.iFateID = fateId;
  send<msg::OperateFate>(req);
}

void MsgEncoder::encodeOfficialPositionShowMsgReq() {
  G::TOfficialPositionShowMsgReq req;
  req.iUin = uin();
  send<msg::OfficialPositions>(req);
}

void MsgEncoder::encodeOfficialPositionDesignatedReq(int positionId, int heroId) {
  G::TOfficialPositionDesignatedReq req;
  req.iUin = uin();
  req.iPositionID = positionId;
  req.iHeroID = heroId;
  send<msg::OfficialPositionDesignate>(req);
}

void MsgEncoder::encodeHaremReq() {
  Harem::TGetHaremsReq req;
  req.iUin = uin();
  send<msg::GetHarems>(req);
}

void MsgEncoder::encodePickBeautyReq() {
  Harem::TChangeHaremReq req;
  req.iUin = uin();
  req.iChangeType = kHaremPick;
  send<msg::ChangeHarem>(req);
}

void MsgEncoder::encodeChangeBeautyReq() {
  Harem::TChangeHaremReq req;
  req.iUin = uin();
  req.iChangeType = kHaremChange;
  send<msg::ChangeHarem>(req);
}

void MsgEncoder::encodePresentJewelryReq(int beautyId, const std::vector<G::TUserItemInfo>& items) {
  Harem::TPresentJewelryReq req;
  req.iUin = uin();
  req.iBeautyID = beautyId;
  req.vecItem = items;
  send<msg::PresentJewelry>(req);
}

}  // namespace zelframe
