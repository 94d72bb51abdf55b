// The game's bridges against scripts written here: each bridge's arguments
// as the handler receives them, handler 0 calling nothing, and the result.
#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/Page.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Script/LuaController.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/package/PackageDir.h"
#include "support/script/LuaGlobals.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

using namespace zelframe;

namespace {

// The record's code, as the data-centre bindings will give it to scripts.
int observerParamId(lua_State* L) {
  auto* p = static_cast<ObserverParam*>(tolua_tousertype(L, 1, nullptr));
  lua_pushinteger(L, p ? p->id : -1);
  return 1;
}

class VarnokLuaEngineTest : public ::testing::Test {
 protected:
  VarnokLuaEngineTest() : engine(fresh.engine()) {
    // The game classes as the bindings will declare them.
    lua_State* L = engine->getLuaState();
    tolua_open(L);
    for (const char* t : {"ScrollBar", "Page", "GuideScene", "ObserverParam"}) tolua_usertype(L, t);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const char* t : {"ScrollBar", "Page", "GuideScene"}) tolua_cclass(L, t, t, "Component", nullptr);
    tolua_cclass(L, "ObserverParam", "ObserverParam", "ZelObject", nullptr);
    tolua_beginmodule(L, "ObserverParam");
    tolua_variable(L, "id", observerParamId, nullptr);
    tolua_endmodule(L);
    tolua_endmodule(L);
  }
  void run(const std::string& code) { ASSERT_EQ(engine->executeString(code.c_str()), 0) << code; }
  // The id of a global function, as a handler.
  int handler(const char* global) { return zeltest::globalFunctionRef(engine->getLuaState(), global); }
  std::string str(const char* global) { return zeltest::globalString(engine->getLuaState(), global); }

  zeltest::PackageDir dirs;
  zeltest::GameEngineFixture fresh;
  VarnokLuaEngine* engine;
};

TEST_F(VarnokLuaEngineTest, OneEngineOfTheGameKind) {
  EXPECT_EQ(VarnokLuaEngine::defaultEngine(), engine);
  EXPECT_EQ(engine->getScriptType(), kZCScriptTypeLua);
}

// A handler that records how many arguments it got, the first one's script
// type and position.
const char* const kRecordObject =
    "function f(...) local o = ... got = select('#', ...) .. ':' .. tolua.type(o) .. ':' .. o:getX()"
    " return 1 end";

// The scroll bar and the page call their own move-end handler with
// themselves as their script classes; without a handler nothing is called.
TEST_F(VarnokLuaEngineTest, ListWidgetsArriveAsTheirScriptClasses) {
  run(kRecordObject);
  ScrollBar bar(LEFTRIGHT, orect(0, 0, 50, 50));
  Page page(LEFTORRIGHT, orect(0, 0, 50, 50));
  bar.setX(7);
  page.setX(9);
  EXPECT_EQ(engine->executeScrollBarMoveEnd(&bar), 0);  // no handler yet
  EXPECT_EQ(engine->executePageMoveEnd(&page), 0);
  EXPECT_EQ(engine->executeScrollBarMoveEnd(nullptr), 0);
  EXPECT_EQ(engine->executePageMoveEnd(nullptr), 0);
  EXPECT_EQ(str("got"), "<nil>");
  bar.setScriptHandlerMoveEnd(handler("f"));
  page.setScriptHandlerMoveEnd(handler("f"));
  EXPECT_EQ(engine->executeScrollBarMoveEnd(&bar), 1);
  EXPECT_EQ(str("got"), "1:ScrollBar:7");
  EXPECT_EQ(engine->executePageMoveEnd(&page), 1);
  EXPECT_EQ(str("got"), "1:Page:9");
}

// A list that stops moving reaches its script handler through the engine.
TEST_F(VarnokLuaEngineTest, AListThatStopsMovingCallsItsScriptHandler) {
  run(kRecordObject);
  ScrollBar bar(LEFTRIGHT, orect(0, 0, 50, 50));
  Page page(LEFTORRIGHT, orect(0, 0, 50, 50));
  bar.setX(3);
  page.setX(4);
  bar.setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
  bar.setLineNum(1);
  page.setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
  page.setLineNumAndPageMaxSHowNum(1, 1);
  for (int i = 0; i < 2; ++i) {
    bar.addComponent(new Component(), -1);
    page.addComponent(new Component(), -1);
  }
  bar.setScriptHandlerMoveEnd(handler("f"));
  page.setScriptHandlerMoveEnd(handler("f"));
  bar.tableListTo(1, false);
  for (int i = 0; i < 200 && bar.getState() != Page::kIdle; ++i) bar.handle(0.016f);
  EXPECT_EQ(str("got"), "1:ScrollBar:3");
  page.pageNext();
  for (int i = 0; i < 200 && page.getState() != Page::kIdle; ++i) page.handle(0.016f);
  EXPECT_EQ(str("got"), "1:Page:4");
  page.deleteAllPageItem();
  bar.deleteAllScrollBarItem();
}

