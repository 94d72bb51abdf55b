#include "server/TerritoryService.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include <json/json.h>

#include <map>
#include <memory>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReq.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/FightFixtures.h"
#include "server/DemoTables.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/WireText.h"

namespace zeltest {

// The demo set's shared tables (levels among them), built in as text.
extern const char* const kSharedTablesJson;

namespace {

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;
namespace TC = TerritoryComm;

const char* const kTerritoryOwnFight = "basic";
const int64_t kDaySeconds = 86400;
const int kSilverCurrency = 1, kExperienceCurrency = 5;
const int kUpgradeStart = 1, kUpgradeCancel = 2;
const int kOpDismiss = 1, kOpOpen = 2, kOpClose = 3;
const int kStateOpen = 1, kStateFriend = 2;
// The garrisoning friends: uins from here, one per city.
const unsigned int kFirstFriendUin = 4000000000u;

int rowOf(int cityId) { return (cityId - TerritoryService::kFirstCity) / TerritoryService::kColumns; }
int columnOf(int cityId) { return (cityId - TerritoryService::kFirstCity) % TerritoryService::kColumns; }
// The lord's base troops of a level: the level table's row, as the client
// reads it; kBaseTroops without one.
int levelTroops(int level) {
  static const std::map<int, int> rows = [] {
    std::map<int, int> out;
    demotables::forEachRow(demotables::parsed(kSharedTablesJson), "TDLevel", [&](const Json::Value& row) {
      if (row["iLvl"].isInt() && row["iTroops"].isInt()) out[row["iLvl"].asInt()] = row["iTroops"].asInt();
    });
    return out;
  }();
  auto it = rows.find(level);
  return it == rows.end() ? TerritoryService::kBaseTroops : it->second;
}

bool isCity(int cityId) {
  return cityId >= TerritoryService::kFirstCity &&
         cityId < TerritoryService::kFirstCity + TerritoryService::kCities;
}

}  // namespace

const std::map<int, int>& TerritoryService::startCities() {
  // A defence, two troop and a silver city, at levels that show each picture.
  static const std::map<int, int> cities{{1001, 3}, {1002, 5}, {1007, 1}, {1008, 8}};
  return cities;
}

TerritoryService::TerritoryService(PlayerWorld& world, std::string fight, bool empty, Clock clock)
    : m_world(world), m_fight(std::move(fight)), m_clock(std::move(clock)) {
  m_day = now() / kDaySeconds;
  if (empty) return;
  for (const auto& c : startCities()) {
    City city;
    city.level = c.second;
    // Silver stored for two periods already.
    city.collectedAt = now() - 2 * kPeriodSeconds;
    city.grade = kWinGrade;
    m_cities[c.first] = city;
  }
}

void TerritoryService::startEmpty() {
  m_world.change([this](G::TGameLoginUserInfo&) {
    m_cities.clear();
    m_upgrades.clear();
    m_garrisons.clear();
  });
}

int64_t TerritoryService::now() const { return m_clock ? m_clock() : int64_t(std::time(nullptr)); }

int TerritoryService::kindOf(int cityId) { return (rowOf(cityId) + columnOf(cityId)) % 3 + 1; }

std::vector<int> TerritoryService::neighboursOf(int cityId) {
  std::vector<int> out;
  if (!isCity(cityId)) return out;
  const int row = rowOf(cityId), col = columnOf(cityId);
  const int rows = kCities / kColumns;
  if (row > 0) out.push_back(cityId - kColumns);
  if (col > 0) out.push_back(cityId - 1);
  if (col < kColumns - 1) out.push_back(cityId + 1);
  if (row < rows - 1) out.push_back(cityId + kColumns);
  return out;
}

std::map<int, int> TerritoryService::cityLevels() const {
  return m_world.change([this](G::TGameLoginUserInfo&) {
    std::map<int, int> out;
    for (const auto& c : m_cities) out[c.first] = c.second.level;
    return out;
  });
}

int TerritoryService::freeCollectionsLeft() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_freeLeft; });
}

