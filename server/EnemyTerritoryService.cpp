#include "server/EnemyTerritoryService.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqTerritory.h"
#include "client/Protocol/TerritoryClient.h"
#include "client/Protocol/TerritoryClientReq.h"
#include "server/FightFixtures.h"
#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"
#include "server/TerritoryService.h"
#include "server/WireText.h"

namespace zeltest {

namespace {

namespace G = GameSvrClientProto;
namespace T = TerritoryClient;
namespace TC = TerritoryComm;

// Enemies go by warlords' names, by turns: a name that ends in a figure ran
// into the feed's count beside it ("敌将1" "1个城池").
const char* const kEnemyNames[] = {"袁绍", "董卓", "孙坚", "刘表", "马腾", "公孙瓒", "张鲁", "刘璋", "吕布"};
const int kSufferedFrom = 8;
std::string enemyName(int k) {
  const int n = int(sizeof(kEnemyNames) / sizeof(kEnemyNames[0]));
  return kEnemyNames[((k % n) + n) % n];
}

using EnemyPlayer = G::TGameLoginUserInfo;
const char* const kEnemyOwnFight = "basic";
const int kEnemySilverCurrency = 1;
const int kEnemyModeNew = 0, kEnemyModeOther = 1;

int enemyRowOf(int cityId) { return (cityId - TerritoryService::kFirstCity) / TerritoryService::kColumns; }

}  // namespace

EnemyTerritoryService::EnemyTerritoryService(PlayerWorld& world, TerritoryService& territory,
                                             std::string fight)
    : m_world(world), m_territory(territory), m_fight(std::move(fight)) {}

std::vector<int> EnemyTerritoryService::citiesOf(int k) {
  std::vector<int> out;
  for (int id = TerritoryService::kFirstCity; id < TerritoryService::kFirstCity + TerritoryService::kCities;
       ++id) {
    const int row = enemyRowOf(id);
    if (row >= kFirstRow && row <= kLastRow && (id + k) % 5 != 0) out.push_back(id);
  }
  return out;
}

int EnemyTerritoryService::enemy() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_enemy; });
}
std::set<int> EnemyTerritoryService::taken() const {
  return m_world.change([this](G::TGameLoginUserInfo&) { return m_taken; });
}
int EnemyTerritoryService::troops() const {
  return m_world.change([this](G::TGameLoginUserInfo& u) { return m_territory.troopsLeft(u); });
}

bool EnemyTerritoryService::holds(int cityId) const {
  if (m_enemy < 0) return false;
  const std::vector<int> cities = citiesOf(m_enemy);
  return std::find(cities.begin(), cities.end(), cityId) != cities.end();
}

bool EnemyTerritoryService::attackable(int cityId) const {
  for (int n : TerritoryService::neighboursOf(cityId))
    if (!holds(n) || m_taken.count(n)) return true;
  return false;
}

TC::TCity EnemyTerritoryService::cityRecord(int cityId) const {
  TC::TCity r;
  r.iGroupID = enemyRowOf(cityId) + 1;
  r.iCityID = cityId;
  r.iParam2 = levelOf(m_enemy, cityId);
  r.iParam3 = TerritoryService::kindOf(cityId);
  r.iCanPayTaxes = TerritoryService::kindOf(cityId) == 3 ? kSilverPerLevel * r.iParam2 : 0;
  return r;
}

msg::GetMatcher::Reply EnemyTerritoryService::match(const msg::GetMatcher::Request& req,
                                                    GameSvrClientProto::TGameLoginUserInfo& u) {
  T::TGetMatcherRsp rsp;
  // The screen opens with mode 0 and ends its attack on leaving (no
  // request says so): every opening is a new attack, charged.
  bool fresh = m_enemy < 0 || req.iMatchOp == kEnemyModeNew;
  if (req.iMatchOp == kEnemyModeOther) {
    if (!m_taken.empty()) {
      rsp.iReturn = G::E_SVR_RET_TERRITORY_REACH_MAX_MATCH;
      return rsp;
    }
    fresh = true;
  }
  if (fresh) {
    if (u.stAutoIncreaseGoods.iMilitaryOrders < kMatchOrders) {
      rsp.iReturn = G::E_SVR_RET_NO_ENOUGH_MILITARYORDERS;
      return rsp;
    }
    u.stAutoIncreaseGoods.iMilitaryOrders -= kMatchOrders;
    m_enemy = m_nextEnemy++;
    m_taken.clear();
    m_silverTaken = m_honourTaken = 0;
  }
  T::TTerritoryMatcherInfo& m = rsp.stMatcherInfo;
  m.iParam0 = uinOf(m_enemy);
  m.sName = wireText(enemyName(m_enemy));
  for (int id : citiesOf(m_enemy)) {
    TC::TCity c = cityRecord(id);
    TC::TCityGroup& g = m.mapCityGroup[c.iGroupID];
    g.iGroupID = c.iGroupID;
    g.mapCity[id] = c;
  }
  m.vecParam4.assign(m_taken.begin(), m_taken.end());
  // The territory's troops left today: one count, which the territory's
  // own screen shows too.
  rsp.iParam2 = m_territory.troopsLeft(u);
  rsp.stAutoIncreaseGoods = u.stAutoIncreaseGoods;
  return rsp;
}

