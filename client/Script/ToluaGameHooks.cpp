#include "client/Script/ToluaGameHooks.h"

namespace zelgamebind {

namespace {

// The key in a metatable that marks its collector as wrapped.
char g_copyCollectorKey;

// The box at slot 1 when it holds its copy (a plain box holds only the
// object's address).
CopyHead* copyBox(lua_State* L) {
  if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) <= sizeof(CopyHead)) return nullptr;
  return static_cast<CopyHead*>(lua_touserdata(L, 1));
}

void destroyCopy(lua_State* L, CopyHead* head) {
  void* object = head->object;
  if (!object || !head->destroy) return;
  head->object = nullptr;
  head->destroy(object);
  // Taken into the runtime's ownership by a script: the entry goes too,
  // or a later object at the same address would count as owned.
  lua_pushliteral(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (registered) {
      lua_pushlightuserdata(L, object);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
  }
  lua_pop(L, 1);
}

// The class's collector: a copy box destroys its copy, any other box goes
// to the runtime's own collector (upvalue 1).
int collectCopyOrObject(lua_State* L) {
  if (CopyHead* head = copyBox(L)) {
    destroyCopy(L, head);
    return 0;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) return 0;
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  return 0;
}

}  // namespace

void adoptCopy(lua_State* L, const char* type) {
  luaL_getmetatable(L, type);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    destroyCopy(L, static_cast<CopyHead*>(lua_touserdata(L, -1)));
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  lua_pushlightuserdata(L, &g_copyCollectorKey);
  lua_rawget(L, -2);
  bool wrapped = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!wrapped) {
    lua_pushliteral(L, "__gc");
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -3);
    lua_pushcclosure(L, collectCopyOrObject, 1);
    lua_rawset(L, -3);
    lua_pushlightuserdata(L, &g_copyCollectorKey);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
  lua_setmetatable(L, -2);
  lua_pushvalue(L, TOLUA_NOPEER);
  lua_setfenv(L, -2);
}

}  // namespace zelgamebind
