#include "server/HeroTables.h"

#include "server/DemoTables.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace zeltest {

extern const char* const kHeroTablesJson;

namespace herotables {

const std::map<int, int>& equipBaseMoney() {
  static const std::map<int, int> money = [] {
    std::map<int, int> out;
    demotables::forEachRow(demotables::parsed(kHeroTablesJson), "TDEquip", [&](const Json::Value& row) {
      if (row["iID"].isInt() && row["iEnBaseMoney"].isInt())
        out[row["iID"].asInt()] = row["iEnBaseMoney"].asInt();
    });
    return out;
  }();
  return money;
}

const std::map<int, int>& soulGenerals() {
  static const std::map<int, int> generals = [] {
    std::map<int, int> out;
    demotables::forEachRow(demotables::parsed(kHeroTablesJson), "TDSoul", [&](const Json::Value& row) {
      if (row["iID"].isInt() && row["iGeneral"].isInt()) out[row["iID"].asInt()] = row["iGeneral"].asInt();
    });
    return out;
  }();
  return generals;
}

int soulOf(int general) {
  for (const auto& s : soulGenerals())
    if (s.second == general) return s.first;
  return -1;
}

}  // namespace herotables
}  // namespace zeltest
