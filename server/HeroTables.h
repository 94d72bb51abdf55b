// The demo set's hero tables (tools/demores/desc/tables/heros.json, built
// into the server as text) that the client's formula scripts price with, so
// that what the local server charges is what the client shows.
#pragma once
#include <map>

namespace zeltest {
namespace herotables {

// `iEnBaseMoney` of each equipment row, by equipment id.
const std::map<int, int>& equipBaseMoney();

}  // namespace herotables
}  // namespace zeltest
