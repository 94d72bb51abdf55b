// The records the data sources hold, one per domain.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/BloodyBattle.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/GameFriendSvrComm.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryComm.h"
#include "client/Protocol/VKFriendBean.h"

namespace zelframe {

namespace gs = GameSvrClientProto;
namespace shop = ShopSvrClientProto;

// The washing item: never in the item list, counted in the lord's
// iWashCapsCount.
constexpr int kWashCapsItem = 61000;

// Equipment-source codes.
enum { UPDATE_LORD_LEVEL = 6001, UPDATE_UPGRADE_LEVEL = 6002, UPDATE_EVOLVE = 6003 };
// Hero-source addition kinds.
enum HERODATASOURCE_NOTIFY : int { HERODATASOURCE_NOTIFY_NONE = 0, HERODATASOURCE_NOTIFY_SOUL_RECRUIT = 1 };
// Indexes of the lord's attributes in the fight records.
enum { ATTACK_ATTRIBUTE = 0, DEFFENCE_ATTRIBUTE = 1, BLOOD_ATTRIBUTE = 2, kLordAttributeCount = 3 };
// Dragon-defence source codes.
enum {
  Blood_Battle_Init_Update = 80450,
  Blood_YD_Special_Reward_Page_Update = 80451,
  Blood_Chapter_Info_Update = 80452,
  Blood_TD_Get_Goods_Reward_Update = 80453,
  Blood_Battle_Fight_Update = 80454,
};
// The lord's own hero id in the level-up lists.
const int kLordHeroId = 1;
// A custom skill's iCustSkillFlag once the lord's level reaches it.
const int kCustSkillUnlocked = 1;

struct SkillData {
  std::vector<gs::TGameSkill> vecSkillSimpleInfo;
};

struct EquipData {
  std::vector<gs::TEquipmentInfo> vecEquipSimpleInfo;
};

struct EquipSellData {
  std::vector<int> vecIDs;
  std::vector<shop::TUserCurrencyInfo> vecUserCurrencyInfo;
};

struct HeroData {
  std::vector<gs::TGameHeroInfo> vecGameHerosInfo;
};

struct SoulData {
  std::vector<gs::TUserHeroSoul> vecSoul;
};

struct PVEData {
  std::map<int, gs::TBigGapPVEInfo> pveProgress;
  // The special boss stages' state (0: cooling down), from the last
  // progress (tag 3) or fight (tag 11) reply that carried one.
  int iLastUpdateValue = 0;
};

struct PVEFightData {
  int questId = 0;
  gs::TPVERsp pveFightData;
  int lordLevel = 0;
  int lordUpgradeLevel = 0;
  int lordAttributeArr[kLordAttributeCount] = {0, 0, 0};
  int lordUpgradeAttributeArr[kLordAttributeCount] = {0, 0, 0};
  std::vector<int> levelUpHero;
};

struct GroupData {
  std::vector<gs::TUserBattle> vecGroupInfo;
};

struct ItemsDetailInfo {
  int iItemId = 0;
  std::vector<shop::TGoodsBriefInfo> vecGoodsBriefInfo;
};

struct ItemsData {
  std::vector<gs::TItemBriefCfgInfo> vecItemBriefCfgInfo;
  std::vector<gs::TUserItemInfo> vecItems;
  std::vector<ItemsDetailInfo> vecItemsDetail;
};

struct InboxData {
  std::vector<shop::TGiftInboxInfo> vecInboxInfo;
  unsigned int svrTimeStamp = 0;
};

struct GoodDetailInfo {
  int iMallID = 0;
  std::vector<shop::TGoodsBriefInfo> vecGoodsBriefInfo;
};

struct ShopData {
  std::vector<gs::TShopGoodsInfo> vecShopGoodsInfo;
  std::vector<gs::TShopGoodsInfo> vecShopVipGiftsInfo;
  std::vector<GoodDetailInfo> vecGoodsDetailInfo;
};

struct LordData {
  gs::TExInfo tExInfo;
  gs::TCustomHeroInfo customHeroInfo;
};

struct HireData {
  std::vector<shop::TShopGainSageInfo> vecShopGainSageInfo;
  int iHireValue = 0;  // the value of the last updateHireInfo
  gs::TGainShowedHeroInfo tShowedHeroInfo;
};

struct PVPRankData {
  gs::TGetPVPRankRsp pvpRankRsp;
  bool isWin = false;
  int rewardSilver = 0;
  int rewardPrestige = 0;
  // The last ladder battle: its fight and the ranks before and after it
  // (the ladder keeps them; the result dialog and its replay read them).
  gs::TFightSequence fightSequence;
  bool hasFight = false;
  int lastRank = 0;
  int currentRank = 0;
};

struct PVPRewardData {
  std::vector<gs::TShopGoodsInfo> vecShopGoodsInfo;
  std::vector<gs::TMiniPVPPeriodReward> vecMiniPVPPerioReward;
};

struct ActivityData {
  std::vector<gs::TActivityMsg> vecActivityMsg;
};

struct BloodBattleInitData {
  int iClientPageStatus = 0;
  BloodyBattleComm::TIndexPageInfo stIndexPageInfo;
  BloodyBattleComm::TTDSpecialRewardPageInfo stTDSpecialRewardPageInfo;
  BloodyBattleComm::TYDSpecialRewardPageInfo stYDSpecialRewardPageInfo;
  BloodyBattleComm::TBloodyBattleChapterPage stChapterPageInfo;
  BloodyBattle::TGoodsReward stGoodsReward;
  gs::TBloodyBattleFightRsp stBloodBattleFightInfo;
};

struct MainData {
  std::string sName;
  int iIngotLeftAmount = 0;
  int iVIPLevel = 0;
  int iVIPProgress = 0;
  shop::TVipDynamicInfo tVipDynamicInfo;
  int iIngotRechargeState = 0;
  int iIdentity = 0;
  int iLevel = 0;
  int iExperienceValue = 0;
  int iSilverBalance = 0;
  int iNowLeftIngotBuyPvpTimes = 0;
  int iNowIngotPvpTimesAmount = 0;
  int iNowLeftIngotBuyMOrdersTimes = 0;
  int iNowIngotMOrdersAmount = 0;
  int iNowLeftIngotBuyForageTimes = 0;
  int iNowIngotForageAmount = 0;
  int iNowLeftIngotBuyOtherTimes = 0;  // ninth and tenth VIP values
  int iNowIngotOtherAmount = 0;
  unsigned int iPrestigeCount = 0;
  gs::TAutoIncreaseGoods tAutoIncreaseGoods;
  int iSkeyRefreshIntervalSecs = 0;
  gs::TLoginReward tLoginReward;
  gs::TLoginOthersReward tLoginOthersReward;
  int iPopularityCount = 0;
};

// The friends: the service's lists, the last friend fight and its
// partner, the notice flags and the garrison numbers of friends' cities.
struct FriendData {
  int friendNotifyFlag = 0;  // 10003 tag 1
  int fightNotifyFlag = 0;   // 10003 tag 2
  std::vector<VKFriendBean::TFriendInfo> friendList;
  std::vector<uint32_t> deletedUins;
  std::vector<VKFriendBean::TFriendInfo> addedFriends;
  std::vector<VKFriendBean::TFriendAddNotify> addNotifies;
  gs::TPVPBattleRsp friendBattle;
  std::string fightFriendName;
  uint32_t fightFriendUin = 0;
  gs::TFriendFightNotify fightNotify;  // the last 18060
  std::map<uint32_t, TerritoryClient::TGarrisinCityNumInfo> garrisonInfo;
};

struct DailyTaskData {
  std::vector<gs::TDailyQuestTaskInfo> vecTaskInfo;
  std::vector<gs::TDailyQuestRewardInfo> vecRewardInfo;
  int iValue = 0;
};

// The official positions by id, the changed ones of the last designation
// and, in iValue, the hero that designation released.
struct LordPositionData {
  std::map<int, gs::TOfficialPositionInfo> mapPositionInfo;
  std::map<int, gs::TOfficialPositionInfo> mapDesignatedInfo;
  int iValue = 0;
};

struct TerritoryData {
  // group id (city tag 0) -> group, whose cities are keyed by city id (tag 1)
  std::map<int, TerritoryComm::TCityGroup> mapCityGroup;
  std::vector<TerritoryClient::TRewardInspectClient> vecRewardInspect;
  gs::TTerritoryFightRsp tLastFightRsp;
  std::vector<TerritoryComm::TUpgradeCity> vecUpgradeCity;
  std::vector<GameFriendSvrComm::TGarrisonCityInfo> vecGarrisonCity;
  std::vector<TerritoryClient::TNowCityCanPayTaxesInfo> vecCanPayTaxes;
  int iHonor = 0;
  int iTroops = 0;
  int iLeftFreePayTaxesCount = 0;
  // The last tax collection: silver gained, 1 when bought with ingots.
  int iCollectedSilver = 0;
  int iPaidWithIngots = 0;
  // The three collection counters as the progress reply gave them.
  TerritoryClient::TUserPayTaxesInfo tPayTaxesInfo;
  // Gold bars of one paid refresh of the honour exchange list.
  int iHonorRefreshPrice = 0;
};

struct GiftBagData {
  // The show reply's numbers, tags 1-4.
  int iParam1 = 0;
  int iParam2 = 0;
  int iParam3 = 0;
  bool bParam4 = true;
  std::map<int, gs::TGiftPacksInfo> mapGiftPacks1;
  std::map<int, gs::TGiftPacksInfo> mapGiftPacks2;
  std::map<int, gs::TGiftPacksInfo> mapGiftPacks3;
};

struct FeedData {
  int iUnread = 0;
  int iTimeStamp = 0;
  // The ladder feed's "new" flag and its top-feed flag (friend service).
  int iFeedFlag = 0;
  int iTopFeedFlag = 0;
  VKFriendBean::TPVPMinorFightInfo tMinorFight;
  gs::TPVPNotifyInfo tNotify;
  std::vector<VKFriendBean::TPVPMainFightInfo> vecMainFight;
  std::vector<TerritoryComm::TExpeditionFeedInfo> vecExpeditionFeed;
  int iTerritoryHonourToday = 0;  // earned garrisoning friends' cities
  int iTerritoryFeedTime = 0;     // the territory feed reply's server time
};

struct EnemyTerritoryData {
  TerritoryClient::TTerritoryMatcherInfo tMatcherInfo;  // the enemy's uin stays unsigned
  std::vector<int> vecTakenCityIds;                     // taken in the running attack
  gs::TMatcherTerritoryFightRsp tLastFightRsp;
  int iParam6 = 0;   // troops left: the match's tag 2, the fight's tag 6
  int iParam11 = 0;  // the reply's tag 11
};

// The honour exchange's list (18082): its goods, the mall ids bought from
// it (a purchase appends), when it goes stale and when the next free one
// comes.
struct HonorData {
  std::vector<gs::TShopGoodsInfo> vecShopGoodsInfo;
  std::vector<int> vecIds;
  int iExpirySeconds = 0;
  int iShopTag4 = 0;
  int iPaidRefresh = 0;  // 1: the reply answers a paid refresh
  int iIngotsLeft = 0;   // gold bars after a paid refresh
  int iRefreshTomorrow = 0;
  int iRefreshHour = 0;
};

}  // namespace zelframe
