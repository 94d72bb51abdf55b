// The login records, the tickets protocol and the asynchronous loader as
// scripts meet them, on the game's script engine with the game-class
// module: a record's fields and its file, the protocol's listeners and
// notices (told on the main thread after a worker's step), and what a
// script is refused: the shared protocol's delete, a completion step with
// anything but the protocol's pending notice. A protocol of a script's
// own that is collected or deleted while its step is posted is held until
// the step has run (run under ASan: the worker and the step reach it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelTask.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "client/Tickets/TicketsProtocol.h"
#include "lauxlib.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

namespace {

using namespace zelframe;

// Notes what it is told, on the thread that tells it.
struct TicketsScriptListener : TicketsListener {
  TicketsScriptListener(std::vector<std::string>& l, const char* n) : log(l), name(n) {}
  void notifyTicketsInfo(tickets_t& t) override { log.push_back(name + " tickets " + t.packetOption); }
  void notifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image) override {
    log.push_back(name + " code " + text + " " + std::string(image.begin(), image.end()));
  }
  void notifyFailInfo(int code, const std::string& text) override {
    log.push_back(name + " fail " + std::to_string(code) + " " + text);
  }
  std::vector<std::string>& log;
  std::string name;
};

class TicketsBindings : public ::testing::Test {
 protected:
  TicketsBindings() : L(fresh.engine()->getLuaState()) {
    tolua_VarnokProtocol_open(L);
    tolua_Varnok_open(L);
    give("a", &a, "TicketsListener");
    give("b", &b, "TicketsListener");
  }
  ~TicketsBindings() override {
    EXPECT_EQ("", run("a, b = nil collectgarbage() collectgarbage()"));
    settle();
    TicketsProtocol::getInstance()->removeAllListeners();
  }

  void give(const char* name, TicketsListener* listener, const char* type) {
    tolua_pushusertype(L, listener, type);
    lua_setglobal(L, name);
  }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
    lua_pop(L, 1);
    return error;
  }
  std::string text(const std::string& expression) {
    EXPECT_EQ("", run("result = tostring(" + expression + ")"));
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
    lua_pop(L, 1);
    return out;
  }
  // Runs the main thread's tasks until `count` notices were told.
  bool toldUntil(size_t count) {
    return zeltest::waitFor([&] {
      mainThreadTasks().execute();
      return log.size() >= count;
    });
  }
  // Every worker done and every step they posted run.
  void settle() {
    EXPECT_TRUE(zeltest::waitFor([] {
      while (mainThreadTasks().execute()) {
      }
      return zel_thread::liveThreadCount() == 0 && mainThreadTasks().count() == 0;
    }));
  }

  zeltest::ProtocolState state;
  zeltest::GameEngineFixture fresh;
  lua_State* L;
  std::vector<std::string> log;
  TicketsScriptListener a{log, "a"}, b{log, "b"};
};

// A record of the script's own: its defaults, its fields, its file, and
// the shared record apart from it.
TEST_F(TicketsBindings, ALoginRecordOfTheScriptsOwnAndItsFile) {
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"LoginInfo():getSelectZoneID()", "-1"},
      {"LoginInfo():hasSelectedZoneID()", "false"},
      {"LoginInfo():getUin() == '' and LoginInfo():getSelectZoneName() == ''", "true"},
      {"LoginInfo():isLogined() or LoginInfo():isStartFromHall()", "false"},
      {"(function() local r = LoginInfo() r:setSelectZoneID(0) return r:hasSelectedZoneID() end)()", "true"},
      {"(function() local r = LoginInfo() r:setSelectZoneID(-2) return r:hasSelectedZoneID() end)()",
       "false"},
      // setUin hands the account number back; setSelectZoneName nothing.
      {"LoginInfo():setUin('10001')", "10001"},
      {"select('#', LoginInfo():setSelectZoneName('zone'))", "0"},
      {"(function() local r = LoginInfo:new_local() r:setSelectZoneName('z') r:setLogined(true)"
       " r:setStartFromHall(true) return r:getSelectZoneName() .. tostring(r:isLogined()) .."
       " tostring(r:isStartFromHall()) end)()",
       "ztruetrue"},
      // A new record is not the shared one, which is live.
      {"LoginInfo() ~= TicketsProtocol:getInstance():getLoginInfo()", "true"},
      {"TicketsProtocol:getInstance():getLoginInfo() == TicketsProtocol:getInstance():getLoginInfo()",
       "true"},
      {"LoginInfo.delete", "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
  EXPECT_EQ("", run("TicketsProtocol:getInstance():getLoginInfo():setUin('777')"));
  EXPECT_EQ("777", TicketsProtocol::getInstance()->getLoginInfo().getUin());

  // Saved by one record, read into another; cleared from the file only.
  TicketsProtocol::tickets.sessionKey = "0123456789ABCDEF";
  TicketsProtocol::tickets.packetOption = "opt";
  EXPECT_EQ("",
            run("saved = LoginInfo() saved:setUin('42') saved:setSelectZoneID(3) saved:saveTicketsInfo()"));
  TicketsProtocol::tickets = tickets_t();
  EXPECT_EQ(
      "42 3 true",
      text("(function() local r = LoginInfo() r:loadTicketsInfo()"
           " return r:getUin() .. ' ' .. r:getSelectZoneID() .. ' ' .. tostring(r:hasLoginInfo()) end)()"));
  EXPECT_EQ("opt", TicketsProtocol::tickets.packetOption);
  EXPECT_EQ("", run("saved:clearTicketsInfo()"));
  EXPECT_EQ("42", text("saved:getUin()"));
  TicketsProtocol::tickets = tickets_t();
  EXPECT_EQ("-1 false", text("(function() local r = LoginInfo() r:loadTicketsInfo()"
                             " return r:getSelectZoneID() .. ' ' .. tostring(r:hasLoginInfo()) end)()"));
}

