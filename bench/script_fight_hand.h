// The fight walk through a binding made by hand for this one shape: what
// a read must do to be sound, and nothing a binding of many classes needs.
// Each box is checked (its size, a mark and its kind), each key by its
// string's address, and each element is found again from the root through
// every list on the way, each list's size checked; the box of an element
// or a member is kept in its lender's table by position, as the real
// binding keeps it. Written apart from the bindings, for this bench alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <lua.hpp>

namespace zelbench {
namespace hand {

enum Kind : std::uint32_t { kRounds, kRound, kTurns, kTurn, kHurts, kHurt };
constexpr std::uint64_t kMark = 0x51d3a7c90b2e468full;
enum Key { kKeyTurns, kKeyHurts, kKeyDamage, kKeySize, kKeys };
const char* const kKeyNames[kKeys] = {"vecFightTurns", "vecFightHurt", "iDamage", "size"};

template <class Fight>
struct Shape {
  using Rounds = decltype(Fight::vecRounds);
  using Turns = decltype(Rounds::value_type::vecFightTurns);
  using Hurts = decltype(Turns::value_type::vecFightHurt);
};

template <class Fight>
struct Box {
  std::uint64_t mark;
  const Fight* root;
  std::uint32_t kind;
  std::uint32_t at[3];  // round, turn, hurt
};

// The keys' strings, by address: Lua keeps one copy of each (the registry
// holds them).
inline const char** keys() {
  static const char* k[kKeys];
  return k;
}

template <class Fight>
Box<Fight>* checked(lua_State* L, std::uint32_t kind) {
  auto* b = static_cast<Box<Fight>*>(lua_touserdata(L, 1));
  if (!b || lua_objlen(L, 1) != sizeof(Box<Fight>) || b->mark != kMark || b->kind != kind)
    luaL_error(L, "not a box of this class");
  return b;
}

template <class V>
const typename V::value_type& at(lua_State* L, const V& list, std::uint32_t i) {
  if (i >= list.size()) luaL_error(L, "list element %d is gone", static_cast<int>(i));
  return list[i];
}

// The object the box names now, found from the root.
template <class Fight>
const void* resolve(lua_State* L, const Box<Fight>* b) {
  const auto& rounds = b->root->vecRounds;
  if (b->kind == kRounds) return &rounds;
  const auto& round = at(L, rounds, b->at[0]);
  if (b->kind == kRound) return &round;
  if (b->kind == kTurns) return &round.vecFightTurns;
  const auto& turn = at(L, round.vecFightTurns, b->at[1]);
  if (b->kind == kTurn) return &turn;
  if (b->kind == kHurts) return &turn.vecFightHurt;
  return &at(L, turn.vecFightHurt, b->at[2]);
}

// Pushes the box the box at slot 1 lent under `key`, made (of `kind`, its
// metatable the first upvalue) when it has none.
template <class Fight>
void pushLent(lua_State* L, const Box<Fight>& from, int key, std::uint32_t kind, int position) {
  lua_getfenv(L, 1);
  lua_rawgeti(L, -1, key);
  if (lua_type(L, -1) == LUA_TUSERDATA) return;
  lua_pop(L, 1);
  auto* b = static_cast<Box<Fight>*>(lua_newuserdata(L, sizeof(Box<Fight>)));
  *b = from;
  b->kind = kind;
  if (position >= 0) b->at[position] = static_cast<std::uint32_t>(key);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setmetatable(L, -2);
  if (kind != kHurt) {
    // Its own table of lent boxes, which holds its lender up: a list's
    // positions from 1 in its array part, position 0 and the lender in
    // its hash part.
    int positions = 0;
    if (kind == kRounds || kind == kTurns || kind == kHurts) {
      const void* list = resolve(L, b);
      using S = Shape<Fight>;
      const std::size_t n = kind == kRounds  ? static_cast<const typename S::Rounds*>(list)->size()
                            : kind == kTurns ? static_cast<const typename S::Turns*>(list)->size()
                                             : static_cast<const typename S::Hurts*>(list)->size();
      positions = n > 1 ? static_cast<int>(n - 1) : 0;
    }
    lua_createtable(L, positions, 2);
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, -1);
    lua_setfenv(L, -2);
  }
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, key);
}

