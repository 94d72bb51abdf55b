// The game services of a local server's run, all over its one player: the
// login and lord creation, heroes, skills, equipment, formation, the forage
// purchase, the ladder, the territory and its honour exchange, the dragon defence, heaven worship,
// the lord's fate locks, washes, skill upgrades and official positions, the palace, the campaign
// (progress, fights, reward claims), the shop, the store (items, the gift inbox, the gift codes),
// the daily tasks, the gift bags, the accumulate activities, the government affairs and the scripts'
// universal request. The program installs
// them so, and the tests meet the same road (a test wanting some of them
// names a RunPart of the list). A new game service is its file and its line in
// server/RunServiceList.h.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "server/ActivityConsumeService.h"
#include "server/ActivityAffairService.h"
#include "server/PVEService.h"
#include "server/DefendDragonService.h"
#include "server/EnemyTerritoryService.h"
#include "server/EquipmentService.h"
#include "server/ForageService.h"
#include "server/GroupService.h"
#include "server/DailyTaskService.h"
#include "server/GiftBagService.h"
#include "server/FriendBook.h"
#include "server/FriendGarrisonService.h"
#include "server/LordHaremService.h"
#include "server/HeavenService.h"
#include "server/HerosService.h"
#include "server/HonorExchangeService.h"
#include "server/PVPService.h"
#include "server/LoginService.h"
#include "server/LordPositionService.h"
#include "server/LordService.h"
#include "server/PlayerWorld.h"
#include "server/PurchaseRouter.h"
#include "server/ScriptService.h"
#include "server/ShopService.h"
#include "server/SkillService.h"
#include "server/GoodsService.h"
#include "server/TerritoryService.h"

namespace zeltest {

class GameTestServer;
class RunServices;

// How a run makes and installs one service of its list: made from the run
// when the service takes it (`explicit Name(RunServices&)`), else from the
// run's world; installed with install(RunServices&) when it has one (false
// fails the run's install), else with install(GameTestServer&).
struct RunServiceEntry {
  std::type_index type;
  std::function<std::shared_ptr<void>(RunServices&)> make;
  std::function<bool(void*, RunServices&)> install;

  template <typename T>
  static RunServiceEntry of();
};

// A chosen part of the run's list, for tests that need only some services:
// each made as the run makes it, or with the constructor arguments a test
// gives (after the run's world), or by the test's own maker. The run makes and
// installs them in the list's order over its one world, whatever order they
// are named in; a type the list does not hold is refused when the run is made.
class RunPart {
 public:
  using Make = std::function<std::shared_ptr<void>(RunServices&)>;

  template <typename T>
  RunPart& add() {
    return put(typeid(T), nullptr);
  }
  // Made as T(run.world(), args...).
  template <typename T, typename... Args>
  RunPart& add(Args... args);
  // Made by `make`, which may take earlier services from the run.
  template <typename T>
  RunPart& addMade(std::function<std::shared_ptr<T>(RunServices&)> make) {
    return put(typeid(T), [make](RunServices& run) -> std::shared_ptr<void> { return make(run); });
  }
  // The maker of `type` (an empty one: the run's own), null for one not chosen.
  const Make* find(std::type_index type) const {
    for (const auto& p : m_picks)
      if (p.first == type) return &p.second;
    return nullptr;
  }
  const std::vector<std::pair<std::type_index, Make>>& picks() const { return m_picks; }
  // The run's friends are `book` in place of the run's own people.
  RunPart& friends(std::shared_ptr<FriendBook> book) {
    m_friends = std::move(book);
    return *this;
  }
  const std::shared_ptr<FriendBook>& friends() const { return m_friends; }

 private:
  RunPart& put(std::type_index type, Make make) {
    if (find(type)) throw std::invalid_argument(std::string("a service chosen twice: ") + type.name());
    m_picks.emplace_back(type, std::move(make));
    return *this;
  }
  std::vector<std::pair<std::type_index, Make>> m_picks;
  std::shared_ptr<FriendBook> m_friends;
};

class RunServices {
 public:
  // The campaign fight of a run that names no fixture.
  static const char* const kDefaultFight;
  // The game logins of the run's player before the run (its first login
  // there is the sixth).
  static constexpr int kLoginsBeforeRun = 5;

  RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login);
  // Only `part` of the list (tests). Throws std::invalid_argument for a
  // service not in the list.
  RunServices(const GameSvrClientProto::TUserLoginRsp& player, const LoginService::Options& login,
              const RunPart& part);
  RunServices(const GameSvrClientProto::TUserLoginRsp& player, const RunPart& part);
  RunServices(const GameSvrClientProto::TGameLoginUserInfo& player, const RunPart& part);
  ~RunServices();
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  // Answers their requests on the server from now on; they must outlive its
  // run. `fight` names the fixture the player's campaign fights are ("" the
  // default one), which with a ladder part answers the ladder battle too.
  // False for an unknown fixture, with the reason.
  bool install(GameTestServer& server, const std::string& fight, std::string* error = nullptr);
  PlayerWorld& world() { return m_world; }
  // The friends of the run, which the friends service shares.
  FriendBook& friends() { return *m_friendBook; }
  TerritoryService& territory() { return get<TerritoryService>(); }
  ShopService& shop() { return get<ShopService>(); }
  GoodsService& store() { return get<GoodsService>(); }
  LordPositionService& lordPositions() { return get<LordPositionService>(); }
  LoginService& login() { return get<LoginService>(); }
  ActivityConsumeService& activities() { return get<ActivityConsumeService>(); }

  // A service of the list (server/RunServiceList.h), made before the caller.
  template <typename T>
  T& get() {
    auto found = m_byType.find(std::type_index(typeid(T)));
    if (found == m_byType.end())
      throw std::logic_error(std::string("no such service in the run, or not made yet: ") + typeid(T).name());
    return *static_cast<T*>(found->second);
  }

  // What services take from the run as they are made and installed.
  const LoginService::Options& loginOptions() const { return m_loginOptions; }
  PurchaseRouter& purchases() { return m_purchases; }
  CommonBuyRouter& commonBuys() { return m_commonBuys; }
  // During install(): the server, the fight asked for ("" none) and where a
  // failing service says why (may be null).
  GameTestServer& server() { return *m_server; }
  const std::string& fight() const { return m_fight; }
  std::string* installError() { return m_error; }

 private:
  PlayerWorld m_world;
  PurchaseRouter m_purchases;
  CommonBuyRouter m_commonBuys;
  std::shared_ptr<FriendBook> m_friendBook;
  LoginService::Options m_loginOptions;
  std::vector<std::pair<std::shared_ptr<void>, const RunServiceEntry*>> m_services;
  std::unordered_map<std::type_index, void*> m_byType;
  GameTestServer* m_server = nullptr;
  std::string m_fight;
  std::string* m_error = nullptr;
};

namespace runservice {
template <typename T, typename = void>
struct InstallsOnRun : std::false_type {};
template <typename T>
struct InstallsOnRun<T, std::void_t<decltype(std::declval<T&>().install(std::declval<RunServices&>()))>>
    : std::true_type {};
}  // namespace runservice

template <typename T, typename... Args>
RunPart& RunPart::add(Args... args) {
  return put(typeid(T), [args...](RunServices& run) -> std::shared_ptr<void> {
    return std::make_shared<T>(run.world(), args...);
  });
}

template <typename T>
RunServiceEntry RunServiceEntry::of() {
  RunServiceEntry e{std::type_index(typeid(T)), nullptr, nullptr};
  e.make = [](RunServices& run) -> std::shared_ptr<void> {
    if constexpr (std::is_constructible<T, RunServices&>::value)
      return std::make_shared<T>(run);
    else
      return std::make_shared<T>(run.world());
  };
  e.install = [](void* service, RunServices& run) {
    T& s = *static_cast<T*>(service);
    if constexpr (!runservice::InstallsOnRun<T>::value) {
      s.install(run.server());
      return true;
    } else if constexpr (std::is_same<decltype(s.install(run)), bool>::value) {
      return s.install(run);
    } else {
      s.install(run);
      return true;
    }
  };
  return e;
}

}  // namespace zeltest

// Ends a service's file, inside namespace zeltest: its entry for the run's
// list.
#define ZEL_RUN_SERVICE(Name) \
  RunServiceEntry runServiceEntry##Name() { return RunServiceEntry::of<Name>(); }
