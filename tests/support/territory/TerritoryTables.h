// The territory's tables for tests: six cities on a line with a branch,
// three levels, bonus rows that open garrisons from two cities, the first
// city of a player without cities (global 173) and the lord's troops.
// Every test writes the same rows: the city table is read once a process.
#pragma once
#include <string>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "support/table/TableWriter.h"

namespace zeltest {

// Cities: 101 silver - 102 troop - 103 defence - 104 troop, 105 silver off
// 102, 106 defence on its own. 103 alone may not be garrisoned.
inline void writeTerritoryTables(const TableRoot& tables) {
  using namespace GameDBConfigProto;
  auto city = [](int id, const char* name, int kind, const char* neighbours, int level) {
    TTerritory t;
    t.iID = id;
    t.sName = name;
    t.iType = kind;
    t.sNeighbours = neighbours;
    t.iLevel = level;
    t.iMaxLevel = 3;
    t.iValue4 = 2;
    t.iValue37 = 600;
    t.iNpcID = 0;
    t.iGarrison = id == 103 ? 0 : 1;
    t.sDefenceAdd = "10|20|30";
    t.sTroopsAdd = "100|200|300";
    t.sSilverOutput = "500|1000|1500";
    t.sList35 = "5|10|15";
    return t;
  };
  zeltest::TableRows<ClientDataTable::TDTerritory> cities;
  cities[101] = city(101, "c101", 3, "102", 1);
  cities[102] = city(102, "c102", 2, "101|103|105", 1);
  cities[103] = city(103, "c103", 1, "102|104", 1);
  cities[104] = city(104, "c104", 2, "103", 1);
  cities[105] = city(105, "c105", 3, "102", 1);
  cities[106] = city(106, "c106", 1, "", 1);
  tables.writeFile<ClientDataTable::TDTerritory>("territory.d", cities);

  zeltest::TableRows<ClientDataTable::TDCityLvl> levels;
  for (int l = 1; l <= 3; ++l) {
    TCityLvl row;
    row.iLvl = l;
    row.sName = "L" + std::to_string(l);
    row.iSilver = 100 * l;
    row.iUpgradeTime = 60 * l;
    levels[l] = row;
  }
  tables.writeFile<ClientDataTable::TDCityLvl>("citylvl.d", levels);

  zeltest::TableRows<ClientDataTable::TDTerritoryBonus> bonus;
  for (int n = 0; n <= 6; ++n) {
    TTerritoryBonus row;
    row.iCityNum = n;
    row.iGarrisonNum = n >= 2 ? n / 2 : 0;
    bonus[n] = row;
  }
  tables.writeFile<ClientDataTable::TDTerritoryBonus>("territorybonus.d", bonus);

  zeltest::TableRows<ClientDataTable::TDGlobalVariable> globals;
  TGlobalVariable first;
  first.iID = 173;
  first.sParam = "104";
  globals[173] = first;
  tables.writeFile<ClientDataTable::TDGlobalVariable>("globalvariable.d", globals);

  zeltest::TableRows<ClientDataTable::TDLevel> lordLevels;
  TLevel lvl;
  lvl.iLvl = 12;
  lvl.iTroops = 1000;
  lordLevels[12] = lvl;
  tables.writeFile<ClientDataTable::TDLevel>("level.d", lordLevels);
}

}  // namespace zeltest
