#include "client/Scene/DataCenter/DataSources.h"

#include <algorithm>
#include <unordered_set>

#include "client/Scene/DBSearcher/DBSearcher.h"

namespace zelframe {

namespace {

const int kProgressTagExtra = 3;

template <typename V, typename E>
bool holdsId(const V& list, const E& e) {
  for (const auto& x : list) {
    if (x.iID == e.iID) return true;
  }
  return false;
}

template <typename V>
void removeHeldIds(V& held, const std::vector<int>& ids) {
  for (int id : ids) {
    for (auto it = held.begin(); it != held.end(); ++it) {
      if (it->iID != id) continue;
      held.erase(it);
      break;
    }
  }
}

template <typename V, typename L>
void overwriteHeld(V& held, const L& list) {
  for (const auto& e : list) {
    for (auto& h : held) {
      if (h.iID != e.iID) continue;
      h = e;
      break;
    }
  }
}

}  // namespace

template <typename T>
void EquipDataSource<T>::addData(const std::vector<gs::TEquipmentInfo>& list, bool notify) {
  auto& held = this->m_data.vecEquipSimpleInfo;
  for (const auto& e : list) {
    if (!holdsId(held, e)) held.push_back(e);
  }
  if (notify) this->notifyObservers(nullptr);
}

template <typename T>
void EquipDataSource<T>::notifyLordLvlUpgrade(bool notify) {
  if (notify) notifyWithId(*this, UPDATE_LORD_LEVEL);
}

template <typename T>
void EquipDataSource<T>::removeData(const std::vector<int>& ids, bool notify) {
  removeHeldIds(this->m_data.vecEquipSimpleInfo, ids);
  if (notify) this->notifyObservers(nullptr);
}

template <typename T>
void EquipDataSource<T>::updateData(const std::vector<gs::TEquipmentInfo>& list, bool notify,
                                    ObserverParam* param) {
  overwriteHeld(this->m_data.vecEquipSimpleInfo, list);
  if (notify) this->notifyObservers(param);
}

template <typename T>
gs::TEquipmentInfo* EquipDataSource<T>::getEquipInfoById(int id) {
  auto& held = this->m_data.vecEquipSimpleInfo;
  auto it = std::find_if(held.begin(), held.end(), EquipFinder{id});
  return it == held.end() ? nullptr : &*it;
}

template <typename T>
gs::TGameSkill* SkillDataSource<T>::getSkillInfoById(int id) {
  for (auto& s : this->m_data.vecSkillSimpleInfo) {
    if (s.iID == id) return &s;
  }
  return nullptr;
}

template <typename T>
void SkillDataSource<T>::addData(const std::vector<gs::TGameSkill>& list, bool notify) {
  auto& held = this->m_data.vecSkillSimpleInfo;
  for (const auto& s : list) {
    if (!holdsId(held, s)) held.push_back(s);
  }
  if (notify) this->notifyObservers(nullptr);
}

template <typename T>
void SkillDataSource<T>::removeData(const std::vector<int>& ids, bool notify) {
  removeHeldIds(this->m_data.vecSkillSimpleInfo, ids);
  if (notify) this->notifyObservers(nullptr);
}

template <typename T>
void SkillDataSource<T>::updateData(const std::vector<gs::TGameSkill>& list, bool notify,
                                    ObserverParam* param) {
  overwriteHeld(this->m_data.vecSkillSimpleInfo, list);
  if (notify) this->notifyObservers(param);
}

template <typename T>
void SoulDataSource<T>::updateData(const std::vector<gs::TUserHeroSoul>& list) {
  auto& held = this->m_data.vecSoul;
  for (const auto& s : list) {
    auto it = std::find_if(held.begin(), held.end(), SoulFinder{s.iSoulID});
    if (it != held.end()) it->iCount = s.iCount;
  }
  postChange<SoulsChanged>(*this, 0, {nullptr, nullptr, &list});
}

template <typename T>
void SoulDataSource<T>::removeData(const std::vector<gs::TUserHeroSoul>& list) {
  auto& held = this->m_data.vecSoul;
  for (const auto& s : list) {
    auto it = std::find_if(held.begin(), held.end(), SoulFinder{s.iSoulID});
    if (it != held.end()) held.erase(it);
  }
  postChange<SoulsChanged>(*this, 0, {nullptr, &list, nullptr});
}

template <typename T>
void SoulDataSource<T>::addData(const std::vector<gs::TUserHeroSoul>& list) {
  auto& held = this->m_data.vecSoul;
  for (const auto& s : list) {
    bool found = false;
    for (auto& h : held) {
      if (h.iSoulID == s.iSoulID) {
        h.iCount += s.iCount;
        found = true;
        break;
      }
    }
    if (!found) held.push_back(s);
  }
  postChange<SoulsChanged>(*this, 0, {&list, nullptr, nullptr});
}

template <typename T>
void HeroDataSource<T>::addData(const std::vector<gs::TGameHeroInfo>& list, HERODATASOURCE_NOTIFY kind) {
  auto& held = this->m_data.vecGameHerosInfo;
  held.insert(held.end(), list.begin(), list.end());
  postChange<HeroesChanged>(*this, kind, {&list, nullptr, nullptr});
}

template <typename T>
gs::TGameHeroInfo* HeroDataSource<T>::findHero(int id) {
  for (auto& h : this->m_data.vecGameHerosInfo) {
    if (h.iID == id) return &h;
  }
  return nullptr;
}

template <typename T>
void HeroDataSource<T>::updateData(const std::vector<gs::TGameHeroInfo>& list) {
  for (const auto& h : list) {
    // A reply hero without its buff map keeps the held buffs.
    if (gs::TGameHeroInfo* held = findHero(h.iID)) held->mergeFrom(h);
  }
  postChange<HeroesChanged>(*this, 0, {nullptr, nullptr, &list});
}

template <typename T>
void HeroDataSource<T>::apply(const Change<HeroesChanged>& change) {
  auto& held = this->m_data.vecGameHerosInfo;
  if (change.added) held.insert(held.end(), change.added->begin(), change.added->end());
  if (change.removed) {
    for (const auto& g : *change.removed) {
      for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->iID != g.iID) continue;
        held.erase(it);
        break;
      }
    }
  }
  if (change.updated) {
    for (const auto& h : *change.updated) {
      if (gs::TGameHeroInfo* mine = findHero(h.iID)) mine->mergeFrom(h);
    }
  }
}

