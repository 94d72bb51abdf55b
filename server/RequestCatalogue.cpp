#include "server/RequestCatalogue.h"

#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/BloodyBattleReq.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqCampaigns.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/GameSvrClientReqShop.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/Harem.h"
#include "client/Protocol/HaremReq.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/ShopSvrClientReqShop.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Protocol/VKFriendBeanReq.h"
#include "client/Protocol/WyzStream.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace T = TerritoryClient;
namespace B = BloodyBattle;
namespace H = Harem;
namespace V = VKFriendBean;

template <typename T>
bool readRequest(const std::vector<unsigned char>& payload, std::string* error) {
  T req;
  try {
    oyb::WyzReader is(payload.data(), payload.size());
    req.readFrom(is);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  oyb::WyzWriter os;
  req.writeTo(os);
  std::vector<unsigned char> again(os.getBuffer(), os.getBuffer() + os.getLength());
  if (again != payload) {
    if (error) *error = "the body is not the fields of its structure in tag order";
    return false;
  }
  return true;
}

template <typename T>
std::vector<unsigned char> writeReply() {
  T rsp;
  oyb::WyzWriter os;
  rsp.writeTo(os);
  return std::vector<unsigned char>(os.getBuffer(), os.getBuffer() + os.getLength());
}

std::vector<unsigned char> noReply() { return {}; }

template <typename Req, typename Rsp>
CatalogueEntry game(int id, const char* name) {
  return CatalogueEntry{id, false, name, &readRequest<Req>, &writeReply<Rsp>};
}
template <typename Req>
CatalogueEntry http(int cmd, const char* name, std::vector<unsigned char> (*reply)()) {
  return CatalogueEntry{cmd, true, name, &readRequest<Req>, reply};
}

std::vector<CatalogueEntry> makeCatalogue() {
  return {
      // Heroes, skills, equipment, formations and the lord.
      game<G::TUpdateBattleReq, G::TUpdateBattleRsp>(18006, "TUpdateBattleReq"),
      game<G::TEquipEvolutionReq, G::TEquipEvolutionRsp>(18007, "TEquipEvolutionReq"),
      game<G::THeroEvolutionReq, G::THeroEvolutionRsp>(18008, "THeroEvolutionReq"),
      game<G::TSkillEvolutionReq, G::TSkillEvolutionRsp>(18009, "TSkillEvolutionReq"),
      game<G::TEquipUpLevelReq, G::TEquipUpLevelRsp>(18011, "TEquipUpLevelReq"),
      game<G::TOfferingReq, G::TOfferingRsp>(18012, "TOfferingReq"),
      game<G::TWashPropReq, G::TWashPropRsp>(18013, "TWashPropReq"),
      game<G::TGeneralTeachReq, G::TGeneralTeachRsp>(18014, "TGeneralTeachReq"),
      game<G::TSetCustHeroSkillReq, G::TSetCustHeroSkillRsp>(18015, "TSetCustHeroSkillReq"),
      game<G::TCustHeroSkillUpLevelReq, G::TCustHeroSkillUpLevelRsp>(18016, "TCustHeroSkillUpLevelReq"),
      game<G::THeroRecruitReq, G::THeroRecruitRsp>(18017, "THeroRecruitReq"),
      game<G::TGeneralTrainedReq, G::TGeneralTrainedRsp>(18019, "TGeneralTrainedReq"),
      game<G::TCustomHeroInitReq, G::TCustomHeroInitRsp>(18023, "TCustomHeroInitReq"),
      game<G::TGetGeneralChartReq, G::TGetGeneralChartRsp>(18051, "TGetGeneralChartReq"),
      game<G::TEquipDebrisComposeReq, G::TEquipDebrisComposeRsp>(18052, "TEquipDebrisComposeReq"),
      game<G::TOperateFateReq, G::TOperateFateRsp>(18062, "TOperateFateReq"),
      game<G::TOfficialPositionShowMsgReq, G::TOfficialPositionShowMsgRsp>(18064,
                                                                           "TOfficialPositionShowMsgReq"),
      game<G::TOfficialPositionDesignatedReq, G::TOfficialPositionDesignatedRsp>(
          18065, "TOfficialPositionDesignatedReq"),
      game<H::TGetHaremsReq, H::TGetHaremsRsp>(19001, "Harem::TGetHaremsReq"),
      game<H::TChangeHaremReq, H::TChangeHaremRsp>(19002, "Harem::TChangeHaremReq"),
      game<H::TPresentJewelryReq, H::TPresentJewelryRsp>(19003, "Harem::TPresentJewelryReq"),
      // Campaigns, the ladder and dragon defence.
      game<G::TPVEProgressReq, G::TPVEProgressRsp>(18004, "TPVEProgressReq"),
      game<G::TPVEReq, G::TPVERsp>(18010, "TPVEReq"),
      game<G::TGetPVPRankReq, G::TGetPVPRankRsp>(18024, "TGetPVPRankReq"),
      game<G::TPVPBattleReq, G::TPVPBattleRsp>(18025, "TPVPBattleReq"),
      game<G::TGetPlayerBattlesReq, G::TGetPlayerBattlesRsp>(18026, "TGetPlayerBattlesReq"),
      game<G::TReceivePVPRewardReq, G::TReceivePVPRewardRsp>(18027, "TReceivePVPRewardReq"),
      game<G::TPVPPeriodRewardReq, G::TPVPPeriodRewardRsp>(18028, "TPVPPeriodRewardReq"),
      game<B::TBloodyBattleInitReq, B::TBloodyBattleInitRsp>(18034, "BloodyBattle::TBloodyBattleInitReq"),
      game<B::TBloodyBattleGetYDSpecialRewardReq, B::TBloodyBattleGetYDSpecialRewardRsp>(
          18035, "BloodyBattle::TBloodyBattleGetYDSpecialRewardReq"),
      game<B::TBloodyBattleYDSpecialRewardSelectedReq, B::TBloodyBattleYDSpecialRewardSelectedRsp>(
          18036, "BloodyBattle::TBloodyBattleYDSpecialRewardSelectedReq"),
      game<B::TBloodyBattleTDSpecialRewardSelectedReq, B::TBloodyBattleTDSpecialRewardSelectedRsp>(
          18037, "BloodyBattle::TBloodyBattleTDSpecialRewardSelectedReq"),
      game<G::TBloodyBattleFightReq, G::TBloodyBattleFightRsp>(18038, "TBloodyBattleFightReq"),
      // Territory.
      game<T::TGetTerritoryProgressReq, T::TGetTerritoryProgressRsp>(
          18066, "TerritoryClient::TGetTerritoryProgressReq"),
      game<G::TTerritoryFightReq, G::TTerritoryFightRsp>(18067, "TTerritoryFightReq"),
      game<T::TUpgradeCityReq, T::TUpgradeCityRsp>(18068, "TerritoryClient::TUpgradeCityReq"),
      game<T::TGetExpeditionFeedReq, T::TGetExpeditionFeedRsp>(18073,
                                                               "TerritoryClient::TGetExpeditionFeedReq"),
      game<T::TGetMatcherReq, T::TGetMatcherRsp>(18074, "TerritoryClient::TGetMatcherReq"),
      game<G::TMatcherTerritoryFightReq, G::TMatcherTerritoryFightRsp>(18075, "TMatcherTerritoryFightReq"),
      game<T::TPayTaxesReq, T::TPayTaxesRsp>(18076, "TerritoryClient::TPayTaxesReq"),
      game<T::TAskFriendsGarrisonReq, T::TAskFriendsGarrisonRsp>(18077,
                                                                 "TerritoryClient::TAskFriendsGarrisonReq"),
      game<T::TGarrisonFriendCityReq, T::TGarrisonFriendCityRsp>(18078,
                                                                 "TerritoryClient::TGarrisonFriendCityReq"),
      game<T::TGetNowCityCanTaxesReq, T::TGetNowCityCanTaxesRsp>(18079,
                                                                 "TerritoryClient::TGetNowCityCanTaxesReq"),
      game<T::TUpgradeCityConfirmReq, T::TUpgradeCityConfirmRsp>(18080,
                                                                 "TerritoryClient::TUpgradeCityConfirmReq"),
      game<S::TTerriShopGoodsListReq, S::TTerriShopGoodsListRsp>(
          18082, "ShopSvrClientProto::TTerriShopGoodsListReq"),
      // Shop, goods, gifts, activities, affairs and daily tasks.
      game<G::TGetItemBriefInfoListReq, G::TGetItemBriefInfoListRsp>(18039, "TGetItemBriefInfoListReq"),
      game<G::TGetAccumulateInfoReq, G::TGetAccumulateInfoRsp>(18040, "TGetAccumulateInfoReq"),
      game<G::TGetAccumulateInfoDoReq, G::TGetAccumulateInfoDoRsp>(18041, "TGetAccumulateInfoDoReq"),
      game<G::TGiftPacksShowMsgReq, G::TGiftPacksShowMsgRsp>(18042, "TGiftPacksShowMsgReq"),
      game<G::TGiftPacksGetRewardReq, G::TGiftPacksGetRewardRsp>(18043, "TGiftPacksGetRewardReq"),
      game<G::TGetGovAffairDispatchReq, G::TGetGovAffairDispatchRsp>(18045, "TGetGovAffairDispatchReq"),
      game<G::TSendGeneralToGovAffairDispatchReq, G::TSendGeneralToGovAffairDispatchRsp>(
          18046, "TSendGeneralToGovAffairDispatchReq"),
      game<G::TGovAffairDispatchUnlockReq, G::TGovAffairDispatchUnlockRsp>(18047,
                                                                           "TGovAffairDispatchUnlockReq"),
      game<G::TGovAffairDispatchGainReq, G::TGovAffairDispatchGainRsp>(18048, "TGovAffairDispatchGainReq"),
      game<G::TDailyQuestGetMsgReq, G::TDailyQuestGetMsgRsp>(18055, "TDailyQuestGetMsgReq"),
      game<G::TDailyQuestGetRewardReq, G::TDailyQuestGetRewardRsp>(18057, "TDailyQuestGetRewardReq"),
      game<S::TQueryUserCoinAccountReq, S::TQueryeUserCoinAcountRsp>(
          18085, "ShopSvrClientProto::TQueryUserCoinAccountReq"),
      game<S::TShopGoodsListReq, S::TShopGoodsListRsp>(18086, "ShopSvrClientProto::TShopGoodsListReq"),
      game<S::TQueryGoodsDetailReq, S::TQueryGoodsDetailRsp>(18087,
                                                             "ShopSvrClientProto::TQueryGoodsDetailReq"),
      game<S::TBuyShopGoodsReq, S::TBuyShopGoodsRsp>(18088, "ShopSvrClientProto::TBuyShopGoodsReq"),
      game<S::TShopGainSageListReq, S::TShopGainSageListRsp>(18089,
                                                             "ShopSvrClientProto::TShopGainSageListReq"),
      game<S::TShopGainSageDoReq, S::TShopGainSageDoRsp>(18090, "ShopSvrClientProto::TShopGainSageDoReq"),
      game<S::TShopWhGoodsDetailReq, S::TShopWhGoodsDetailRsp>(18091,
                                                               "ShopSvrClientProto::TShopWhGoodsDetailReq"),
      game<S::TShopWhGoodsUseReq, S::TShopWhGoodsUseRsp>(18092, "ShopSvrClientProto::TShopWhGoodsUseReq"),
      game<S::TShopEquipSellReq, S::TShopEquipSellRsp>(18093, "ShopSvrClientProto::TShopEquipSellReq"),
      game<S::TCommonBuyReq, S::TCommonBuyRsp>(18095, "ShopSvrClientProto::TCommonBuyReq"),
      game<S::TGiftInboxListInfoReq, S::TGiftInboxListInfoRsp>(18096,
                                                               "ShopSvrClientProto::TGiftInboxListInfoReq"),
      // The friend service and the gift-code exchange; of their replies
      // only the ladder feed's are described.
      http<V::TGetFriendReq>(10000, "VKFriendBean::TGetFriendReq", &noReply),
      http<V::TAddFriendReq>(10001, "VKFriendBean::TAddFriendReq", &noReply),
      http<V::TDelFriendReq>(10002, "VKFriendBean::TDelFriendReq", &noReply),
      http<V::TFriendNotifyReq>(10003, "VKFriendBean::TFriendNotifyReq", &writeReply<V::TFriendNotifyRsp>),
      http<V::TGetPVPFeedFlagReq>(10004, "VKFriendBean::TGetPVPFeedFlagReq",
                                  &writeReply<V::TGetPVPFeedFlagRsp>),
      http<V::TGetPVPFeedInfoReq>(10005, "VKFriendBean::TGetPVPFeedInfoReq",
                                  &writeReply<V::TGetPVPFeedInfoRsp>),
      http<V::TCancelTopPVPFeedFlagReq>(10006, "VKFriendBean::TCancelTopPVPFeedFlagReq",
                                        &writeReply<V::TCancelTopPVPFeedFlagRsp>),
      http<V::TGetGiftByCDKeyReq>(20000, "VKFriendBean::TGetGiftByCDKeyReq", &noReply),
  };
}

}  // namespace

const std::vector<CatalogueEntry>& requestCatalogue() {
  static const std::vector<CatalogueEntry> catalogue = makeCatalogue();
  return catalogue;
}

const CatalogueEntry* findCatalogueEntry(int id, bool isHttp) {
  for (const CatalogueEntry& e : requestCatalogue())
    if (e.id == id && e.http == isHttp) return &e;
  return nullptr;
}

}  // namespace zeltest
