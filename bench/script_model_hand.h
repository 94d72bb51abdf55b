// The model walk's binding made by hand for its one shape: the hero
// model's list of hero records and five fields of each.
#pragma once
#include "script_hand_binding.h"

namespace zelbench {
namespace hand {
namespace model {

enum Kind : std::uint32_t { kModel, kList, kHero };
enum Key { kKeyList, kKeySize, kKeyGHeroID, kKeyHeroID, kKeyLevel, kKeyCategory, kKeyExperience, kKeys };
const char* const kKeyNames[kKeys] = {"getHeroParamList", "size",      "gHeroID", "heroID", "level",
                                      "category",         "experience"};

inline const char** keys() {
  static const char* k[kKeys];
  return k;
}

template <class Model>
using ModelBox = Box<Model, 1>;  // the hero's position

// The hero record at the box's position now; raises an error when the
// list holds none there.
template <class Model>
const auto& hero(lua_State* L, const ModelBox<Model>* b) {
  const auto* record = at(L, b->root->getHeroParamList(), b->at[0]);
  if (!record) luaL_error(L, "hero %d is gone", static_cast<int>(b->at[0]));
  return *record;
}

template <class Model>
int heroIndex(lua_State* L) {
  const auto& h = hero(L, checked<ModelBox<Model>>(L, kHero));
  if (lua_type(L, 2) == LUA_TSTRING) {
    const char* key = lua_tostring(L, 2);
    const char* const* k = keys();
    const int* field = key == k[kKeyGHeroID]      ? &h.gHeroID
                       : key == k[kKeyHeroID]     ? &h.heroID
                       : key == k[kKeyLevel]      ? &h.level
                       : key == k[kKeyCategory]   ? &h.category
                       : key == k[kKeyExperience] ? &h.experience
                                                  : nullptr;
    if (field) {
      lua_pushinteger(L, *field);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

template <class Model>
int listIndex(lua_State* L) {
  auto* b = checked<ModelBox<Model>>(L, kList);
  if (lua_type(L, 2) == LUA_TNUMBER) {
    pushLent(L, *b, position(L, b->root->getHeroParamList().size()), kHero, 0, -1);
    return 1;
  }
  return listMethod(L, keys()[kKeySize]);
}

template <class Model>
int listSize(lua_State* L) {
  auto* b = checked<ModelBox<Model>>(L, kList);
  lua_pushinteger(L, static_cast<lua_Integer>(b->root->getHeroParamList().size()));
  return 1;
}

// model:getHeroParamList(): the list's box, kept at key 0.
template <class Model>
int getList(lua_State* L) {
  auto* b = checked<ModelBox<Model>>(L, kModel);
  pushLent(L, *b, 0, kList, -1, positionsFor(b->root->getHeroParamList().size()));
  return 1;
}

// The model's index: its one method (the first upvalue).
inline int modelIndex(lua_State* L) {
  if (isKey(L, keys()[kKeyList]))
    lua_pushvalue(L, lua_upvalueindex(1));
  else
    lua_pushnil(L);
  return 1;
}

// Defines the global handModel(): a new root box over `model`.
template <class Model>
void open(lua_State* L, Model* model) {
  internKeys(L, kKeyNames, kKeys, keys(), "zelbench.hand.model");
  const int top = lua_gettop(L);
  indexTable(L, heroIndex<Model>, 0);
  indexTable(L, listIndex<Model>, top + 1, listSize<Model>);
  lua_pushvalue(L, top + 2);
  lua_pushcclosure(L, getList<Model>, 1);
  indexTable(L, modelIndex, top + 3);
  defineRootMaker<ModelBox<Model>>(L, model, kModel, top + 4, 0, "handModel");
  lua_settop(L, top);
}

}  // namespace model
}  // namespace hand
}  // namespace zelbench