template <typename T>
void HeroDataSource<T>::update(const Change<HeroesChanged>& change) {
  apply(change);
  postChange<HeroesChanged>(*this, 0, change);
}

template <typename T>
void HeroDataSource<T>::update(ObserverParam* param) {
  if (!param) {
    this->notifyObservers(nullptr);
    return;
  }
  apply(noticeChange<HeroesChanged>(param));
  param->bUpdateAll = false;
  this->notifyObservers(param);
}

template <typename T>
void HeroDataSource<T>::removeData(const std::vector<gs::TGameHeroInfo>& list) {
  auto& held = this->m_data.vecGameHerosInfo;
  for (const auto& h : list) {
    auto it = std::find_if(held.begin(), held.end(), HeroFinder{h.iID});
    if (it != held.end()) held.erase(it);
  }
  postChange<HeroesChanged>(*this, 0, {nullptr, &list, nullptr});
}

template <typename T>
std::vector<int> HeroDataSource<T>::getBuffIds(int heroId, int key) {
  if (heroId <= 0) return {};
  const gs::TGameHeroInfo* hero = findHero(heroId);
  if (!hero) return {};
  auto entry = hero->mapBuff.find(key);
  if (entry == hero->mapBuff.end()) return {};
  return std::vector<int>(entry->second.begin(), entry->second.end());
}

template <typename T>
void HeroDataSource<T>::addBuffIds(int heroId, int key, std::vector<int>& ids) {
  if (heroId <= 0) return;
  gs::TGameHeroInfo* hero = findHero(heroId);
  if (!hero) return;
  hero->mapBuff[key].assign(ids.begin(), ids.end());
  this->notifyObservers(nullptr);
}

template <typename T>
void HeroDataSource<T>::removeBuffIds(int heroId, int key) {
  if (heroId < 1) return;
  gs::TGameHeroInfo* hero = findHero(heroId);
  if (!hero) return;
  hero->mapBuff.erase(key);
  this->notifyObservers(nullptr);
}

template <typename T>
void EquipSellDataSource<T>::updateData(const std::vector<int>& ids,
                                        const std::vector<shop::TUserCurrencyInfo>& currencies, bool notify,
                                        ObserverParam* param) {
  this->m_data.vecIDs = ids;
  this->m_data.vecUserCurrencyInfo = currencies;
  if (notify) this->notifyObservers(param);
}

template <typename T>
void ShopDataSource<T>::updateShopInfo(const std::vector<gs::TShopGoodsInfo>& goods,
                                       const std::vector<gs::TShopGoodsInfo>& vipGifts, bool notify) {
  this->m_data.vecShopGoodsInfo = goods;
  this->m_data.vecShopVipGiftsInfo = vipGifts;
  if (notify) this->notifyObservers(nullptr);
}

