// The demo set's table descriptions (tools/demores/desc/tables/*.json),
// built into the server as text: read once each, so that the server's rules
// take their figures from the rows the client's tables are made of.
#pragma once
#include <json/json.h>

namespace zeltest {
namespace demotables {

// The description in `text`, read on first use; null when it does not read.
const Json::Value& parsed(const char* text);

// f(row) for each row of the tables of `type` in `description`.
template <typename F>
void forEachRow(const Json::Value& description, const char* type, F f) {
  for (const Json::Value& t : description["tables"]) {
    if (t["type"].asString() != type) continue;
    for (const Json::Value& row : t["rows"]) f(row);
  }
}

}  // namespace demotables
}  // namespace zeltest
