#include "client/Scene/DataCenter/DataCenter.h"

#include <utility>
#include <fstream>
#include <iterator>
#include <vector>

#include "client/Protocol/WyzStream.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Formular/FormularUtil.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

unsigned int DataCenter::g_Default_fontColor = 0xffffffff;
unsigned int DataCenter::g_List_Attibute_Name_fontColor = 0xffcae2f4;
unsigned int DataCenter::g_List_Value_Name_fontColor = 0xffa5d500;
unsigned int DataCenter::g_List_Owner_Name_fontColor = 0xff87a2b7;

namespace {

DataCenter* g_dataCenter = nullptr;

const char* const kReplayScriptFile = "AdventureScene_cpp.lua";
const char* const kReplayTable = "AdventureScene";
const char* const kReplayFunction = "execute";
const char* const kReplaySignature = "iis>";
const int kReplayFirstArgument = 0;

// Tags of the optional login fields read below.
const int kLoginTagExInfo = 20;
const int kLoginTagLoginReward = 21;
const int kLoginTagPrestige = 23;
const int kLoginTagSkeyInterval = 27;
const int kLoginTagOthersReward = 29;
const int kLoginTagPopularity = 30;
const int kPveTagStageExtra = 11;
const int kTerritoryTagGoods = 7;
const int kTerritoryTagLevel = 8;
const int kTerritoryTagExperience = 9;

// The purchase limits of an info record: only those the reply carried.
void applyExInfo(MainData& d, const gs::TExInfo& ex) {
  if (ex.received(2)) d.iNowLeftIngotBuyPvpTimes = ex.iNowLeftIngotBuyPvpTimes;
  if (ex.received(3)) d.iNowIngotPvpTimesAmount = ex.iNowIngotPvpTimesAmount;
  if (ex.received(4)) d.iNowLeftIngotBuyForageTimes = ex.iNowLeftIngotBuyForageTimes;
  if (ex.received(5)) d.iNowIngotForageAmount = ex.iNowIngotForageAmount;
  if (ex.received(6)) d.iNowLeftIngotBuyMOrdersTimes = ex.iNowLeftIngotBuyMOrdersTimes;
  if (ex.received(7)) d.iNowIngotMOrdersAmount = ex.iNowIngotMOrdersAmount;
}

}  // namespace

DataCenter* DataCenter::sharedDataCenter() {
  if (!g_dataCenter) g_dataCenter = new DataCenter();
  return g_dataCenter;
}

DataCenter* DataCenter::existingDataCenter() { return g_dataCenter; }

void DataCenter::destroy() {
  DataCenter* dc = g_dataCenter;
  if (!dc || dc->m_destroyQueued) return;
  if (SystemManager::getSystemInstance()) {
    // Stays reachable until the frame's deferred deletion runs.
    dc->m_destroyQueued = true;
    SystemManager::deleteGC(dc);
  } else {
    delete dc;
  }
}

DataCenter::DataCenter() { itemsDataSource.setLordSource(&lordDataSource); }

DataCenter::~DataCenter() {
  // Models unregister from the sources while the sources still stand and
  // while sharedDataCenter() still answers with this object.
  ModelManager::destroyInstance();
  DBSearcher::destroyInstance();
  gameLoginUserInfo.reset();
  modelManager = nullptr;
  if (g_dataCenter == this) g_dataCenter = nullptr;
}

bool DataCenter::initFromLoginFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  gs::TUserLoginRsp rsp;
  try {
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
  } catch (const std::exception&) {
    return false;
  }
  initDataCenter(std::move(rsp.stUserInfo));
  return true;
}

void DataCenter::initDataCenter(gs::TGameLoginUserInfo& info) {
  initDataCenter(gs::TGameLoginUserInfo(info));
}

void DataCenter::initDataCenter(gs::TGameLoginUserInfo&& info) {
  // The record it replaces leaves with the caller's reply, which is deleted
  // after dispatch.
  if (gameLoginUserInfo)
    std::swap(*gameLoginUserInfo, info);
  else
    gameLoginUserInfo.reset(new gs::TGameLoginUserInfo(std::move(info)));
  gs::TGameLoginUserInfo& copy = *gameLoginUserInfo;
  modelManager = ModelManager::sharedInstance();
  updataMainInfo(&copy, copy.stAutoIncreaseGoods);
  updateItemsInfo(copy.vecItemInfo);
  updateGroupInfo(copy.vecUserBattle);
  updateEquipInfoList(copy.vecEquipmentInfo);
  updateSkillInfoList(copy.vecGameSkill);
  updateHeroInfoList(copy.vecGameHerosInfo);
  updateSoulInfoList(copy.vecSoul);
  // A login without the purchase record keeps the held one.
  updateLordInfo(copy.stCustomHeroInfo, copy.received(kLoginTagExInfo) ? &copy.stExInfo : nullptr);
  updateActivityInfo(copy.vecActivityMsg);
  updateEquipDebrisInfoList(copy.vecEquipDebris);
  replayScriptStates(copy);
}