template <typename T>
void PVEDataSource<T>::updateData(const gs::TPVEMonsterInfo& info, int value) {
  gs::TBigGapPVEInfo& chapter = this->m_data.pveProgress[info.iChapterID];
  gs::TPVEMonsterInfo& stage = chapter.mapPVEMonsterInfo[info.iStageID];
  stage = info;
  this->m_data.iLastUpdateValue = value;
  post<PVEStageChanged>(*this, stage);
}

template <typename T>
bool PVEDataSource<T>::updateProgress(const gs::TPVEProgressRsp& rsp) {
  if (rsp.iReturn != 0) return false;
  this->m_data.pveProgress = rsp.mapBigGapPVEInfo;
  // Tag 3 (the special boss stages' state) is optional: an absent one
  // keeps the held value.
  if (rsp.received(kProgressTagExtra)) this->m_data.iLastUpdateValue = rsp.iProgressExtra;
  this->notifyObservers(nullptr);
  return true;
}

template <typename T>
void MainDataSource<T>::updatePopularityCount(int count) {
  this->m_data.iPopularityCount = count;
  notifyWithId(*this, 2);
}

template <typename T>
void MainDataSource<T>::updateVipDynamicInfo(const shop::TVipDynamicInfo& info) {
  T& d = this->m_data;
  d.tVipDynamicInfo = info;
  d.iNowLeftIngotBuyPvpTimes = info.iNowLeftIngotBuyPvpTimes;
  d.iNowIngotPvpTimesAmount = info.iNowIngotPvpTimesAmount;
  d.iNowLeftIngotBuyForageTimes = info.iNowLeftIngotBuyForageTimes;
  d.iNowIngotForageAmount = info.iNowIngotForageAmount;
  d.iNowLeftIngotBuyMOrdersTimes = info.iNowLeftIngotBuyMOrdersTimes;
  d.iNowIngotMOrdersAmount = info.iNowIngotMOrdersAmount;
  d.iNowLeftIngotBuyOtherTimes = info.iNowLeftIngotBuyOtherTimes;
  d.iNowIngotOtherAmount = info.iNowIngotOtherAmount;
}

template <typename T>
void ItemsDataSource<T>::addData(const std::vector<gs::TUserItemInfo>& list, bool notify) {
  auto& held = this->m_data.vecItems;
  bool washed = false, kept = list.empty();
  for (const auto& it : list) {
    if (m_lord && it.iItemID == kWashCapsItem) {
      m_lord->getData().customHeroInfo.iWashCapsCount += it.iCount;
      washed = true;
      continue;
    }
    kept = true;
    bool found = false;
    for (auto& h : held) {
      if (h.iItemID == it.iItemID) {
        h.iCount += it.iCount;
        found = true;
        break;
      }
    }
    if (!found) held.push_back(it);
  }
  if (notify && washed) m_lord->notifyObservers(nullptr);
  if (notify && kept) this->notifyObservers(nullptr);
}

template <typename T>
void ItemsDataSource<T>::updateData(const std::vector<gs::TUserItemInfo>& list, bool notify) {
  for (const auto& it : list)
    for (auto& h : this->m_data.vecItems)
      if (h.iItemID == it.iItemID) {
        h = it;
        break;
      }
  if (notify) this->notifyObservers(nullptr);
}

namespace {

void putCity(std::map<int, TerritoryComm::TCityGroup>& groups, const TerritoryComm::TCity& city) {
  TerritoryComm::TCityGroup& g = groups[city.iGroupID];
  g.iGroupID = city.iGroupID;
  g.mapCity[city.iCityID] = city;
}

// Garrison states (tag 1) and the cancel push's operation.
const int kGarrisonStateFree = 1;
const int kGarrisonStateUpdate = 2;
const int kCancelOpReset = 1;

GameFriendSvrComm::TGarrisonCityInfo* findGarrison(std::vector<GameFriendSvrComm::TGarrisonCityInfo>& list,
                                                   int cityId) {
  for (auto& g : list) {
    if (g.iParam0 == cityId) return &g;
  }
  return nullptr;
}

// A garrison place given back: free, with no friend in it.
void freeGarrison(GameFriendSvrComm::TGarrisonCityInfo& g) {
  g.iParam1 = kGarrisonStateFree;
  g.iParam2 = 0;
  g.iParam3 = 0;
  g.iParam4 = 0;
  g.sParam5.clear();
  g.sParam6.clear();
}

}  // namespace

template <typename T>
void TerritoryDataSource<T>::updateData(const gs::TTerritoryFightRsp* rsp) {
  if (!rsp) return;
  if (rsp->stFightSequence.iWin == 0) putCity(this->m_data.mapCityGroup, rsp->stCity);
  this->m_data.tLastFightRsp = *rsp;
  notifyWithId(*this, kNotifyFight);
}

