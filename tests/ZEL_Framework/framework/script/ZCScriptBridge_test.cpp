#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/script/bindings/ToluaHooks.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/system/zelFileSystem.h"
#include "support/script/LuaEngineFixture.h"
#include "support/script/LuaGlobals.h"
#include "tolua++.h"

using namespace zelframe;
using zeltest::LuaEngineFixture;
using zeltest::ScriptForm;

namespace {

class ScriptBridgeTest : public ::testing::Test {
 protected:
  LuaEngineFixture lua;
};

struct ResultCase {
  const char* returned;
  int expected;
};

TEST_F(ScriptBridgeTest, HandlerResultsFollowTheConventions) {
  const ResultCase cases[] = {{"true", 1}, {"false", 0}, {"2.7", 2}, {"-3.9", -3},
                              {"'5'", 5},  {"'x'", 0},   {"nil", 0}, {"{}", 0}};
  Component c;
  lua.setGlobal("c", &c, "Component");
  for (const ResultCase& rc : cases) {
    lua.run(std::string("c:setScriptHandlerComponentEvent(function() return ") + rc.returned + " end)");
    EXPECT_EQ(rc.expected, lua.engine().executeComponentEvent(&c, kZCComponentEventTouchDown, 0, 0))
        << rc.returned;
  }
}

TEST_F(ScriptBridgeTest, ATouchReachesItsHandlerWhichChangesTheComponent) {
  Component c;
  c.setSize(100, 100);
  lua.setGlobal("c", &c, "Component");
  lua.run(
      "c:setScriptHandlerComponentEvent(function(self, event, x, y)\n"
      "  got = {event, x, y, self == c}\n"
      "  if event == COMPONENT_TOUCH_DOWN then self:setPosition(x * 2, y + 1) return true end\n"
      "end)");
  EXPECT_TRUE(c.touchEventDown(12, 30));
  EXPECT_EQ(24, c.getX());
  EXPECT_EQ(31, c.getY());
  lua.run("e, x, y, same = got[1], got[2], got[3], got[4]");
  EXPECT_EQ(3, lua.number("e"));
  EXPECT_EQ(12, lua.number("x"));
  EXPECT_EQ(30, lua.number("y"));
  lua.run("assert(same)");
  // A handler answering nothing leaves the event unhandled.
  EXPECT_FALSE(c.touchEventMoved(1, 1));
}

TEST_F(ScriptBridgeTest, RemovedHandlersCallNothing) {
  Component c;
  lua.setGlobal("c", &c, "Component");
  lua.run("calls = 0 c:setScriptHandlerComponentEvent(function() calls = calls + 1 return 1 end)");
  int id = c.getScriptHandlerComponentEvent();
  EXPECT_NE(0, id);
  EXPECT_EQ(1, lua.engine().executeComponentEvent(&c, kZCComponentEventKeyPressed, 4, 0));
  lua.run("c:removeScriptHandlerComponentEvent()");
  EXPECT_EQ(0, c.getScriptHandlerComponentEvent());
  EXPECT_EQ(0, lua.engine().executeComponentEvent(&c, kZCComponentEventKeyPressed, 4, 0));
  // The id itself no longer names a function.
  EXPECT_EQ(0, lua.engine().executeFunctionByHandler(id, 0));
  EXPECT_EQ(1, lua.number("calls"));
}

TEST_F(ScriptBridgeTest, OneFunctionRegisteredTwiceHasTwoIds) {
  lua.run("f = function() return 9 end");
  lua_getglobal(lua.L(), "f");
  int a = toluaref_ref_function(lua.L(), -1, 0);
  int b = toluaref_ref_function(lua.L(), -1, 0);
  lua_pop(lua.L(), 1);
  EXPECT_GT(a, 0);
  EXPECT_EQ(a + 1, b);
  lua.engine().removeScriptHandler(a);
  EXPECT_EQ(0, lua.engine().executeFunctionByHandler(a, 0));
  EXPECT_EQ(9, lua.engine().executeFunctionByHandler(b, 0));
  lua_pushnumber(lua.L(), 1);
  EXPECT_EQ(0, toluaref_ref_function(lua.L(), -1, 0));
  lua_pop(lua.L(), 1);
}

TEST_F(ScriptBridgeTest, ItemActionsPassNilForMissingComponents) {
  lua.run("f = function(a, b) args = {a == nil, b == nil} return 1 end");
  lua_getglobal(lua.L(), "f");
  int id = toluaref_ref_function(lua.L(), -1, 0);
  lua_pop(lua.L(), 1);
  EXPECT_EQ(1, lua.engine().executeComponentItemAction(id, nullptr, nullptr));
  lua.run("assert(args[1] and args[2])");
  EXPECT_EQ(0, lua.engine().executeComponentItemAction(0, nullptr, nullptr));
}

TEST_F(ScriptBridgeTest, ErrorsGoOnlyToTheTraceback) {
  Component c;
  lua.setGlobal("c", &c, "Component");
  lua.run(
      "traced = {} function __ZEL_TRACEBACK__(e) traced[#traced + 1] = e return e end\n"
      "c:setScriptHandlerComponentEvent(function() error('boom', 0) end)");
  EXPECT_EQ(0, lua.engine().executeComponentEvent(&c, kZCComponentEventTouchUp, 0, 0));
  lua.run("n = #traced msg = traced[1]");
  EXPECT_EQ(1, lua.number("n"));
  EXPECT_EQ("boom", lua.string("msg"));
  EXPECT_TRUE(lua.lines.empty());
}

// The bridges keep each handler's function and the error handler from
// one call to the next: what a later chunk defines is what runs next.
TEST_F(ScriptBridgeTest, WhatAChunkRedefinesIsWhatTheNextEventCalls) {
  Component c;
  lua.setGlobal("c", &c, "Component");
  const char* const kSetUp =
      "function onTouch() return 1 end c:setScriptHandlerComponentEvent(onTouch)\n"
      "traced = {} function __ZEL_TRACEBACK__(e) traced[#traced + 1] = 'first ' .. e return e end";
  struct Case {
    const char* name;
    const char* rerun;
    int result;
    const char* traced;  // the last error the scripts' handler got, "" for none
    size_t logged;
  };
  const Case cases[] = {
      {"the handler itself", "function onTouch() return 2 end c:setScriptHandlerComponentEvent(onTouch)", 2,
       "", 0},
      {"a handler that fails now", "c:setScriptHandlerComponentEvent(function() error('boom', 0) end)", 0,
       "first boom", 0},
      {"the error handler",
       "function __ZEL_TRACEBACK__(e) traced[#traced + 1] = 'second ' .. e return e end\n"
       "c:setScriptHandlerComponentEvent(function() error('boom', 0) end)",
       0, "second boom", 0},
      {"no error handler any more",
       "__ZEL_TRACEBACK__ = nil c:setScriptHandlerComponentEvent(function() error('boom', 0) end)", 0, "", 1},
      {"a handler removed", "c:removeScriptHandlerComponentEvent()", 0, "", 0},
  };
  for (const Case& k : cases) {
    lua.lines.clear();
    lua.run(kSetUp);
    EXPECT_EQ(1, lua.engine().executeComponentEvent(&c, kZCComponentEventTouchDown, 0, 0)) << k.name;
    lua.run(k.rerun);
    EXPECT_EQ(k.result, lua.engine().executeComponentEvent(&c, kZCComponentEventTouchDown, 0, 0)) << k.name;
    lua.run("last = traced[#traced] or ''");
    EXPECT_EQ(k.traced, lua.string("last")) << k.name;
    EXPECT_EQ(k.logged, lua.lines.size()) << k.name;
  }
  c.removeScriptHandlerComponentEvent();
}

// Handlers whose ids fall on the same slot of the bridges' function cache
// (ids 64 apart) each call their own function.
TEST_F(ScriptBridgeTest, HandlersSharingACacheSlotCallTheirOwnFunctions) {
  lua.run("made = {} for i = 1, 65 do made[i] = function() return i end end");
  std::vector<int> ids;
  for (int i = 1; i <= 65; ++i) {
    lua_getglobal(lua.L(), "made");
    lua_rawgeti(lua.L(), -1, i);
    ids.push_back(toluaref_ref_function(lua.L(), -1, 0));
    lua_pop(lua.L(), 2);
  }
  ASSERT_EQ(ids.front() + 64, ids.back());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(1, lua.engine().executeFunctionByHandler(ids.front(), 0));
    EXPECT_EQ(65, lua.engine().executeFunctionByHandler(ids.back(), 0));
  }
  lua.engine().removeScriptHandler(ids.back());
  EXPECT_EQ(0, lua.engine().executeFunctionByHandler(ids.back(), 0));
  EXPECT_EQ(1, lua.engine().executeFunctionByHandler(ids.front(), 0));
  for (int id : ids) lua.engine().removeScriptHandler(id);
}

