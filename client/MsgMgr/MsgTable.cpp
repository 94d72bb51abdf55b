#include "client/MsgMgr/MsgTable.h"

#include <algorithm>
#include <memory>

#include "client/MsgMgr/MsgDecoder.h"
#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/CBytesStream.h"
#include "client/Protocol/DirSvrClientProto.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Harem.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/VKFriendBean.h"

namespace zelframe {

namespace {

template <typename T>
oyb::WyzStructBase* parseReply(CBytesReader& reader) {
  std::unique_ptr<T> s(new T());
  oyb::WyzReader is(reader.data + reader.position, size_t(reader.size - reader.position));
  s->readFrom(is);
  return s.release();
}

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace T = TerritoryClient;

// Sorted by id; ids inside 18001 to 18102 that are missing here are
// dropped like any unknown id.
constexpr ReplyEntry kReplies[] = {
    {kMsgIdBookRouter, nullptr},
    {10005, &parseReply<VKFriendBean::TGetPVPFeedInfoRsp>},
    {10006, &parseReply<VKFriendBean::TCancelTopPVPFeedFlagRsp>},
    {kMsgIdGameLogin, &parseReply<G::TUserLoginRsp>},
    {18003, &parseReply<G::TRenameRsp>},
    {18004, &parseReply<G::TPVEProgressRsp>},
    {18005, &parseReply<G::TNotifySvrMsg>},
    {18006, &parseReply<G::TUpdateBattleRsp>},
    {18007, &parseReply<G::TEquipEvolutionRsp>},
    {18008, &parseReply<G::THeroEvolutionRsp>},
    {18009, &parseReply<G::TSkillEvolutionRsp>},
    {18010, &parseReply<G::TPVERsp>},
    {18011, &parseReply<G::TEquipUpLevelRsp>},
    {18012, &parseReply<G::TOfferingRsp>},
    {18013, &parseReply<G::TWashPropRsp>},
    {18014, &parseReply<G::TGeneralTeachRsp>},
    {18015, &parseReply<G::TSetCustHeroSkillRsp>},
    {18016, &parseReply<G::TCustHeroSkillUpLevelRsp>},
    {18017, &parseReply<G::THeroRecruitRsp>},
    {18018, &parseReply<G::TGoodsAutoIncreaseRsp>},
    {18019, &parseReply<G::TGeneralTrainedRsp>},
    {18020, &parseReply<G::TMsgPushSpeedTestAck>},
    {18023, &parseReply<G::TCustomHeroInitRsp>},
    {18024, &parseReply<G::TGetPVPRankRsp>},
    {18025, &parseReply<G::TPVPBattleRsp>},
    {18026, &parseReply<G::TGetPlayerBattlesRsp>},
    {18027, &parseReply<G::TReceivePVPRewardRsp>},
    {18028, &parseReply<G::TPVPPeriodRewardRsp>},
    {18029, &parseReply<G::TClientDataSaveRsp>},
    {18030, &parseReply<G::TClientDataQueryRsp>},
    {18031, &parseReply<G::TGetLoginRewardRsp>},
    {18032, &parseReply<G::TNotifyBroadCast>},
    {18033, &parseReply<G::TLuaUniversalRsp>},
    {18034, &parseReply<BloodyBattle::TBloodyBattleInitRsp>},
    {18035, &parseReply<BloodyBattle::TBloodyBattleGetYDSpecialRewardRsp>},
    {18036, &parseReply<BloodyBattle::TBloodyBattleYDSpecialRewardSelectedRsp>},
    {18037, &parseReply<BloodyBattle::TBloodyBattleTDSpecialRewardSelectedRsp>},
    {18038, &parseReply<G::TBloodyBattleFightRsp>},
    {18039, &parseReply<G::TGetItemBriefInfoListRsp>},
    {18040, &parseReply<G::TGetAccumulateInfoRsp>},
    {18041, &parseReply<G::TGetAccumulateInfoDoRsp>},
    {18042, &parseReply<G::TGiftPacksShowMsgRsp>},
    {18043, &parseReply<G::TGiftPacksGetRewardRsp>},
    {18045, &parseReply<G::TGetGovAffairDispatchRsp>},
    {18046, &parseReply<G::TSendGeneralToGovAffairDispatchRsp>},
    {18047, &parseReply<G::TGovAffairDispatchUnlockRsp>},
    {18048, &parseReply<G::TGovAffairDispatchGainRsp>},
    {18050, &parseReply<G::TActionStatRsp>},
    {18051, &parseReply<G::TGetGeneralChartRsp>},
    {18052, &parseReply<G::TEquipDebrisComposeRsp>},
    {18055, &parseReply<G::TDailyQuestGetMsgRsp>},
    {18056, &parseReply<G::TDailyQuestFinishTaskRsp>},
    {18057, &parseReply<G::TDailyQuestGetRewardRsp>},
    {18060, &parseReply<G::TFriendFightNotify>},
    {18061, &parseReply<G::TPVPNotifyInfo>},
    {18062, &parseReply<G::TOperateFateRsp>},
    {18064, &parseReply<G::TOfficialPositionShowMsgRsp>},
    {18065, &parseReply<G::TOfficialPositionDesignatedRsp>},
    {18066, &parseReply<T::TGetTerritoryProgressRsp>},
    {18067, &parseReply<G::TTerritoryFightRsp>},
    {18068, &parseReply<T::TUpgradeCityRsp>},
    {18069, &parseReply<T::TInspectRsp>},
    {18070, &parseReply<T::TGarrisonFriendCityPushRsp>},
    {18071, &parseReply<T::TCancelGarrisonCityPushRsp>},
    {18073, &parseReply<T::TGetExpeditionFeedRsp>},
    {18074, &parseReply<T::TGetMatcherRsp>},
    {18075, &parseReply<G::TMatcherTerritoryFightRsp>},
    {18076, &parseReply<T::TPayTaxesRsp>},
    {18077, &parseReply<T::TAskFriendsGarrisonRsp>},
    {18078, &parseReply<T::TGarrisonFriendCityRsp>},
    {18079, &parseReply<T::TGetNowCityCanTaxesRsp>},
    {18080, &parseReply<T::TUpgradeCityConfirmRsp>},
    {18081, &parseReply<G::TGoodsFullWarning>},
    {18082, &parseReply<S::TTerriShopGoodsListRsp>},
    {18084, &parseReply<G::TTwentyFourRefreshInfoRsp>},
    {18085, &parseReply<S::TQueryeUserCoinAcountRsp>},
    {18086, &parseReply<S::TShopGoodsListRsp>},
    {18087, &parseReply<S::TQueryGoodsDetailRsp>},
    {18088, &parseReply<S::TBuyShopGoodsRsp>},
    {18089, &parseReply<S::TShopGainSageListRsp>},
    {18090, &parseReply<S::TShopGainSageDoRsp>},
    {18091, &parseReply<S::TShopWhGoodsDetailRsp>},
    {18092, &parseReply<S::TShopWhGoodsUseRsp>},
    {18093, &parseReply<S::TShopEquipSellRsp>},
    {18095, &parseReply<S::TCommonBuyRsp>},
    {18096, &parseReply<S::TGiftInboxListInfoRsp>},
    {18097, &parseReply<S::TUserNewSkeyInfoRsp>},
    {18101, &parseReply<DirSvrClientProto::TGetZoneListRsp>},
    {18102, &parseReply<DirSvrClientProto::TGetCfgFileRsp>},
    {19001, &parseReply<Harem::TGetHaremsRsp>},
    {19002, &parseReply<Harem::TChangeHaremRsp>},
    {19003, &parseReply<Harem::TPresentJewelryRsp>},
};

constexpr size_t kReplyCount = sizeof kReplies / sizeof kReplies[0];

constexpr bool strictlyAscending() {
  for (size_t i = 1; i < kReplyCount; ++i)
    if (kReplies[i - 1].msgId >= kReplies[i].msgId) return false;
  return true;
}
// The look-up is a binary search.
static_assert(strictlyAscending(), "reply table out of order");

}  // namespace

const ReplyEntry* findReply(int msgId) {
  const ReplyEntry* end = kReplies + kReplyCount;
  const ReplyEntry* e =
      std::lower_bound(kReplies, end, msgId, [](const ReplyEntry& r, int id) { return r.msgId < id; });
  return (e != end && e->msgId == msgId) ? e : nullptr;
}

size_t replyCount() { return kReplyCount; }

const ReplyEntry& replyAt(size_t index) { return kReplies[index]; }

}  // namespace zelframe
