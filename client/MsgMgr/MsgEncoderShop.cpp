// Requests of the shops, goods, gifts, activities, affairs and daily tasks,
// and the friend-service and gift-code requests of the HTTP envelope.
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/VKFriendBeanReq.h"

namespace zelframe {

namespace {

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
  send<msg::ItemBriefInfoList>(req);
}

void MsgEncoder::encodeGetAccumulateInfoReq(int activityId) {
  G::TGetAccumulateInfoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  send<msg::AccumulateInfo>(req);
}

void MsgEncoder::encodeGetAccumulateInfoDoReq(int activityId, int cfgId) {
  G::TGetAccumulateInfoDoReq req;
  req.iUin = uin32();
  req.iActivityID = activityId;
  req.iAccumulativeCfgId = cfgId;
  send<msg::AccumulateReceive>(req);
}

void MsgEncoder::encodeGiftBagInfoReq() {
  G::TGiftPacksShowMsgReq req;
  req.iUin = uin();
  send<msg::GiftPacksShow>(req);
}

void MsgEncoder::encodeGiftBagGetReq(GameEnum::E_GIFT_PACKS_TYPE type, int value) {
  G::TGiftPacksGetRewardReq req;
  req.iUin = uin();
  req.iGiftPacksType = int(type);
  req.iGiftPacksValue = value;
  send<msg::GiftPacksGetReward>(req);
}

void MsgEncoder::encodeGetGovAffairDispatchReq(int queryParam) {
  G::TGetGovAffairDispatchReq req;
  req.iUin = uin();
  req.iQueryParam = queryParam;
  send<msg::GovAffairInfo>(req);
}

void MsgEncoder::encodeSendGeneralToGovAffairDispatchReq(int a, int b, int c, int d) {
  G::TSendGeneralToGovAffairDispatchReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  send<msg::GovAffairSetGeneral>(req);
}

void MsgEncoder::encodeGovAffairDispatchUnlockReq(int a, int b) {
  G::TGovAffairDispatchUnlockReq req;
  req.iUin = uin();
  req.iSlotID = b;
  req.iShowConditionID = a;
  send<msg::GovAffairUnlock>(req);
}

void MsgEncoder::encodeGovAffairDispatchGainReq(int a, int b, int c, int d) {
  G::TGovAffairDispatchGainReq req;
  req.iUin = uin();
  req.iGeneralID = b;
  req.iAffairID = c;
  req.iSlotID = d;
  req.iShowConditionID = a;
  send<msg::GovAffairReward>(req);
}

void MsgEncoder::encodeDailyQuestGetMsgReq() {
  G::TDailyQuestGetMsgReq req;
  req.iUin = uin();
  send<msg::DailyQuestList>(req);
}

void MsgEncoder::encodeDailyQuestGetRewardReq(int questId) {
  G::TDailyQuestGetRewardReq req;
  req.iUin = uin();
  req.iQuestID = questId;
  send<msg::DailyQuestReward>(req);
}

void MsgEncoder::encodeQueryUserCoin() {
  S::TQueryUserCoinAccountReq req;
  req.iUin = uin();
  send<msg::QueryUserCoin>(req);
}

void MsgEncoder::encodeShopGoodsList(int shopType) {
  S::TShopGoodsListReq req;
  req.iUin = uin();
  req.iShopType = shopType;
  send<msg::ShopGoodsList>(req);
}

void MsgEncoder::encodeShopGoodsDetail(int mallId) {
  S::TQueryGoodsDetailReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  send<msg::ShopGoodsDetail>(req);
}

void MsgEncoder::encodeBuyShopGoods(int mallId, int count, int buyType) {
  S::TBuyShopGoodsReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  req.iNum = count;
  req.iBuyType = buyType;
  send<msg::ShopGoodsBuy>(req);
}

void MsgEncoder::encodeShopGainSageList(int listType) {
  S::TShopGainSageListReq req;
  req.iUin = uin();
  req.iListType = listType;
  send<msg::ShopGainSageList>(req);
}

void MsgEncoder::encodeShopGainSageDo(int mallId) {
  S::TShopGainSageDoReq req;
  req.iUin = uin();
  req.iMallID = mallId;
  send<msg::ShopGainSageDo>(req);
}

void MsgEncoder::encodeWhGoodsDetail(int goodsId, int source) {
  S::TShopWhGoodsDetailReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iSource = source;
  send<msg::WarehouseGoodsDetail>(req);
}

void MsgEncoder::encodeWhGoodsUse(int goodsId) {
  S::TShopWhGoodsUseReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  send<msg::WarehouseGoodsUse>(req);
}

void MsgEncoder::encodeBuyHiddenItem(int goodsId, int buyType) {
  S::TCommonBuyReq req;
  req.iUin = uin();
  req.iGoodsID = goodsId;
  req.iBuyType = buyType;
  send<msg::CommonBuy>(req);
}

void MsgEncoder::encodeGiftInboxListInfo() {
  S::TGiftInboxListInfoReq req;
  req.iUin = uin();
  send<msg::GiftInboxList>(req);
}

void MsgEncoder::encodeGetFriendReq() {
  V::TGetFriendReq req = playerInZone<V::TGetFriendReq>();
  req.sOpenId = request::openId();
  req.sAccessToken = request::accessToken();
  send<msg::GetFriend>(req);
}

void MsgEncoder::encodeAddFriendReq(const char* name) {
  V::TAddFriendReq req = playerInZone<V::TAddFriendReq>();
  req.sFriendName = name ? name : "";
  send<msg::AddFriend>(req);
}

void MsgEncoder::encodeDeleteFriendReq(uint32_t friendUin) {
  V::TDelFriendReq req = playerInZone<V::TDelFriendReq>();
  req.iFriendUin = friendUin;
  send<msg::DeleteFriend>(req);
}

void MsgEncoder::encodeFriendNotifyReq() { send<msg::FriendNotify>(playerInZone<V::TFriendNotifyReq>()); }

void MsgEncoder::encodeGetPVPFeedFlagReq() {
  send<msg::GetPvpFeedFlag>(playerInZone<V::TGetPVPFeedFlagReq>());
}

void MsgEncoder::encodeGetPVPFeedInfoReq() {
  send<msg::GetPvpFeedInfo>(playerInZone<V::TGetPVPFeedInfoReq>());
}

void MsgEncoder::encodeCancelTopPVPFeedFlagReq() {
  send<msg::CancelTopPvpFeedFlag>(playerInZone<V::TCancelTopPVPFeedFlagReq>());
}

void MsgEncoder::encodeCDKeyExchange(int param, std::string& key, std::vector<char>& data) {
  V::TGetGiftByCDKeyReq req = playerInZone<V::TGetGiftByCDKeyReq>();
  req.iExchangeParam = param;
  req.sCDKey = key;
  req.vecExchangeData = data;
  send<msg::GiftByCdKey>(req);
}

}  // namespace zelframe
