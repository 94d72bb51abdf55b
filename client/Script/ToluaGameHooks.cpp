#include "client/Script/ToluaGameHooks.h"

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Framework/framework/util/zelLog.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataSources.h"
#include "client/Scene/DataCenter/Observable.h"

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

// Adds to the super table at -1 the supers of each of its names; true when
// one was new.
bool widenSupers(lua_State* L, int supers) {
  bool grew = false;
  int table = lua_gettop(L);
  std::vector<std::string> names;
  lua_pushnil(L);
  while (lua_next(L, table)) {
    if (lua_type(L, -2) == LUA_TSTRING) names.push_back(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  for (const std::string& name : names) {
    luaL_getmetatable(L, name.c_str());
    lua_rawget(L, supers);
    if (lua_istable(L, -1)) {
      lua_pushnil(L);
      while (lua_next(L, -2)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, table);
        bool known = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!known) {
          lua_pushvalue(L, -1);
          lua_pushboolean(L, 1);
          lua_rawset(L, table);
          grew = true;
        }
      }
    }
    lua_pop(L, 1);
  }
  return grew;
}

}  // namespace

namespace {

// The key beside a record under which a field's type name is noted.
std::string notedKey(const char* field) { return std::string("zelgamebind:") + field; }

}  // namespace

void* notedPointer(lua_State* L, const char* field) {
  std::string type;
  if (lua_type(L, 2) == LUA_TUSERDATA && lua_getmetatable(L, 2)) {
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isstring(L, -1)) type = lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  // The record's peer table, made when the box has none yet.
  lua_getfenv(L, 1);
  if (lua_rawequal(L, -1, TOLUA_NOPEER)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfenv(L, 1);
  }
  std::string key = notedKey(field);
  lua_pushlstring(L, key.data(), key.size());
  lua_pushlstring(L, type.data(), type.size());
  lua_rawset(L, -3);
  lua_pop(L, 1);
  return tolua_touserdata(L, 2, 0);
}

const char* notedType(lua_State* L, int record, const char* field) {
  if (lua_type(L, record) != LUA_TUSERDATA) return nullptr;
  lua_getfenv(L, record);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  std::string key = notedKey(field);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, -2);
  // The string stays referenced from the peer table, which the box holds.
  const char* type = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
  lua_pop(L, 2);
  return type;
}

void forgetOwned(lua_State* L, const void* object) {
  lua_pushliteral(L, "tolua_gc");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, const_cast<void*>(object));
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

int refuseAssignment(lua_State* L) { return luaL_error(L, "a read-only variable cannot be assigned"); }

void closeSupers(lua_State* L) {
  lua_pushliteral(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  int supers = lua_gettop(L);
  bool grew = true;
  while (grew) {
    grew = false;
    lua_pushnil(L);
    while (lua_next(L, supers)) {
      if (lua_istable(L, -1) && widenSupers(L, supers)) grew = true;
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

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

void zelbind_chk_notifyObservers(lua_State* L, zelframe::Observable* self, void* param) {
  if (!lua_isnil(L, 2)) {
    tolua_Error error;
    if (!tolua_isusertype(L, 2, "ObserverParam", 0, &error)) {
      tolua_error(L, "#ferror in function 'notifyObservers'.", &error);
      return;
    }
  }
  self->notifyObservers(param);
}

namespace {

// The package file as the project loader opens it: the path under the
// system's resource path unless full, below either resource root.
bool resPathInsideRoots(const char* path, bool fullPath) {
  if (!path) return true;  // the loader's own failure
  std::string full;
  if (!fullPath) {
    zelframe::SystemManager* sys = zelframe::SystemManager::getSystemInstance();
    if (sys) full = sys->getResPath();
  }
  full += path;
  return zelframe::isInsideClientRoots(zelGetFlashResRoot() + full) &&
         zelframe::isInsideClientRoots(zelGetResRoot() + full);
}

}  // namespace

zelframe::CProject* zelbind_chk_loadRes(lua_State* L, zelframe::ResManager* self, const char* key) {
  return zelbind_chk_loadRes(L, self, key, key, false);
}

zelframe::CProject* zelbind_chk_loadRes(lua_State*, zelframe::ResManager* self, const char* key,
                                        const char* path, bool fullPath) {
  if (!key || !*key) return nullptr;
  if (!self->isExist(key) && !resPathInsideRoots(path, fullPath)) {
    zelframe::log("ResManager", "loadRes: a package path outside the client's roots is refused");
    return nullptr;
  }
  return self->loadRes(key, path, fullPath);
}

void zelbind_chk_releaseRes(lua_State*, zelframe::ResManager* self, const char* key) {
  if (key) self->releaseRes(key);
}

bool zelbind_chk_isExist(lua_State*, zelframe::ResManager* self, const char* key) {
  return key && self->isExist(key);
}

void zelbind_chk_update(lua_State* L, zelframe::HeroDataSource<zelframe::HeroData>* self,
                        zelframe::ObserverParam* param) {
  const char* fields[] = {"addData", "deleteData", "updateData"};
  if (param) {
    for (const char* field : fields) {
      const char* type = zelgamebind::notedType(L, 2, field);
      if (type && std::string(type) != "vector<TGameHeroInfo>")
        luaL_error(L, "update: the record's %s must be a vector<TGameHeroInfo>", field);
    }
  }
  self->update(param);
}
