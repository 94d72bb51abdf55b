// The one player of a local server's run: the lord, heroes, souls, skills,
// items, equipment, formation and the one wallet (silver, ingots, forage,
// military orders, VIP) as a login reply holds them. The login reply is
// made from it, and every service that changes the player changes it here,
// so that what one request changes the next reply of any service shows.
// Its texts are wire text (GBK), as the login file carries them.
#pragma once
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "client/Protocol/GameSvrClientProto.h"
#include "server/GameTestServer.h"

namespace zeltest {

class PlayerWorld {
 public:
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

 private:
  mutable std::recursive_mutex m_lock;
  GameSvrClientProto::TUserLoginRsp m_login;
};

}  // namespace zeltest

namespace zeltest {

// Where a service registers the messages it serves: the game server and,
// for a run, its one player. serve<M>(handler) reads the request as
// GameTestServer::serve does; over a world the handler may also take the
// player, handler(request, player[, packet]), and is run under the world's
// lock on the one player, which keeps what it changes. Without a world the
// handlers run as they are, on a player of the registry's own.
class PlayerServices {
 public:
  using Player = GameSvrClientProto::TGameLoginUserInfo;

  PlayerServices(GameTestServer& server, PlayerWorld* world)
      : m_server(server), m_world(world), m_own(world ? nullptr : std::make_shared<Player>()) {}

  GameTestServer& server() const { return m_server; }

  template <typename M, typename F>
  bool serve(F handler) {
    using Request = typename M::Request;
    PlayerWorld* world = m_world;
    std::shared_ptr<Player> own = m_own;
    return m_server.serve<M>([world, own, handler](const Request& req, const GamePacket& p) {
      auto call = [&](Player& player) {
        if constexpr (std::is_invocable<const F&, const Request&, Player&, const GamePacket&>::value)
          return handler(req, player, p);
        else if constexpr (std::is_invocable<const F&, const Request&, Player&>::value)
          return handler(req, player);
        else if constexpr (std::is_invocable<const F&, const Request&, const GamePacket&>::value)
          return handler(req, p);
        else
          return handler(req);
      };
      if (!world) return call(*own);
      return world->change(call);
    });
  }

 private:
  GameTestServer& m_server;
  PlayerWorld* m_world;
  std::shared_ptr<Player> m_own;
};

}  // namespace zeltest
