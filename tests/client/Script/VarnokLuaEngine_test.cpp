// The game's bridges against scripts written here: each bridge's arguments
// as the handler receives them, handler 0 calling nothing, and the result.
#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/package/PackageDir.h"
#include "tolua++.h"

using namespace zelframe;

namespace {

class VarnokLuaEngineTest : public ::testing::Test {
 protected:
  VarnokLuaEngineTest() : previous(ZCScriptEngineManager::sharedManager()->getScriptEngine()) {
    engine = VarnokLuaEngine::defaultEngine();
    ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    // The game classes as the bindings will declare them.
    lua_State* L = engine->getLuaState();
    tolua_open(L);
    for (const char* t : {"ScrollBar", "Page", "GuideScene", "ObserverParam"}) tolua_usertype(L, t);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const char* t : {"ScrollBar", "Page", "GuideScene"}) tolua_cclass(L, t, t, "Component", nullptr);
    tolua_cclass(L, "ObserverParam", "ObserverParam", "ZelObject", nullptr);
    tolua_endmodule(L);
  }
  ~VarnokLuaEngineTest() override {
    ZCScriptEngineManager::sharedManager()->setScriptEngine(previous);
    delete engine;
  }
  void run(const std::string& code) { ASSERT_EQ(engine->executeString(code.c_str()), 0) << code; }
  // The id of a global function, as a handler.
  int handler(const char* global) {
    lua_State* L = engine->getLuaState();
    lua_getglobal(L, global);
    int id = toluaref_ref_function(L, -1, 0);
    lua_pop(L, 1);
    return id;
  }
  std::string str(const char* global) {
    lua_State* L = engine->getLuaState();
    lua_getglobal(L, global);
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    std::string out = s ? std::string(s, n) : std::string("<nil>");
    lua_pop(L, 1);
    return out;
  }

  zeltest::PackageDir dirs;
  ZCScriptEngineProtocol* previous;
  VarnokLuaEngine* engine;
};

TEST_F(VarnokLuaEngineTest, OneEngineOfTheGameKind) {
  EXPECT_EQ(VarnokLuaEngine::defaultEngine(), engine);
  EXPECT_EQ(engine->getScriptType(), kZCScriptTypeLua);
}

TEST_F(VarnokLuaEngineTest, ObjectsArriveAsTheirScriptClassesAndNullAsNil) {
  run("function f(o) got = o == nil and 'nil' or (tolua.type(o) .. ':' .. o:getX()) return 1 end");
  int h = handler("f");
  Component bar, page;
  bar.setX(7);
  page.setX(9);
  EXPECT_EQ(engine->executeScrollBarMoveEnd(h, &bar), 1);
  EXPECT_EQ(str("got"), "ScrollBar:7");
  EXPECT_EQ(engine->executePageMoveEnd(h, &page), 1);
  EXPECT_EQ(str("got"), "Page:9");
  EXPECT_EQ(engine->executeScrollBarMoveEnd(h, nullptr), 1);
  EXPECT_EQ(str("got"), "nil");
}

TEST_F(VarnokLuaEngineTest, TheChangeRecordOrNil) {
  run("function u(p) got = p == nil and 'nil' or tolua.type(p) return 1 end");
  int h = handler("u");
  ZelObject record;
  EXPECT_EQ(engine->executeUpdateSelf(h, &record), 1);
  EXPECT_EQ(str("got"), "ObserverParam");
  EXPECT_EQ(engine->executeUpdateSelf(h, nullptr), 1);
  EXPECT_EQ(str("got"), "nil");
}

TEST_F(VarnokLuaEngineTest, TheControllersReplyGetsSubCommandAndWholePayload) {
  run("function r(cmd, payload) got = type(cmd) .. cmd .. '|' .. payload return cmd == 5 end");
  Component controller;
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 5, "x"), 0);  // no handler yet
  EXPECT_EQ(str("got"), "<nil>");
  controller.setScriptHandlerExecute(handler("r"));
  std::string payload("{\"a\":1}\0tail", 12);
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 5, payload), 1);
  EXPECT_EQ(str("got"), "number5|" + payload);
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 6, ""), 0);
  EXPECT_EQ(engine->executeAdventureExecute(nullptr, 5, ""), 0);
}

TEST_F(VarnokLuaEngineTest, NumbersAndGuideScenesInTheirOrder) {
  run("function g(a, b, c, d) got = table.concat({tostring(a and tolua.type(a)), tostring(b),"
      " tostring(c and tolua.type(c)), tostring(d)}, ',') return 1 end\n"
      "function e(s, n) got = tostring(s and tolua.type(s)) .. ',' .. n return 1 end\n"
      "function ev(x) got = 'event ' .. x return 1 end\n"
      "function h0(...) got = 'args ' .. select('#', ...) return 1 end");
  Component a, b;
  EXPECT_EQ(engine->executeShouldShowNextGuideScene(handler("g"), &a, 3, nullptr, 4), 1);
  EXPECT_EQ(str("got"), "GuideScene,3,nil,4");
  EXPECT_EQ(engine->executeShouldShowNextGuideScene(handler("g"), nullptr, 1, &b, 2), 1);
  EXPECT_EQ(str("got"), "nil,1,GuideScene,2");
  EXPECT_EQ(engine->executeOnGuideSceneEnd(handler("e"), &a, 8), 1);
  EXPECT_EQ(str("got"), "GuideScene,8");
  EXPECT_EQ(engine->executeReconnectionEvent(handler("ev"), 1), 1);
  EXPECT_EQ(str("got"), "event 1");
  EXPECT_EQ(engine->executeInteralHourRefresh(handler("h0")), 1);
  EXPECT_EQ(str("got"), "args 0");
}

// Handler 0 pushes nothing and calls nothing; the stack is left as it was.
TEST_F(VarnokLuaEngineTest, HandlerZeroCallsNothing) {
  run("got = 'untouched'");
  lua_State* L = engine->getLuaState();
  lua_settop(L, 0);
  lua_pushinteger(L, 42);
  Component c;
  ZelObject o;
  EXPECT_EQ(engine->executeScrollBarMoveEnd(0, &c), 0);
  EXPECT_EQ(engine->executePageMoveEnd(0, &c), 0);
  EXPECT_EQ(engine->executeReconnectionEvent(0, 0), 0);
  EXPECT_EQ(engine->executeInteralHourRefresh(0), 0);
  EXPECT_EQ(engine->executeUpdateSelf(0, &o), 0);
  EXPECT_EQ(engine->executeShouldShowNextGuideScene(0, &c, 1, &c, 2), 0);
  EXPECT_EQ(engine->executeOnGuideSceneEnd(0, &c, 1), 0);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(str("got"), "untouched");
}

TEST_F(VarnokLuaEngineTest, AFailingHandlerGivesZero) {
  run("function bad() error('boom') end");
  EXPECT_EQ(engine->executeInteralHourRefresh(handler("bad")), 0);
}

}  // namespace
