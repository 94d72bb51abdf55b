// The demo set's hero tables (tools/demores/desc/tables/heros.json, built
// into the server as text) that the client's formula scripts price with and
// its soul screens read, so that what the local server charges and gives is
// what the client shows.
#pragma once
#include <map>

namespace zeltest {
namespace herotables {

// `iEnBaseMoney` of each equipment row, by equipment id.
const std::map<int, int>& equipBaseMoney();
// `iGeneral` of each soul row, by soul id: the general a soul recruits.
const std::map<int, int>& soulGenerals();
// The id of the soul that recruits `general`; -1 when no soul row names it.
int soulOf(int general);

}  // namespace herotables
}  // namespace zeltest