void TerritoryService::dayTurn() {
  const int64_t day = now() / kDaySeconds;
  if (day == m_day) return;
  m_day = day;
  m_freeLeft = kFreeCollections;
  m_ingotLeft = kIngotCollections;
  m_dayTroops = -1;
  m_troopsSpent = 0;
}

bool TerritoryService::attackable(int cityId) const {
  if (!isCity(cityId) || owns(cityId)) return false;
  if (m_cities.empty()) return cityId == kFirstCity;
  for (int n : neighboursOf(cityId))
    if (owns(n)) return true;
  return false;
}

int TerritoryService::storedSilver(int cityId, const City& c) const {
  if (kindOf(cityId) != 3) return 0;
  const int64_t periods = std::max<int64_t>(0, (now() - c.collectedAt) / kPeriodSeconds);
  const int64_t stored = periods * kSilverPerPeriod * c.level;
  return int(std::min<int64_t>(stored, int64_t(kSilverCapPerLevel) * c.level));
}

int TerritoryService::totalTroops(const Player& u) const {
  int total = levelTroops(u.iLevel);
  for (const auto& c : m_cities)
    if (kindOf(c.first) == 2) total += kTroopsPerLevel * c.second.level;
  return total;
}

int TerritoryService::troopsLeft(const Player& u) {
  dayTurn();
  if (m_dayTroops < 0) m_dayTroops = totalTroops(u);
  return std::max(0, m_dayTroops - m_troopsSpent);
}

void TerritoryService::spendTroops(int troops) { m_troopsSpent += std::max(0, troops); }

TC::TCity TerritoryService::cityRecord(int cityId) const {
  TC::TCity r;
  r.iGroupID = rowOf(cityId) + 1;
  r.iCityID = cityId;
  auto it = m_cities.find(cityId);
  if (it == m_cities.end()) return r;
  r.iParam2 = it->second.level;
  r.iParam3 = kindOf(cityId);
  r.iParam7 = it->second.grade;
  r.iCanPayTaxes = storedSilver(cityId, it->second);
  return r;
}

TC::TUpgradeCity TerritoryService::upgradeRecord(int cityId, const Upgrade& u) const {
  TC::TUpgradeCity r;
  r.iCityID = cityId;
  r.iParam1 = u.toLevel;
  r.iParam2 = upgradeSeconds(u.toLevel);
  r.iParam3 = std::max(1, u.silver);
  r.iParam4 = int(std::max<int64_t>(0, u.endsAt - now()));
  return r;
}

std::map<int, TC::TCityGroup> TerritoryService::groups() const {
  std::map<int, TC::TCityGroup> out;
  for (const auto& c : m_cities) {
    TC::TCity r = cityRecord(c.first);
    TC::TCityGroup& g = out[r.iGroupID];
    g.iGroupID = r.iGroupID;
    g.mapCity[c.first] = r;
  }
  return out;
}

GameFriendSvrComm::TGarrisonCityInfo TerritoryService::friendOn(int cityId) const {
  GameFriendSvrComm::TGarrisonCityInfo g;
  g.iParam0 = cityId;
  auto it = m_garrisons.find(cityId);
  g.iParam1 = it == m_garrisons.end() ? 0 : it->second;
  if (g.iParam1 != kStateFriend) return g;
  const int n = cityId - kFirstCity + 1;
  g.iParam3 = 1 + n % 4;  // the friend's hero picture
  g.iParam4 = kFirstFriendUin + unsigned(n);
  g.sParam5 = wireText("好友" + std::to_string(n));
  g.iParam7 = 10 + n % 20;
  return g;
}