// Components whose references fall on the same slot of the bridges' box
// cache (64 apart), each handed to its handler as the box the script holds,
// also when their events alternate and one of them was removed and pushed
// again in between.
TEST_F(ScriptBridgeTest, ComponentsSharingACacheSlotReachTheirHandlersAsThemselves) {
  std::vector<std::unique_ptr<Component>> made;
  Component* first = nullptr;
  Component* second = nullptr;
  while (!second) {
    made.push_back(std::make_unique<Component>());
    Component* c = made.back().get();
    if (!first)
      first = c;
    else if ((c->getObjectID() - first->getObjectID()) % 64 == 0)
      second = c;
  }
  lua.setGlobal("first", first, "Component");
  lua.setGlobal("second", second, "Component");
  lua.run(
      "local function which(self)\n"
      "  return self == first and 1 or self == second and 2 or -self:getObjectID()\n"
      "end\n"
      "first:setScriptHandlerComponentEvent(which)\n"
      "second:setScriptHandlerComponentEvent(which)");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(1, lua.engine().executeComponentEvent(first, kZCComponentEventShown, 0, 0));
    EXPECT_EQ(2, lua.engine().executeComponentEvent(second, kZCComponentEventShown, 0, 0));
  }
  // A fresh box for the first (the script's global is the old one, cleared).
  lua.engine().removeScriptObjectByZCObject(first);
  const int fresh = -static_cast<int>(first->getObjectID());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(fresh, lua.engine().executeComponentEvent(first, kZCComponentEventShown, 0, 0));
    EXPECT_EQ(2, lua.engine().executeComponentEvent(second, kZCComponentEventShown, 0, 0));
  }
  EXPECT_TRUE(lua.lines.empty());
  first->removeScriptHandlerComponentEvent();
  second->removeScriptHandlerComponentEvent();
}

