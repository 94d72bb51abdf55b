// What the script walks' bindings made by hand for one shape share: what a
// read must do to be sound, and nothing a binding of many classes needs.
// Each box is checked (its size, a mark and its kind) and each key by its
// string's address; each box names its object by the way to it from its
// root (a position in each list on the way) and finds it again on every
// read; the box of an element or a member is kept in its lender's table
// under its position, as the real bindings keep theirs. Written apart from
// the bindings, for the benches alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <lua.hpp>

namespace zelbench {
namespace hand {

constexpr std::uint64_t kMark = 0x51d3a7c90b2e468full;

template <class Root, int Steps>
struct Box {
  std::uint64_t mark;
  Root* root;
  std::uint32_t kind;
  std::uint32_t at[Steps];  // the position in each list on the way
};

// Interns `count` key names in the registry under `name` (so that Lua
// keeps them) and notes each string's address in `keys`.
inline void internKeys(lua_State* L, const char* const* names, int count, const char** keys,
                       const char* name) {
  lua_createtable(L, count, 0);
  for (int k = 0; k < count; ++k) {
    lua_pushstring(L, names[k]);
    keys[k] = lua_tostring(L, -1);
    lua_rawseti(L, -2, k + 1);
  }
  lua_setfield(L, LUA_REGISTRYINDEX, name);
}

inline bool isKey(lua_State* L, const char* key) {
  return lua_type(L, 2) == LUA_TSTRING && lua_tostring(L, 2) == key;
}

// The box at slot 1 when it is one of `kind`; raises an error otherwise.
template <class B>
B* checked(lua_State* L, std::uint32_t kind) {
  auto* b = static_cast<B*>(lua_touserdata(L, 1));
  if (!b || lua_objlen(L, 1) != sizeof(B) || b->mark != kMark || b->kind != kind)
    luaL_error(L, "not a box of this class");
  return b;
}

// The element at `i`; raises an error when the list holds no such element.
template <class V>
const typename V::value_type& at(lua_State* L, const V& list, std::uint32_t i) {
  if (i >= list.size()) luaL_error(L, "list element %d is gone", static_cast<int>(i));
  return list[i];
}

// The position at slot 2 in a list of `size`; raises an error outside it.
inline int position(lua_State* L, std::size_t size) {
  const lua_Number n = lua_tonumber(L, 2);
  if (!(n >= 0 && n < static_cast<lua_Number>(size))) luaL_error(L, "index out of range");
  return static_cast<int>(n);
}

// Pushes the box the box at slot 1 (`from`) lent under `key`, made when it
// has none: of `kind` (the metatable the first upvalue), its position
// `key` at step `step` (none when below 0); a box that lends gets its own
// table, with an array part of `positions` (below 0: it lends nothing),
// which holds its lender up.
template <class B>
void pushLent(lua_State* L, const B& from, int key, std::uint32_t kind, int step, int positions) {
  lua_getfenv(L, 1);
  lua_rawgeti(L, -1, key);
  if (lua_type(L, -1) == LUA_TUSERDATA) return;
  lua_pop(L, 1);
  auto* b = static_cast<B*>(lua_newuserdata(L, sizeof(B)));
  *b = from;
  b->kind = kind;
  if (step >= 0) b->at[step] = static_cast<std::uint32_t>(key);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setmetatable(L, -2);
  if (positions >= 0) {
    // Positions from 1 in the array part; position 0 and the lender in
    // the hash part.
    lua_createtable(L, positions, 2);
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, -1);
    lua_setfenv(L, -2);
  }
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, key);
}

// A list's index for a key that is no position: its size method (the
// second upvalue) under `sizeKey`, else nil.
inline int listMethod(lua_State* L, const char* sizeKey) {
  if (isKey(L, sizeKey))
    lua_pushvalue(L, lua_upvalueindex(2));
  else
    lua_pushnil(L);
  return 1;
}

// The array part of the table of a list of `size`.
inline int positionsFor(std::size_t size) { return size > 1 ? static_cast<int>(size - 1) : 0; }

// Pushes a metatable whose __index is `index` over the value at `inner`
// (the metatable of what it lends, none when 0) and `method` (none when
// null).
inline void indexTable(lua_State* L, lua_CFunction index, int inner, lua_CFunction method = nullptr) {
  lua_createtable(L, 0, 1);
  int upvalues = 0;
  if (inner) {
    lua_pushvalue(L, inner);
    ++upvalues;
  }
  if (method) {
    lua_pushcfunction(L, method);
    ++upvalues;
  }
  lua_pushcclosure(L, index, upvalues);
  lua_setfield(L, -2, "__index");
}

// Defines the global `maker`: a function that returns a new root box of
// `kind` over `root` (the metatable at `metatable`), with nothing lent yet
// (its table's array part of `positions`).
template <class B>
void defineRootMaker(lua_State* L, const void* root, std::uint32_t kind, int metatable, int positions,
                     const char* maker) {
  lua_pushvalue(L, metatable);
  lua_pushlightuserdata(L, const_cast<void*>(root));
  lua_pushinteger(L, static_cast<lua_Integer>(kind));
  lua_pushinteger(L, positions);
  lua_pushcclosure(
      L,
      [](lua_State* S) {
        auto* b = static_cast<B*>(lua_newuserdata(S, sizeof(B)));
        *b = B{};
        b->mark = kMark;
        b->root = static_cast<decltype(b->root)>(lua_touserdata(S, lua_upvalueindex(2)));
        b->kind = static_cast<std::uint32_t>(lua_tointeger(S, lua_upvalueindex(3)));
        lua_pushvalue(S, lua_upvalueindex(1));
        lua_setmetatable(S, -2);
        lua_createtable(S, static_cast<int>(lua_tointeger(S, lua_upvalueindex(4))), 1);
        lua_setfenv(S, -2);
        return 1;
      },
      4);
  lua_setglobal(L, maker);
}

}  // namespace hand
}  // namespace zelbench
