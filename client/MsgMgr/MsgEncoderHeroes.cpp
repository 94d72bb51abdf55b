// Requests of the hero, skill, equipment, formation and lord screens.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/HaremReq.h"

namespace zelframe {

namespace {

const int kMsgIdUpdateBattle = 18006;
const int kMsgIdEquipEvolution = 18007;
const int kMsgIdHeroEvolution = 18008;
const int kMsgIdSkillEvolution = 18009;
const int kMsgIdEquipUpLevel = 18011;
const int kMsgIdOffering = 18012;
const int kMsgIdWashProp = 18013;
const int kMsgIdGeneralTeach = 18014;
const int kMsgIdSetCustHeroSkill = 18015;
const int kMsgIdCustHeroSkillUpLevel = 18016;
const int kMsgIdHeroRecruit = 18017;
const int kMsgIdGeneralTrained = 18019;
const int kMsgIdCustomHeroInit = 18023;
const int kMsgIdGeneralChart = 18051;
const int kMsgIdEquipDebrisCompose = 18052;
const int kMsgIdOperateFate = 18062;
const int kMsgIdOfficialPositionShow = 18064;
const int kMsgIdOfficialPositionDesignated = 18065;
const int kMsgIdGetHarems = 19001;
const int kMsgIdChangeHarem = 19002;
const int kMsgIdPresentJewelry = 19003;

// nBatch of the upgrade request: one piece from the equipment screen, or
// a batch from the formation screen.
const int16_t kUpLevelSingle = 0;
const int16_t kUpLevelBatch = 1;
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
  sendBody(kMsgIdUpdateBattle, req);
}

void MsgEncoder::encodeEquipEvolutionMsg(int& equipId, std::vector<int>& materials) {
  G::TEquipEvolutionReq req;
  req.iUin = uin();
  req.iDstEquipID = equipId;
  req.vecCostEquipID = materials;
  sendBody(kMsgIdEquipEvolution, req);
}

void MsgEncoder::encodeHeroEvolve(int heroId, std::vector<int> materials) {
  G::THeroEvolutionReq req;
  req.iUin = uin();
  req.iHeroID = heroId;
  req.vecCostHeroID = std::move(materials);
  sendBody(kMsgIdHeroEvolution, req);
}

void MsgEncoder::encodeSkillEvolutionMsg(int& skillId, std::vector<int>& materials) {
  G::TSkillEvolutionReq req;
  req.iUin = uin();
  req.iSkillID = skillId;
  req.vecCostSkillID = materials;
  sendBody(kMsgIdSkillEvolution, req);
}

void MsgEncoder::encodeEquipUpLevelMsg(int& equipId, int levels) {
  G::TEquipUpLevelReq req;
  req.iUin = uin();
  req.mapEquipUpLevel[equipId] = levels;
  req.nBatch = kUpLevelSingle;
  sendBody(kMsgIdEquipUpLevel, req);
}

void MsgEncoder::encodeEquipUpLevelMsg(std::map<int, int>& upgrades) {
  G::TEquipUpLevelReq req;
  req.iUin = uin();
  req.mapEquipUpLevel = upgrades;
  req.nBatch = kUpLevelBatch;
  sendBody(kMsgIdEquipUpLevel, req);
}

void MsgEncoder::encodeTeach(int teacherHeroId, int studentHeroId, GameEnum::E_TEACH_TYPE type) {
  G::TGeneralTeachReq req;
  req.iUin = uin();
  req.iTeacherHeroID = teacherHeroId;
  req.iStudentHeroID = studentHeroId;
  req.iTeachType = int(type);
  sendBody(kMsgIdGeneralTeach, req);
}

void MsgEncoder::encodeSoulRecruit(int soulId) {
  G::THeroRecruitReq req;
  req.iUin = uin32();
  req.iSoulID = soulId;
  sendBody(kMsgIdHeroRecruit, req);
}

void MsgEncoder::encodeTrain(int heroId, int trainType, int trainCount) {
  G::TGeneralTrainedReq req;
  req.iUin = uin32();
  req.iHeroID = heroId;
  req.iTrainType = trainType;
  req.iTrainCount = trainCount;
  sendBody(kMsgIdGeneralTrained, req);
}

void MsgEncoder::encodeHeroChartReq() {
  G::TGetGeneralChartReq req;
  req.iUin = uin32();
  sendBody(kMsgIdGeneralChart, req);
}

void MsgEncoder::encodeEquipDebirsComposeMsg(int debrisId) {
  G::TEquipDebrisComposeReq req;
  req.iUin = uin();
  req.iDebrisID = debrisId;
  sendBody(kMsgIdEquipDebrisCompose, req);
}

void MsgEncoder::encodeHeavenMsg(std::vector<int>& offerings) {
  G::TOfferingReq req;
  req.iUin = uin32();
  req.vecOfferingID = offerings;
  sendBody(kMsgIdOffering, req);
}

void MsgEncoder::encodeWashMsg(G::E_WASH_USEDTYPE type) {
  G::TWashPropReq req;
  req.iUin = uin();
  req.nWashUsedType = int16_t(type);
  sendBody(kMsgIdWashProp, req);
}

void MsgEncoder::encodeSetLordSkill(int skillId) {
  G::TSetCustHeroSkillReq req;
  req.iUin = uin32();
  req.iSkillID = skillId;
  sendBody(kMsgIdSetCustHeroSkill, req);
}

void MsgEncoder::encodeUpgradeLordSkill(int skillId, std::vector<G::TUserHeroSoul>& souls) {
  G::TCustHeroSkillUpLevelReq req;
  req.iUin = uin32();
  req.iSkillID = skillId;
  req.vecCostSoul = souls;
  sendBody(kMsgIdCustHeroSkillUpLevel, req);
}

void MsgEncoder::encodeCustomHeroInitReq(int iconId, int sex, std::string name) {
  G::TCustomHeroInitReq req;
  req.iUin = uin();
  req.iIconID = iconId;
  req.iSex = sex;
  req.sName = std::move(name);
  sendBody(kMsgIdCustomHeroInit, req);
}

void MsgEncoder::encodeFateLockMsg(GameEnum::E_OPERATE_FATE_TYPE op, int fateId) {
  G::TOperateFateReq req;
  req.iUin = uin();
  req.iOperateType = int(op);
  req.iFateID = fateId;
  sendBody(kMsgIdOperateFate, req);
}

void MsgEncoder::encodeOfficialPositionShowMsgReq() {
  G::TOfficialPositionShowMsgReq req;
  req.iUin = uin();
  sendBody(kMsgIdOfficialPositionShow, req);
}

void MsgEncoder::encodeOfficialPositionDesignatedReq(int positionId, int heroId) {
  G::TOfficialPositionDesignatedReq req;
  req.iUin = uin();
  req.iPositionID = positionId;
  req.iHeroID = heroId;
  sendBody(kMsgIdOfficialPositionDesignated, req);
}

void MsgEncoder::encodeHaremReq() {
  Harem::TGetHaremsReq req;
  req.iUin = uin();
  sendBody(kMsgIdGetHarems, req);
}

void MsgEncoder::encodePickBeautyReq() {
  Harem::TChangeHaremReq req;
  req.iUin = uin();
  req.iChangeType = kHaremPick;
  sendBody(kMsgIdChangeHarem, req);
}

void MsgEncoder::encodeChangeBeautyReq() {
  Harem::TChangeHaremReq req;
  req.iUin = uin();
  req.iChangeType = kHaremChange;
  sendBody(kMsgIdChangeHarem, req);
}

void MsgEncoder::encodePresentJewelryReq(int beautyId, const std::vector<G::TUserItemInfo>& items) {
  Harem::TPresentJewelryReq req;
  req.iUin = uin();
  req.iBeautyID = beautyId;
  req.vecItem = items;
  sendBody(kMsgIdPresentJewelry, req);
}

}  // namespace zelframe
