// Requests of the lord page: heaven worship, washes, the lord's skills,
// fate locks, official positions and the palace's beauty.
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
