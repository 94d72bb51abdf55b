// The one player of a local server's run: the lord, heroes, souls, skills,
// items, equipment, formation and the one wallet (silver, ingots, forage,
// military orders, VIP) as a login reply holds them. The login reply is
// made from it, and every service that changes the player changes it here,
// so that what one request changes the next reply of any service shows.
// Its texts are wire text (GBK), as the login file carries them.
#pragma once
#include <ctime>
#include <memory>
#include <mutex>
#include <functional>
#include <type_traits>
#include <utility>

#include "client/Protocol/GameSvrClientProto.h"
#include "server/GameTestServer.h"

namespace zeltest {

class PlayerWorld {
 public:
  using Clock = std::function<long long()>;  // seconds since the epoch

  PlayerWorld() = default;
  explicit PlayerWorld(const GameSvrClientProto::TUserLoginRsp& login) : m_login(login) {}
  explicit PlayerWorld(const GameSvrClientProto::TGameLoginUserInfo& player) { m_login.stUserInfo = player; }
  PlayerWorld(const PlayerWorld&) = delete;
  PlayerWorld& operator=(const PlayerWorld&) = delete;

  // The whole login reply as the player stands now.
  GameSvrClientProto::TUserLoginRsp login() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_login;
  }
  GameSvrClientProto::TGameLoginUserInfo player() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_login.stUserInfo;
  }
  // Runs `change` on the player alone (no other request sees it half
  // changed) and gives back what it returns.
  template <typename F>
  auto change(F&& change) -> decltype(change(std::declval<GameSvrClientProto::TGameLoginUserInfo&>())) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return change(m_login.stUserInfo);
  }

  // The server's time: the login's stamp (else the clock's first reading)
  // run on by the clock's seconds since it was first asked, so that every
  // record stamped and every list answered reads one time that moves on.
  long long serverNow() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const long long clock = m_clock ? m_clock() : static_cast<long long>(std::time(nullptr));
    if (!m_clockStarted) {
      m_clockStarted = true;
      m_clockAtStart = clock;
      const int stamp = m_login.stUserInfo.stAutoIncreaseGoods.iServerTimeStamp;
      m_stampAtStart = stamp != 0 ? stamp : clock;
    }
    return m_stampAtStart + (clock - m_clockAtStart);
  }
  // Tests: the clock serverNow() runs on (before it is first asked).
  void setClock(Clock clock) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_clock = std::move(clock);
  }

  // The player's game logins: those before the run, then each answered one.
  // Every count of logins (the login packs, the accumulate activity) is this.
  int logins() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_logins;
  }
  void setLogins(int logins) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_logins = logins;
  }
  void countLogin() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ++m_logins;
  }

 private:
  mutable std::recursive_mutex m_lock;
  GameSvrClientProto::TUserLoginRsp m_login;
  Clock m_clock;
  bool m_clockStarted = false;
  long long m_clockAtStart = 0, m_stampAtStart = 0;
  int m_logins = 0;
};

}  // namespace zeltest

namespace zeltest {

// Where a service registers the messages it serves: the game server and,
// for a run, its one player. serve<M>(handler) reads the request as
// GameTestServer::serve does; the handler takes the request and, as it
// needs them, the player, the pushes and the packet,
// handler(request[, player][, pushes][, packet]), and is run under the
// world's lock on the one player, which keeps what it changes. Without a
// world the handlers run as they are, on a player of the registry's own.
class PlayerServices {
 public:
  using Player = GameSvrClientProto::TGameLoginUserInfo;

  PlayerServices(GameTestServer& server, PlayerWorld* world)
      : m_server(server), m_world(world), m_own(world ? nullptr : std::make_shared<Player>()) {}

  GameTestServer& server() const { return m_server; }

  template <typename M, typename F>
  bool serve(F handler) {
    using Request = typename M::Request;
    return m_server.serve<M>(
        [world = m_world, own = m_own, handler](const Request& req, Pushes& pushes, const GamePacket& p) {
          auto call = [&](Player& player) { return callPlayerRule(handler, req, player, pushes, p); };
          if (!world) return call(*own);
          return world->change(call);
        });
  }
  // The rule of a kind of a routed message (server/PurchaseRouter.h), run
  // as serve() runs its handlers.
  template <typename Router, typename F>
  bool own(Router& router, int kind, const char* owner, F rule) {
    using Request = typename Router::Request;
    return router.own(kind, owner, [rule](const Request& req, Player& player) { return rule(req, player); });
  }

 private:
  template <typename F, typename Request>
  static decltype(auto) callPlayerRule(const F& rule, const Request& req, Player& player, Pushes& pushes,
                                       const GamePacket& p) {
    if constexpr (std::is_invocable<const F&, const Request&, Player&, Pushes&, const GamePacket&>::value)
      return rule(req, player, pushes, p);
    else if constexpr (std::is_invocable<const F&, const Request&, Player&, Pushes&>::value)
      return rule(req, player, pushes);
    else if constexpr (std::is_invocable<const F&, const Request&, Player&, const GamePacket&>::value)
      return rule(req, player, p);
    else if constexpr (std::is_invocable<const F&, const Request&, Player&>::value)
      return rule(req, player);
    else
      return callRule(rule, req, pushes, p);
  }

  GameTestServer& m_server;
  PlayerWorld* m_world;
  std::shared_ptr<Player> m_own;
};

// A member function of a service as a callable of the service's object.
template <typename S, typename Rule>
struct BoundRule {
  S* self;
  Rule rule;
  template <typename... A>
  auto operator()(A&&... a) const
      -> decltype(std::invoke(std::declval<Rule>(), std::declval<S*>(), std::forward<A>(a)...)) {
    return std::invoke(rule, self, std::forward<A>(a)...);
  }
};

// A service's rules: each a named member taking the typed request (and, as
// it needs them, the player, the pushes and the packet) and giving the
// typed reply, registered as serve<msg::M>(&Service::rule). The id and the
// reading and writing of the structures stay in the templates.
template <typename S>
class ServiceRules : public PlayerServices {
 public:
  ServiceRules(GameTestServer& server, PlayerWorld* world, S* self)
      : PlayerServices(server, world), m_self(self) {}

  // A static rule is served as it is.
  using PlayerServices::serve;
  template <typename M, typename F>
  bool serve(F S::*rule) {
    return PlayerServices::serve<M>(BoundRule<S, F S::*>{m_self, rule});
  }
  template <typename Router, typename F>
  bool own(Router& router, int kind, F S::*rule) {
    return PlayerServices::own(router, kind, S::kName, BoundRule<S, F S::*>{m_self, rule});
  }

 private:
  S* m_self;
};

}  // namespace zeltest