// A list's index: an element by position, or its size method (the second
// upvalue).
template <class Fight, class V, std::uint32_t Kind, std::uint32_t ElementKind, int Position>
int listIndex(lua_State* L) {
  auto* b = checked<Fight>(L, Kind);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const auto& list = *static_cast<const V*>(resolve(L, b));
    const lua_Number n = lua_tonumber(L, 2);
    if (!(n >= 0 && n < static_cast<lua_Number>(list.size()))) luaL_error(L, "index out of range");
    pushLent(L, *b, static_cast<int>(n), ElementKind, Position);
    return 1;
  }
  if (lua_type(L, 2) == LUA_TSTRING && lua_tostring(L, 2) == keys()[kKeySize]) {
    lua_pushvalue(L, lua_upvalueindex(2));
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

template <class Fight, class V, std::uint32_t Kind>
int listSize(lua_State* L) {
  auto* b = checked<Fight>(L, Kind);
  lua_pushinteger(L, static_cast<lua_Integer>(static_cast<const V*>(resolve(L, b))->size()));
  return 1;
}

// A record's index: its one list member, kept at key 0.
template <class Fight, std::uint32_t Kind, std::uint32_t ListKind, int Member>
int recordIndex(lua_State* L) {
  auto* b = checked<Fight>(L, Kind);
  if (lua_type(L, 2) == LUA_TSTRING && lua_tostring(L, 2) == keys()[Member]) {
    resolve(L, b);
    pushLent(L, *b, 0, ListKind, -1);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

template <class Fight>
int hurtIndex(lua_State* L) {
  auto* b = checked<Fight>(L, kHurt);
  if (lua_type(L, 2) == LUA_TSTRING && lua_tostring(L, 2) == keys()[kKeyDamage]) {
    using Hurt = typename Shape<Fight>::Hurts::value_type;
    lua_pushinteger(L, static_cast<const Hurt*>(resolve(L, b))->iDamage);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

// A metatable whose __index is `index` over the value at `inner` (the
// metatable of what it lends) and, for a list, its size method; left on top.
inline void indexTable(lua_State* L, lua_CFunction index, int inner, lua_CFunction size = nullptr) {
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, inner);
  if (size) lua_pushcfunction(L, size);
  lua_pushcclosure(L, index, size ? 2 : 1);
  lua_setfield(L, -2, "__index");
}

// Defines the global handRounds(): a new root box over `fight`'s rounds,
// with none of its boxes lent yet.
template <class Fight>
void open(lua_State* L, const Fight* fight) {
  using Rounds = typename Shape<Fight>::Rounds;
  using Turns = typename Shape<Fight>::Turns;
  using Hurts = typename Shape<Fight>::Hurts;
  lua_createtable(L, kKeys, 0);
  for (int k = 0; k < kKeys; ++k) {
    lua_pushstring(L, kKeyNames[k]);
    keys()[k] = lua_tostring(L, -1);
    lua_rawseti(L, -2, k + 1);
  }
  lua_setfield(L, LUA_REGISTRYINDEX, "zelbench.hand.keys");
  const int top = lua_gettop(L);
  lua_createtable(L, 0, 1);  // the hurt's
  lua_pushcclosure(L, hurtIndex<Fight>, 0);
  lua_setfield(L, -2, "__index");
  indexTable(L, listIndex<Fight, Hurts, kHurts, kHurt, 2>, top + 1, listSize<Fight, Hurts, kHurts>);
  indexTable(L, recordIndex<Fight, kTurn, kHurts, kKeyHurts>, top + 2);
  indexTable(L, listIndex<Fight, Turns, kTurns, kTurn, 1>, top + 3, listSize<Fight, Turns, kTurns>);
  indexTable(L, recordIndex<Fight, kRound, kTurns, kKeyTurns>, top + 4);
  indexTable(L, listIndex<Fight, Rounds, kRounds, kRound, 0>, top + 5, listSize<Fight, Rounds, kRounds>);
  lua_pushlightuserdata(L, const_cast<Fight*>(fight));
  lua_pushcclosure(
      L,
      [](lua_State* S) {
        auto* b = static_cast<Box<Fight>*>(lua_newuserdata(S, sizeof(Box<Fight>)));
        *b = Box<Fight>{
            kMark, static_cast<const Fight*>(lua_touserdata(S, lua_upvalueindex(2))), kRounds, {0, 0, 0}};
        lua_pushvalue(S, lua_upvalueindex(1));
        lua_setmetatable(S, -2);
        lua_newtable(S);
        lua_setfenv(S, -2);
        return 1;
      },
      2);
  lua_setglobal(L, "handRounds");
  lua_settop(L, top);
}

}  // namespace hand
}  // namespace zelbench