// Thousands of objects handed to scripts in waves, a third of them on a
// second state as well, dying between the waves: each death clears the object's box on
// every state still open, and a state closed meanwhile is left alone.
TEST_F(ScriptBridgeTest, EveryDeathClearsTheObjectsBoxOnEachOpenState) {
  auto other = std::make_unique<ZCLuaEngine>();
  other->init();
  lua_State* L = lua.L();
  lua_State* O = other->getLuaState();
  lua.run("kids = {}");
  other->executeString("kids = {}");
  std::vector<std::unique_ptr<Component>> alive;
  int pushed = 0, pushedOther = 0;
  auto wave = [&](int count) {
    for (int i = 0; i < count; ++i) {
      alive.push_back(std::make_unique<Component>());
      Component* c = alive.back().get();
      lua_getglobal(L, "kids");
      zelbind::push(L, c, "Component");
      lua_rawseti(L, -2, ++pushed);
      lua_pop(L, 1);
      if (pushed % 3 != 0) continue;
      lua_getglobal(O, "kids");
      zelbind::push(O, c, "Component");
      lua_rawseti(O, -2, ++pushedOther);
      lua_pop(O, 1);
    }
  };
  auto cleared = [](ZCLuaEngine& engine) {
    engine.executeString(
        "cleared = 0 for _, k in ipairs(kids) do if not pcall(k.getX, k) then cleared = cleared + 1 end end");
    lua_getglobal(engine.getLuaState(), "cleared");
    int n = static_cast<int>(lua_tointeger(engine.getLuaState(), -1));
    lua_pop(engine.getLuaState(), 1);
    return n;
  };
  wave(1500);
  alive.erase(alive.begin(), alive.begin() + 1000);
  EXPECT_EQ(1000, cleared(lua.engine()));
  EXPECT_EQ(333, cleared(*other));
  wave(2000);
  alive.erase(alive.begin(), alive.begin() + 1500);
  EXPECT_EQ(2500, cleared(lua.engine()));
  EXPECT_EQ(833, cleared(*other));
  other.reset();
  alive.clear();
  EXPECT_EQ(pushed, cleared(lua.engine()));
  EXPECT_TRUE(lua.lines.empty());
}

