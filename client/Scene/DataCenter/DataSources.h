// The domain sources of the data centre with the update operations the
// data centre itself uses; each tells its observers what changed.
#pragma once
#include <vector>

#include "client/Scene/DataCenter/DataRecords.h"
#include "client/Scene/DataCenter/DataSource.h"

namespace zelframe {

// The predicates the sources find entries with: the first record, in list
// order, whose id is the wanted one.
struct HeroFinder {
  int id;
  bool operator()(const gs::TGameHeroInfo& h) const { return h.iID == id; }
};
struct SoulFinder {
  int id;
  bool operator()(const gs::TUserHeroSoul& s) const { return s.iSoulID == id; }
};
struct EquipFinder {
  int id;
  bool operator()(const gs::TEquipmentInfo& e) const { return e.iID == id; }
};
struct HireFinder {
  int id;
  bool operator()(const shop::TShopGainSageInfo& o) const { return o.iMallID == id; }
};

template <typename T>
class EquipDataSource : public DataSource<T> {
 public:
  // Appends the pieces not yet held (by iID).
  void addData(const std::vector<gs::TEquipmentInfo>& list, bool notify);
  void notifyLordLvlUpgrade(bool notify);
  // Drops the held pieces with these instance ids (unknown ids are ignored).
  void removeData(const std::vector<int>& ids, bool notify);
  // Overwrites held pieces of the same iID; pieces not held are not added.
  void updateData(const std::vector<gs::TEquipmentInfo>& list, bool notify, ObserverParam* param);
  // The first held piece of that instance id, live; null when none.
  gs::TEquipmentInfo* getEquipInfoById(int id);
};

template <typename T>
class SkillDataSource : public DataSource<T> {
 public:
  void addData(const std::vector<gs::TGameSkill>& list, bool notify);
  // Drops the held skills with these instance ids (unknown ids are ignored).
  void removeData(const std::vector<int>& ids, bool notify);
  // Overwrites held skills of the same iID; skills not held are not added.
  void updateData(const std::vector<gs::TGameSkill>& list, bool notify, ObserverParam* param = nullptr);
  // The first held skill of that instance id, live; null when none.
  gs::TGameSkill* getSkillInfoById(int id);
};

// The changes of the held souls and heroes (change notices: the id is the
// change's kind).
struct SoulsChanged {
  using Data = std::vector<gs::TUserHeroSoul>;
};
struct HeroesChanged {
  using Data = std::vector<gs::TGameHeroInfo>;
};

template <typename T>
class SoulDataSource : public DataSource<T> {
 public:
  // Counts of held souls grow; new souls are appended.
  void addData(const std::vector<gs::TUserHeroSoul>& list);
  // Replaces the held counts of these kinds; tells the list as updateData.
  void updateData(const std::vector<gs::TUserHeroSoul>& list);
  // Drops the first held soul of each listed kind; tells the list as
  // deleteData, also when nothing matched.
  void removeData(const std::vector<gs::TUserHeroSoul>& list);
};

template <typename T>
class HeroDataSource : public DataSource<T> {
 public:
  void addData(const std::vector<gs::TGameHeroInfo>& list, HERODATASOURCE_NOTIFY kind);
  // Overwrites held heroes of the same iID; heroes not held are ignored.
  void updateData(const std::vector<gs::TGameHeroInfo>& list);
  // Appends the added heroes, drops the removed ones (by iID), overwrites
  // with the updated ones and tells the change (id 0).
  void update(const Change<HeroesChanged>& change);
  // The same from a script's parameter (its add, delete and update data,
  // lists of TGameHeroInfo, each optional); the parameter is told.
  void update(ObserverParam* param);
  // Drops the first held hero of each listed iID; tells the list as
  // deleteData, also when nothing matched.
  void removeData(const std::vector<gs::TGameHeroInfo>& list);
  // A copy of the held hero's buff ids under `key`; empty for an id not
  // above 0, a hero not held or a key it has not.
  std::vector<int> getBuffIds(int heroId, int key);
  // Sets the held hero's buff ids under `key` (the group is made when
  // missing) and tells without a parameter; an id not above 0 or a hero
  // not held changes nothing and tells nobody.
  void addBuffIds(int heroId, int key, std::vector<int>& ids);
  // Drops the held hero's group `key` and tells without a parameter; an id
  // below 1 or a hero not held changes nothing and tells nobody.
  void removeBuffIds(int heroId, int key);
  gs::TGameHeroInfo* findHero(int id);
  gs::TGameHeroInfo* getGameHeroInfo(int id) { return findHero(id); }

