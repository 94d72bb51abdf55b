// The city list built from the territory table, shared by the player's own
// territory and the enemy territory; subclasses merge the server's state.
#pragma once
#include <vector>

#include "client/Scene/ModelManager/Model.h"
#include "client/Scene/TerritoryScene/TerritoryListeners.h"
#include "client/Scene/TerritoryScene/model/CityInfo.h"

namespace zelframe {

class AbstractTerritoryModel : public Model {
 public:
  AbstractTerritoryModel() = default;
  AbstractTerritoryModel(const AbstractTerritoryModel&) = delete;
  AbstractTerritoryModel& operator=(const AbstractTerritoryModel&) = delete;

  // Merges `param` (an ObserverParam* or null), then passes it on.
  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;
  virtual void initFromSrvMsg(void* param) = 0;

  // Rebuilds the list from the territory table, in ascending city id.
  void initFromDB();
  void clearCityInfo();
  // Puts one record back to its table row's state, as initFromDB does.
  void resetCityToTable(CityInfo* city) const;

  // The list is in ascending city id (the table's order), mostly without
  // gaps: the place the id would have without any is tried first.
  CityInfo* searchCityInfoById(int cityId) const {
    if (!m_cities.empty()) {
      const long at = static_cast<long>(cityId) - m_cities.front()->cityId;
      if (at >= 0 && at < static_cast<long>(m_cities.size()) && m_cities[at]->cityId == cityId)
        return m_cities[at];
    }
    return searchCityInfoInOrder(cityId);
  }
  std::vector<CityInfo*> getMineCity() const;
  int getMineCityCount() const;
  const std::vector<CityInfo*>& cities() const { return m_cities; }

  void setMapEventListener(MapEventListener* listener) { m_mapListener = listener; }
  void removeMapEventListener() { m_mapListener = nullptr; }
  MapEventListener* mapEventListener() const { return m_mapListener; }

 protected:
  ~AbstractTerritoryModel();  // deleted through the concrete class

  CityInfo* searchCityInfoInOrder(int cityId) const;

  std::vector<CityInfo*> m_cities;  // owned
  MapEventListener* m_mapListener = nullptr;
};

}  // namespace zelframe