// Without a traceback handler each failing handler is logged once, with
// its chunk and line, however often it fails (a timer fails every tick).
TEST_F(ScriptBridgeTest, WithoutATracebackEachFailingHandlerIsLoggedOnce) {
  Component c;
  lua.setGlobal("c", &c, "Component");
  lua.run(
      "c:setScriptHandlerComponentEvent(function() error('touch failed') end)\n"
      "function ticked(dt) error('tick failed') end\n"
      "function called(node) error('call failed') end\n"
      "Screen = { loadMapScene = function(w) error('method failed') end }");
  int ticked = zeltest::globalFunctionRef(lua.L(), "ticked");
  int called = zeltest::globalFunctionRef(lua.L(), "called");
  ZCCallFunc* action = ZCCallFunc::create(called);
  action->retain();
  struct Case {
    const char* name;
    std::function<int()> fire;
    const char* logged;
  };
  const Case cases[] = {
      {"touch handler",
       [&] { return lua.engine().executeComponentEvent(&c, kZCComponentEventTouchUp, 0, 0); },
       "[LUA ERROR] [string \"c:setScriptHandlerComponentEvent(function()...\"]:1: touch failed"},
      {"scheduled function", [&] { return lua.engine().executeSchedule(ticked, 0.1f, nullptr); },
       "[LUA ERROR] [string \"c:setScriptHandlerComponentEvent(function()...\"]:2: tick failed"},
      {"call-function action", [&] { return lua.engine().executeCallFuncActionEvent(action, &c); },
       "[LUA ERROR] [string \"c:setScriptHandlerComponentEvent(function()...\"]:3: call failed"},
      {"script table method",
       [&] { return lua.engine().executeStudioWindowMethod(nullptr, "Screen", "loadMapScene"); },
       "[LUA ERROR] [string \"c:setScriptHandlerComponentEvent(function()...\"]:4: method failed"},
  };
  for (const Case& k : cases) {
    lua.lines.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, k.fire()) << k.name;
    ASSERT_EQ(1u, lua.lines.size()) << k.name;
    EXPECT_EQ(k.logged, lua.lines[0]) << k.name;
  }
  action->release();
}

TEST_F(ScriptBridgeTest, ScheduleAndTextBridgesPassTheirValues) {
  lua.run("f = function(dt) last = dt return 0 end");
  lua_getglobal(lua.L(), "f");
  int id = toluaref_ref_function(lua.L(), -1, 0);
  lua_pop(lua.L(), 1);
  lua.engine().executeSchedule(id, 0.5f, nullptr);
  EXPECT_DOUBLE_EQ(0.5, lua.number("last"));
  EXPECT_EQ(0, lua.engine().executeSchedule(0, 0.5f, nullptr));
}

// An engine object freed while a script still holds it.
TEST_F(ScriptBridgeTest, AFreedObjectRaisesInvalidSelfInTheScript) {
  Component* c = new Component();
  lua.setGlobal("held", c, "Component");
  lua.run("held:setPosition(3, 4)");
  EXPECT_NE(0, c->getScriptRef());
  delete c;
  EXPECT_EQ(1, lua.engine().executeString("return held:getX()"));
  ASSERT_EQ(1u, lua.lines.size());
  EXPECT_NE(std::string::npos, lua.lines[0].find("invalid 'self' in function 'getX'")) << lua.lines[0];
}

TEST_F(ScriptBridgeTest, TheDestructionEventHandsOverAnObjectThatIsClearedRightAfter) {
  Component* c = new Component();
  lua.setGlobal("c", c, "Component");
  lua.run(
      "c:setScriptHandlerComponentEvent(function(self, event) if event == COMPONENT_DESTRUCTED then "
      "last = self end end) c = nil");
  delete c;
  EXPECT_EQ(1, lua.engine().executeString("return last:getY()"));
  ASSERT_EQ(1u, lua.lines.size());
  EXPECT_NE(std::string::npos, lua.lines[0].find("invalid 'self' in function 'getY'")) << lua.lines[0];
}