 private:
  void apply(const Change<HeroesChanged>& change);
};

// A campaign stage's changed record.
struct PVEStageChanged {
  static constexpr int kId = 0;
  using Data = gs::TPVEMonsterInfo;
};

template <typename T>
class PVEDataSource : public DataSource<T> {
 public:
  void updateData(const gs::TPVEMonsterInfo& info, int value);
  // The whole progress of a progress reply; a failed reply (non-zero
  // result) carries none and leaves the held progress. True when applied.
  bool updateProgress(const gs::TPVEProgressRsp& rsp);
};

template <typename T>
class PVEFightDataSource : public DataSource<T> {
 public:
  // The heroes whose level rose in the last fight; none of these notify.
  void addLevelUpHero(int heroId) { this->m_data.levelUpHero.push_back(heroId); }
  void clearLevelUpHero() { this->m_data.levelUpHero.clear(); }
  std::vector<int> getLevelUpHeroList() { return this->m_data.levelUpHero; }
};

template <typename T>
class MainDataSource : public DataSource<T> {
 public:
  void updatePopularityCount(int count);
  // Copies the purchase counters too; tells nobody.
  void updateVipDynamicInfo(const shop::TVipDynamicInfo& info);
  // The silver, the level with its goods and the ladder reward tell their
  // observers (the main screen redraws); the other setters do not.
  void updateSilverBalance(int silver) {
    this->m_data.iSilverBalance = silver;
    this->notifyObservers(nullptr);
  }
  void updateData(int level, int experience, int silver, const gs::TAutoIncreaseGoods& goods) {
    T& d = this->m_data;
    d.iLevel = level;
    d.iExperienceValue = experience;
    d.iSilverBalance = silver;
    d.tAutoIncreaseGoods = goods;
    this->notifyObservers(nullptr);
  }
  void updatePVPRewardData(int silver, int prestige) {
    this->m_data.iSilverBalance = silver;
    this->m_data.iPrestigeCount = static_cast<unsigned int>(prestige);
    this->notifyObservers(nullptr);
  }
  void updateIngotLeftAmount(int amount) { this->m_data.iIngotLeftAmount = amount; }
  void updateVip(int level, int progress) {
    this->m_data.iVIPLevel = level;
    this->m_data.iVIPProgress = progress;
  }
  void updateMilitaryCount(int count) { this->m_data.tAutoIncreaseGoods.iMilitaryOrders = count; }
  void updateForageCount(int count) { this->m_data.tAutoIncreaseGoods.iForage = count; }
  void updateMilitaryBuyLimit(int times) { this->m_data.iNowLeftIngotBuyMOrdersTimes = times; }
  void updatePvpChallengeBuyLimit(int times) { this->m_data.iNowLeftIngotBuyPvpTimes = times; }
  void updateForageBuyLimit(int times) { this->m_data.iNowLeftIngotBuyForageTimes = times; }
  void updateMilitaryBuyAmount(int amount) { this->m_data.iNowIngotMOrdersAmount = amount; }
  void updatePvpChallengeBuyAmount(int amount) { this->m_data.iNowIngotPvpTimesAmount = amount; }
  void updateForageBuyAmount(int amount) { this->m_data.iNowIngotForageAmount = amount; }
  void updateIngotRechargeState(int state) { this->m_data.iIngotRechargeState = state; }
};

template <typename T>
class GroupDataSource : public DataSource<T> {};

template <typename T>
class ItemsDataSource : public DataSource<T> {
 public:
  // Counts of held items grow; new items are appended. The washing item is
  // never held: its count goes to the lord's record, whose source is told.
  void addData(const std::vector<gs::TUserItemInfo>& list, bool notify);
  // Held items of the same iItemID take the given counts; items not held
  // are ignored.
  void updateData(const std::vector<gs::TUserItemInfo>& list, bool notify);
  // The lord source the washing item counts in; without one it is held as
  // any other item.
  void setLordSource(DataSource<LordData>* lord) { m_lord = lord; }

