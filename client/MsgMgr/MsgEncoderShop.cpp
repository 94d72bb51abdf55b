// Requests of the shops, goods, gifts, activities, affairs and daily tasks,
// and the friend-service and gift-code requests of the HTTP envelope.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/VKFriendBeanReq.h"

namespace zelframe {

namespace {

const int kMsgIdItemBriefInfoList = 18039;
const int kMsgIdAccumulateInfo = 18040;
const int kMsgIdAccumulateInfoDo = 18041;
const int kMsgIdGiftPacksShow = 18042;
const int kMsgIdGiftPacksGetReward = 18043;
const int kMsgIdGovAffairDispatch = 18045;
const int kMsgIdSendGeneralToGovAffair = 18046;
const int kMsgIdGovAffairUnlock = 18047;
const int kMsgIdGovAffairGain = 18048;
const int kMsgIdDailyQuestGetMsg = 18055;
const int kMsgIdDailyQuestGetReward = 18057;
const int kMsgIdQueryUserCoin = 18085;
const int kMsgIdShopGoodsList = 18086;
const int kMsgIdQueryGoodsDetail = 18087;
const int kMsgIdBuyShopGoods = 18088;
const int kMsgIdShopGainSageList = 18089;
const int kMsgIdShopGainSageDo = 18090;
const int kMsgIdShopWhGoodsDetail = 18091;
const int kMsgIdShopWhGoodsUse = 18092;
const int kMsgIdShopEquipSell = 18093;
const int kMsgIdCommonBuy = 18095;
const int kMsgIdGiftInboxListInfo = 18096;

// Commands of the friend service and of the gift-code exchange.
const int kCmdGetFriend = 10000;
const int kCmdAddFriend = 10001;
const int kCmdDelFriend = 10002;
const int kCmdFriendNotify = 10003;
const int kCmdGetPVPFeedFlag = 10004;
const int kCmdGetPVPFeedInfo = 10005;
const int kCmdCancelTopPVPFeedFlag = 10006;
const int kCmdGetGiftByCDKey = 20000;

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace V = VKFriendBean;
using request::uin;
using request::uin32;
using request::zoneId;

// The friend-service requests that carry only the player and the zone.
template <typename T>
T playerInZone() {
  T req;
  req.iUin = uin();
  req.iZoneID = zoneId();
  return req;
}

}  // namespace

void MsgEncoder::encodeItemListReq() {
  G::TGetItemBriefInfoListReq req;
  req.iUin = uin32();
  sendBody(kMsgIdItemBriefInfoList, req);
}

void MsgEncoder::encodeGetAccumulateInfoReq(int activityId) {
  G::TGetAccumulateInfoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  sendBody(kMsgIdAccumulateInfo, req);
}

void MsgEncoder::encodeGetAccumulateInfoDoReq(int activityId, int cfgId) {
  G::TGetAccumulateInfoDoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  req.iAccumulativeCfgId = cfgId;
  sendBody(kMsgIdAccumulateInfoDo, req);
}

void MsgEncoder::encodeGiftBagInfoReq() {
  G::TGiftPacksShowMsgReq req;
  req.iUin = uin();
  sendBody(kMsgIdGiftPacksShow, req);
}

void MsgEncoder::encodeGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE type, int value) {
  G::TGiftPacksGetRewardReq req;
  req.iUin = uin();
  req.iGiftPacksType = int(type);
  req.iGiftPacksValue = value;
  sendBody(kMsgIdGiftPacksGetReward, req);
}

void MsgEncoder::encodeGetGovAffairDispatchReq(int queryParam) {
  G::TGetGovAffairDispatchReq req;
  req.iUin = uin();
  req.iQueryParam = queryParam;
  sendBody(kMsgIdGovAffairDispatch, req);
}

void MsgEncoder::encodeSendGeneralToGovAffairDispatchReq(int a, int b, int c, int d) {
  G::TSendGeneralToGovAffairDispatchReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  sendBody(kMsgIdSendGeneralToGovAffair, req);
}

void MsgEncoder::encodeGovAffairDispatchUnlockReq(int a, int b) {
  G::TGovAffairDispatchUnlockReq req;
  req.iUin = uin();
  req.iSlotID = b;
  req.iShowConditionID = a;
  sendBody(kMsgIdGovAffairUnlock, req);
}

void MsgEncoder::encodeGovAffairDispatchGainReq(int a, int b, int c, int d) {
  G::TGovAffairDispatchGainReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  sendBody(kMsgIdGovAffairGain, req);
}

void MsgEncoder::encodeDailyQuestGetMsgReq() {
  G::TDailyQuestGetMsgReq req;
  req.iUin = uin();
  sendBody(kMsgIdDailyQuestGetMsg, req);
}