// The game's own classes have no bindings yet: their objects reach scripts
// as their nearest bound base class, never as nil, and each such class is
// logged once.
TEST_F(ScriptBridgeTest, ATypeTheModuleDoesNotKnowIsPushedAsItsNearestBoundBase) {
  Component page;
  StudioWindow window;
  ZelObject param;
  struct Case {
    ZelObject* object;
    const char* pushedAs;
    const char* reached;
  };
  const Case cases[] = {
      {&page, "Page", "Component"},
      {&page, "ScrollBar", "Component"},
      {&window, "GuideScene", "StudioWindow"},
      {&param, "ObserverParam", "ZelObject"},
  };
  for (const Case& k : cases) {
    lua.engine().cleanStack();
    lua.engine().pushZCObject(k.object, k.pushedAs);
    lua_setglobal(lua.L(), "got");
    lua.run("kind = tolua.type(got) id = got:getObjectID()");
    EXPECT_EQ(k.reached, lua.string("kind")) << k.pushedAs;
    EXPECT_EQ(k.object->getObjectID(), static_cast<unsigned>(lua.number("id"))) << k.pushedAs;
  }
  lua.engine().pushZCObject(&page, "Page");
  lua_settop(lua.L(), 0);
  ASSERT_EQ(4u, lua.lines.size());
  EXPECT_EQ("scripts have no class Page; its objects reach them as Component", lua.lines[0]);
  lua.run("got = nil");
}

TEST_F(ScriptBridgeTest, AnObjectReturnedByABindingIsClearedWhenItDies) {
  Component parent;
  Component* child = new Component();
  parent.append(child);
  lua.setGlobal("parent", &parent, "Component");
  lua.run("kid = parent:getComponent(0) kid:setX(5)");
  EXPECT_EQ(5, child->getX());
  parent.removeAll();
  delete child;
  EXPECT_EQ(1, lua.engine().executeString("kid:setX(6)"));
  ASSERT_EQ(1u, lua.lines.size());
  EXPECT_NE(std::string::npos, lua.lines[0].find("invalid 'self' in function 'setX'")) << lua.lines[0];
}

TEST_F(ScriptBridgeTest, RemovingAnObjectClearsItsBoxAndRegistryEntry) {
  Component c;
  lua.setGlobal("held", &c, "Component");
  int ref = c.getScriptRef();
  EXPECT_EQ(static_cast<int>(c.getObjectID()), ref);
  lua.engine().removeScriptObjectByZCObject(&c);
  EXPECT_EQ(0, c.getScriptRef());
  EXPECT_EQ(-2, toluaref_remove_zcobject_by_refid(lua.L(), ref));
  EXPECT_EQ(-1, toluaref_remove_zcobject_by_refid(lua.L(), 0));
  EXPECT_EQ(1, lua.engine().executeString("held:getX()"));
}

TEST_F(ScriptBridgeTest, ARemovedObjectIsPushedAfreshByTheNextEvent) {
  Component c;
  c.setPosition(8, 0);
  lua.setGlobal("c", &c, "Component");
  lua.run("c:setScriptHandlerComponentEvent(function(self) return self:getX() end)");
  EXPECT_EQ(8, lua.engine().executeComponentEvent(&c, kZCComponentEventShown, 0, 0));
  EXPECT_EQ(8, lua.engine().executeComponentEvent(&c, kZCComponentEventShown, 0, 0));
  lua.engine().removeScriptObjectByZCObject(&c);
  c.setPosition(9, 0);
  EXPECT_EQ(9, lua.engine().executeComponentEvent(&c, kZCComponentEventShown, 0, 0));
  EXPECT_NE(0, c.getScriptRef());
  EXPECT_TRUE(lua.lines.empty());
}