 private:
  DataSource<LordData>* m_lord = nullptr;
};

// The territory source's notices that carry a datum.
struct TerritoryUpgradeFinished {
  static constexpr int kId = 1;
  using Data = TerritoryComm::TCity;
};
struct TerritoryGarrisonState {
  static constexpr int kId = 4;
  using Data = GameFriendSvrComm::TGarrisonCityInfo;
};
struct TerritoryFriendGarrison {
  static constexpr int kId = 5;
  using Data = GameFriendSvrComm::TGarrisonCityInfo;
};
struct TerritoryCancelGarrison {
  static constexpr int kId = 11;
  using Data = TerritoryClient::TCancelGarrisonCityPushRsp;
};

template <typename T>
class TerritoryDataSource : public DataSource<T> {
 public:
  static const int kNotifyFight = 3;
  static const int kNotifyHonor = 9;
  static const int kNotifyTroops = 12;
  void updateData(const gs::TTerritoryFightRsp* rsp);
  void updateHornor(int honor);
  void updateTroops(int troops);
  // The main screen's pushes and cross-day refresh.
  static const int kNotifyReward = 2;
  static const int kNotifyFriendGarrison = TerritoryFriendGarrison::kId;
  static const int kNotifyTwentyFourRefresh = 10;
  static const int kNotifyCancelGarrison = TerritoryCancelGarrison::kId;
  // State 2 updates the garrison entry of the pushed city; a state-2 push
  // for a city not held changes and tells nothing.
  void updateData(const TerritoryClient::TGarrisonFriendCityPushRsp* push);
  // Operation 1 resets the garrison entry of the city; for a city not held
  // it changes and tells nothing.
  void updateData(const TerritoryClient::TCancelGarrisonCityPushRsp* push);
  // Null empties the reward inspections, a list replaces them.
  void updateReward(const std::vector<TerritoryClient::TRewardInspectClient>* list);
  void updateTerritoryTwentyFourRefreshInfo(const gs::TCrossDayDynamicInfo& info);

