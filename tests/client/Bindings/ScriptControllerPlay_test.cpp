// A script's own server traffic after the client's start, against the
// local server's run services over the demo login: controllers send the
// universal request, their handlers get the replies in the controllers'
// order until one claims it, a replaced handler and a removed one are
// released in the script engine, a refused request shows its toast and
// reaches no handler. And the reconnection handlers of a real dropped
// connection: the start, then the success of the replayed login, each to
// both ids of one function.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client/Protocol/ServerResult.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Config/ErrorText.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Tickets/TicketsProtocol.h"
#include "lauxlib.h"
#include "server/GameTestServer.h"
#include "server/PlayerFile.h"
#include "server/RunServices.h"
#include "server/ScriptService.h"
#include "support/gameserver/GameConnection.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tools/demores/DemoRes.h"
#include "tools/screens/Stage.h"
#include "tests/client/Bindings/ServedStart.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

class ScriptControllerPlay : public zeltest::ServedStartTest {
 protected:
  void TearDown() override {
    if (L) {
      EXPECT_EQ("", run("a, b, c = nil collectgarbage() collectgarbage()"));
    }
    ServedStartTest::TearDown();
  }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
    lua_pop(L, 1);
    return error;
  }
  std::string global(const char* expression) {
    EXPECT_EQ("", run(std::string("result = tostring(") + expression + ")"));
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
    lua_pop(L, 1);
    return out;
  }
  bool heard(int count) {
    return framesUntil([&] { return global("#got") == std::to_string(count); });
  }
  // Whether the script engine still holds a function under the id.
  bool held(int id) {
    toluaref_get_function_by_refid(L, id);
    const bool function = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return function;
  }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    const char* s = t && t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? s : "";
  }
};

TEST_F(ScriptControllerPlay, RepliesReachTheHandlersInOrderUntilOneClaimsThem) {
  const gs::TGameLoginUserInfo player = services->world().player();
  const std::string figures = std::to_string(player.iLevel) + " " + std::to_string(player.iSilverBalance) +
                              " " + std::to_string(player.iIngotLeftAmount);
  // a claims the echo (true) and lets the player's figures go on (false).
  ASSERT_EQ(
      "",
      run("got = {}"
          " a = LuaController() b = LuaController:new()"
          " a:setScriptHandlerExecute(function(n, t) got[#got + 1] = 'a' .. n .. ':' .. t return n == 1 end)"
          " b:setScriptHandlerExecute(function(n, t) got[#got + 1] = 'b' .. n .. ':' .. t end)"
          " first = a:getScriptHandlerExecute()"
          " assert(a:sendMessage(1, 'hello') == 'hello')"));
  ASSERT_TRUE(heard(1));
  ASSERT_EQ("", run("a:sendMessage(2, '')"));
  ASSERT_TRUE(heard(3));
  EXPECT_EQ("a1:hello a2:" + figures + " b2:" + figures, global("table.concat(got, ' ')"));
  EXPECT_EQ("Component", global("tolua.type(a.__Component__)"));

  // Replaced: the first function is released and the new id answers; a
  // handler that returns nothing lets the reply go on.
  const int first = std::stoi(global("first"));
  ASSERT_EQ("", run("a:setScriptHandlerExecute(function(n) got[#got + 1] = 'A' .. n end)"
                    " second = a:getScriptHandlerExecute() a:sendMessage(1, 'x')"));
  ASSERT_TRUE(heard(5));
  const int second = std::stoi(global("second"));
  EXPECT_NE(first, second);
  EXPECT_FALSE(held(first));
  EXPECT_TRUE(held(second));
  EXPECT_EQ("A1 b1:x", global("got[4] .. ' ' .. got[5]"));

  // Removed: id 0, released, the reply goes to b alone.
  ASSERT_EQ("", run("a:removeScriptHandlerExecute() a:removeScriptHandlerExecute() a:sendMessage(1, 'y')"));
  ASSERT_TRUE(heard(6));
  EXPECT_EQ("0", global("a:getScriptHandlerExecute()"));
  EXPECT_FALSE(held(second));
  EXPECT_EQ("b1:y", global("got[6]"));

  // A command the server refuses: its toast, no handler; the echo after
  // it is the next thing heard.
  ASSERT_EQ("", run("b:sendMessage(9, 'z') b:sendMessage(1, 'after')"));
  ASSERT_TRUE(heard(7));
  EXPECT_EQ("b1:after", global("got[7]"));
  EXPECT_EQ(serverErrorText(GameSvrClientProto::E_SVR_RET_PARA_ERROR), toastText());

  // Deleted and collected controllers hear nothing more; a new one does.
  const int bHandler = std::stoi(global("b:getScriptHandlerExecute()"));
  ASSERT_EQ("",
            run("b:delete() b = nil a = nil collectgarbage() collectgarbage()"
                " c = LuaController() c:setScriptHandlerExecute(function(n, t) got[#got + 1] = 'c' .. t end)"
                " c:sendMessage(1, 'last')"));
  EXPECT_FALSE(held(bHandler));
  ASSERT_TRUE(heard(8));
  EXPECT_EQ("clast", global("got[8]"));
}

TEST_F(ScriptControllerPlay, AReconnectionTellsStartThenSuccessToEveryId) {
  CommunicationMgr* comm = stage.system().getCommunicationMgr();
  comm->setReconnectionEnabled(true);
  ASSERT_EQ("", run("events = ''"
                    " local f = function(event) events = events .. event end"
                    " local sys = LumoGameSystem:getSystemInstance()"
                    " one = sys:registerReconnectionScriptHandler(f)"
                    " two = sys:registerReconnectionScriptHandler(f)"
                    " assert(one > 0 and two > 0 and one ~= two)"));
  const size_t logins = server.received().size();
  server.dropConnection();
  ASSERT_TRUE(framesUntil([&] { return global("events") == "0011"; })) << global("events");
  EXPECT_FALSE(comm->isReconnecting());
  bool replayed = false;
  const std::vector<zeltest::GamePacket> received = server.received();
  for (size_t i = logins; i < received.size(); ++i)
    replayed = replayed || received[i].msgId == msg::GameLogin::kId;
  EXPECT_TRUE(replayed) << "the success came without a login";
  EXPECT_EQ(
      "", run("local sys = LumoGameSystem:getSystemInstance()"
              " sys:unregisterReconnectionScriptHandler(one) sys:unregisterReconnectionScriptHandler(two)"));
}

}  // namespace