msg::TerritoryProgress::Reply TerritoryService::progress(const msg::TerritoryProgress::Request&,
                                                         GameSvrClientProto::TGameLoginUserInfo& u) {
  dayTurn();
  T::TGetTerritoryProgressRsp rsp;
  rsp.mapCityGroup = groups();
  for (const auto& up : m_upgrades) rsp.vecUpgradeCity.push_back(upgradeRecord(up.first, up.second));
  rsp.iPopularity = static_cast<int>(u.iPrestigeCount);
  for (const auto& g : m_garrisons) rsp.vecGarrisonCityInfo.push_back(friendOn(g.first));
  rsp.stPayTaxesInfo.iLeftFreePayTaxesCount = m_freeLeft;
  rsp.stPayTaxesInfo.iParam1 = m_ingotLeft;
  rsp.stPayTaxesInfo.iParam2 = kCollectionPrice;
  rsp.iParam7 = kHonourRefreshPrice;
  rsp.iParam8 = m_honour;
  rsp.iParam10 = troopsLeft(u);
  return rsp;
}

msg::TerritoryFight::Reply TerritoryService::fight(const msg::TerritoryFight::Request& req,
                                                   GameSvrClientProto::TGameLoginUserInfo& u) {
  G::TTerritoryFightRsp rsp;
  if (owns(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_CITY_ALREADY_OWN;
    return rsp;
  }
  if (!attackable(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_CITY_LOCKED;
    return rsp;
  }
  if (u.stAutoIncreaseGoods.iForage < kForagePerAttack) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_FORAGE;
    return rsp;
  }
  G::TPVERsp fixture;
  if (m_fight.empty() || !fightFixtureReply(m_fight, fixture)) fightFixtureReply(kTerritoryOwnFight, fixture);
  u.stAutoIncreaseGoods.iForage -= kForagePerAttack;
  rsp.stFightSequence = fixture.stFightSequence;
  if (rsp.stFightSequence.iWin == 0) {
    City taken;
    taken.collectedAt = now();
    taken.grade = kWinGrade;
    m_cities[req.iCityID] = taken;
    u.iSilverBalance += kWinSilver;
    rsp.stRewardBag.mapCurrency[kSilverCurrency] = kWinSilver;
    u.iExperienceValue += kWinExperience;
    rsp.stRewardBag.mapCurrency[kExperienceCurrency] = kWinExperience;
    if (!m_levelGiven) {
      m_levelGiven = true;
      u.iLevel += 1;
    }
  }
  rsp.iParam4 = u.iSilverBalance;
  rsp.iParam5 = static_cast<int>(u.iPrestigeCount);
  rsp.stCity = cityRecord(req.iCityID);
  rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
  rsp.iParam8 = u.iLevel;
  rsp.iParam9 = u.iExperienceValue;
  return rsp;
}

msg::UpgradeCity::Reply TerritoryService::upgrade(const msg::UpgradeCity::Request& req,
                                                  GameSvrClientProto::TGameLoginUserInfo& u) {
  T::TUpgradeCityRsp rsp;
  rsp.iParam1 = req.iOpType;
  if (req.iOpType == kUpgradeCancel) {
    for (int id : req.vecCityID) {
      auto it = m_upgrades.find(id);
      if (it == m_upgrades.end()) {
        rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_IN;
        rsp.stCity = cityRecord(id);
        return rsp;
      }
    }
    for (int id : req.vecCityID) {
      u.iSilverBalance += m_upgrades[id].silver;
      m_upgrades.erase(id);
    }
    rsp.vecCancelCityID = req.vecCityID;
    rsp.iSilverBalance = u.iSilverBalance;
    return rsp;
  }
  if (req.iOpType != kUpgradeStart) {
    rsp.iReturn = G::E_SVR_RET_PARA_ERROR;
    return rsp;
  }
  if (req.vecCityID.empty()) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_BATCH_INVALID;
    return rsp;
  }
  int silver = 0;
  for (int id : req.vecCityID) {
    if (!owns(id)) {
      rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_NOT_OWN;
      return rsp;
    }
    if (m_upgrades.count(id)) {
      rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_ALREADY;
      return rsp;
    }
    if (m_cities[id].level >= kMaxLevel) {
      rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_LVL_REACH_TOP;
      return rsp;
    }
    silver += upgradeSilver(m_cities[id].level + 1);
  }
  if (m_upgrades.size() + req.vecCityID.size() > size_t(kMaxUpgrades)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_UPGRADE_CITY_COUNT_REACH_TOP;
    return rsp;
  }
  if (u.iSilverBalance < silver) {
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_COIN;
    return rsp;
  }
  for (int id : req.vecCityID) {
    Upgrade up;
    up.toLevel = m_cities[id].level + 1;
    up.silver = upgradeSilver(up.toLevel);
    up.endsAt = now() + upgradeSeconds(up.toLevel);
    u.iSilverBalance -= up.silver;
    m_upgrades[id] = up;
    rsp.vecUpgradeCity.push_back(upgradeRecord(id, up));
  }
  rsp.stCity = cityRecord(req.vecCityID.front());
  rsp.iSilverBalance = u.iSilverBalance;
  return rsp;
}