  // The territory replies' updates.
  static const int kNotifyUpgradeFinished = TerritoryUpgradeFinished::kId;
  static const int kNotifyProgress = 2;
  static const int kNotifyGarrisonState = TerritoryGarrisonState::kId;  // the city and its state
  static const int kNotifyPayTaxes = 6;
  static const int kNotifyCityTaxes = 7;
  static const int kNotifyFreePayTaxesCount = 8;
  void updateData(const TerritoryClient::TGetTerritoryProgressRsp* rsp);
  // Each entry replaces the held entry of its city or is appended; tells
  // a null parameter.
  void updateUpgradeData(const std::vector<TerritoryComm::TUpgradeCity>& list);
  // Drops the upgrade entries of the ids; a given city replaces the held
  // city record of its id. Tells a null parameter.
  void updateCancelUpgradeData(const std::vector<int>& cityIds, const TerritoryComm::TCity* city);
  void updateLeftFreePayTaxesCount(int count);
  void updatePayTaxesInfo(int collected, int paidWithIngots);
  // Stores the list and sets every held city's collectable silver from it.
  void updateGetNowCityCanTaxes(const std::vector<TerritoryClient::TNowCityCanPayTaxesInfo>& list);
  void updateUpgradeConfirm(const TerritoryClient::TUpgradeCityConfirmRsp& rsp);
  // State 0 drops the city's garrison entry, 1 resets or adds it.
  void updateData(const TerritoryClient::TAskFriendsGarrisonRsp* rsp);
  TerritoryComm::TCity* searchCityFromMap(int cityId);
};

template <typename T>
class EnemyTerritoryDataSource : public DataSource<T> {
 public:
  static const int kNotifyMatch = 1, kNotifyFight = 2;
  void updateData(const gs::TMatcherTerritoryFightRsp* rsp);
  // A new match: the enemy, its cities, the troops; the cities it lists
  // start as taken. The honour total keeps its value until the next fight.
  void updateData(const TerritoryClient::TGetMatcherRsp* rsp);
};

// Plain sources: their operations belong to the features that call them.
template <typename T>
class EquipSellDataSource : public DataSource<T> {
 public:
  // The sold ids and the currencies after the sale; tells `param` (null: a
  // full refresh) when `notify`.
  void updateData(const std::vector<int>& ids, const std::vector<shop::TUserCurrencyInfo>& currencies,
                  bool notify, ObserverParam* param = nullptr);
};
template <typename T>
class InboxDataSource : public DataSource<T> {
 public:
  static const int kNotifyList = 0;
  static const int kNotifyRemoved = 1;
  // A new list with the server time it was taken at (its low 32 bits);
  // tells kNotifyList.
  void updateData(const std::vector<shop::TGiftInboxInfo>& list, unsigned long long serverTime);
  // Takes out the first gift of the mall id (one gift received); tells
  // kNotifyRemoved.
  void removeData(int mallId);
};
template <typename T>
class ShopDataSource : public DataSource<T> {
 public:
  // Replaces the goods and the VIP gifts; a full refresh when `notify`.
  void updateShopInfo(const std::vector<gs::TShopGoodsInfo>& goods,
                      const std::vector<gs::TShopGoodsInfo>& vipGifts, bool notify);
};
// A wash of the lord's attributes: the washed record (screens animate it).
struct LordWashed {
  static constexpr int kId = 0;
  using Data = gs::TCustomHeroInfo;
};

template <typename T>
class LordDataSource : public DataSource<T> {
 public:
  // Unlocks, at level 1, the custom skills of slots 1 to 9 that the lord's
  // level reaches (the boss-skill row of the slot's number gives its unlock
  // level); a slot missing below the entry count is added. Tells nobody.
  void updateCustSkillFlag(int level);
  gs::TCustomHeroInfo& getCustomHeroInfo() { return this->m_data.customHeroInfo; }
};
// A hiring kind's changed record, under its mall id.
struct HireKindChanged {
  using Data = shop::TShopGainSageInfo;
};

template <typename T>
class HireDataSource : public DataSource<T> {
 public:
  // After a hire: keeps the preview count and lists; the kind of `mallId`,
  // when held, takes its used free hires and seconds to the next free one
  // and is told (id the mall id, updateData the kind's record).
  void updateData(int mallId, int usedFree, int leftSecs, int previewCount,
                  const gs::TGainShowedHeroInfo& shown) {
    T& d = this->getData();
    d.iHireValue = previewCount;
    d.tShowedHeroInfo = shown;
    for (auto& kind : d.vecShopGainSageInfo) {
      if (kind.iMallID != mallId) continue;
      kind.iNowUsedFreeTimes = usedFree;
      kind.iLeftFreeDoSageSecs = leftSecs;
      postKeyed<HireKindChanged>(*this, mallId, kind);
      return;
    }
  }
};
template <typename T>
class PVPDataSource : public DataSource<T> {
 public:
  // A new ranking reply; a full refresh.
  void updateData(const gs::TGetPVPRankRsp& reply) {
    this->m_data.pvpRankRsp = reply;
    this->notifyObservers(nullptr);
  }
  // The last ladder fight's outcome; tells nobody.
  void updateReawardData(bool isWin, int silver, int prestige) {
    this->m_data.isWin = isWin;
    this->m_data.rewardSilver = silver;
    this->m_data.rewardPrestige = prestige;
  }
};
template <typename T>
class PVPRewardDataSource : public DataSource<T> {
 public:
  // Both lists replaced; a full refresh.
  void updateData(const std::vector<gs::TShopGoodsInfo>& goods,
                  const std::vector<gs::TMiniPVPPeriodReward>& rewards) {
    this->m_data.vecShopGoodsInfo = goods;
    this->m_data.vecMiniPVPPerioReward = rewards;
    this->notifyObservers(nullptr);
  }
};
template <typename T>
class ActivityDataSource : public DataSource<T> {};
template <typename T>
class DefendDragonDataSource : public DataSource<T> {
 public:
  // Each tells its observers (when `notify`) with its own code, the
  // Blood_* codes of DataRecords.h.
  // Every page of the reply (not the goods reward, not the fight).
  void updateData(const BloodyBattle::TBloodyBattleInitRsp& rsp, bool notify);
  void updateData(const BloodyBattleComm::TYDSpecialRewardPageInfo& page, bool notify);
  void updateData(const BloodyBattleComm::TBloodyBattleChapterPage& page, bool notify);
  void updateData(const BloodyBattle::TGoodsReward& reward, bool notify);
  void updateData(const gs::TBloodyBattleFightRsp& rsp, bool notify);
};
// The friends controller's writes; each tells its code (when `notify`).
template <typename T>
class FriendDataSource : public DataSource<T> {
 public:
  static const int kNotifyList = 20301;
  static const int kNotifyAdded = 20302;
  static const int kNotifyDeleted = 20303;
  static const int kNotifyGarrison = 20310;
  // The whole list and the requests.
  void updateData(const std::vector<VKFriendBean::TFriendInfo>& list,
                  const std::vector<VKFriendBean::TFriendAddNotify>& notifies, bool notify);
  // Friends not yet listed are appended (and kept as the added ones); the
  // first request of each given friend becomes accepted.
  void addData(const std::vector<VKFriendBean::TFriendInfo>& friends, bool notify);
  // Erases the first friend of the uin; the deleted list says whether one was.
  void removeData(uint32_t uin, bool notify);
  // The reply's garrison numbers; always tells.
  void updateGarrisonData(const TerritoryClient::TGarrisonFriendCityRsp* reply);
};
template <typename T>
class DailyTaskDataSource : public DataSource<T> {
 public:
  void updateGetInfoData(const gs::TDailyQuestGetMsgRsp& rsp);
  // The claimed reward replaces the first held one of its id; the pushed
  // task the first held one of its id, with the new points. Both notify,
  // also when nothing matched.
  void updataGetRewardData(const gs::TDailyQuestGetRewardRsp& rsp);
  void updataPushData(const gs::TDailyQuestFinishTaskRsp& pushed);
};
// The official positions: the whole table of a 18064 reply, or the changed
// positions of a 18065 reply patched in (with the hero released).
template <typename T>
class LordPositionDataSource : public DataSource<T> {
 public:
  static const int kNotifyShow = 0;
  static const int kNotifyDesignated = 1;
  void updateData(const gs::TOfficialPositionShowMsgRsp& rsp, bool notify);
  void updateData(const gs::TOfficialPositionDesignatedRsp& rsp, bool notify);
};
// A claimed gift pack: the claim's reply, told by the gift-pack source.
struct GiftPackClaimed {
  static constexpr int kId = 1;
  using Data = gs::TGiftPacksGetRewardRsp;
};
template <typename T>
class GiftBagDataSource : public DataSource<T> {
 public:
  void updateTGiftPacksShowMsgRsp(const gs::TGiftPacksShowMsgRsp& rsp);
  // The claimed pack's status and bag; notifies with id 1 and the reply as
  // update data, also for a pack it does not hold.
  void updateTGiftPacksGetRewardRsp(const gs::TGiftPacksGetRewardRsp& rsp);
};
template <typename T>
class FeedDataSource : public DataSource<T> {
 public:
  static const int kNotifyTerritoryFeed = 70101;
  // The territory feed (18073): the list, today's garrison honour and the
  // reply's server time; tells kNotifyTerritoryFeed.
  void updateTerritoryFeed(const TerritoryClient::TGetExpeditionFeedRsp& rsp);
};
template <typename T>
class HonorDataSource : public DataSource<T> {
 public:
  static const int kNotifyList = 1;
  // Tags 1 to 8 of the list reply; tells kNotifyList. A null reply changes
  // nothing.
  void updateData(const shop::TTerriShopGoodsListRsp* rsp);
  // A purchase from the list.
  void addBoughtMallId(int mallId) { this->m_data.vecIds.push_back(mallId); }
};

enum DEBRIS_NOTITY_TYPE {
  DEBRIS_NOTIFY_NONE = 10086,
  DEBRIS_NOTIFY_UPDATE = 10087,
  DEBRIS_NOTIFY_ADD = 10088,
};

// A debris entry added (DEBRIS_NOTIFY_ADD) or updated (DEBRIS_NOTIFY_UPDATE).
struct EquipDebrisChanged {
  using Data = gs::TUserEquipDebris;
};

class EquipDebrisDataSource : public DataSource<std::vector<gs::TUserEquipDebris>> {
 public:
  // A count of 0 removes a held entry; an unheld id is appended as it is.
  int updateEquipDebris(const gs::TUserEquipDebris& d, DEBRIS_NOTITY_TYPE kind);
  // -1 (and no change) when the held entry's count is below 1.
  int addEquipDebris(const gs::TUserEquipDebris& d, DEBRIS_NOTITY_TYPE kind);
  int addData(const std::vector<gs::TUserEquipDebris>& list, bool notify);
  // Tells `entry` as added or updated; -1 (and nothing told) for another kind.
  int sendDebrisNotify(const gs::TUserEquipDebris* entry, DEBRIS_NOTITY_TYPE kind, bool flag);

 private:
  gs::TUserEquipDebris* find(int id);
};

}  // namespace zelframe
