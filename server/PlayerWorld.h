// The one player of a local server's run: the lord, heroes, souls, skills,
// items, equipment, formation and the one wallet (silver, ingots, forage,
// military orders, VIP) as a login reply holds them. The login reply is
// made from it, and every service that changes the player changes it here,
// so that what one request changes the next reply of any service shows.
// Its texts are wire text (GBK), as the login file carries them.
#pragma once
#include <mutex>
#include <utility>

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class PlayerWorld {
 public:
  PlayerWorld() = default;
  explicit PlayerWorld(const GameSvrClientProto::TUserLoginRsp& login) : m_login(login) {}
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

// A request handler of a service that works on its own copy of part of the
// player: over a world, `load` takes that part from the world's player
// before each request and `store` gives it back after, all under the
// world's lock; without a world the handler stays as it is.
template <typename Handler, typename Load, typename Store>
Handler overWorld(PlayerWorld* world, Handler handler, Load load, Store store) {
  if (!world) return handler;
  return [world, handler, load, store](const auto& request) {
    return world->change([&](GameSvrClientProto::TGameLoginUserInfo& player) {
      load(player);
      auto out = handler(request);
      store(player);
      return out;
    });
  };
}

}  // namespace zeltest
