// Requests of the territory screens: the map, fights, upgrades, the
// enemy territory, taxes, garrisons and the honour exchange's list.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/TerritoryClientReq.h"

namespace zelframe {

namespace {

// iListFlag of the honour shop's list carries the caller's flag inverted.
const int kListFlagForTrue = 0;
const int kListFlagForFalse = 1;

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;
using request::uin;
using request::uin32;
using request::zoneId;

}  // namespace

void MsgEncoder::encodeGetTerritoryProgressMsg() {
  T::TGetTerritoryProgressReq req;
  req.iUin = uin();
  req.iZoneID = request::zoneId();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  send<msg::TerritoryProgress>(req);
}

void MsgEncoder::encodeTerritoryFightMsg(int cityId) {
  G::TTerritoryFightReq req;
  req.iUin = uin32();
  req.iCityID = cityId;
  send<msg::TerritoryFight>(req);
}

void MsgEncoder::encodeCastleUpgradeReq(int opType, std::vector<int> cities) {
  T::TUpgradeCityReq req;
  req.iUin = uin();
  req.iOpType = opType;
  req.vecCityID = std::move(cities);
  send<msg::UpgradeCity>(req);
}

void MsgEncoder::encodeGetMatcherReq(int matchOp) {
  T::TGetMatcherReq req;
  req.iUin = uin();
  req.iZoneID = request::zoneId();
  req.iMatchOp = matchOp;
  send<msg::GetMatcher>(req);
}

void MsgEncoder::encodeTMatcherTerritoryFightReq(uint32_t matcherUin, int cityId) {
  G::TMatcherTerritoryFightReq req;
  req.iUin = uin();
  req.iMatcherUin = matcherUin;
  req.iCityID = cityId;
  send<msg::MatcherTerritoryFight>(req);
}

void MsgEncoder::encodePayTaxesReq(int timesUsedUp) {
  T::TPayTaxesReq req;
  req.iUin = uin();
  req.iTimesUsedUp = timesUsedUp;
  send<msg::PayTaxes>(req);
}

void MsgEncoder::encodeAskGarrisonReq(int cityId, T::E_TERRITORY_CITY_OP_TYPE op) {
  T::TAskFriendsGarrisonReq req;
  req.iUin = uin();
  req.iCityID = cityId;
  req.iOpType = int(op);
  send<msg::AskFriendsGarrison>(req);
}

void MsgEncoder::encodeGetNowCityCanTaxesReq() {
  T::TGetNowCityCanTaxesReq req;
  req.iUin = uin();
  send<msg::NowCityCanTaxes>(req);
}

void MsgEncoder::encodeUpgradeCityConfirmReq(int cityId) {
  T::TUpgradeCityConfirmReq req;
  req.iUin = uin();
  req.iCityID = cityId;
  send<msg::UpgradeCityConfirm>(req);
}

void MsgEncoder::encodeTerriShopGoodsListReq(bool flag) {
  ShopSvrClientProto::TTerriShopGoodsListReq req;
  req.iUin = uin();
  req.iListFlag = flag ? kListFlagForTrue : kListFlagForFalse;
  send<msg::TerriShopGoodsList>(req);
}

}  // namespace zelframe
