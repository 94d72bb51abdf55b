// The matched enemy's territory: the city list with the enemy's cities
// merged in, the attack state of every city and the figures of the running
// attack. One model at most, alive as long as the enemy territory screen.
#pragma once
#include <string>
#include <vector>

#include "client/AppEntry/ResManager.h"
#include "client/Scene/TerritoryScene/model/AbstractTerritoryModel.h"

namespace zelframe {

class CProject;
struct EnemyTerritoryData;

// Attack states of an enemy city (`CityInfo::enemyState`).
enum E_ENEMY_CITY_STATE { E_ENEMY_ATTACKABLE = 0, E_ENEMY_NOT_YET = 1, E_ENEMY_TAKEN = 2 };

class EnemyTerritoryModel final : public AbstractTerritoryModel {
 public:
  static EnemyTerritoryModel* sharedInstance();
  static EnemyTerritoryModel* existingInstance();
  static void destroyInstance();

  void initFromSrvMsg(void* param) override;
  void updateCityAttackState();
  bool canNotAttack(int cityId) const;
  // Both read the data centre's record, not the model's copy.
  static bool hasOccupiedCity();
  static int getOccupiedCityCount();

  const std::string& enemyName() const { return m_enemyName; }  // GBK
  int troops() const { return m_troops; }
  int capturedSilver() const { return m_capturedSilver; }
  int capturedHonour() const { return m_capturedHonour; }
  CProject* territoryProject() const { return m_territoryProject; }

 private:
  EnemyTerritoryModel();
  ~EnemyTerritoryModel();
  struct LevelRows;
  void rebuild(const EnemyTerritoryData& d);
  bool mergeFoughtCity(const EnemyTerritoryData& d);
  static void mergeEnemyCity(CityInfo* c, const TerritoryComm::TCity& city, LevelRows& levels);
  void markTaken(const std::vector<int>& taken);

  std::string m_enemyName;
  int m_troops = 0;
  int m_capturedSilver = 0;
  int m_capturedHonour = 0;
  HeldPackage m_territoryPackage;
  CProject* m_territoryProject = nullptr;
};

}  // namespace zelframe
