#include "client/Scene/TerritoryScene/EnemyTerritory/EnemyTerritoryModel.h"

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

EnemyTerritoryModel::EnemyTerritoryModel() {
  m_territoryProject = m_kit.loadPackage(kEnemyModelPackage);
  enemySource().addObserver(this);
  initFromDB();
}

EnemyTerritoryModel::~EnemyTerritoryModel() { enemySource().removeObserver(this); }

void EnemyTerritoryModel::initFromSrvMsg(void* param) {
  const EnemyTerritoryData& d = enemySource().getData();
  initFromDB();
  DBSearcher* db = DBSearcher::sharedInstance();
  // Few levels among many cities: each level's row is looked up once.
  const GameDBConfigProto::TCityLvl* levelRows[kEnemyLevelRows] = {};
  bool levelSought[kEnemyLevelRows] = {};
  auto levelRow = [&](int level) -> const GameDBConfigProto::TCityLvl* {
    if (level < 0 || level >= kEnemyLevelRows) return db->getTerritoryCityLvlInfo(level);
    if (!levelSought[level]) {
      levelSought[level] = true;
      levelRows[level] = db->getTerritoryCityLvlInfo(level);
    }
    return levelRows[level];
  };
  for (const auto& group : d.tMatcherInfo.mapCityGroup) {
    for (const auto& entry : group.second.mapCity) {
      const TerritoryComm::TCity& city = entry.second;
      CityInfo* c = searchCityInfoById(city.iCityID);
      if (!c) continue;
      c->owned = true;
      c->setCityLevel(city.iParam2);
      c->serverTag6 = city.iParam6;
      c->silverNow = city.iCanPayTaxes;
      if (const GameDBConfigProto::TCityLvl* lvl = levelRow(c->level)) c->levelText = lvl->sName;
    }
  }
  if (d.vecTakenCityIds.empty()) {
    updateCityAttackState();
  } else {
    for (int id : d.vecTakenCityIds)
      if (CityInfo* c = searchCityInfoById(id)) c->enemyState = E_ENEMY_TAKEN;
    for (int id : d.vecTakenCityIds) {
      const CityInfo* taken = searchCityInfoById(id);
      if (!taken) continue;
      for (int n : taken->neighbourIds) {
        CityInfo* next = searchCityInfoById(n);
        if (next && next->owned && next->enemyState != E_ENEMY_TAKEN) next->enemyState = E_ENEMY_ATTACKABLE;
      }
    }
  }
  m_troops = d.iParam6;
  m_capturedSilver = d.tLastFightRsp.stCaptureSumInfo.iParam0;
  m_capturedHonour = d.tLastFightRsp.stCaptureSumInfo.iParam1;
  m_enemyName = d.tMatcherInfo.sName;

  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id == EnemyTerritoryDataSource<EnemyTerritoryData>::kNotifyFight && m_mapListener)
    m_mapListener->notifyFightResult(d.tLastFightRsp.stFightSequence.iWin == 0 && m_troops != 0);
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