template <typename T>
void TerritoryDataSource<T>::updateHornor(int honor) {
  this->m_data.iHonor = honor;
  notifyWithId(*this, kNotifyHonor);
}

template <typename T>
void TerritoryDataSource<T>::updateTroops(int troops) {
  this->m_data.iTroops = troops;
  notifyWithId(*this, kNotifyTroops);
}

template <typename T>
void TerritoryDataSource<T>::updateData(const TerritoryClient::TGarrisonFriendCityPushRsp* push) {
  if (!push) return;
  GameFriendSvrComm::TGarrisonCityInfo pushed = push->stGarrisonCityInfo;
  if (pushed.iParam1 == kGarrisonStateUpdate) {
    GameFriendSvrComm::TGarrisonCityInfo* held = findGarrison(this->m_data.vecGarrisonCity, pushed.iParam0);
    if (!held) return;
    *held = pushed;
  }
  post<TerritoryFriendGarrison>(*this, pushed);
}

template <typename T>
void TerritoryDataSource<T>::updateData(const TerritoryClient::TCancelGarrisonCityPushRsp* push) {
  if (!push) return;
  if (push->iOpType == kCancelOpReset) {
    GameFriendSvrComm::TGarrisonCityInfo* held = findGarrison(this->m_data.vecGarrisonCity, push->iCityID);
    if (!held) return;
    freeGarrison(*held);
    held->iParam7 = 0;
  }
  post<TerritoryCancelGarrison>(*this, *push);
}

template <typename T>
void TerritoryDataSource<T>::updateReward(const std::vector<TerritoryClient::TRewardInspectClient>* list) {
  if (list) {
    this->m_data.vecRewardInspect = *list;
  } else {
    this->m_data.vecRewardInspect.clear();
  }
  notifyWithId(*this, kNotifyReward);
}

template <typename T>
void TerritoryDataSource<T>::updateTerritoryTwentyFourRefreshInfo(const gs::TCrossDayDynamicInfo& info) {
  this->m_data.iLeftFreePayTaxesCount = info.iParam0;
  this->m_data.iTroops = info.iParam4;
  notifyWithId(*this, kNotifyTwentyFourRefresh);
}

template <typename T>
void TerritoryDataSource<T>::updateData(const TerritoryClient::TGetTerritoryProgressRsp* rsp) {
  if (!rsp) return;
  T& d = this->m_data;
  d.mapCityGroup = rsp->mapCityGroup;
  d.vecRewardInspect = rsp->vecRewardInspect;
  d.vecUpgradeCity = rsp->vecUpgradeCity;
  d.vecGarrisonCity = rsp->vecGarrisonCityInfo;
  d.iLeftFreePayTaxesCount = rsp->stPayTaxesInfo.iLeftFreePayTaxesCount;
  d.tPayTaxesInfo = rsp->stPayTaxesInfo;
  d.iHonor = rsp->iParam8;
  d.iHonorRefreshPrice = rsp->iParam7;
  d.iTroops = rsp->iParam10;
  notifyWithId(*this, kNotifyProgress);
}

template <typename T>
void TerritoryDataSource<T>::updateUpgradeData(const std::vector<TerritoryComm::TUpgradeCity>& list) {
  std::vector<TerritoryComm::TUpgradeCity>& held = this->m_data.vecUpgradeCity;
  for (const auto& u : list) {
    bool replaced = false;
    for (auto& h : held) {
      if (h.iCityID == u.iCityID) {
        h = u;
        replaced = true;
        break;
      }
    }
    if (!replaced) held.push_back(u);
  }
  this->notifyObservers(nullptr);
}

template <typename T>
void TerritoryDataSource<T>::updateCancelUpgradeData(const std::vector<int>& cityIds,
                                                     const TerritoryComm::TCity* city) {
  std::vector<TerritoryComm::TUpgradeCity>& held = this->m_data.vecUpgradeCity;
  for (int id : cityIds) {
    for (auto it = held.begin(); it != held.end(); ++it) {
      if (it->iCityID == id) {
        held.erase(it);
        break;
      }
    }
  }
  if (city) {
    if (TerritoryComm::TCity* found = searchCityFromMap(city->iCityID)) *found = *city;
  }
  this->notifyObservers(nullptr);
}

template <typename T>
void TerritoryDataSource<T>::updateLeftFreePayTaxesCount(int count) {
  this->m_data.iLeftFreePayTaxesCount = count;
  notifyWithId(*this, kNotifyFreePayTaxesCount);
}

