// One change notice of a data source delivered to ten Lua handlers that
// read the notice's id, against calling the same ten functions from C with
// the same parameter by a bare lua_pcall each.
#include <cstdio>
#include <string>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "bench_report.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Script/VarnokLuaEngine.h"
#include "lauxlib.h"
#include "tolua++.h"

using namespace zelframe;

int main() {
  if (!zelbench::wanted("script-notice")) return 0;
  const int kNotices = 50000;
  const int kHandlers = 10;
  VarnokLuaEngine* engine = VarnokLuaEngine::defaultEngine();
  ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
  lua_State* L = engine->getLuaState();
  tolua_VarnokDataCenter_open(L);

  Observable source;
  tolua_pushusertype(L, &source, "Observable");
  lua_setglobal(L, "source");
  std::string setup = "sink = 0 handlers = {}\n";
  for (int i = 0; i < kHandlers; ++i) {
    setup += "handlers[" + std::to_string(i + 1) + "] = function(p) sink = sink + p.id end\n";
    setup += "source:addScriptObserver(handlers[" + std::to_string(i + 1) + "])\n";
  }
  if (luaL_dostring(L, setup.c_str()) != 0) return zelbench::missing("script-notice", lua_tostring(L, -1));

  ObserverParam param;
  param.id = 7;
  double notice = zelbench::bestSeconds([&] {
    for (int i = 0; i < kNotices; ++i) source.notifyObservers(&param);
  });

  lua_getglobal(L, "handlers");
  int handlers = lua_gettop(L);
  double bare = zelbench::bestSeconds([&] {
    for (int i = 0; i < kNotices; ++i) {
      for (int h = 1; h <= kHandlers; ++h) {
        lua_rawgeti(L, handlers, h);
        tolua_pushusertype(L, &param, "ObserverParam");
        if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
      }
    }
  });
  lua_pop(L, 1);

  double us = notice * 1e6 / kNotices;
  zelbench::report("script-notice", us, "us/notice", notice / bare, "the ten functions called from C");
  source.clearScriptObserver();
  ZCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
  return 0;
}
