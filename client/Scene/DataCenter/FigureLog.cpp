// The figures the screens read from the data centre, logged at every
// milestone after the game login and at the run's end, one line each
// ("figures : NAME " and the line of client/Protocol/PlayFigures.h), so
// that a play can hold what the screens showed against what the local
// server's world holds (scripts/play-check reads both).
#include <string>

#include "base/util/zelLog.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "client/Protocol/PlayFigures.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DataCenter/PromiseLog.h"

namespace zelframe {

namespace {

std::string figureLine(DataCenter* dc) {
  gs::PlayFigures f;
  const MainData& m = dc->mainCityDataSource.getData();
  f.addWallet(m, m.tAutoIncreaseGoods);
  f.honour = dc->territoryDataSource.getData().iHonor;
  f.troops = dc->territoryDataSource.getData().iTroops;
  f.gifts = static_cast<long long>(dc->inboxDataSource.getData().vecInboxInfo.size());
  f.pills = dc->lordDataSource.getData().customHeroInfo.iWashCapsCount;
  f.addItems(dc->itemsDataSource.getData().vecItems);
  f.addSkills(dc->skillDataSource.getData().vecSkillSimpleInfo);
  f.addEquipment(dc->equipDataSource.getData().vecEquipSimpleInfo);
  for (const auto& p : dc->lordPositionDataSource.getData().mapPositionInfo)
    if (p.second.iGHeroID > 0) f.positions[p.first] = p.second.iGHeroID;
  f.addSouls(dc->soulDataSource.getData().vecSoul);
  f.addPieces(dc->equipDataSource.getData().vecEquipSimpleInfo);
  f.addDebris(dc->equipDebrisDataSource.getData());
  f.addTasks(dc->dailyTaskDataSource.getData().vecTaskInfo);
  f.addLordSkills(dc->lordDataSource.getData().customHeroInfo.mapCustSkill);
  return f.line();
}

void logFigures(const std::string& milestone) {
  // Before the login the data centre holds nothing of the player's; none is made here.
  DataCenter* dc = DataCenter::existingDataCenter();
  if (!dc || !zelMilestoneReached("game-login-answered")) return;
  log("figures", "%s %s", milestone.c_str(), figureLine(dc).c_str());
}

}  // namespace

Promise& Promise::endsAt(const std::string& key, long long value) {
  figures_.emplace_back(key, std::to_string(value));
  return *this;
}

Promise& Promise::movesBy(const std::string& key, long long delta) {
  figures_.emplace_back(key, (delta < 0 ? "" : "+") + std::to_string(delta));
  return *this;
}

std::string Promise::line() const {
  std::string out = milestone_;
  for (const auto& f : figures_) out += " " + f.first + "=" + f.second;
  return out;
}

void Promise::log() const {
  DataCenter* dc = DataCenter::existingDataCenter();
  if (empty() || !dc || !zelMilestoneReached("game-login-answered")) return;
  // A move is counted from what the screen held as it promised.
  zelframe::log("figures", "%s.promised %s", milestone_.c_str(), figureLine(dc).c_str());
  zelframe::log("promise", "%s", line().c_str());
}

}  // namespace zelframe

extern const int client_figures_installed;
const int client_figures_installed = (zelframe::zelWatchMilestones(&zelframe::logFigures), 1);