TEST_F(ScriptBridgeTest, AnObjectKeepsItsFirstTypeAndItsUserdata) {
  Component c;
  lua.engine().pushZCObject(&c, "Component");
  lua.engine().pushZCObject(&c, "ZelNode");
  EXPECT_TRUE(lua_rawequal(lua.L(), -1, -2));
  lua_settop(lua.L(), 0);
  lua_pushstring(lua.L(), "toluaref_refid_type_mapping");
  lua_rawget(lua.L(), LUA_REGISTRYINDEX);
  lua_rawgeti(lua.L(), -1, c.getScriptRef());
  EXPECT_STREQ("Component", lua_tostring(lua.L(), -1));
  lua_settop(lua.L(), 0);
}

// A box found for an address takes the class a push names when that one
// is more derived, and keeps its own otherwise; through the engine's push,
// the bindings' and tolua's own alike.
TEST_F(ScriptBridgeTest, ABoxTakesTheMostDerivedClassItWasPushedAs) {
  using Push = std::function<void(lua_State*, ZelObject*, const char*)>;
  const struct {
    const char* name;
    Push push;
  } pushes[] = {
      {"bindings", [](lua_State* L, ZelObject* o, const char* t) { zelbind::pushBox(L, o, t); }},
      {"tolua", [](lua_State* L, ZelObject* o, const char* t) { tolua_pushusertype(L, o, t); }},
      {"engine", [this](lua_State*, ZelObject* o, const char* t) { lua.engine().pushZCObject(o, t); }},
  };
  const struct {
    const char* as;
    const char* reached;
  } steps[] = {{"ZelNode", "ZelNode"},  {"Component", "Component"}, {"Window", "Window"},
               {"Component", "Window"}, {"ZelObject", "Window"},    {"Window", "Window"}};
  Window windows[3];
  int used = 0;
  for (const auto& p : pushes) {
    Window& w = windows[used++];
    lua_State* L = lua.L();
    p.push(L, &w, "ZelNode");
    int first = lua_gettop(L);
    for (const auto& step : steps) {
      p.push(L, &w, step.as);
      EXPECT_TRUE(lua_rawequal(L, first, -1)) << p.name << " as " << step.as;
      lua_setglobal(L, "got");
      lua.run("kind = tolua.type(got) got = nil");
      EXPECT_EQ(step.reached, lua.string("kind")) << p.name << " as " << step.as;
    }
    lua_settop(L, 0);
  }
}

// An object that dies leaves its address to the next one made there: that
// one gets a box of its own class, and the dead one's box stays cleared.
TEST_F(ScriptBridgeTest, AnAddressFreedAndUsedAgainGetsAFreshBoxOfItsClass) {
  alignas(
      Window) unsigned char place[sizeof(Window) > sizeof(Component) ? sizeof(Window) : sizeof(Component)];
  using Push = std::function<void(ZelObject*, const char*)>;
  const struct {
    const char* name;
    Push push;
  } pushes[] = {
      {"bindings",
       [&](ZelObject* o, const char* t) { zelbind::push(lua.L(), static_cast<Component*>(o), t); }},
      {"engine", [&](ZelObject* o, const char* t) { lua.engine().pushZCObject(o, t); }},
  };
  for (const auto& p : pushes) {
    Window* w = new (place) Window();
    p.push(w, "Window");
    lua_setglobal(lua.L(), "old");
    w->~Window();
    Component* c = new (place) Component();
    c->setPosition(7, 0);
    p.push(c, "Component");
    lua_setglobal(lua.L(), "new");
    lua.run("kind = tolua.type(new) x = new:getX() same = rawequal(old, new)");
    EXPECT_EQ("Component", lua.string("kind")) << p.name;
    EXPECT_EQ(7, lua.number("x")) << p.name;
    lua.run("assert(not same)");
    lua.lines.clear();
    // (A chunk of its own per push: the log folds a line said again.)
    EXPECT_EQ(1, lua.engine().executeString((std::string("old:getX() -- ") + p.name).c_str())) << p.name;
    ASSERT_EQ(1u, lua.lines.size()) << p.name;
    EXPECT_NE(std::string::npos, lua.lines[0].find("invalid 'self'")) << lua.lines[0];
    lua.run("old = nil new = nil");
    c->~Component();
  }
}

// Counts its deaths, so that a double free shows.
int g_probeDeaths = 0;
class Probe : public ZelObject {
 public:
  ~Probe() override { ++g_probeDeaths; }
};