template <typename T>
void TerritoryDataSource<T>::updatePayTaxesInfo(int collected, int paidWithIngots) {
  this->m_data.iCollectedSilver = collected;
  this->m_data.iPaidWithIngots = paidWithIngots;
  notifyWithId(*this, kNotifyPayTaxes);
}

template <typename T>
void TerritoryDataSource<T>::updateGetNowCityCanTaxes(
    const std::vector<TerritoryClient::TNowCityCanPayTaxesInfo>& list) {
  T& d = this->m_data;
  d.vecCanPayTaxes = list;
  for (auto& group : d.mapCityGroup) {
    for (auto& entry : group.second.mapCity) {
      int silver = 0;
      for (const auto& t : list) {
        if (t.iCityID == entry.second.iCityID) {
          silver = t.iCanPayTaxes;
          break;
        }
      }
      entry.second.iCanPayTaxes = silver;
    }
  }
  notifyWithId(*this, kNotifyCityTaxes);
}

template <typename T>
void TerritoryDataSource<T>::updateUpgradeConfirm(const TerritoryClient::TUpgradeCityConfirmRsp& rsp) {
  std::vector<TerritoryComm::TUpgradeCity>& held = this->m_data.vecUpgradeCity;
  if (rsp.bUpgradeFinished) {
    for (auto it = held.begin(); it != held.end(); ++it) {
      if (it->iCityID == rsp.stCity.iCityID) {
        held.erase(it);
        break;
      }
    }
    if (TerritoryComm::TCity* found = searchCityFromMap(rsp.stCity.iCityID)) *found = rsp.stCity;
    post<TerritoryUpgradeFinished>(*this, rsp.stCity);
    return;
  }
  for (auto& h : held) {
    if (h.iCityID == rsp.stUpgradeCity.iCityID) {
      h = rsp.stUpgradeCity;
      break;
    }
  }
  this->notifyObservers(nullptr);
}

template <typename T>
void TerritoryDataSource<T>::updateData(const TerritoryClient::TAskFriendsGarrisonRsp* rsp) {
  if (!rsp) return;
  std::vector<GameFriendSvrComm::TGarrisonCityInfo>& list = this->m_data.vecGarrisonCity;
  if (rsp->iOpType == 0) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->iParam0 == rsp->iCityID) {
        list.erase(it);
        break;
      }
    }
  } else if (rsp->iOpType == kGarrisonStateFree) {
    if (GameFriendSvrComm::TGarrisonCityInfo* held = findGarrison(list, rsp->iCityID)) {
      freeGarrison(*held);
    } else {
      GameFriendSvrComm::TGarrisonCityInfo fresh;
      fresh.iParam0 = rsp->iCityID;
      fresh.iParam1 = kGarrisonStateFree;
      list.push_back(fresh);
    }
  }
  GameFriendSvrComm::TGarrisonCityInfo told;
  told.iParam0 = rsp->iCityID;
  told.iParam1 = rsp->iOpType;
  post<TerritoryGarrisonState>(*this, told);
}

template <typename T>
TerritoryComm::TCity* TerritoryDataSource<T>::searchCityFromMap(int cityId) {
  for (auto& group : this->m_data.mapCityGroup) {
    auto it = group.second.mapCity.find(cityId);
    if (it != group.second.mapCity.end()) return &it->second;
  }
  return nullptr;
}

template <typename T>
void DailyTaskDataSource<T>::updateGetInfoData(const gs::TDailyQuestGetMsgRsp& rsp) {
  T& d = this->m_data;
  d.iValue = rsp.iParam1;
  d.vecTaskInfo = rsp.vecTaskInfo;
  d.vecRewardInfo = rsp.vecRewardInfo;
  this->notifyObservers(nullptr);
}

template <typename T>
void DailyTaskDataSource<T>::updataGetRewardData(const gs::TDailyQuestGetRewardRsp& rsp) {
  for (gs::TDailyQuestRewardInfo& r : this->m_data.vecRewardInfo) {
    if (r.iParam0 != rsp.stRewardInfo.iParam0) continue;
    r = rsp.stRewardInfo;
    break;
  }
  this->notifyObservers(nullptr);
}

template <typename T>
void DailyTaskDataSource<T>::updataPushData(const gs::TDailyQuestFinishTaskRsp& pushed) {
  T& d = this->m_data;
  d.iValue = pushed.iParam1;
  for (gs::TDailyQuestTaskInfo& t : d.vecTaskInfo) {
    if (t.iTaskID != pushed.stTaskInfo.iTaskID) continue;
    t = pushed.stTaskInfo;
    break;
  }
  this->notifyObservers(nullptr);
}