void DataCenter::replayScriptStates(const gs::TGameLoginUserInfo& info) {
  ZCScriptEngineProtocol* engine = zcScriptEngine();
  if (!engine || engine->executeScriptFile(kReplayScriptFile) != 0) return;
  FormularScriptState* state = FormularUtil::defaultState();
  if (!state) return;
  for (const gs::TLuaStatusInfo& s : info.vecLuaStatusInfo) {
    FormularUtil::call_table_func_va(state, kReplayTable, kReplayFunction, kReplaySignature,
                                     kReplayFirstArgument, s.iLuaOperSource, s.sLuaJsonStatusInfo.c_str());
  }
}

void DataCenter::updataMainInfo(gs::TGameLoginUserInfo* info, const gs::TAutoIncreaseGoods& goods) {
  MainData d = mainCityDataSource.getData();
  if (info) {
    d.sName = info->sName;
    d.iIngotLeftAmount = info->iIngotLeftAmount;
    d.iVIPLevel = info->iVIPLevel;
    d.iVIPProgress = info->iVIPProgress;
    d.iIdentity = info->iIdentity;
    d.iLevel = info->iLevel;
    d.iExperienceValue = info->iExperienceValue;
    d.iSilverBalance = info->iSilverBalance;
    // Optional fields: what the reply did not carry keeps its held value.
    if (info->received(kLoginTagPrestige)) d.iPrestigeCount = info->iPrestigeCount;
    if (info->received(kLoginTagSkeyInterval)) d.iSkeyRefreshIntervalSecs = info->iSkeyRefreshIntervalSecs;
    if (info->received(kLoginTagExInfo)) applyExInfo(d, info->stExInfo);
    if (info->received(kLoginTagLoginReward)) d.tLoginReward = info->stLoginReward;
    if (info->received(kLoginTagOthersReward)) d.tLoginOthersReward.mergeFrom(info->stLoginOthersReward);
    if (info->received(kLoginTagPopularity)) d.iPopularityCount = info->iParam30;
  }
  d.tAutoIncreaseGoods = goods;
  mainCityDataSource.setData(d);
}

void DataCenter::updateItemsInfo(const std::vector<gs::TUserItemInfo>& items) {
  ItemsData& d = itemsDataSource.getData();
  d.vecItems = items;
  d.vecItemBriefCfgInfo.clear();
  d.vecItemsDetail.clear();
  itemsDataSource.notifyObservers(nullptr);
}

void DataCenter::updateGroupInfo(const std::vector<gs::TUserBattle>& group) {
  groupDataSource.getData().vecGroupInfo = group;
  groupDataSource.notifyObservers(nullptr);
}

void DataCenter::updateEquipInfoList(const std::vector<gs::TEquipmentInfo>& list) {
  equipDataSource.getData().vecEquipSimpleInfo = list;
  equipDataSource.notifyObservers(nullptr);
}

void DataCenter::updateSkillInfoList(const std::vector<gs::TGameSkill>& list) {
  skillDataSource.getData().vecSkillSimpleInfo = list;
  skillDataSource.notifyObservers(nullptr);
}

void DataCenter::updateHeroInfoList(const std::vector<gs::TGameHeroInfo>& list) {
  heroDataSource.getData().vecGameHerosInfo = list;
  heroDataSource.notifyObservers(nullptr);
}

void DataCenter::updateSoulInfoList(const std::vector<gs::TUserHeroSoul>& list) {
  soulDataSource.getData().vecSoul = list;
  soulDataSource.notifyObservers(nullptr);
}

void DataCenter::updateLordInfo(const gs::TCustomHeroInfo& hero, gs::TExInfo* ex) {
  LordData& d = lordDataSource.getData();
  d.customHeroInfo = hero;
  if (ex) d.tExInfo = *ex;
  lordDataSource.notifyObservers(nullptr);
}

void DataCenter::updateLordName(const std::string& name) {
  MainData d = mainCityDataSource.getData();
  d.sName = name;
  mainCityDataSource.setData(d);
}

void DataCenter::updateActivityInfo(const std::vector<gs::TActivityMsg>& list) {
  activityDataSource.getData().vecActivityMsg = list;
  activityDataSource.notifyObservers(nullptr);
}

void DataCenter::updateEquipDebrisInfoList(const std::vector<gs::TUserEquipDebris>& list) {
  equipDebrisDataSource.getData() = list;
  equipDebrisDataSource.notifyObservers(nullptr);
}

