// The least a binding of native records can cost a script in this runtime:
// the walk over plain tables, each table behind a box whose every read is
// one call of a C index that reads the table (no class check, no look-up
// of the key, no native read). A walk through the real bindings, over the
// same walk on plain tables, is no lower than this one's ratio.
#pragma once
#include <algorithm>
#include <chrono>
#include <lua.hpp>
#include <string>

#include "bench_report.h"

namespace zelbench {

inline int floorIndex(lua_State* L) {
  lua_getfenv(L, 1);
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  return 1;
}

inline int floorLength(lua_State* L) {
  lua_getfenv(L, 1);
  lua_pushinteger(L, static_cast<lua_Integer>(lua_objlen(L, -1)));
  return 1;
}

inline int floorBox(lua_State* L) {
  lua_newuserdata(L, 1);
  lua_pushvalue(L, 1);
  lua_setfenv(L, -2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setmetatable(L, -2);
  return 1;
}

// The same index for a first walk: a table value read for the first time
// is boxed there and then and kept in its place, as a binding makes a
// record's box on its first read and finds it again after.
inline int floorIndexBoxing(lua_State* L) {
  floorIndex(L);
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_newuserdata(L, 1);
    lua_insert(L, -2);
    lua_setfenv(L, -2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 3);
  }
  return 1;
}

// Defines the global `name`: a maker of boxes over a table, whose
// metatable indexes by `index` (given that metatable as its upvalue).
inline void defineBoxMaker(lua_State* L, lua_CFunction index, const char* name) {
  lua_createtable(L, 0, 2);
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, index, 1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, floorLength);
  lua_setfield(L, -2, "__len");
  lua_pushcclosure(L, floorBox, 1);
  lua_setglobal(L, name);
}

// Defines boxed(t): a box over a copy of t whose table values are boxed
// too; and boxedOnRead(t): a box over a copy of t whose table values are
// boxed as they are first read (the copy made now, the boxes in the walk).
inline bool openIndexFloor(lua_State* L) {
  defineBoxMaker(L, floorIndexBoxing, "floorBoxOnRead");
  defineBoxMaker(L, floorIndex, "floorBox");
  return luaL_dostring(L,
                       "function boxed(t)\n"
                       "  local copy = {}\n"
                       "  for k, v in pairs(t) do copy[k] = type(v) == 'table' and boxed(v) or v end\n"
                       "  return floorBox(copy)\n"
                       "end\n"
                       "local function copied(t)\n"
                       "  local copy = {}\n"
                       "  for k, v in pairs(t) do copy[k] = type(v) == 'table' and copied(v) or v end\n"
                       "  return copy\n"
                       "end\n"
                       "function boxedOnRead(t) return floorBoxOnRead(copied(t)) end") == 0;
}

// The first walk of the global function `walk` over a new value of the
// Lua expression `make` (each made and collected before the clock), in
// seconds, the best of three; 0 when a walk failed. `sum`: a walk's result.
inline double firstWalkOver(lua_State* L, const char* walk, const char* make, double* sum) {
  double best = 0;
  const std::string chunk = std::string("firstWalkOver = ") + make;
  for (int i = 0; i < 3; ++i) {
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      lua_pop(L, 1);
      return 0;
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_getglobal(L, walk);
    lua_getglobal(L, "firstWalkOver");
    const auto t0 = std::chrono::steady_clock::now();
    if (lua_pcall(L, 1, 1, 0) != 0) {
      lua_pop(L, 1);
      return 0;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = i == 0 ? took : std::min(best, took);
    *sum = lua_tonumber(L, -1);
    lua_pop(L, 1);
  }
  lua_pushnil(L);
  lua_setglobal(L, "firstWalkOver");
  return best;
}

// Prints a walk's warm and first figures, `name` + `suffix` and
// `name` + "-first" + `suffix`, each in seconds per walk scaled by `scale`
// into `unit`, against the walk over plain tables (`plain`, seconds per
// walk) named `reference`; `how` and `firstHow` say what each walks
// through. A figure not measured (0) is left out.
inline void reportWalks(const std::string& name, const std::string& suffix, double warm, double first,
                        double plain, double scale, const char* unit, const std::string& reference,
                        const std::string& how, const std::string& firstHow) {
  auto refOf = [&](const std::string& through) {
    return through.empty() ? reference : reference + " (" + through + ")";
  };
  if (warm > 0) report((name + suffix).c_str(), warm * scale, unit, warm / plain, refOf(how).c_str());
  if (first > 0)
    report((name + "-first" + suffix).c_str(), first * scale, unit, first / plain, refOf(firstHow).c_str());
}

// The floor's first walk: `walk` over boxedOnRead of the global `plain`.
inline double floorFirstWalk(lua_State* L, const char* walk, double* sum) {
  return firstWalkOver(L, walk, "boxedOnRead(plain)", sum);
}

}  // namespace zelbench
