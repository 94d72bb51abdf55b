// The player's own territory over the run's one player. Rules of this
// server's own, which the demo tables (tools/demores, territory.json)
// follow:
// - the territory is kCities cities, ids kFirstCity.., on a grid of
//   kColumns columns: a city borders the cities left, right, above and
//   below it; its kind is (row + column) % 3 + 1 (1 defence, 2 troops,
//   3 silver); the cities of one row form a group (group id row + 1);
//   every city may be garrisoned but defence cities;
// - the player starts with kStartCities (levels as listed) or, in the
//   empty-groups mode, with none: then only kFirstCity may be attacked;
// - 18066 gives the groups, running upgrades (seconds left on the
//   server's clock), garrisons, the day's collections, honour, the
//   honour-refresh price and the troops left today: the day's troops are
//   the level table's troops of the lord's level (kBaseTroops without a
//   row) plus kTroopsPerLevel x level of every troop city, as the client's
//   total reads them, counted when the day's troops are first asked for
//   (no reply tells the client of a change in between: a level risen or a
//   troop city taken counts from the next day); the enemy territory's
//   fights spend them, and a new day (UTC) gives them back; the popularity of the replies is
//   the prestige the lord holds (no upgrade gives any);
// - 18067 attacks a city that borders one of the player's (refused with
//   TERRITORY_CITY_LOCKED, TERRITORY_CITY_ALREADY_OWN for one of the
//   player's, NOT_ENOUGH_FORAGE without kForagePerAttack forage); the
//   fight is the run's fixture (`--fight`) or "basic": a won fight takes
//   the city at level 1 with grade 3, gives kWinSilver silver and
//   kWinExperience experience (no honour: its reply carries none), and
//   the run's first won fight raises the lord one level; a lost fight
//   takes only the forage;
// - 18068 op 1 starts upgrades (the city's, owned and not upgrading
//   already, below kMaxLevel, at most kMaxUpgrades at once: refused with
//   TERRITORY_UPGRADE_CITY_NOT_OWN, _ALREADY, _LVL_REACH_TOP and
//   _COUNT_REACH_TOP, an empty list _BATCH_INVALID): level L+1 costs
//   kSilverPerLevel x (L+1) silver (NOT_ENOUGH_COIN) and takes
//   kSecondsPerLevel x (L+1) seconds; op 2 cancels and gives the silver
//   back; a cancel of a city not upgrading is TERRITORY_UPGRADE_CITY_NOT_IN
//   with the city; another op PARA_ERROR;
// - 18080 confirms: TERRITORY_CACHE_NOT_FIND for a city not upgrading
//   (which the client drops), not finished with the seconds left, else the
//   city's level rises;
// - silver cities store kSilverPerPeriod x level silver every
//   kPeriodSeconds up to kSilverCapPerLevel x level; 18079 lists what each
//   holds, 18076 collects it all: free while the day's kFreeCollections
//   last, else (flag 1) for kCollectionPrice ingots while the day's
//   kIngotCollections last (OVER_TIMES, NOT_ENOUGH_INGOT); with nothing
//   stored it is refused (TERRITORY_PAYTAXES_NO_SLIVER) and spends no
//   collection;
// - 18077 op 2 opens a city of the player's but a defence city
//   (INVALID_CITY_FOR_GARRISON) to friends while places last (one place
//   per kCitiesPerPlace cities held, NO_ENOUGH_CITY_FOR_GARRISON): a
//   friend ("好友N") garrisons it at once
//   (push 18070); op 1 dismisses the friend (push 18071), op 3 closes the
//   city (and a friend there leaves, push 18071);
// - the day's counters come back at the server's midnight (UTC), and
//   18084 answers them with the troops.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameFriendSvrComm.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/TerritoryComm.h"

namespace zeltest {

class RunServices;

class Pushes;

class GameTestServer;
class PlayerWorld;

class TerritoryService {
 public:
  static constexpr int kFirstCity = 1001, kCities = 36, kColumns = 6, kMaxLevel = 10;
  static constexpr int kMaxUpgrades = 3, kSilverPerLevel = 100, kSecondsPerLevel = 60;
  static constexpr int kPeriodSeconds = 600, kSilverPerPeriod = 50, kSilverCapPerLevel = 500;
  static constexpr int kFreeCollections = 3, kIngotCollections = 5, kCollectionPrice = 20;
  static constexpr int kForagePerAttack = 2, kWinSilver = 300, kWinExperience = 100;
  static constexpr int kBaseTroops = 2200, kTroopsPerLevel = 100, kCitiesPerPlace = 3;
  static constexpr int kStartHonour = 100, kHonourRefreshPrice = 20, kWinGrade = 3;
  // The demo player's cities and their levels.
  static const std::map<int, int>& startCities();