// The change record arrives as an "ObserverParam" object, the data source's
// own (its code reads back), or nil.
TEST_F(VarnokLuaEngineTest, TheChangeRecordOrNil) {
  run("function u(...) local p = ... got = select('#', ...) .. ':' .. (p == nil and 'nil' or"
      " tolua.type(p) .. ':' .. p.id) return 1 end");
  int h = handler("u");
  ObserverParam record;
  record.id = 12;
  EXPECT_EQ(engine->executeUpdateSelf(h, &record), 1);
  EXPECT_EQ(str("got"), "1:ObserverParam:12");
  EXPECT_EQ(engine->executeUpdateSelf(h, nullptr), 1);
  EXPECT_EQ(str("got"), "1:nil");
}

// A data source's script observers are called through the engine: a change
// with its code, a full refresh with a fresh record of code 0.
TEST_F(VarnokLuaEngineTest, DataSourcesCallTheirScriptObserversThroughTheEngine) {
  run("seen = {} function u(p) seen[#seen + 1] = tolua.type(p) .. ':' .. p.id end");
  {
    Observable source;
    source.addScriptObserver(handler("u"));
    notifyWithId(source, 5);
    source.notifyObservers(nullptr);
  }
  run("got = table.concat(seen, ',')");
  EXPECT_EQ(str("got"), "ObserverParam:5,ObserverParam:0");
}

TEST_F(VarnokLuaEngineTest, TheControllersReplyGetsSubCommandAndWholePayload) {
  run("function r(...) local cmd, payload = ... got = select('#', ...) .. ':' .. type(cmd) .. cmd .. '|'"
      " .. payload return cmd == 5 end");
  LuaController controller;
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 5, "x"), 0);  // no handler yet
  EXPECT_EQ(str("got"), "<nil>");
  controller.setScriptHandlerExecute(handler("r"));
  std::string payload("{\"a\":1}\0tail", 12);
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 5, payload), 1);
  EXPECT_EQ(str("got"), "2:number5|" + payload);
  EXPECT_EQ(engine->executeAdventureExecute(&controller, 6, ""), 0);
  EXPECT_EQ(engine->executeAdventureExecute(nullptr, 5, ""), 0);
}

TEST_F(VarnokLuaEngineTest, NumbersAndGuideScenesInTheirOrder) {
  run("function g(a, b, c, d) got = table.concat({tostring(a and tolua.type(a)), tostring(b),"
      " tostring(c and tolua.type(c)), tostring(d)}, ',') return 1 end\n"
      "function e(s, n) got = tostring(s and tolua.type(s)) .. ',' .. n return 1 end\n"
      "function ev(x) got = 'event ' .. x return 1 end\n"
      "function h0(...) got = 'args ' .. select('#', ...) return 1 end");
  // Pages of a package that is not there: they still travel as objects.
  GuideScene a(nullptr, 0), b(nullptr, 1);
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
  ObserverParam o;
  EXPECT_EQ(engine->executeReconnectionEvent(0, 0), 0);
  EXPECT_EQ(engine->executeInteralHourRefresh(0), 0);
  EXPECT_EQ(engine->executeUpdateSelf(0, &o), 0);
  GuideScene g(nullptr, 0);
  EXPECT_EQ(engine->executeShouldShowNextGuideScene(0, &g, 1, &g, 2), 0);
  EXPECT_EQ(engine->executeOnGuideSceneEnd(0, &g, 1), 0);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(str("got"), "untouched");
}

TEST_F(VarnokLuaEngineTest, AFailingHandlerGivesZero) {
  run("function bad() error('boom') end");
  EXPECT_EQ(engine->executeInteralHourRefresh(handler("bad")), 0);
}

}  // namespace
