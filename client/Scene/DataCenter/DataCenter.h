// The player's data: one observable source per domain, filled from the
// login reply and changed by replies and fight results.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "client/Scene/DataCenter/DataSources.h"

namespace zelframe {

class ModelManager;
class Observer;

class DataCenter : public ZelObject {
 public:
  // The single data centre, created empty on first use.
  static DataCenter* sharedDataCenter();
  // The data centre when one exists (none is made).
  static DataCenter* existingDataCenter();
  // Deletes it at the end of the current frame; nothing when none exists.
  static void destroy();

  ~DataCenter() override;

  // Text colours of labels and lists; the main city takes them from its
  // package.
  static unsigned int g_Default_fontColor;
  static unsigned int g_List_Attibute_Name_fontColor;
  static unsigned int g_List_Value_Name_fontColor;
  static unsigned int g_List_Owner_Name_fontColor;

  void initDataCenter(gs::TGameLoginUserInfo& info);
  // The same from a decoded reply the caller no longer needs: its record is
  // taken over instead of copied.
  void initDataCenter(gs::TGameLoginUserInfo&& info);
  // The login reply of a file (a TUserLoginRsp as the game server writes
  // it), as the login hands it on; false when the file is none. The
  // development entries start from one.
  bool initFromLoginFile(const std::string& path);
  gs::TGameLoginUserInfo* getGameLoginUserInfo() { return gameLoginUserInfo.get(); }

  void updataMainInfo(gs::TGameLoginUserInfo* info, const gs::TAutoIncreaseGoods& goods);
  void updateItemsInfo(const std::vector<gs::TUserItemInfo>& items);
  void updateGroupInfo(const std::vector<gs::TUserBattle>& group);
  void updateEquipInfoList(const std::vector<gs::TEquipmentInfo>& list);
  void updateSkillInfoList(const std::vector<gs::TGameSkill>& list);
  void updateHeroInfoList(const std::vector<gs::TGameHeroInfo>& list);
  void updateSoulInfoList(const std::vector<gs::TUserHeroSoul>& list);
  void updateLordInfo(const gs::TCustomHeroInfo& hero, gs::TExInfo* ex);
  void updateLordName(const std::string& name);
  void updateActivityInfo(const std::vector<gs::TActivityMsg>& list);
  void updateEquipDebrisInfoList(const std::vector<gs::TUserEquipDebris>& list);
  void handleRewardBag(gs::TRewardBag bag, int newLordLevel);
  void updatePVEFightInfo(const gs::TPVERsp& rsp);
  void updateTerritoryFightInfo(gs::TTerritoryFightRsp* rsp);
  void updateEnemyTerritoryFightInfo(gs::TMatcherTerritoryFightRsp* rsp);
  void updateHireInfo(const std::vector<shop::TShopGainSageInfo>& offers, int value,
                      const gs::TGainShowedHeroInfo& shown);

  void unRegisterSkillDataListner(Observer* o);
  void registerEquipDataListner(Observer* o);
  void unRegisterEquipDataListner(Observer* o);
  void registerEquipSellDataListner(Observer* o);
  void unRegisterEquipSellDataListner(Observer* o);
  void registerPveDataListener(Observer* o);
  void unRegisterPveDataListener(Observer* o);
  void registerHeroDataListener(Observer* o);
  void unRegisterHeroDataListener(Observer* o);
  void registerSoulDataListener(Observer* o);
  void unRegisterSoulDataListener(Observer* o);
  void registerShopDataListener(Observer* o);
  void unRegisterShopDataListener(Observer* o);
  void registerMainCityListener(Observer* o);
  void unRegisterMainCityDataListener(Observer* o);
  void registerGroupDataListener(Observer* o);
  void unRegisterGroupDataListener(Observer* o);
  void registerItemsDataListener(Observer* o);
  void unRegisterItemsDataListener(Observer* o);
  void registerLordDataListener(Observer* o);
  void unRegisterLordDataListener(Observer* o);
  void registerHireDataListener(Observer* o);
  void registerPVPDataListener(Observer* o);
  void registerActivityDataListener(Observer* o);
  void unRegisterActivityDataListener(Observer* o);
  void registerDefendDragonDataSource(Observer* o);
  void unRegisterDefendDragonDataSource(Observer* o);
  void registerFriendDataSource(Observer* o);
  void unRegisterFriendDataSource(Observer* o);
  void registerLordPositionDataSource(Observer* o);
  void unRegisterLordPositionDataSource(Observer* o);
  void registerFeedDataSource(Observer* o);
  void unRegisterFeedDataSource(Observer* o);
  void registerHonorDataSource(Observer* o);
  void unRegisterHonorDataSource(Observer* o);

  SkillDataSource<SkillData> skillDataSource;
  EquipDataSource<EquipData> equipDataSource;
  EquipSellDataSource<EquipSellData> equipSellDataSource;
  HeroDataSource<HeroData> heroDataSource;
  SoulDataSource<SoulData> soulDataSource;
  PVEDataSource<PVEData> pveDataSource;
  PVEFightDataSource<PVEFightData> pveFightDataSource;
  PVEFightDataSource<PVEFightData> territoryFightDataSource;
  MainDataSource<MainData> mainCityDataSource;
  GroupDataSource<GroupData> groupDataSource;
  ItemsDataSource<ItemsData> itemsDataSource;
  InboxDataSource<InboxData> inboxDataSource;
  ShopDataSource<ShopData> shopDataSource;
  LordDataSource<LordData> lordDataSource;
  HireDataSource<HireData> hireDataSource;
  EquipDebrisDataSource equipDebrisDataSource;
  PVPDataSource<PVPRankData> pvpDataSource;
  PVPRewardDataSource<PVPRewardData> pvpRewardDataSource;
  ActivityDataSource<ActivityData> activityDataSource;
  DefendDragonDataSource<BloodBattleInitData> defendDragonDataSource;
  FriendDataSource<FriendData> friendDataSource;
  DailyTaskDataSource<DailyTaskData> dailyTaskDataSource;
  LordPositionDataSource<LordPositionData> lordPositionDataSource;
  TerritoryDataSource<TerritoryData> territoryDataSource;
  GiftBagDataSource<GiftBagData> giftBagDataSource;
  FeedDataSource<FeedData> feedDataSource;
  EnemyTerritoryDataSource<EnemyTerritoryData> enemyTerritoryDataSource;
  HonorDataSource<HonorData> honorDataSource;
  ModelManager* modelManager = nullptr;
  std::unique_ptr<gs::TGameLoginUserInfo> gameLoginUserInfo;

 private:
  DataCenter();

  // The lord's attack, defence and troops as the lord model has them.
  void lordAttributes(int out[kLordAttributeCount]);
  // Level bookkeeping of a fight record; true when the lord rose.
  bool levelBookkeeping(PVEFightData& fight, int newLevel, const std::vector<gs::TGameHeroInfo>& heroes);
  void replayScriptStates(const gs::TGameLoginUserInfo& info);

  bool m_destroyQueued = false;
};

}  // namespace zelframe