// As new_local does: pushed with the class's collector registered.
void pushCollected(lua_State* L, Probe* p) {
  tolua_pushusertype(L, p, "ZelObject");
  zelscript::notePushed(L, p, p, "ZelObject");
  tolua_register_gc(L, lua_gettop(L));
}

TEST_F(ScriptBridgeTest, ACollectedObjectThatTheEngineAdoptedIsFreedOnce) {
  g_probeDeaths = 0;
  ZelObject* owner = new ZelObject();
  lua.setGlobal("owner", owner, "ZelObject");
  pushCollected(lua.L(), new Probe());
  lua_setglobal(lua.L(), "probe");
  lua.run("owner:addToReleaseList(probe) probe = nil collectgarbage() collectgarbage()");
  EXPECT_EQ(0, g_probeDeaths);
  delete owner;
  EXPECT_EQ(1, g_probeDeaths);

  // Not adopted: the collector frees it.
  pushCollected(lua.L(), new Probe());
  lua_setglobal(lua.L(), "probe");
  lua.run("probe = nil collectgarbage() collectgarbage()");
  EXPECT_EQ(2, g_probeDeaths);
}

TEST_F(ScriptBridgeTest, NewLocalObjectsOfTheBindingFollowTheSameRule) {
  ZelObject* owner = new ZelObject();
  lua.setGlobal("owner", owner, "ZelObject");
  lua.run(
      "local o = ZelObject:new_local() owner:addToReleaseList(o) id = o:getObjectID() o = nil "
      "collectgarbage() collectgarbage()");
  delete owner;  // would free the object a second time
  lua.run("local o = ZelObject(); o = nil; collectgarbage()");
}

class TableScene : public StudioWindow {};
class FallbackScene : public StudioWindow {};
class BareScene : public StudioWindow {};

TEST_F(ScriptBridgeTest, AClassScriptRunsOncePerClass) {
  std::string folder = lua.dirs().bundle() + "/ClassScripts/";
  zelCreateDirectory(folder.c_str());
  lua.engine().addSearchPath(folder.c_str());
  ASSERT_TRUE(
      zeltest::writeScript(folder + "TableScene.lua",
                           "runs = (runs or 0) + 1\n"
                           "TableScene = { loadMapScene = function(w) seen = (w ~= nil) return 3 end }",
                           ScriptForm::kCompressedEnciphered));
  TableScene a, b;
  EXPECT_EQ("TableScene", lua.engine().loadAssociatedScript(&a));
  EXPECT_EQ("TableScene", lua.engine().loadAssociatedScript(&b));
  EXPECT_EQ(1, lua.number("runs"));
  EXPECT_EQ(3, lua.engine().executeStudioWindowMethod(&a, "TableScene", "loadMapScene"));
  lua.run("assert(seen)");
  EXPECT_EQ(0, lua.engine().executeStudioWindowMethod(&a, "TableScene", "missing"));
  EXPECT_EQ(0, lua.engine().executeStudioWindowMethod(&a, "NoTable", "loadMapScene"));
}

TEST_F(ScriptBridgeTest, ABrokenClassScriptFallsBackToItsCppScript) {
  std::string folder = lua.dirs().bundle() + "/ClassScripts2/";
  zelCreateDirectory(folder.c_str());
  lua.engine().addSearchPath(folder.c_str());
  ASSERT_TRUE(zeltest::writeScript(folder + "FallbackScene.lua", "FallbackScene = {", ScriptForm::kPlain));
  ASSERT_TRUE(zeltest::writeScript(folder + "FallbackScene_cpp.lua", "FallbackScene = { cpp = true }",
                                   ScriptForm::kCompressed));
  FallbackScene w;
  EXPECT_EQ("FallbackScene", lua.engine().loadAssociatedScript(&w));
  lua.run("assert(FallbackScene.cpp)");

  BareScene bare;
  EXPECT_EQ("", lua.engine().loadAssociatedScript(&bare));
  ASSERT_TRUE(zeltest::writeScript(folder + "BareScene.lua", "BareScene = {}", ScriptForm::kPlain));
  EXPECT_EQ("", lua.engine().loadAssociatedScript(&bare));  // not tried again
}

}  // namespace
