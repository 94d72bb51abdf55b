#include "client/Scene/TerritoryScene/model/AbstractTerritoryModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "base/util/TextUtil.h"
#include "client/Scene/DBSearcher/DBSearcher.h"

namespace zelframe {

namespace {

// The table does not change while the process runs: it is read once, at
// the first call that finds it (a model made before the tables arrived
// reads again).
const std::map<int, GameDBConfigProto::TTerritory>& territoryTable() {
  static std::map<int, GameDBConfigProto::TTerritory>* table =
      new std::map<int, GameDBConfigProto::TTerritory>();
  if (table->empty()) *table = DBSearcher::sharedInstance()->getTerritoryCityMap();
  return *table;
}

std::vector<int> barList(const std::string& text) {
  std::vector<std::string> pieces;
  TextUtil::split(text, '|', pieces);
  std::vector<int> out;
  out.reserve(pieces.size());
  for (const auto& p : pieces) out.push_back(TextUtil::strToInt(p));
  return out;
}

}  // namespace

AbstractTerritoryModel::~AbstractTerritoryModel() { clearCityInfo(); }

void AbstractTerritoryModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(param);
}

void* AbstractTerritoryModel::convertWyz2UiData(void* param) {
  initFromSrvMsg(param);
  return param;
}

// The records as the table gives them, made once: every rebuild copies
// them (a rebuild follows every notification of the enemy territory).
static const std::vector<CityInfo>& territoryTableCities() {
  static std::vector<CityInfo>* cities = new std::vector<CityInfo>();
  if (!cities->empty()) return *cities;
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const auto& entry : territoryTable()) {
    const GameDBConfigProto::TTerritory& row = entry.second;
    CityInfo c;
    c.cityId = row.iID;
    c.tag2Value = row.iValue2;
    c.npcId = row.iNpcID;
    c.cityName = row.sName;
    c.maxLevel = row.iMaxLevel;
    c.forageCost = row.iValue4;
    c.cityKind = row.iType;
    c.productionPeriod = row.iValue37;
    if (const GameDBConfigProto::TNPC* npc = db->searchNPC(row.iNpcID)) {
      c.npcImage = npc->iImages;
      c.npcName = npc->sName;
      c.npcQuality = npc->iQuality;
    }
    c.neighbourIds = barList(row.sNeighbours);
    c.defenceValues = barList(row.sDefenceAdd);
    c.troopValues = barList(row.sTroopsAdd);
    c.storageCaps = barList(row.sSilverOutput);
    c.silverOutputs = barList(row.sList35);
    c.setCityLevel(row.iLevel);
    cities->push_back(c);
  }
  return *cities;
}

void AbstractTerritoryModel::initFromDB() {
  const std::vector<CityInfo>& table = territoryTableCities();
  if (m_cities.size() == table.size()) {
    // The same table again: each record goes back to its row in place,
    // keeping its storage (and the pointers screens hold); the table's own
    // fields are copied only for a record of another city.
    for (size_t i = 0; i < table.size(); ++i) {
      if (m_cities[i]->cityId == table[i].cityId)
        m_cities[i]->resetStateTo(table[i]);
      else
        *m_cities[i] = table[i];
    }
    return;
  }
  clearCityInfo();
  m_cities.reserve(table.size());
  for (const CityInfo& c : table) m_cities.push_back(new CityInfo(c));
}

void AbstractTerritoryModel::resetCityToTable(CityInfo* city) const {
  const std::vector<CityInfo>& table = territoryTableCities();
  auto row = std::lower_bound(table.begin(), table.end(), city->cityId,
                              [](const CityInfo& r, int id) { return r.cityId < id; });
  if (row != table.end() && row->cityId == city->cityId) city->resetStateTo(*row);
}

void AbstractTerritoryModel::clearCityInfo() {
  for (CityInfo* c : m_cities) delete c;
  m_cities.clear();
}

CityInfo* AbstractTerritoryModel::searchCityInfoInOrder(int cityId) const {
  auto it = std::lower_bound(m_cities.begin(), m_cities.end(), cityId,
                             [](const CityInfo* c, int id) { return c->cityId < id; });
  return it != m_cities.end() && (*it)->cityId == cityId ? *it : nullptr;
}

std::vector<CityInfo*> AbstractTerritoryModel::getMineCity() const {
  std::vector<CityInfo*> out;
  for (CityInfo* c : m_cities) {
    if (c->owned) out.push_back(c);
  }
  return out;
}

int AbstractTerritoryModel::getMineCityCount() const {
  int n = 0;
  for (CityInfo* c : m_cities) n += c->owned ? 1 : 0;
  return n;
}

}  // namespace zelframe
