#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"

#include <algorithm>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {

const char* const kEnemyModelPackage = "Territory.pakx";
EnemyTerritoryModel* g_enemyModel = nullptr;
const int kEnemyLevelRows = 32;

EnemyTerritoryDataSource<EnemyTerritoryData>& enemySource() {
  return DataCenter::sharedDataCenter()->enemyTerritoryDataSource;
}

}  // namespace

EnemyTerritoryModel* EnemyTerritoryModel::sharedInstance() {
  if (!g_enemyModel) g_enemyModel = new EnemyTerritoryModel();
  return g_enemyModel;
}

EnemyTerritoryModel* EnemyTerritoryModel::existingInstance() { return g_enemyModel; }

void EnemyTerritoryModel::destroyInstance() {
  delete g_enemyModel;
  g_enemyModel = nullptr;
}

EnemyTerritoryModel::EnemyTerritoryModel() : m_territoryPackage(kEnemyModelPackage) {
  m_territoryProject = m_territoryPackage.project();
  enemySource().addObserver(this);
  initFromDB();
}

EnemyTerritoryModel::~EnemyTerritoryModel() { enemySource().removeObserver(this); }

// Few levels among many cities: each level's row is looked up once a merge.
struct EnemyTerritoryModel::LevelRows {
  const GameDBConfigProto::TCityLvl* rows[kEnemyLevelRows] = {};
  bool sought[kEnemyLevelRows] = {};
  const GameDBConfigProto::TCityLvl* of(int level) {
    DBSearcher* db = DBSearcher::sharedInstance();
    if (level < 0 || level >= kEnemyLevelRows) return db->getTerritoryCityLvlInfo(level);
    if (!sought[level]) {
      sought[level] = true;
      rows[level] = db->getTerritoryCityLvlInfo(level);
    }
    return rows[level];
  }
};

void EnemyTerritoryModel::mergeEnemyCity(CityInfo* c, const TerritoryComm::TCity& city, LevelRows& levels) {
  c->owned = true;
  c->setCityLevel(city.iParam2);
  c->serverTag6 = city.iParam6;
  c->silverNow = city.iCanPayTaxes;
  if (const GameDBConfigProto::TCityLvl* lvl = levels.of(c->level)) c->levelText = lvl->sName;
}

void EnemyTerritoryModel::markTaken(const std::vector<int>& taken) {
  for (int id : taken)
    if (CityInfo* c = searchCityInfoById(id)) c->enemyState = E_ENEMY_TAKEN;
  for (int id : taken) {
    const CityInfo* c = searchCityInfoById(id);
    if (!c) continue;
    for (int n : c->neighbourIds) {
      CityInfo* next = searchCityInfoById(n);
      if (next && next->owned && next->enemyState != E_ENEMY_TAKEN) next->enemyState = E_ENEMY_ATTACKABLE;
    }
  }
}

// A won fight changes one city and adds it to the taken ones: when the
// records were built from the same taken cities but that one, only it is
// merged again (what a whole rebuild would give, without it).
bool EnemyTerritoryModel::mergeFoughtCity(const EnemyTerritoryData& d) {
  if (d.vecTakenCityIds.empty() || m_cities.empty()) return false;
  const int fought = d.vecTakenCityIds.back();
  CityInfo* c = searchCityInfoById(fought);
  if (!c) return false;
  // The taken records must be the list's cities, the fought one aside.
  size_t takenRecords = 0;
  for (const CityInfo* r : m_cities)
    if (r->enemyState == E_ENEMY_TAKEN && r->cityId != fought) ++takenRecords;
  if (takenRecords == 0) return false;  // the first take changes every state
  std::vector<int> others;
  for (int id : d.vecTakenCityIds) {
    if (id == fought) continue;
    const CityInfo* r = searchCityInfoById(id);
    if (!r || r->enemyState != E_ENEMY_TAKEN) return false;
    if (std::find(others.begin(), others.end(), id) == others.end()) others.push_back(id);
  }
  if (others.size() != takenRecords) return false;
  resetCityToTable(c);
  LevelRows levels;
  for (const auto& group : d.tMatcherInfo.mapCityGroup) {
    auto entry = group.second.mapCity.find(fought);
    if (entry != group.second.mapCity.end()) mergeEnemyCity(c, entry->second, levels);
  }
  markTaken({fought});
  return true;
}

void EnemyTerritoryModel::initFromSrvMsg(void* param) {
  const EnemyTerritoryData& d = enemySource().getData();
  auto* p = static_cast<ObserverParam*>(param);
  const bool fight = p && p->id == EnemyTerritoryDataSource<EnemyTerritoryData>::kNotifyFight;
  const bool won = fight && d.tLastFightRsp.stFightSequence.iWin == 0;
  if (!won || !mergeFoughtCity(d)) rebuild(d);
  m_troops = d.iParam6;
  m_capturedSilver = d.tLastFightRsp.stCaptureSumInfo.iParam0;
  m_capturedHonour = d.tLastFightRsp.stCaptureSumInfo.iParam1;
  m_enemyName = d.tMatcherInfo.sName;

  if (fight && m_mapListener)
    m_mapListener->notifyFightResult(d.tLastFightRsp.stFightSequence.iWin == 0 && m_troops != 0);
}

void EnemyTerritoryModel::rebuild(const EnemyTerritoryData& d) {
  initFromDB();
  LevelRows levels;
  for (const auto& group : d.tMatcherInfo.mapCityGroup) {
    for (const auto& entry : group.second.mapCity) {
      const TerritoryComm::TCity& city = entry.second;
      if (CityInfo* c = searchCityInfoById(city.iCityID)) mergeEnemyCity(c, city, levels);
    }
  }
  if (d.vecTakenCityIds.empty())
    updateCityAttackState();
  else
    markTaken(d.vecTakenCityIds);
}

void EnemyTerritoryModel::updateCityAttackState() {
  for (CityInfo* c : m_cities) {
    if (!c->owned || c->enemyState == E_ENEMY_TAKEN) continue;
    c->enemyState = canNotAttack(c->cityId) ? E_ENEMY_NOT_YET : E_ENEMY_ATTACKABLE;
  }
}

bool EnemyTerritoryModel::canNotAttack(int cityId) const {
  const CityInfo* c = searchCityInfoById(cityId);
  if (!c || c->neighbourIds.empty()) return true;
  for (int n : c->neighbourIds) {
    const CityInfo* next = searchCityInfoById(n);
    // A neighbour outside the enemy's territory or taken opens the way.
    if (!next || !next->owned || next->enemyState == E_ENEMY_TAKEN) return false;
  }
  return true;
}

bool EnemyTerritoryModel::hasOccupiedCity() { return getOccupiedCityCount() > 0; }

int EnemyTerritoryModel::getOccupiedCityCount() {
  return static_cast<int>(enemySource().getData().vecTakenCityIds.size());
}

}  // namespace zelframe
