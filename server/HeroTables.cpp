#include "server/HeroTables.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace zeltest {

extern const char* const kHeroTablesJson;

namespace herotables {

namespace {

Json::Value heroTables() {
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errors;
  const char* text = kHeroTablesJson;
  if (!r->parse(text, text + std::char_traits<char>::length(text), &root, &errors)) return Json::Value();
  return root;
}

}  // namespace

const std::map<int, int>& equipBaseMoney() {
  static const std::map<int, int> money = [] {
    std::map<int, int> out;
    const Json::Value root = heroTables();
    for (const Json::Value& t : root["tables"]) {
      if (t["type"].asString() != "TDEquip") continue;
      for (const Json::Value& row : t["rows"])
        if (row["iID"].isInt() && row["iEnBaseMoney"].isInt())
          out[row["iID"].asInt()] = row["iEnBaseMoney"].asInt();
    }
    return out;
  }();
  return money;
}

}  // namespace herotables
}  // namespace zeltest
