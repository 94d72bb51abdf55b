#include "server/ScriptService.h"

#include <string>

#include "server/GameTestServer.h"
#include "server/ResultCodes.h"
#include "server/RunServices.h"
#include "server/PlayerWorld.h"

namespace zeltest {

namespace G = GameSvrClientProto;

G::TLuaUniversalRsp ScriptService::answer(const G::TLuaUniversalReq& req, const G::TGameLoginUserInfo& u) {
  G::TLuaUniversalRsp rsp;
  rsp.iCmd = req.iLuaOperSource;
  if (req.iUin != u.iUin) {
    rsp.iReturn = G::E_SVR_RET_USER_INDENTITY_FAIL;
    return rsp;
  }
  switch (req.iLuaOperSource) {
    case kEcho: rsp.sData = req.sLuaParam; break;
    case kPlayer:
      rsp.sData = std::to_string(u.iLevel) + " " + std::to_string(u.iSilverBalance) + " " +
                  std::to_string(u.iIngotLeftAmount);
      break;
    default: rsp.iReturn = G::E_SVR_RET_PARA_ERROR; return rsp;
  }
  rsp.iReturn = 0;
  return rsp;
}

msg::LuaUniversal::Reply ScriptService::luaUniversal(const msg::LuaUniversal::Request& req,
                                                     GameSvrClientProto::TGameLoginUserInfo& u) {
  return answer(req, u);
}

void ScriptService::install(GameTestServer& server) {
  ServiceRules rules(server, &m_world, this);
  rules.serve<msg::LuaUniversal>(&ScriptService::luaUniversal);
}

ZEL_RUN_SERVICE(ScriptService)

}  // namespace zeltest