msg::UpgradeCityConfirm::Reply TerritoryService::confirmUpgrade(const msg::UpgradeCityConfirm::Request& req,
                                                                GameSvrClientProto::TGameLoginUserInfo& u) {
  T::TUpgradeCityConfirmRsp rsp;
  auto it = m_upgrades.find(req.iCityID);
  if (it == m_upgrades.end()) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_CACHE_NOT_FIND;
    return rsp;
  }
  if (it->second.endsAt > now()) {
    rsp.bUpgradeFinished = false;
    rsp.stCity = cityRecord(req.iCityID);
    rsp.stUpgradeCity = upgradeRecord(req.iCityID, it->second);
    rsp.iPopularity = static_cast<int>(u.iPrestigeCount);
    return rsp;
  }
  City& c = m_cities[req.iCityID];
  // The silver stored so far stays with the city at its new level.
  c.level = it->second.toLevel;
  m_upgrades.erase(it);
  rsp.bUpgradeFinished = true;
  rsp.stCity = cityRecord(req.iCityID);
  rsp.iPopularity = static_cast<int>(u.iPrestigeCount);
  return rsp;
}

msg::NowCityCanTaxes::Reply TerritoryService::taxesDue(const msg::NowCityCanTaxes::Request&,
                                                       GameSvrClientProto::TGameLoginUserInfo&) {
  T::TGetNowCityCanTaxesRsp rsp;
  for (const auto& c : m_cities) {
    if (kindOf(c.first) != 3) continue;
    T::TNowCityCanPayTaxesInfo t;
    t.iCityID = c.first;
    t.iCanPayTaxes = storedSilver(c.first, c.second);
    rsp.vecCanPayTaxesInfo.push_back(t);
  }
  return rsp;
}

msg::PayTaxes::Reply TerritoryService::payTaxes(const msg::PayTaxes::Request& req,
                                                GameSvrClientProto::TGameLoginUserInfo& u) {
  dayTurn();
  T::TPayTaxesRsp rsp;
  const bool bought = req.iTimesUsedUp != 0;
  if (!bought && m_freeLeft < 1) rsp.iReturn = G::E_SVR_RET_OVER_TIMES;
  if (bought && m_ingotLeft < 1) rsp.iReturn = G::E_SVR_RET_OVER_TIMES;
  if (bought && rsp.iReturn == 0 && u.iIngotLeftAmount < kCollectionPrice)
    rsp.iReturn = G::E_SVR_RET_NOT_ENOUGH_INGOT;
  if (rsp.iReturn != 0) return rsp;
  int silver = 0;
  for (const auto& c : m_cities) silver += storedSilver(c.first, c.second);
  // A collection of nothing is no collection: the day's count stays.
  if (silver == 0) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_PAYTAXES_NO_SLIVER;
    return rsp;
  }
  for (auto& c : m_cities)
    if (kindOf(c.first) == 3) c.second.collectedAt = now();
  if (bought) {
    m_ingotLeft -= 1;
    u.iIngotLeftAmount -= kCollectionPrice;
  } else {
    m_freeLeft -= 1;
  }
  u.iSilverBalance += silver;
  rsp.iParam1 = silver;
  rsp.iSilverBalance = u.iSilverBalance;
  rsp.iPayType = bought ? 1 : 0;
  rsp.stUserPayTaxesInfo.iLeftFreePayTaxesCount = m_freeLeft;
  rsp.stUserPayTaxesInfo.iParam1 = m_ingotLeft;
  rsp.stUserPayTaxesInfo.iParam2 = kCollectionPrice;
  rsp.iIngotLeftAmount = u.iIngotLeftAmount;
  return rsp;
}

