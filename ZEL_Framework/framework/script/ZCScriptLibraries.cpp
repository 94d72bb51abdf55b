#include "ZEL_Framework/framework/script/ZCScriptLibraries.h"

#include "ZEL_Framework/framework/script/ZCScriptFile.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace zelframe {

namespace {

// A function taking paths at the given argument slots (0 ends the list).
struct PathCheck {
  const char* library;
  const char* name;
  bool raises;
  int slots[3];
};

// Upvalues: the wrapped function, whether a refusal raises (as io.lines,
// io.input, io.output and dofile raise on a file they cannot open), then
// the path slots.
int confined(lua_State* L) {
  for (int u = 3; !lua_isnone(L, lua_upvalueindex(u)); ++u) {
    int slot = static_cast<int>(lua_tointeger(L, lua_upvalueindex(u)));
    // Without a name the functions use the standard streams.
    if (lua_type(L, slot) != LUA_TSTRING) continue;
    const char* path = lua_tostring(L, slot);
    if (isInsideClientRoots(path)) continue;
    if (lua_toboolean(L, lua_upvalueindex(2))) return luaL_error(L, "%s: outside the client's roots", path);
    lua_pushnil(L);
    lua_pushfstring(L, "%s: outside the client's roots", path);
    return 2;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void wrap(lua_State* L, const PathCheck& c) {
  int top = lua_gettop(L);
  if (c.library)
    lua_getglobal(L, c.library);
  else
    lua_pushvalue(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, c.name);
    if (lua_isfunction(L, -1)) {
      lua_pushboolean(L, c.raises);
      int n = 2;
      for (int s : c.slots) {
        if (s == 0) break;
        lua_pushinteger(L, s);
        ++n;
      }
      lua_pushcclosure(L, confined, n);
      lua_setfield(L, -2, c.name);
    }
  }
  lua_settop(L, top);
}

void drop(lua_State* L, const char* library, const char* name) {
  lua_getglobal(L, library);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

void confineStandardLibraries(lua_State* L, int lastSearcher) {
  const PathCheck checks[] = {
      {"io", "open", false, {1, 0, 0}},        {"io", "input", true, {1, 0, 0}},
      {"io", "output", true, {1, 0, 0}},       {"io", "lines", true, {1, 0, 0}},
      {"os", "remove", false, {1, 0, 0}},      {"os", "rename", false, {1, 2, 0}},
      {nullptr, "loadfile", false, {1, 0, 0}}, {nullptr, "dofile", true, {1, 0, 0}},
  };
  for (const PathCheck& c : checks) wrap(L, c);

  for (const char* name : {"execute", "exit", "getenv", "tmpname"}) drop(L, "os", name);
  drop(L, "io", "popen");
  drop(L, "package", "loadlib");

  // The debug library keeps only its traceback.
  lua_getglobal(L, "debug");
  lua_newtable(L);
  if (lua_istable(L, -2)) {
    lua_getfield(L, -2, "traceback");
    lua_setfield(L, -2, "traceback");
  }
  lua_pushvalue(L, -1);
  lua_setglobal(L, "debug");
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "debug");
  // Searchers after ours read package.path and package.cpath.
  lua_getfield(L, -2, "loaders");
  for (int i = static_cast<int>(lua_objlen(L, -1)); i > lastSearcher; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 5);
}

}  // namespace zelframe
