#include "client/Scene/Formular/LuaFormularState.h"

#include <lua.hpp>

namespace zelframe {

int LuaFormularState::getTop() { return lua_gettop(m_L); }
void LuaFormularState::pop(int count) {
  if (count > 0) lua_pop(m_L, count);
}
bool LuaFormularState::checkStack(int extra) { return lua_checkstack(m_L, extra) != 0; }
void LuaFormularState::pushBoolean(bool value) { lua_pushboolean(m_L, value ? 1 : 0); }
void LuaFormularState::pushNumber(double value) { lua_pushnumber(m_L, value); }
void LuaFormularState::pushString(const char* value) { lua_pushstring(m_L, value); }
void LuaFormularState::getGlobal(const char* name) { lua_getglobal(m_L, name); }
void LuaFormularState::getField(int index, const char* name) { lua_getfield(m_L, index, name); }
bool LuaFormularState::isTable(int index) { return lua_istable(m_L, index); }
bool LuaFormularState::isFunction(int index) { return lua_isfunction(m_L, index); }
int LuaFormularState::pcall(int argumentCount, int resultCount) {
  return lua_pcall(m_L, argumentCount, resultCount, 0);
}
bool LuaFormularState::toBoolean(int index) { return lua_toboolean(m_L, index) != 0; }
double LuaFormularState::toNumber(int index) { return lua_tonumber(m_L, index); }

// In the registry under the caller's address: a state made anew at the
// same place holds nothing there, so a bridge never calls a function of
// the state it replaced.
bool LuaFormularState::keep(const void* key) {
  lua_pushlightuserdata(m_L, const_cast<void*>(key));
  lua_insert(m_L, -2);
  lua_rawset(m_L, LUA_REGISTRYINDEX);
  return true;
}

bool LuaFormularState::pushKept(const void* key) {
  lua_pushlightuserdata(m_L, const_cast<void*>(key));
  lua_rawget(m_L, LUA_REGISTRYINDEX);
  if (lua_isfunction(m_L, -1)) return true;
  lua_pop(m_L, 1);
  return false;
}

}  // namespace zelframe
