// One engine event through the script bridge: a touch on a component
// reaching its Lua handler and the handler's result coming back, against
// calling the same Lua function with the same arguments by a bare
// lua_pcall from C. The handler is a usual touch handler: it moves the
// component it was given and says the touch was handled.
#include <cstdio>
#include <string>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "bench_report.h"
#include "support/package/PackageDir.h"
#include "tolua++.h"

using namespace zelframe;

int main() {
  if (!zelbench::wanted("script-bridge")) return 0;
  const int kCalls = 200000;
  zeltest::PackageDir dirs;
  ZCLuaEngine* engine = new ZCLuaEngine();
  engine->init();
  ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
  lua_State* L = engine->getLuaState();

  Component c;
  c.setSize(100, 100);
  engine->pushZCObject(&c, "Component");
  lua_setglobal(L, "c");
  engine->executeString(
      "handler = function(self, event, x, y) self:setPosition(x, y) return true end\n"
      "c:setScriptHandlerComponentEvent(handler)");

  long sink = 0;
  double bridge = zelbench::bestSeconds([&] {
    for (int i = 0; i < kCalls; ++i) sink += c.touchEventDown(i & 63, 1) ? 1 : 0;
  });

  lua_getglobal(L, "handler");
  int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "c");
  int self = luaL_ref(L, LUA_REGISTRYINDEX);
  double bare = zelbench::bestSeconds([&] {
    for (int i = 0; i < kCalls; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
      lua_rawgeti(L, LUA_REGISTRYINDEX, self);
      lua_pushinteger(L, kZCComponentEventTouchDown);
      lua_pushinteger(L, i & 63);
      lua_pushinteger(L, 1);
      if (lua_pcall(L, 4, 1, 0) == 0) sink += lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
  });
  if (sink == 42) std::printf("\n");

  double ns = bridge * 1e9 / kCalls;
  zelbench::report("script-bridge", ns, "ns/event", bridge / bare, "bare lua_pcall");
  ZCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
  c.removeScriptHandlerComponentEvent();
  return 0;
}
