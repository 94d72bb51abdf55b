// The fight walk's binding made by hand for its one shape: the fight's
// rounds, each round's turns, each turn's hurts and each hurt's damage.
#pragma once
#include "script_hand_binding.h"

namespace zelbench {
namespace hand {
namespace fight {

enum Kind : std::uint32_t { kRounds, kRound, kTurns, kTurn, kHurts, kHurt };
enum Key { kKeyTurns, kKeyHurts, kKeyDamage, kKeySize, kKeys };
const char* const kKeyNames[kKeys] = {"vecFightTurns", "vecFightHurt", "iDamage", "size"};

inline const char** keys() {
  static const char* k[kKeys];
  return k;
}

template <class Fight>
struct Shape {
  using Rounds = decltype(Fight::vecRounds);
  using Turns = decltype(Rounds::value_type::vecFightTurns);
  using Hurts = decltype(Turns::value_type::vecFightHurt);
  using Hurt = typename Hurts::value_type;
  using FightBox = Box<Fight, 3>;  // round, turn, hurt
};

// The object the box names now, found from the root.
template <class Fight>
const void* resolve(lua_State* L, const typename Shape<Fight>::FightBox* b) {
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

// A list's index: an element by position (a hurt lends nothing, a round or
// a turn its one list), or its size method (the second upvalue).
template <class Fight, class V, std::uint32_t Kind, std::uint32_t ElementKind, int Step>
int listIndex(lua_State* L) {
  using B = typename Shape<Fight>::FightBox;
  auto* b = checked<B>(L, Kind);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const auto& list = *static_cast<const V*>(resolve<Fight>(L, b));
    pushLent(L, *b, position(L, list.size()), ElementKind, Step, ElementKind == kHurt ? -1 : 0);
    return 1;
  }
  return listMethod(L, keys()[kKeySize]);
}

template <class Fight, class V, std::uint32_t Kind>
int listSize(lua_State* L) {
  auto* b = checked<typename Shape<Fight>::FightBox>(L, Kind);
  lua_pushinteger(L, static_cast<lua_Integer>(static_cast<const V*>(resolve<Fight>(L, b))->size()));
  return 1;
}

// A round's or a turn's index: its one list, kept at key 0.
template <class Fight, class V, std::uint32_t Kind, std::uint32_t ListKind, int Member>
int recordIndex(lua_State* L) {
  using B = typename Shape<Fight>::FightBox;
  auto* b = checked<B>(L, Kind);
  if (isKey(L, keys()[Member])) {
    B list = *b;
    list.kind = ListKind;
    const auto& v = *static_cast<const V*>(resolve<Fight>(L, &list));
    pushLent(L, *b, 0, ListKind, -1, positionsFor(v.size()));
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

template <class Fight>
int hurtIndex(lua_State* L) {
  auto* b = checked<typename Shape<Fight>::FightBox>(L, kHurt);
  if (isKey(L, keys()[kKeyDamage])) {
    lua_pushinteger(L, static_cast<const typename Shape<Fight>::Hurt*>(resolve<Fight>(L, b))->iDamage);
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

// Defines the global handRounds(): a new root box over `fight`'s rounds.
template <class Fight>
void open(lua_State* L, const Fight* fight) {
  using S = Shape<Fight>;
  internKeys(L, kKeyNames, kKeys, keys(), "zelbench.hand.fight");
  const int top = lua_gettop(L);
  indexTable(L, hurtIndex<Fight>, 0);
  indexTable(L, listIndex<Fight, typename S::Hurts, kHurts, kHurt, 2>, top + 1,
             listSize<Fight, typename S::Hurts, kHurts>);
  indexTable(L, recordIndex<Fight, typename S::Hurts, kTurn, kHurts, kKeyHurts>, top + 2);
  indexTable(L, listIndex<Fight, typename S::Turns, kTurns, kTurn, 1>, top + 3,
             listSize<Fight, typename S::Turns, kTurns>);
  indexTable(L, recordIndex<Fight, typename S::Turns, kRound, kTurns, kKeyTurns>, top + 4);
  indexTable(L, listIndex<Fight, typename S::Rounds, kRounds, kRound, 0>, top + 5,
             listSize<Fight, typename S::Rounds, kRounds>);
  defineRootMaker<typename S::FightBox>(L, fight, kRounds, top + 6, positionsFor(fight->vecRounds.size()),
                                        "handRounds");
  lua_settop(L, top);
}

}  // namespace fight
}  // namespace hand
}  // namespace zelbench