msg::AskFriendsGarrison::Reply TerritoryService::garrison(const msg::AskFriendsGarrison::Request& req,
                                                          GameSvrClientProto::TGameLoginUserInfo&,
                                                          Pushes& pushes) {
  T::TAskFriendsGarrisonRsp rsp;
  rsp.iCityID = req.iCityID;
  const int held = m_garrisons.count(req.iCityID) ? m_garrisons[req.iCityID] : 0;
  // A friend who leaves says so, with the friend's name.
  auto leave = [&](int op) {
    T::TCancelGarrisonCityPushRsp push;
    push.iCityID = req.iCityID;
    push.iOpType = op;
    push.sPushInfo = friendOn(req.iCityID).sParam5;
    pushes.push<msg::CancelGarrisonCityPush>(push);
  };
  if (!owns(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_INVALID_CITY_FOR_GARRISON;
  } else if (req.iOpType == kOpOpen) {
    if (!garrisonable(req.iCityID)) {
      rsp.iReturn = G::E_SVR_RET_INVALID_CITY_FOR_GARRISON;
    } else if (held == 0 && int(m_garrisons.size()) >= places()) {
      rsp.iReturn = G::E_SVR_RET_NO_ENOUGH_CITY_FOR_GARRISON;
    } else {
      rsp.iOpType = kStateOpen;
      m_garrisons[req.iCityID] = kStateFriend;
      T::TGarrisonFriendCityPushRsp push;
      push.stGarrisonCityInfo = friendOn(req.iCityID);
      pushes.push<msg::GarrisonFriendCityPush>(push);
    }
  } else if (req.iOpType == kOpDismiss && held == kStateFriend) {
    leave(kOpDismiss);
    m_garrisons[req.iCityID] = kStateOpen;
    rsp.iOpType = kStateOpen;
  } else if (req.iOpType == kOpClose) {
    if (held == kStateFriend) leave(kOpDismiss);
    m_garrisons.erase(req.iCityID);
    rsp.iOpType = 0;
  } else {
    rsp.iOpType = held == kStateFriend ? kStateFriend : held;
  }
  return rsp;
}

msg::TwentyFourRefresh::Reply TerritoryService::dayRefresh(const msg::TwentyFourRefresh::Request&,
                                                           GameSvrClientProto::TGameLoginUserInfo& u) {
  dayTurn();
  G::TTwentyFourRefreshInfoRsp rsp;
  rsp.stCrossDayDynamicInfo.iParam0 = m_freeLeft;
  rsp.stCrossDayDynamicInfo.iParam1 = m_ingotLeft;
  rsp.stCrossDayDynamicInfo.iParam2 = kCollectionPrice;
  rsp.stCrossDayDynamicInfo.iParam4 = troopsLeft(u);
  return rsp;
}

void TerritoryService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::TerritoryProgress>(&TerritoryService::progress);
  rules.serve<msg::TerritoryFight>(&TerritoryService::fight);
  rules.serve<msg::UpgradeCity>(&TerritoryService::upgrade);
  rules.serve<msg::UpgradeCityConfirm>(&TerritoryService::confirmUpgrade);
  rules.serve<msg::NowCityCanTaxes>(&TerritoryService::taxesDue);
  rules.serve<msg::PayTaxes>(&TerritoryService::payTaxes);
  rules.serve<msg::AskFriendsGarrison>(&TerritoryService::garrison);
  rules.serve<msg::TwentyFourRefresh>(&TerritoryService::dayRefresh);
}

TerritoryService::TerritoryService(RunServices& run) : TerritoryService(run.world(), "", false) {}

void TerritoryService::install(RunServices& run) {
  setFight(run.fight());
  install(run.server());
}

ZEL_RUN_SERVICE(TerritoryService)

}  // namespace zeltest
