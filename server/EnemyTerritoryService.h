// The enemy territory over the run's one player. Rules of this server's
// own, on the territory's grid of demo cities (TerritoryService):
// - an enemy is generated from its number k: uin kFirstEnemyUin + k (above
//   2^31), named by turns after nine warlords (袁绍 first); it holds the cities of rows 1 to 4 but those
//   whose (id + k) % 5 is 0, at level 1 + (id + k) % 9; a city whose
//   (id + k) % 7 is 0 is guarded by the enemy's friend "守将<id>";
// - 18074 mode 0 (the screen opening) matches the next enemy and starts a
//   new attack, whatever the last one took; mode 1 matches the next enemy,
//   refused with TERRITORY_REACH_MAX_MATCH once a city is taken (the
//   attack has had its match); mode 2 answers the current enemy (the next
//   one when none). A new match costs kMatchOrders military orders
//   (NO_ENOUGH_MILITARYORDERS); its troops are the
//   territory's left today (TerritoryService), one count for both screens;
// - 18075 fights a city of the current enemy that borders a city outside
//   its territory or one taken (refused with TERRITORY_NOT_CUR_MATCHER for
//   another enemy, TERRITORY_MATCHER_NOT_OWN_CITY, TERRITORY_CITY_ALREADY_OWN
//   for one taken, TERRITORY_CITY_NOT_CONNECT_MATCHER_NOT_OWN,
//   TERRITORY_NOT_ENOUGH_TROOPS); each fight spends kTroopsPerFight of
//   the territory's troops, down to 0; the fight is the run's fixture (`--fight`) or "basic"; a won
//   fight takes the city and gives kSilverPerLevel x its level silver and
//   kHonourPerCity honour (currencies 1 and 12 of the bag), summed for the
//   attack;
// - 18073 lists every won fight of the run (kind 1, newest first) and two
//   attacks suffered: 吕布's an hour ago and a nameless one four days ago;
//   the honour of friends' cities garrisoned today is kGarrisonHonourToday;
// - matches and captures last the run.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/TerritoryComm.h"

namespace zeltest {

class RunServices;

class GameTestServer;
class PlayerWorld;
class TerritoryService;

class EnemyTerritoryService {
 public:
  static constexpr uint32_t kFirstEnemyUin = 3000000001u;
  static constexpr int kMatchOrders = 2, kTroopsPerFight = 1000, kSilverPerLevel = 50, kHonourPerCity = 5;
  static constexpr int kFirstRow = 1, kLastRow = 4, kHonourCurrency = 12, kGarrisonHonourToday = 15;

  EnemyTerritoryService(PlayerWorld& world, TerritoryService& territory, std::string fight);

  void install(GameTestServer& server);
  // In a run: its territory and fight.
  explicit EnemyTerritoryService(RunServices& run);
  void install(RunServices& run);
  void setFight(const std::string& fight) { m_fight = fight; }

  // The generated enemy k: its cities and their levels, and the guarded ones.
  static std::vector<int> citiesOf(int k);
  static int levelOf(int k, int cityId) { return 1 + (cityId + k) % 9; }
  static bool guarded(int k, int cityId) { return (cityId + k) % 7 == 0; }
  static uint32_t uinOf(int k) { return kFirstEnemyUin + uint32_t(k); }

  // The current enemy's number (-1 before the first match), the cities taken
  // of it and the troops left, under the world's lock.
  int enemy() const;
  std::set<int> taken() const;
  int troops() const;

 private:
  // The rules of its requests.
  msg::GetMatcher::Reply match(const msg::GetMatcher::Request& req,
                               GameSvrClientProto::TGameLoginUserInfo& u);
  msg::ExpeditionFeed::Reply feed(const msg::ExpeditionFeed::Request&,
                                  GameSvrClientProto::TGameLoginUserInfo&);
  msg::MatcherTerritoryFight::Reply fight(const msg::MatcherTerritoryFight::Request& req,
                                          GameSvrClientProto::TGameLoginUserInfo& u);

  bool holds(int cityId) const;
  bool attackable(int cityId) const;
  TerritoryComm::TCity cityRecord(int cityId) const;

  PlayerWorld& m_world;
  TerritoryService& m_territory;
  std::string m_fight;
  int m_enemy = -1;
  int m_nextEnemy = 0;
  std::set<int> m_taken;
  int m_silverTaken = 0;
  int m_honourTaken = 0;
  std::vector<TerritoryComm::TExpeditionFeedInfo> m_feed;  // won fights, oldest first
};

}  // namespace zeltest