template <typename T>
void LordPositionDataSource<T>::updateData(const gs::TOfficialPositionShowMsgRsp& rsp, bool notify) {
  this->m_data.mapPositionInfo = rsp.mapPosition;
  if (notify) notifyWithId(*this, kNotifyShow);
}

template <typename T>
void LordPositionDataSource<T>::updateData(const gs::TOfficialPositionDesignatedRsp& rsp, bool notify) {
  T& d = this->m_data;
  for (const auto& changed : rsp.mapPosition) d.mapPositionInfo[changed.first] = changed.second;
  d.iValue = rsp.iReleasedGHeroID;
  d.mapDesignatedInfo = rsp.mapPosition;
  if (notify) notifyWithId(*this, kNotifyDesignated);
}

template <typename T>
void GiftBagDataSource<T>::updateTGiftPacksShowMsgRsp(const gs::TGiftPacksShowMsgRsp& rsp) {
  T& d = this->m_data;
  d.iParam1 = rsp.iParam1;
  d.iParam2 = rsp.iParam2;
  d.iParam3 = rsp.iParam3;
  d.bParam4 = rsp.bParam4;
  d.mapGiftPacks1 = rsp.mapGiftPacks1;
  d.mapGiftPacks2 = rsp.mapGiftPacks2;
  d.mapGiftPacks3 = rsp.mapGiftPacks3;
  notifyWithId(*this, 0);
}

template <typename T>
void GiftBagDataSource<T>::updateTGiftPacksGetRewardRsp(const gs::TGiftPacksGetRewardRsp& rsp) {
  T& d = this->m_data;
  std::map<int, gs::TGiftPacksInfo>* packs = rsp.iGiftPacksType == 1   ? &d.mapGiftPacks1
                                             : rsp.iGiftPacksType == 2 ? &d.mapGiftPacks2
                                             : rsp.iGiftPacksType == 3 ? &d.mapGiftPacks3
                                                                       : nullptr;
  if (packs) {
    auto it = packs->find(rsp.iGiftPacksValue);
    if (it != packs->end()) {
      it->second.iParam0 = rsp.stGiftPacksInfo.iParam0;
      it->second.stRewardBag = rsp.stGiftPacksInfo.stRewardBag;
    }
  }
  post<GiftPackClaimed>(*this, rsp);
}

template <typename T>
void EnemyTerritoryDataSource<T>::updateData(const gs::TMatcherTerritoryFightRsp* rsp) {
  if (!rsp) return;
  T& d = this->m_data;
  d.tLastFightRsp = *rsp;
  if (rsp->stFightSequence.iWin == 0) {
    putCity(d.tMatcherInfo.mapCityGroup, rsp->stCity);
    d.vecTakenCityIds.push_back(rsp->stCity.iCityID);
  }
  d.iParam6 = rsp->iParam6;
  // Tag 11 is optional: an absent one keeps the held value.
  if (rsp->received(11)) d.iParam11 = rsp->iParam11;
  notifyWithId(*this, kNotifyFight);
}

template <typename T>
void FeedDataSource<T>::updateTerritoryFeed(const TerritoryClient::TGetExpeditionFeedRsp& rsp) {
  T& d = this->m_data;
  d.vecExpeditionFeed = rsp.vecFeedInfo;
  d.iTerritoryHonourToday = rsp.iParam2;
  d.iTerritoryFeedTime = rsp.iParam3;
  notifyWithId(*this, kNotifyTerritoryFeed);
}

template <typename T>
void EnemyTerritoryDataSource<T>::updateData(const TerritoryClient::TGetMatcherRsp* rsp) {
  if (!rsp) return;
  T& d = this->m_data;
  d.tMatcherInfo = rsp->stMatcherInfo;
  d.iParam6 = rsp->iParam2;
  // A match with nothing taken starts an attack: its sums start at 0, the
  // honour as the silver, so the summary never shows the last attack's.
  if (rsp->stMatcherInfo.vecParam4.empty()) {
    d.tLastFightRsp.stCaptureSumInfo.iParam0 = 0;
    d.tLastFightRsp.stCaptureSumInfo.iParam1 = 0;
  }
  d.vecTakenCityIds = rsp->stMatcherInfo.vecParam4;
  notifyWithId(*this, kNotifyMatch);
}