void DataCenter::handleRewardBag(gs::TRewardBag bag, int newLordLevel) {
  if (!bag.vecEquip.empty()) {
    equipDataSource.addData(bag.vecEquip, true);
  } else if (mainCityDataSource.getData().iLevel < newLordLevel) {
    equipDataSource.notifyLordLvlUpgrade(true);
  }
  if (!bag.vecSkill.empty()) skillDataSource.addData(bag.vecSkill, true);
  if (!bag.vecSoul.empty()) soulDataSource.addData(bag.vecSoul);
  if (!bag.vecGeneral.empty()) heroDataSource.addData(bag.vecGeneral, HERODATASOURCE_NOTIFY_NONE);
  if (!bag.vecItem.empty()) itemsDataSource.addData(bag.vecItem, true);
  if (!bag.vecEquipDebris.empty()) equipDebrisDataSource.addData(bag.vecEquipDebris, true);
}

void DataCenter::lordAttributes(int out[kLordAttributeCount]) {
  out[ATTACK_ATTRIBUTE] = out[DEFFENCE_ATTRIBUTE] = out[BLOOD_ATTRIBUTE] = 0;
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  if (!lord) return;
  const TLordParam& p = lord->getLordParam();
  out[ATTACK_ATTRIBUTE] = p.iAttackValue;
  out[DEFFENCE_ATTRIBUTE] = p.iDefenseValue;
  out[BLOOD_ATTRIBUTE] = p.iLeadTroopsValue;
}

bool DataCenter::levelBookkeeping(PVEFightData& fight, int newLevel,
                                  const std::vector<gs::TGameHeroInfo>& heroes) {
  const int before = mainCityDataSource.getData().iLevel;
  fight.levelUpHero.clear();
  fight.lordLevel = fight.lordUpgradeLevel = before;
  lordAttributes(fight.lordAttributeArr);
  lordAttributes(fight.lordUpgradeAttributeArr);
  bool lordRose = false;
  if (before < newLevel) {
    fight.levelUpHero.push_back(kLordHeroId);
    fight.lordUpgradeLevel = newLevel;
    lordRose = true;
  }
  for (const gs::TGameHeroInfo& h : heroes) {
    // A reply hero the player does not hold is passed over.
    const gs::TGameHeroInfo* held = heroDataSource.findHero(h.iID);
    if (held && held->iLevel < h.iLevel) fight.levelUpHero.push_back(h.iID);
  }
  if (!heroes.empty()) heroDataSource.updateData(heroes);
  return lordRose;
}

void DataCenter::updatePVEFightInfo(const gs::TPVERsp& rsp) {
  // A failed reply carries no fight: its default stage and level would
  // overwrite the held progress and main record.
  if (rsp.iReturn != 0) return;
  PVEFightData fight;
  fight.questId = pveFightDataSource.getData().questId;
  fight.pveFightData = rsp;
  pveFightDataSource.setData(fight);
  handleRewardBag(rsp.stRewardBag, rsp.iLevel);
  const bool rose = levelBookkeeping(pveFightDataSource.getData(), rsp.iLevel, rsp.vecGameHerosInfo);
  MainData& m = mainCityDataSource.getData();
  m.iLevel = rsp.iLevel;
  m.iExperienceValue = rsp.iExperienceValue;
  m.iSilverBalance = rsp.iSilverBalance;
  m.tAutoIncreaseGoods = rsp.stAutoIncreaseGoods;
  mainCityDataSource.notifyObservers(nullptr);
  if (rose) lordAttributes(pveFightDataSource.getData().lordUpgradeAttributeArr);
  // Tag 11 is optional: an absent one keeps the held value.
  const int value =
      rsp.received(kPveTagStageExtra) ? rsp.iStageExtra : pveDataSource.getData().iLastUpdateValue;
  pveDataSource.updateData(rsp.stPVEMonsterInfo, value);
}

void DataCenter::updateTerritoryFightInfo(gs::TTerritoryFightRsp* rsp) {
  if (!rsp) return;
  PVEFightData empty;
  territoryFightDataSource.setData(empty);
  // The level, experience and goods are optional: an absent one keeps the
  // held value instead of zeroing it (and a missing level is no level-up).
  const int held = mainCityDataSource.getData().iLevel;
  const int newLevel = rsp->received(kTerritoryTagLevel) ? rsp->iParam8 : held;
  handleRewardBag(rsp->stRewardBag, newLevel);
  handleRewardBag(rsp->stRewardBag2, newLevel);
  const bool rose = levelBookkeeping(territoryFightDataSource.getData(), newLevel, rsp->vecGeneral);
  MainData& m = mainCityDataSource.getData();
  m.iLevel = newLevel;
  if (rsp->received(kTerritoryTagExperience)) m.iExperienceValue = rsp->iParam9;
  m.iSilverBalance = rsp->iParam4;
  if (rsp->received(kTerritoryTagGoods)) m.tAutoIncreaseGoods = rsp->stAutoIncreaseGoods;
  mainCityDataSource.notifyObservers(nullptr);
  mainCityDataSource.updatePopularityCount(rsp->iParam5);
  if (rose) lordAttributes(territoryFightDataSource.getData().lordUpgradeAttributeArr);
  territoryDataSource.updateData(rsp);
}

