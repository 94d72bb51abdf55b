// The figures the screens read from the data centre, logged at every
// milestone after the game login and at the run's end, one line each:
//   figures : NAME silver=S ingots=I prestige=P orders=O grain=G honour=H gifts=N item.ID=C... skill.ID=L...
//   position.P=HERO...
// so that a play can hold what the screens showed against what the local
// server's world holds (scripts/play-check reads both).
#include <map>
#include <string>

#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

namespace {

std::string figureLine(DataCenter* dc) {
  const MainData& m = dc->mainCityDataSource.getData();
  std::string line = "silver=" + std::to_string(m.iSilverBalance) +
                     " ingots=" + std::to_string(m.iIngotLeftAmount) +
                     " prestige=" + std::to_string(m.iPrestigeCount) +
                     " orders=" + std::to_string(m.tAutoIncreaseGoods.iMilitaryOrders) +
                     " grain=" + std::to_string(m.tAutoIncreaseGoods.iForage) +
                     " honour=" + std::to_string(dc->territoryDataSource.getData().iHonor) +
                     " gifts=" + std::to_string(dc->inboxDataSource.getData().vecInboxInfo.size());
  // Keyed and ordered, so that a figure is found by its name.
  std::map<int, int> items, skills, positions;
  for (const auto& i : dc->itemsDataSource.getData().vecItems)
    if (i.iCount > 0) items[i.iItemID] += i.iCount;
  for (const auto& s : dc->skillDataSource.getData().vecSkillSimpleInfo) skills[s.iID] = s.iLevel;
  for (const auto& p : dc->lordPositionDataSource.getData().mapPositionInfo)
    if (p.second.iGeneralID > 0) positions[p.first] = p.second.iGeneralID;
  auto add = [&line](const char* kind, const std::map<int, int>& figures) {
    for (const auto& f : figures)
      line += std::string(" ") + kind + "." + std::to_string(f.first) + "=" + std::to_string(f.second);
  };
  add("item", items);
  add("skill", skills);
  add("position", positions);
  return line;
}

void logFigures(const std::string& milestone) {
  // Before the login the data centre holds nothing of the player's.
  DataCenter* dc = DataCenter::existingDataCenter();
  if (!dc || !zelMilestoneReached("game-login-answered")) return;
  log("figures", "%s %s", milestone.c_str(), figureLine(dc).c_str());
}

}  // namespace

}  // namespace zelframe

extern const int client_figures_installed;
const int client_figures_installed = (zelframe::zelWatchMilestones(&zelframe::logFigures), 1);