// Each listener once, in its order; each kind of notice told after the
// worker's step, on the main thread.
TEST_F(TicketsBindings, NoticesReachEachListenerOnceInOrder) {
  TicketsProtocol::tickets.packetOption = "P";
  EXPECT_EQ("", run("p = TicketsProtocol:getInstance() p:addListener(a) p:addListener(b) p:addListener(a)"
                    " p:doNotifyTicketsInfo()"));
  EXPECT_TRUE(log.empty()) << "told before the main thread ran the step";
  ASSERT_TRUE(toldUntil(2));
  // The message comes back; the image is a byte list cast to the type.
  EXPECT_EQ("gone", text("p:doNotifyFailInfo(7, 'gone')"));
  ASSERT_TRUE(toldUntil(4));
  EXPECT_EQ("", run("p:removeListener(a) local v = vector_char_() v:push_back(73) v:push_back(77)"
                    " p:doNotifyVerifyCodeInfo('code', tolua.cast(v, 'vector<o_char>'))"));
  ASSERT_TRUE(toldUntil(5));
  EXPECT_EQ("", run("p:addListener(a) p:removeAllListeners() p:doNotifyFailInfo(1, 'nobody')"));
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"a tickets P", "b tickets P", "a fail 7 gone", "b fail 7 gone",
                                           "b code code IM"}));
  // The tickets are one record for the process, a handle to scripts.
  EXPECT_EQ("true tickets_t",
            text("tostring(TicketsProtocol:getTickets() == TicketsProtocol:getTickets()) .. ' ' .."
                 " tolua.type(TicketsProtocol:getTickets())"));
  EXPECT_EQ("true", text("TicketsProtocol() ~= TicketsProtocol:getInstance()"));
}

// The shared protocol ends with destroy only; a script's box of it, and of
// its record, is invalid afterwards, and the next getInstance makes one.
TEST_F(TicketsBindings, TheSharedProtocolEndsWithDestroyOnly) {
  TicketsProtocol* shared = TicketsProtocol::getInstance();
  EXPECT_NE(std::string::npos,
            run("TicketsProtocol:getInstance():delete()")
                .find("the shared TicketsProtocol belongs to the game and cannot be deleted: "
                      "end it with destroy"));
  EXPECT_EQ(shared, TicketsProtocol::existingInstance());
  EXPECT_EQ("",
            run("old = TicketsProtocol:getInstance() record = old:getLoginInfo() TicketsProtocol:destroy()"));
  EXPECT_EQ(nullptr, TicketsProtocol::existingInstance());
  EXPECT_NE(std::string::npos,
            run("old:removeAllListeners()").find("invalid 'self' in function 'removeAllListeners'"));
  EXPECT_NE(std::string::npos, run("record:getUin()").find("invalid 'self' in function 'getUin'"));
  EXPECT_EQ("true", text("TicketsProtocol:getInstance() ~= nil"));
  EXPECT_NE(nullptr, TicketsProtocol::existingInstance());
}

// The completion step from a script takes only the protocol's pending
// notice: nothing else tells anyone, and the posted step still tells once.
TEST_F(TicketsBindings, ACompletionStepFromAScriptTakesOnlyThePendingNotice) {
  int unrelated = 0;
  lua_pushlightuserdata(L, &unrelated);
  lua_setglobal(L, "light");
  const char* const refused = "asyncLoadedNotify takes only the protocol's own pending notice";
  EXPECT_EQ("", run("p = TicketsProtocol() p:addListener(a)"));
  for (const char* chunk :
       {"p:asyncLoadedNotify(nil)", "p:asyncLoadedNotify(light)", "p:asyncLoadedNotify(p)",
        "AsyncLoader.asyncLoadedNotify(p, TicketsProtocol:getTickets())"})
    EXPECT_NE(std::string::npos, run(chunk).find(refused)) << chunk;
  EXPECT_EQ("", run("p:doNotifyFailInfo(3, 'once')"));
  for (const char* chunk : {"p:asyncLoadedNotify(light)", "AsyncLoader.asyncLoadedNotify(p, p)"})
    EXPECT_NE(std::string::npos, run(chunk).find(refused)) << chunk;
  // A job a script starts with data of its own tells nobody.
  EXPECT_EQ("", run("p:asynStart(light) p:asyncLoading(light)"));
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"a fail 3 once"}));
  for (const char* chunk :
       {"p:asyncLoadedNotify()", "p:asynStart()", "p:doNotifyVerifyCodeInfo('x', vector_char_())"})
    EXPECT_NE(std::string::npos, run(chunk).find("error in function")) << chunk;
  EXPECT_EQ("", run("p:delete() p = nil"));
}

// Dropped or deleted while its step is posted, a protocol of the script's
// own stays until the step has run, which still tells its listeners.
TEST_F(TicketsBindings, AProtocolOfTheScriptsOwnOutlivesItsPostedStep) {
  for (int round = 0; round < 10; ++round) {
    log.clear();
    EXPECT_EQ("",
              run("local p = TicketsProtocol() p:addListener(a) p:asynStart(p) p:doNotifyFailInfo(5, 'late')"
                  " p = nil collectgarbage() collectgarbage()"
                  " local q = TicketsProtocol:new() q:addListener(b) q:doNotifyTicketsInfo() q:delete()"));
    settle();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a fail 5 late", "b tickets "})) << "round " << round;
  }
}

}  // namespace
