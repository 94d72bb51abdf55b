// The local server's universal script request: each command's answer over
// the player, the command carried back, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "client/Protocol/ServerResult.h"
#include "server/ScriptService.h"

namespace zeltest {
namespace {

namespace G = GameSvrClientProto;

TEST(ScriptService, CommandsAnswerOverThePlayerAndRefusalsCarryNoText) {
  G::TGameLoginUserInfo u;
  u.iUin = 10001;
  u.iLevel = 12;
  u.iSilverBalance = 5000;
  u.iIngotLeftAmount = 300;
  struct Case {
    uint32_t uin;
    int command;
    std::string body;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {10001, ScriptService::kEcho, std::string("{\"a\":1}\0tail", 12), 0,
       std::string("{\"a\":1}\0tail", 12)},
      {10001, ScriptService::kEcho, "", 0, ""},
      {10001, ScriptService::kPlayer, "ignored", 0, "12 5000 300"},
      {10001, 0, "x", GameSvrClientProto::E_SVR_RET_PARA_ERROR, ""},
      {10001, -2, "x", GameSvrClientProto::E_SVR_RET_PARA_ERROR, ""},
      {10002, ScriptService::kEcho, "x", GameSvrClientProto::E_SVR_RET_USER_INDENTITY_FAIL, ""},
  };
  for (const Case& c : cases) {
    G::TLuaUniversalReq req;
    req.iUin = c.uin;
    req.iLuaOperSource = c.command;
    req.sLuaParam = c.body;
    const G::TLuaUniversalRsp rsp = ScriptService::answer(req, u);
    EXPECT_EQ(rsp.iCmd, c.command) << c.command;
    EXPECT_EQ(rsp.iReturn, c.code) << c.command;
    EXPECT_EQ(rsp.sData, c.text) << c.command;
  }
}

}  // namespace
}  // namespace zeltest
