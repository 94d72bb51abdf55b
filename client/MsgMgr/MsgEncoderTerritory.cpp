// Requests of the territory screens and the friends' garrison request.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/TerritoryClientReq.h"

namespace zelframe {

namespace {

const int kMsgIdTerritoryProgress = 18066;
const int kMsgIdTerritoryFight = 18067;
const int kMsgIdUpgradeCity = 18068;
const int kMsgIdExpeditionFeed = 18073;
const int kMsgIdGetMatcher = 18074;
const int kMsgIdMatcherTerritoryFight = 18075;
const int kMsgIdPayTaxes = 18076;
const int kMsgIdAskFriendsGarrison = 18077;
const int kMsgIdGarrisonFriendCity = 18078;
const int kMsgIdNowCityCanTaxes = 18079;
const int kMsgIdTerriShopGoodsList = 18082;

// iListFlag of the honour shop's list carries the caller's flag inverted.
const int kListFlagForTrue = 0;
const int kListFlagForFalse = 1;

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;
using request::uin;
using request::uin32;

}  // namespace

void MsgEncoder::encodeGetTerritoryProgressMsg() {
  T::TGetTerritoryProgressReq req;
  req.iUin = uin();
  req.iZoneID = request::zoneId();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  sendBody(kMsgIdTerritoryProgress, req);
}

void MsgEncoder::encodeTerritoryFightMsg(int cityId) {
  G::TTerritoryFightReq req;
  req.iUin = uin32();
  req.iCityID = cityId;
  sendBody(kMsgIdTerritoryFight, req);
}

void MsgEncoder::encodeCastleUpgradeReq(int opType, std::vector<int> cities) {
  T::TUpgradeCityReq req;
  req.iUin = uin();
  req.iOpType = opType;
  req.vecCityID = std::move(cities);
  sendBody(kMsgIdUpgradeCity, req);
}

void MsgEncoder::encodeGetTerritoryFeedInfoReq() {
  T::TGetExpeditionFeedReq req;
  req.iUin = uin32();
  sendBody(kMsgIdExpeditionFeed, req);
}

void MsgEncoder::encodeGetMatcherReq(int matchOp) {
  T::TGetMatcherReq req;
  req.iUin = uin();
  req.iZoneID = request::zoneId();
  req.iMatchOp = matchOp;
  sendBody(kMsgIdGetMatcher, req);
}

void MsgEncoder::encodeTMatcherTerritoryFightReq(int matcherUin, int cityId) {
  G::TMatcherTerritoryFightReq req;
  req.iUin = uin();
  req.iMatcherUin = uint32_t(matcherUin);
  req.iCityID = cityId;
  sendBody(kMsgIdMatcherTerritoryFight, req);
}

void MsgEncoder::encodePayTaxesReq(int timesUsedUp) {
  T::TPayTaxesReq req;
  req.iUin = uin();
  req.iTimesUsedUp = timesUsedUp;
  sendBody(kMsgIdPayTaxes, req);
}

void MsgEncoder::encodeAskGarrisonReq(int cityId, T::E_TERRITORY_CITY_OP_TYPE op) {
  T::TAskFriendsGarrisonReq req;
  req.iUin = uin();
  req.iCityID = cityId;
  req.iOpType = int(op);
  sendBody(kMsgIdAskFriendsGarrison, req);
}

void MsgEncoder::encodeGarrisonReq(unsigned int friendUin) {
  T::TGarrisonFriendCityReq req;
  req.iUin = uin();
  req.iFriendUin = friendUin;
  req.iZoneID = request::zoneId();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  sendBody(kMsgIdGarrisonFriendCity, req);
}

void MsgEncoder::encodeGetNowCityCanTaxesReq() {
  T::TGetNowCityCanTaxesReq req;
  req.iUin = uin();
  sendBody(kMsgIdNowCityCanTaxes, req);
}

void MsgEncoder::encodeUpgradeCityConfirmReq(int cityId) {
  T::TUpgradeCityConfirmReq req;
  req.iUin = uin();
  req.iCityID = cityId;
  sendBody(kMsgIdUpgradeCityConfirm, req);
}

void MsgEncoder::encodeTerriShopGoodsListReq(bool flag) {
  ShopSvrClientProto::TTerriShopGoodsListReq req;
  req.iUin = uin();
  req.iListFlag = flag ? kListFlagForTrue : kListFlagForFalse;
  sendBody(kMsgIdTerriShopGoodsList, req);
}

}  // namespace zelframe