template <typename T>
void LordDataSource<T>::updateCustSkillFlag(int level) {
  DBSearcher* db = DBSearcher::sharedInstance();
  std::map<int, GameSvrClientProto::TCustSkill>& skills = this->m_data.customHeroInfo.mapCustSkill;
  // Slots from 1, no further than there are entries (a missing slot on the
  // way is added, so the count is read on every pass) and at most nine.
  for (int k = 1; k <= 9 && static_cast<size_t>(k - 1) < skills.size(); ++k) {
    const GameDBConfigProto::TBossSkill* row = db->searchBossSkill(k);
    GameSvrClientProto::TCustSkill& entry = skills[k];
    if (row && entry.iCustSkillFlag == 0 && row->iLvlValue <= level) {
      entry.iCustSkillFlag = kCustSkillUnlocked;
      entry.iCustSkillLevel = 1;
    }
  }
}

template <typename T>
void DefendDragonDataSource<T>::updateData(const BloodyBattle::TBloodyBattleInitRsp& rsp, bool notify) {
  T& d = this->m_data;
  d.iClientPageStatus = rsp.iClientPageStatus;
  d.stIndexPageInfo = rsp.stIndexPageInfo;
  d.stTDSpecialRewardPageInfo = rsp.stTDSpecialRewardPageInfo;
  d.stYDSpecialRewardPageInfo = rsp.stYDSpecialRewardPageInfo;
  d.stChapterPageInfo = rsp.stChapterPageInfo;
  if (notify) notifyWithId(*this, Blood_Battle_Init_Update);
}

template <typename T>
void DefendDragonDataSource<T>::updateData(const BloodyBattleComm::TYDSpecialRewardPageInfo& page,
                                           bool notify) {
  this->m_data.stYDSpecialRewardPageInfo = page;
  if (notify) notifyWithId(*this, Blood_YD_Special_Reward_Page_Update);
}

template <typename T>
void DefendDragonDataSource<T>::updateData(const BloodyBattleComm::TBloodyBattleChapterPage& page,
                                           bool notify) {
  this->m_data.stChapterPageInfo = page;
  if (notify) notifyWithId(*this, Blood_Chapter_Info_Update);
}

template <typename T>
void DefendDragonDataSource<T>::updateData(const BloodyBattle::TGoodsReward& reward, bool notify) {
  this->m_data.stGoodsReward = reward;
  if (notify) notifyWithId(*this, Blood_TD_Get_Goods_Reward_Update);
}

template <typename T>
void DefendDragonDataSource<T>::updateData(const gs::TBloodyBattleFightRsp& rsp, bool notify) {
  this->m_data.stBloodBattleFightInfo = rsp;
  if (notify) notifyWithId(*this, Blood_Battle_Fight_Update);
}

template <typename T>
void FriendDataSource<T>::updateData(const std::vector<VKFriendBean::TFriendInfo>& list,
                                     const std::vector<VKFriendBean::TFriendAddNotify>& notifies,
                                     bool notify) {
  this->m_data.friendList = list;
  this->m_data.addNotifies = notifies;
  if (notify) notifyWithId(*this, kNotifyList);
}

template <typename T>
void FriendDataSource<T>::addData(const std::vector<VKFriendBean::TFriendInfo>& friends, bool notify) {
  T& d = this->m_data;
  d.addedFriends.clear();
  std::unordered_set<uint32_t> held;
  held.reserve(d.friendList.size() + friends.size());
  for (const auto& h : d.friendList) held.insert(h.iUin);
  for (const auto& f : friends) {
    if (!held.insert(f.iUin).second) continue;
    d.friendList.push_back(f);
    d.addedFriends.push_back(f);
  }
  // The first request of each added friend is answered.
  std::unordered_set<uint32_t> answered;
  answered.reserve(friends.size());
  for (const auto& f : friends) answered.insert(f.iUin);
  for (auto& n : d.addNotifies) {
    if (answered.erase(n.stAddMsg.iUin)) n.iStatus = 1;
  }
  if (notify) notifyWithId(*this, kNotifyAdded);
}

template <typename T>
void FriendDataSource<T>::removeData(uint32_t uin, bool notify) {
  T& d = this->m_data;
  d.deletedUins.clear();
  for (auto it = d.friendList.begin(); it != d.friendList.end(); ++it) {
    if (it->iUin == uin) {
      d.friendList.erase(it);
      d.deletedUins.push_back(uin);
      break;
    }
  }
  if (notify) notifyWithId(*this, kNotifyDeleted);
}

template <typename T>
void FriendDataSource<T>::updateGarrisonData(const TerritoryClient::TGarrisonFriendCityRsp* reply) {
  if (reply) this->m_data.garrisonInfo = reply->mapGarrisonCityNum;
  notifyWithId(*this, kNotifyGarrison);
}