msg::ExpeditionFeed::Reply EnemyTerritoryService::feed(const msg::ExpeditionFeed::Request&,
                                                       GameSvrClientProto::TGameLoginUserInfo&) {
  T::TGetExpeditionFeedRsp rsp;
  const int now = static_cast<int>(std::time(nullptr));
  rsp.vecFeedInfo.assign(m_feed.rbegin(), m_feed.rend());
  TC::TExpeditionFeedInfo suffered;
  suffered.sName = wireText(enemyName(kSufferedFrom));
  suffered.iType = 2;
  suffered.iSilver = 300;
  suffered.iCityCount = 1;
  suffered.iTime = now - 3600;
  rsp.vecFeedInfo.push_back(suffered);
  suffered.sName.clear();  // the client names him "敌军"
  suffered.iSilver = 120;
  suffered.iTime = now - 4 * 86400;
  rsp.vecFeedInfo.push_back(suffered);
  rsp.iParam2 = kGarrisonHonourToday;
  rsp.iParam3 = now;
  return rsp;
}

msg::MatcherTerritoryFight::Reply EnemyTerritoryService::fight(const msg::MatcherTerritoryFight::Request& req,
                                                               GameSvrClientProto::TGameLoginUserInfo& u) {
  G::TMatcherTerritoryFightRsp rsp;
  if (m_enemy < 0 || req.iMatcherUin != uinOf(m_enemy)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_NOT_CUR_MATCHER;
    return rsp;
  }
  if (!holds(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_MATCHER_NOT_OWN_CITY;
    return rsp;
  }
  if (m_taken.count(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_CITY_ALREADY_OWN;
    return rsp;
  }
  if (!attackable(req.iCityID)) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_CITY_NOT_CONNECT_MATCHER_NOT_OWN;
    return rsp;
  }
  if (m_territory.troopsLeft(u) <= 0) {
    rsp.iReturn = G::E_SVR_RET_TERRITORY_NOT_ENOUGH_TROOPS;
    return rsp;
  }
  G::TPVERsp fixture;
  if (m_fight.empty() || !fightFixtureReply(m_fight, fixture)) fightFixtureReply(kEnemyOwnFight, fixture);
  rsp.stFightSequence = fixture.stFightSequence;
  m_territory.spendTroops(std::min(kTroopsPerFight, m_territory.troopsLeft(u)));
  TC::TCity city = cityRecord(req.iCityID);
  if (rsp.stFightSequence.iWin == 0) {
    m_taken.insert(req.iCityID);
    const int silver = kSilverPerLevel * city.iParam2;
    m_silverTaken += silver;
    m_honourTaken += kHonourPerCity;
    u.iSilverBalance += silver;
    m_territory.addHonour(kHonourPerCity);
    rsp.stRewardBag.mapCurrency[kEnemySilverCurrency] = silver;
    rsp.stRewardBag.mapCurrency[kHonourCurrency] = kHonourPerCity;
    TC::TExpeditionFeedInfo entry;
    entry.sName = wireText(enemyName(m_enemy));
    entry.iType = 1;
    entry.iSilver = silver;
    entry.iHonor = kHonourPerCity;
    entry.iCityCount = 1;
    entry.iTime = static_cast<int>(std::time(nullptr));
    m_feed.push_back(entry);
  }
  rsp.iParam3 = u.iSilverBalance;
  rsp.iParam4 = m_territory.honour();
  rsp.stCity = city;
  rsp.iParam6 = m_territory.troopsLeft(u);
  rsp.stCaptureSumInfo.iParam0 = m_silverTaken;
  rsp.stCaptureSumInfo.iParam1 = m_honourTaken;
  rsp.bFriendGuard = guarded(m_enemy, req.iCityID);
  if (rsp.bFriendGuard) {
    rsp.stGuardFriendInfo.sName = wireText("守将" + std::to_string(req.iCityID));
    rsp.stGuardFriendInfo.iParam1 = 1 + req.iCityID % 4;
    rsp.stGuardFriendInfo.iParam3 = 1;
  }
  return rsp;
}

void EnemyTerritoryService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::GetMatcher>(&EnemyTerritoryService::match);
  rules.serve<msg::ExpeditionFeed>(&EnemyTerritoryService::feed);
  rules.serve<msg::MatcherTerritoryFight>(&EnemyTerritoryService::fight);
}

EnemyTerritoryService::EnemyTerritoryService(RunServices& run)
    : EnemyTerritoryService(run.world(), run.get<TerritoryService>(), "") {}

void EnemyTerritoryService::install(RunServices& run) {
  setFight(run.fight());
  install(run.server());
}

ZEL_RUN_SERVICE(EnemyTerritoryService)

}  // namespace zeltest
