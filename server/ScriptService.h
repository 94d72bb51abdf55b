// The universal script request (18033) over the run's one player: the
// request scripts send with a command number and a text of their own.
// Rules of this server's own:
// - the reply's integer is the request's command, so that a script tells
//   its answers apart; its text is the answer;
// - kEcho answers the body unchanged (zero bytes included);
// - kPlayer answers the player's level, silver and ingots as decimal
//   numbers parted by spaces ("12 5000 300");
// - another command is refused with PARA_ERROR, another account's number
//   with USER_INDENTITY_FAIL; a refusal answers an empty text.
#pragma once
#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReq.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class ScriptService {
 public:
  static constexpr int kEcho = 1, kPlayer = 2;

  explicit ScriptService(PlayerWorld& world) : m_world(world) {}
  void install(GameTestServer& server);

  static GameSvrClientProto::TLuaUniversalRsp answer(const GameSvrClientProto::TLuaUniversalReq& req,
                                                     const GameSvrClientProto::TGameLoginUserInfo& u);

 private:
  // The rules of its requests.
  static msg::LuaUniversal::Reply luaUniversal(const msg::LuaUniversal::Request& req,
                                               GameSvrClientProto::TGameLoginUserInfo& u);

  PlayerWorld& m_world;
};

}  // namespace zeltest