template <typename T>
void InboxDataSource<T>::updateData(const std::vector<shop::TGiftInboxInfo>& list,
                                    unsigned long long serverTime) {
  this->m_data.vecInboxInfo = list;
  this->m_data.svrTimeStamp = static_cast<unsigned int>(serverTime & 0xffffffffull);
  notifyWithId(*this, kNotifyList);
}

template <typename T>
void InboxDataSource<T>::removeData(int mallId) {
  auto& gifts = this->m_data.vecInboxInfo;
  for (auto it = gifts.begin(); it != gifts.end(); ++it)
    if (it->stShopGoodsInfo.iMallID == mallId) {
      gifts.erase(it);
      break;
    }
  notifyWithId(*this, kNotifyRemoved);
}

template <typename T>
void HonorDataSource<T>::updateData(const shop::TTerriShopGoodsListRsp* rsp) {
  if (!rsp) return;
  T& d = this->m_data;
  d.vecShopGoodsInfo = rsp->vecShopGoodsInfo;
  d.vecIds = rsp->vecParam2;
  d.iExpirySeconds = rsp->iParam3;
  d.iShopTag4 = rsp->iParam4;
  d.iPaidRefresh = rsp->iParam5;
  d.iIngotsLeft = rsp->iParam6;
  d.iRefreshTomorrow = rsp->iParam7;
  d.iRefreshHour = rsp->iParam8;
  notifyWithId(*this, kNotifyList);
}

template class EquipDataSource<EquipData>;
template class HonorDataSource<HonorData>;
template class FriendDataSource<FriendData>;
template class DefendDragonDataSource<BloodBattleInitData>;
template class LordDataSource<LordData>;
template class SkillDataSource<SkillData>;
template class SoulDataSource<SoulData>;
template class HeroDataSource<HeroData>;
template class PVEDataSource<PVEData>;
template class MainDataSource<MainData>;
template class ItemsDataSource<ItemsData>;
template class InboxDataSource<InboxData>;
template class TerritoryDataSource<TerritoryData>;
template class EnemyTerritoryDataSource<EnemyTerritoryData>;
template class FeedDataSource<FeedData>;
template class DailyTaskDataSource<DailyTaskData>;
template class LordPositionDataSource<LordPositionData>;
template class GiftBagDataSource<GiftBagData>;
template class EquipSellDataSource<EquipSellData>;
template class ShopDataSource<ShopData>;
template class HireDataSource<HireData>;

// ---- equipment debris ----

gs::TUserEquipDebris* EquipDebrisDataSource::find(int id) {
  for (auto& d : m_data) {
    if (d.iDebrisID == id) return &d;
  }
  return nullptr;
}

int EquipDebrisDataSource::updateEquipDebris(const gs::TUserEquipDebris& d, DEBRIS_NOTITY_TYPE kind) {
  if (gs::TUserEquipDebris* held = find(d.iDebrisID)) {
    if (d.iCount != 0) {
      held->iCount = d.iCount;
    } else {
      m_data.erase(m_data.begin() + (held - m_data.data()));
    }
  } else {
    m_data.push_back(d);
  }
  if (kind != DEBRIS_NOTIFY_NONE) sendDebrisNotify(&d, kind, false);
  return 0;
}

int EquipDebrisDataSource::addEquipDebris(const gs::TUserEquipDebris& d, DEBRIS_NOTITY_TYPE kind) {
  if (gs::TUserEquipDebris* held = find(d.iDebrisID)) {
    if (held->iCount < 1) return -1;
    held->iCount += d.iCount;
  } else {
    m_data.push_back(d);
  }
  if (kind != DEBRIS_NOTIFY_NONE) sendDebrisNotify(&d, kind, false);
  return 0;
}

int EquipDebrisDataSource::addData(const std::vector<gs::TUserEquipDebris>& list, bool notify) {
  // Every entry is applied whatever became of the others. An entry that
  // adds nothing is not stored: a held count of 0 would refuse every later
  // addition of that debris.
  for (const auto& e : list) {
    if (e.iCount == 0) continue;
    addEquipDebris(e, DEBRIS_NOTIFY_NONE);
  }
  if (!list.empty() && notify) notifyObservers(nullptr);
  return 0;
}

int EquipDebrisDataSource::sendDebrisNotify(const gs::TUserEquipDebris* entry, DEBRIS_NOTITY_TYPE kind,
                                            bool) {
  if (kind == DEBRIS_NOTIFY_ADD) {
    postChange<EquipDebrisChanged>(*this, kind, {entry, nullptr, nullptr});
  } else if (kind == DEBRIS_NOTIFY_UPDATE) {
    postChange<EquipDebrisChanged>(*this, kind, {nullptr, nullptr, entry});
  } else {
    return -1;
  }
  return 0;
}

}  // namespace zelframe
