#include "client/Scene/TerritoryScene/model/TerritoryModel.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

// The city a player without cities may attack first.
const int kFirstCityVariable = 173;
const int kGarrisonKeyBound = 200;

TerritoryDataSource<TerritoryData>& territorySource() {
  return DataCenter::sharedDataCenter()->territoryDataSource;
}

}  // namespace

TerritoryModel::TerritoryModel() {
  initFromDB();
  territorySource().addObserver(this);
}

TerritoryModel::~TerritoryModel() { territorySource().removeObserver(this); }

TerritoryModel* TerritoryModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<TerritoryModel*>(mm->getTerritoryModel()) : nullptr;
}

void TerritoryModel::initFromSrvMsg(void* param) {
  if (!param) return;
  auto* p = static_cast<ObserverParam*>(param);
  TerritoryData& d = territorySource().getData();
  m_troops = d.iTroops;
  if (p->id == TerritoryDataSource<TerritoryData>::kNotifyTroops) return;

  DBSearcher* db = DBSearcher::sharedInstance();
  for (const auto& group : d.mapCityGroup) {
    for (const auto& entry : group.second.mapCity) {
      const TerritoryComm::TCity& city = entry.second;
      CityInfo* c = searchCityInfoById(city.iCityID);
      if (!c) continue;
      c->owned = true;
      c->setCityLevel(city.iParam2);
      c->serverTag6 = city.iParam6;
      if (const GameDBConfigProto::TCityLvl* lvl = db->getTerritoryCityLvlInfo(c->level))
        c->levelText = lvl->sName;
      c->upgrade = TerritoryComm::TUpgradeCity();
      for (const auto& u : d.vecUpgradeCity) {
        if (u.iCityID == city.iCityID) {
          c->upgrade = u;
          break;
        }
      }
      c->silverNow = city.iCanPayTaxes;
    }
  }

  if (!d.mapCityGroup.empty()) {
    for (CityInfo* c : m_cities) c->attackable = false;
    for (CityInfo* c : m_cities) {
      if (!c->owned) continue;
      for (int n : c->neighbourIds) {
        CityInfo* next = searchCityInfoById(n);
        if (next && !next->owned) next->attackable = true;
      }
    }
  } else if (const GameDBConfigProto::TGlobalVariable* v = db->searchGlobalVariable(kFirstCityVariable)) {
    if (CityInfo* first = searchCityInfoById(globalVariableValue(v->sParam))) first->attackable = true;
  }

  for (CityInfo* c : m_cities) {
    if (!c->owned) continue;
    const GameFriendSvrComm::TGarrisonCityInfo* g = searchGarrisonCityInfoById(c->cityId);
    const int state = g ? g->iParam1 : E_GARRISON_NONE;
    if (state == E_GARRISON_NONE || state == E_GARRISON_OPEN || state == E_GARRISON_FRIEND)
      c->garrisonState = state;
  }

  if (p->id == TerritoryDataSource<TerritoryData>::kNotifyFight && m_mapListener)
    m_mapListener->notifyFightResult(d.tLastFightRsp.stFightSequence.iWin == 0);
  m_initedFromSrv = true;
}

GameFriendSvrComm::TGarrisonCityInfo* TerritoryModel::searchGarrisonCityInfoById(int cityId) const {
  for (auto& g : territorySource().getData().vecGarrisonCity) {
    if (g.iParam0 == cityId) return &g;
  }
  return nullptr;
}

int TerritoryModel::getUpgradingCityCount() const {
  int n = 0;
  for (CityInfo* c : m_cities) n += c->isUpgradingCity() ? 1 : 0;
  return n;
}

int TerritoryModel::getGarrisonOpenCityCount() const {
  return int(territorySource().getData().vecGarrisonCity.size());
}

int TerritoryModel::getGarrisonOpenCityMaxCount() const {
  const GameDBConfigProto::TTerritoryBonus* row =
      DBSearcher::sharedInstance()->getTerritoryBonusInfo(getMineCityCount());
  return row ? row->iGarrisonNum : 0;
}

int TerritoryModel::getGarrisonOpenMiniPassNum() const {
  DBSearcher* db = DBSearcher::sharedInstance();
  for (int k = 0; k < kGarrisonKeyBound; ++k) {
    const GameDBConfigProto::TTerritoryBonus* row = db->getTerritoryBonusInfo(k);
    if (row && row->iGarrisonNum > 0) return k;
  }
  return 0;
}

bool TerritoryModel::isCanGarrisonByCityId(int cityId) const {
  const GameDBConfigProto::TTerritory* row = DBSearcher::sharedInstance()->getTerritoryCityInfo(cityId);
  return row && row->iGarrison == 1;
}

void TerritoryModel::refreshNowCanGetSilver() {
  const auto& taxes = territorySource().getData().vecCanPayTaxes;
  for (CityInfo* c : m_cities) {
    int silver = 0;
    if (c->owned) {
      for (const auto& t : taxes) {
        if (t.iCityID == c->cityId) {
          silver = t.iCanPayTaxes;
          break;
        }
      }
    }
    c->silverNow = silver;
  }
}

void TerritoryModel::clearCitySilverToZero() {
  for (CityInfo* c : m_cities) {
    if (c->owned && c->cityKind == E_CITY_KIND_SILVER) c->silverNow = 0;
  }
}

int TerritoryModel::getTotalTroops() const {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TLevel* lvl =
      db->searchLevel(DataCenter::sharedDataCenter()->mainCityDataSource.getData().iLevel);
  int total = lvl ? lvl->iTroops : 0;
  for (CityInfo* c : m_cities) {
    if (!c->owned || c->cityKind != E_CITY_KIND_TROOP || c->troopValues.empty()) continue;
    if (c->level <= 0) {
      total += c->troopValues.front();
    } else if (c->level > int(c->troopValues.size())) {
      total += c->troopValues.back();
    } else {
      total += c->troopValues[size_t(c->level - 1)];
    }
  }
  return total;
}

}  // namespace zelframe
