// The request bodies of the feature screens round-trip; the replies that
// the feature screens read keep their constructed defaults for every field
// a message leaves out, also when decoded over a structure read before.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "client/Protocol/BloodyBattleReq_samples.h"
#include "client/Protocol/GameSvrClientProto_samples.h"
#include "client/Protocol/GameSvrClientReqCampaigns_samples.h"
#include "client/Protocol/GameSvrClientReqHeroes_samples.h"
#include "client/Protocol/GameSvrClientReqShop_samples.h"
#include "client/Protocol/GameSvrClientReqTerritory_samples.h"
#include "client/Protocol/HaremReq_samples.h"
#include "client/Protocol/ShopSvrClientProto_samples.h"
#include "client/Protocol/ShopSvrClientReqShop_samples.h"
#include "client/Protocol/TerritoryClientReq_samples.h"
#include "client/Protocol/TerritoryClient_samples.h"
#include "client/Protocol/VKFriendBeanReq_samples.h"
#include "client/Protocol/VKFriendBean_samples.h"
#include "support/wyz/WyzSamples.h"

namespace {

using namespace wyztest;
namespace G = GameSvrClientProto;
namespace S = ShopSvrClientProto;
namespace T = TerritoryClient;

struct RoundTrip {
  template <typename S>
  void run(const char* name) {
    S value = sample<S>();
    Bytes bytes = writtenTop(value);
    S back;
    oyb::WyzReader is(bytes.data(), bytes.size());
    back.readFrom(is);
    EXPECT_EQ(back, value) << name;
    EXPECT_EQ(is.remaining(), 0u) << name;
    names.insert(name);
  }
  std::set<std::string> names;
};

TEST(CatalogueStructures, EveryRequestBodyRoundTrips) {
  RoundTrip check;
  G::GameSvrClientReqHeroes::wyzForEachStruct(check);
  G::GameSvrClientReqCampaigns::wyzForEachStruct(check);
  G::GameSvrClientReqTerritory::wyzForEachStruct(check);
  G::GameSvrClientReqShop::wyzForEachStruct(check);
  Harem::HaremReq::wyzForEachStruct(check);
  BloodyBattle::BloodyBattleReq::wyzForEachStruct(check);
  T::TerritoryClientReq::wyzForEachStruct(check);
  S::ShopSvrClientReqShop::wyzForEachStruct(check);
  VKFriendBean::VKFriendBeanReq::wyzForEachStruct(check);
  // Spot checks that each list was walked.
  for (const char* name :
       {"GameSvrClientProto::TEquipUpLevelReq", "GameSvrClientProto::TPVPBattleReq",
        "GameSvrClientProto::TMatcherTerritoryFightReq", "GameSvrClientProto::TGovAffairDispatchGainReq",
        "Harem::TPresentJewelryReq", "BloodyBattle::TBloodyBattleTDSpecialRewardSelectedReq",
        "TerritoryClient::TGarrisonFriendCityReq", "ShopSvrClientProto::TTerriShopGoodsListReq",
        "VKFriendBean::TGetGiftByCDKeyReq"})
    EXPECT_TRUE(check.names.count(name)) << name;
}

// Decodes the fields of a full sample whose tags `keep` accepts into a
// fresh structure (the decoder builds one per message) and checks `expect`;
// then over a structure that held a whole sample, where only the scalars
// are reset and `scalars` must hold.
template <typename T>
void checkDefaults(const char* name, std::function<bool(int)> keep, std::function<void(const T&)> expect,
                   std::function<void(const T&)> scalars = nullptr) {
  SCOPED_TRACE(name);
  expect(T());
  Bytes bytes = fieldsOf(sample<T>(), keep);
  T fresh;
  oyb::WyzReader a(bytes.data(), bytes.size());
  fresh.readFrom(a);
  expect(fresh);
  T held = sample<T>();
  oyb::WyzReader b(bytes.data(), bytes.size());
  held.readFrom(b);
  (scalars ? scalars : expect)(held);
}

std::function<bool(int)> upTo(int last) {
  return [last](int tag) { return tag <= last; };
}

TEST(CatalogueStructures, RepliesWithoutTheirOptionalFieldsKeepTheConstructedDefaults) {
  checkDefaults<G::TMatcherTerritoryFightRsp>(
      "territory match fight", upTo(8),
      [](const G::TMatcherTerritoryFightRsp& r) {
        EXPECT_TRUE(r.bFriendGuard);
        EXPECT_EQ(r.stGuardFriendInfo, G::TGuardFriendInfo());
        EXPECT_EQ(r.iParam11, 0);
      },
      [](const G::TMatcherTerritoryFightRsp& r) {
        EXPECT_TRUE(r.bFriendGuard);
        EXPECT_EQ(r.iParam11, 0);
      });
  EXPECT_TRUE(G::TMatcherTerritoryFightRsp().bParam7);
  checkDefaults<G::TGuardFriendInfo>("guarding friend", upTo(2),
                                     [](const G::TGuardFriendInfo& r) { EXPECT_EQ(r.iParam3, 0); });
  G::TGuardFriendInfo guard;
  EXPECT_TRUE(guard.sName.empty() && guard.sParam2.empty() && guard.iParam1 == 0 && guard.iParam3 == 0);
  checkDefaults<T::TTerritoryMatcherInfo>(
      "matcher", upTo(3), [](const T::TTerritoryMatcherInfo& r) { EXPECT_TRUE(r.vecParam4.empty()); },
      [](const T::TTerritoryMatcherInfo&) {});
  T::TGetMatcherRsp matcher;
  EXPECT_EQ(matcher.iReturn, 0);
  EXPECT_TRUE(matcher.stMatcherInfo.sName.empty());
  EXPECT_TRUE(matcher.stMatcherInfo.mapCityGroup.empty());
  EXPECT_EQ(matcher.stAutoIncreaseGoods, G::TAutoIncreaseGoods());
  EXPECT_EQ(matcher.stAutoIncreaseGoods.iForage, 0);
  VKFriendBean::TGetPVPFeedInfoRsp feed;
  EXPECT_TRUE(feed.vecMainFightInfo.empty());
  EXPECT_TRUE(feed.stMinorFightInfo.sName.empty());
  EXPECT_EQ(feed.stMinorFightInfo.iParam1, 0);
  EXPECT_EQ(feed.iReturn + feed.iParam3 + feed.iParam4 + feed.iParam5, 0);
  checkDefaults<G::TTwentyFourRefreshInfoRsp>(
      "cross day", upTo(1),
      [](const G::TTwentyFourRefreshInfoRsp& r) {
        EXPECT_TRUE(r.stGiftPacksInfo.bParam4);
        EXPECT_EQ(r.stGiftPacksInfo, G::TGiftPacksShowMsgRsp());
        EXPECT_EQ(r.stDailyQuestInfo, G::TDailyQuestGetMsgRsp());
        EXPECT_EQ(r.stCrossDayDynamicInfo, G::TCrossDayDynamicInfo());
      },
      [](const G::TTwentyFourRefreshInfoRsp&) {});
  checkDefaults<G::TEquipUpLevelRsp>("equipment upgrade", upTo(3),
                                     [](const G::TEquipUpLevelRsp& r) { EXPECT_EQ(r.nExtra, 0); });
  checkDefaults<G::TWashPropRsp>("wash", upTo(3), [](const G::TWashPropRsp& r) {
    EXPECT_EQ(r.nWashUsedType, 0);
    EXPECT_EQ(r.iNowLeftIngotWashTimes, 0);
    EXPECT_EQ(r.iNowIngotWashAmount, 0);
  });
  checkDefaults<G::TPVERsp>("campaign fight", upTo(10),
                            [](const G::TPVERsp& r) { EXPECT_EQ(r.iStageExtra, 0); });
  checkDefaults<S::TQueryeUserCoinAcountRsp>(
      "coins", upTo(4),
      [](const S::TQueryeUserCoinAcountRsp& r) {
        EXPECT_EQ(r.iIngotRecharge, 0);
        // Ten zeros.
        EXPECT_EQ(r.stVipDynamicInfo, S::TVipDynamicInfo());
        EXPECT_EQ(r.stVipDynamicInfo.iNowIngotOtherAmount, 0);
      },
      [](const S::TQueryeUserCoinAcountRsp& r) { EXPECT_EQ(r.iIngotRecharge, 0); });
  checkDefaults<S::TBuyShopGoodsRsp>(
      "buy", upTo(4),
      [](const S::TBuyShopGoodsRsp& r) {
        EXPECT_EQ(r.iBuyType, 0);
        EXPECT_EQ(r.stRewardBag, G::TRewardBag());
      },
      [](const S::TBuyShopGoodsRsp& r) { EXPECT_EQ(r.iBuyType, 0); });
  checkDefaults<S::TShopGainSageDoRsp>(
      "hire", upTo(7),
      [](const S::TShopGainSageDoRsp& r) {
        EXPECT_EQ(r.iHireExtra, 0);
        EXPECT_EQ(r.stGainShowedHeroInfo, G::TGainShowedHeroInfo());
      },
      [](const S::TShopGainSageDoRsp& r) { EXPECT_EQ(r.iHireExtra, 0); });
}

}  // namespace