void MsgEncoder::encodeDailyQuestGetRewardReq(int questId) {
  G::TDailyQuestGetRewardReq req;
  req.iUin = uin();
  req.iQuestID = questId;
  sendBody(kMsgIdDailyQuestGetReward, req);
}

void MsgEncoder::encodeQueryUserCoin() {
  S::TQueryUserCoinAccountReq req;
  req.iUin = uin();
  sendBody(kMsgIdQueryUserCoin, req);
}

void MsgEncoder::encodeShopGoodsList(int shopType) {
  S::TShopGoodsListReq req;
  req.iUin = uin();
  req.iShopType = shopType;
  sendBody(kMsgIdShopGoodsList, req);
}

void MsgEncoder::encodeShopGoodsDetail(int mallId) {
  S::TQueryGoodsDetailReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  sendBody(kMsgIdQueryGoodsDetail, req);
}

void MsgEncoder::encodeBuyShopGoods(int mallId, int count, int buyType) {
  S::TBuyShopGoodsReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  req.iNum = count;
  req.iBuyType = buyType;
  sendBody(kMsgIdBuyShopGoods, req);
}

void MsgEncoder::encodeShopGainSageList(int listType) {
  S::TShopGainSageListReq req;
  req.iUin = uin();
  req.iListType = listType;
  sendBody(kMsgIdShopGainSageList, req);
}

void MsgEncoder::encodeShopGainSageDo(int mallId) {
  S::TShopGainSageDoReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  sendBody(kMsgIdShopGainSageDo, req);
}

void MsgEncoder::encodeWhGoodsDetail(int goodsId, int source) {
  S::TShopWhGoodsDetailReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iSource = source;
  sendBody(kMsgIdShopWhGoodsDetail, req);
}

void MsgEncoder::encodeWhGoodsUse(int goodsId) {
  S::TShopWhGoodsUseReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  sendBody(kMsgIdShopWhGoodsUse, req);
}

void MsgEncoder::encodeShopEquipSellReq(std::vector<int>& equipIds) {
  S::TShopEquipSellReq req;
  req.iUin = uin();
  req.vecEquipID = equipIds;
  sendBody(kMsgIdShopEquipSell, req);
}

void MsgEncoder::encodeBuyHiddenItem(int goodsId, int buyType) {
  S::TCommonBuyReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iBuyType = buyType;
  sendBody(kMsgIdCommonBuy, req);
}

void MsgEncoder::encodeGiftInboxListInfo() {
  S::TGiftInboxListInfoReq req;
  req.iUin = uin();
  sendBody(kMsgIdGiftInboxListInfo, req);
}

void MsgEncoder::encodeGetFriendReq() {
  V::TGetFriendReq req = playerInZone<V::TGetFriendReq>();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  sendHttpBody(kCmdGetFriend, req);
}

void MsgEncoder::encodeAddFriendReq(const char* name) {
  V::TAddFriendReq req = playerInZone<V::TAddFriendReq>();
  req.sFriendName = name ? name : "";
  sendHttpBody(kCmdAddFriend, req);
}

void MsgEncoder::encodeDeleteFriendReq(int friendUin) {
  V::TDelFriendReq req = playerInZone<V::TDelFriendReq>();
  req.iFriendUin = uint32_t(friendUin);
  sendHttpBody(kCmdDelFriend, req);
}

void MsgEncoder::encodeFriendNotifyReq() {
  sendHttpBody(kCmdFriendNotify, playerInZone<V::TFriendNotifyReq>());
}

void MsgEncoder::encodeGetPVPFeedFlagReq() {
  sendHttpBody(kCmdGetPVPFeedFlag, playerInZone<V::TGetPVPFeedFlagReq>());
}

void MsgEncoder::encodeGetPVPFeedInfoReq() {
  sendHttpBody(kCmdGetPVPFeedInfo, playerInZone<V::TGetPVPFeedInfoReq>());
}

void MsgEncoder::encodeCancelTopPVPFeedFlagReq() {
  sendHttpBody(kCmdCancelTopPVPFeedFlag, playerInZone<V::TCancelTopPVPFeedFlagReq>());
}

void MsgEncoder::encodeCDKeyExchange(int param, std::string& key, std::vector<char>& data) {
  V::TGetGiftByCDKeyReq req = playerInZone<V::TGetGiftByCDKeyReq>();
  req.iExchangeParam = param;
  req.sCDKey = key;
  req.vecExchangeData = data;
  sendHttpBody(kCmdGetGiftByCDKey, req);
}

}  // namespace zelframe
