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

}  // namespace herotables
}  // namespace zeltest