void DataCenter::updateEnemyTerritoryFightInfo(gs::TMatcherTerritoryFightRsp* rsp) {
  if (!rsp) return;
  PVEFightData empty;
  territoryFightDataSource.setData(empty);
  handleRewardBag(rsp->stRewardBag, mainCityDataSource.getData().iLevel);
  mainCityDataSource.getData().iSilverBalance = rsp->iParam3;
  mainCityDataSource.notifyObservers(nullptr);
  territoryDataSource.updateHornor(rsp->iParam4);
  territoryDataSource.updateTroops(rsp->iParam6);
  enemyTerritoryDataSource.updateData(rsp);
}

void DataCenter::updateHireInfo(const std::vector<shop::TShopGainSageInfo>& offers, int value,
                                const gs::TGainShowedHeroInfo& shown) {
  HireData& d = hireDataSource.getData();
  d.vecShopGainSageInfo = offers;
  d.iHireValue = value;
  d.tShowedHeroInfo = shown;
  hireDataSource.notifyObservers(nullptr);
}

// ---- observer registration ----
#define ZEL_DC_REGISTER(name, source) \
  void DataCenter::name(Observer* o) { source.addObserver(o); }
#define ZEL_DC_UNREGISTER(name, source) \
  void DataCenter::name(Observer* o) { source.removeObserver(o); }

ZEL_DC_UNREGISTER(unRegisterSkillDataListner, skillDataSource)
ZEL_DC_REGISTER(registerEquipDataListner, equipDataSource)
ZEL_DC_UNREGISTER(unRegisterEquipDataListner, equipDataSource)
ZEL_DC_REGISTER(registerEquipSellDataListner, equipSellDataSource)
ZEL_DC_UNREGISTER(unRegisterEquipSellDataListner, equipSellDataSource)
ZEL_DC_REGISTER(registerPveDataListener, pveDataSource)
ZEL_DC_UNREGISTER(unRegisterPveDataListener, pveDataSource)
ZEL_DC_REGISTER(registerHeroDataListener, heroDataSource)
ZEL_DC_UNREGISTER(unRegisterHeroDataListener, heroDataSource)
ZEL_DC_REGISTER(registerSoulDataListener, soulDataSource)
ZEL_DC_UNREGISTER(unRegisterSoulDataListener, soulDataSource)
ZEL_DC_REGISTER(registerShopDataListener, shopDataSource)
ZEL_DC_UNREGISTER(unRegisterShopDataListener, shopDataSource)
ZEL_DC_REGISTER(registerMainCityListener, mainCityDataSource)
ZEL_DC_UNREGISTER(unRegisterMainCityDataListener, mainCityDataSource)
ZEL_DC_REGISTER(registerGroupDataListener, groupDataSource)
ZEL_DC_UNREGISTER(unRegisterGroupDataListener, groupDataSource)
ZEL_DC_REGISTER(registerItemsDataListener, itemsDataSource)
ZEL_DC_UNREGISTER(unRegisterItemsDataListener, itemsDataSource)
ZEL_DC_REGISTER(registerLordDataListener, lordDataSource)
ZEL_DC_UNREGISTER(unRegisterLordDataListener, lordDataSource)
ZEL_DC_REGISTER(registerHireDataListener, hireDataSource)
ZEL_DC_REGISTER(registerPVPDataListener, pvpDataSource)
ZEL_DC_REGISTER(registerActivityDataListener, activityDataSource)
ZEL_DC_UNREGISTER(unRegisterActivityDataListener, activityDataSource)
ZEL_DC_REGISTER(registerDefendDragonDataSource, defendDragonDataSource)
ZEL_DC_UNREGISTER(unRegisterDefendDragonDataSource, defendDragonDataSource)
ZEL_DC_REGISTER(registerFriendDataSource, friendDataSource)
ZEL_DC_UNREGISTER(unRegisterFriendDataSource, friendDataSource)
ZEL_DC_REGISTER(registerLordPositionDataSource, lordPositionDataSource)
ZEL_DC_UNREGISTER(unRegisterLordPositionDataSource, lordPositionDataSource)
ZEL_DC_REGISTER(registerFeedDataSource, feedDataSource)
ZEL_DC_UNREGISTER(unRegisterFeedDataSource, feedDataSource)
ZEL_DC_REGISTER(registerHonorDataSource, honorDataSource)
ZEL_DC_UNREGISTER(unRegisterHonorDataSource, honorDataSource)

#undef ZEL_DC_REGISTER
#undef ZEL_DC_UNREGISTER

}  // namespace zelframe