  using Clock = std::function<int64_t()>;

  // `fight` names the run's fixture ("" for "basic"); `empty` starts the
  // player without cities. The clock gives the server's seconds.
  TerritoryService(PlayerWorld& world, std::string fight, bool empty, Clock clock = Clock());

  void install(GameTestServer& server);
  // In a run: its world and fight.
  explicit TerritoryService(RunServices& run);
  void install(RunServices& run);
  void setFight(const std::string& fight) { m_fight = fight; }
  // The empty-groups mode: the player holds no city (before the run).
  void startEmpty();

  // The grid's rules, for the tables and tests.
  static int kindOf(int cityId);
  static std::vector<int> neighboursOf(int cityId);
  static bool garrisonable(int cityId) { return kindOf(cityId) != 1; }
  static int upgradeSeconds(int toLevel) { return kSecondsPerLevel * toLevel; }
  static int upgradeSilver(int toLevel) { return kSilverPerLevel * toLevel; }

  // What the player holds now, under the world's lock.
  std::map<int, int> cityLevels() const;
  int freeCollectionsLeft() const;
  // The honour the player holds, which the enemy territory's captures add
  // to, and the troops: all the lord and the cities give now, those left
  // today, and the spending of an enemy fight (all under the world's lock).
  int honour() const { return m_honour; }
  void addHonour(int honour) { m_honour += honour; }
  int totalTroops(const GameSvrClientProto::TGameLoginUserInfo& u) const;
  int troopsLeft(const GameSvrClientProto::TGameLoginUserInfo& u);
  void spendTroops(int troops);

 private:
  // The rules of its requests.
  msg::TerritoryProgress::Reply progress(const msg::TerritoryProgress::Request&,
                                         GameSvrClientProto::TGameLoginUserInfo&);
  msg::TerritoryFight::Reply fight(const msg::TerritoryFight::Request& req,
                                   GameSvrClientProto::TGameLoginUserInfo& u);
  msg::UpgradeCity::Reply upgrade(const msg::UpgradeCity::Request& req,
                                  GameSvrClientProto::TGameLoginUserInfo& u);
  msg::UpgradeCityConfirm::Reply confirmUpgrade(const msg::UpgradeCityConfirm::Request& req,
                                                GameSvrClientProto::TGameLoginUserInfo&);
  msg::NowCityCanTaxes::Reply taxesDue(const msg::NowCityCanTaxes::Request&,
                                       GameSvrClientProto::TGameLoginUserInfo&);
  msg::PayTaxes::Reply payTaxes(const msg::PayTaxes::Request& req, GameSvrClientProto::TGameLoginUserInfo& u);
  msg::AskFriendsGarrison::Reply garrison(const msg::AskFriendsGarrison::Request& req,
                                          GameSvrClientProto::TGameLoginUserInfo&, Pushes& pushes);
  msg::TwentyFourRefresh::Reply dayRefresh(const msg::TwentyFourRefresh::Request&,
                                           GameSvrClientProto::TGameLoginUserInfo&);

  using Player = GameSvrClientProto::TGameLoginUserInfo;
  struct Upgrade {
    int toLevel = 0;
    int64_t endsAt = 0;
    int silver = 0;
  };
  struct City {
    int level = 1;
    int64_t collectedAt = 0;  // silver stored from here
    int grade = 0;
  };

  int64_t now() const;
  void dayTurn();
  bool owns(int cityId) const { return m_cities.count(cityId) != 0; }
  bool attackable(int cityId) const;
  int storedSilver(int cityId, const City& c) const;
  int places() const { return int(m_cities.size()) / kCitiesPerPlace; }
  TerritoryComm::TCity cityRecord(int cityId) const;
  TerritoryComm::TUpgradeCity upgradeRecord(int cityId, const Upgrade& u) const;
  std::map<int, TerritoryComm::TCityGroup> groups() const;
  GameFriendSvrComm::TGarrisonCityInfo friendOn(int cityId) const;

  PlayerWorld& m_world;
  std::string m_fight;
  Clock m_clock;
  std::map<int, City> m_cities;
  std::map<int, Upgrade> m_upgrades;
  std::map<int, int> m_garrisons;  // city -> state (1 open, 2 a friend there)
  int m_freeLeft = kFreeCollections;
  int m_ingotLeft = kIngotCollections;
  int64_t m_day = 0;
  int m_honour = kStartHonour;
  int m_dayTroops = -1;   // today's, -1 until first asked for
  int m_troopsSpent = 0;  // today's
  bool m_levelGiven = false;
};

}  // namespace zeltest
