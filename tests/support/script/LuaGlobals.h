// Reading a script's globals in tests.
#pragma once
#include <cstddef>
#include <string>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "lauxlib.h"
#include "tolua++.h"

namespace zeltest {

// A reference to the global function `name`, as handlers are given to the
// engine; 0 when the global is not a function.
inline int globalFunctionRef(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  const int id = toluaref_ref_function(L, -1, 0);
  lua_pop(L, 1);
  return id;
}

// The global as a string (numbers converted), "<nil>" when it is neither.
inline std::string globalString(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string out = s ? std::string(s, n) : std::string("<nil>");
  lua_pop(L, 1);
  return out;
}

inline int globalInteger(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  const int v = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return v;
}

// Runs a chunk: "" when it runs, else its error text without the chunk's
// own position (`[string "..."]:1: `), as the binding tests compare it.
inline std::string chunkError(lua_State* L, const std::string& code) {
  if (luaL_dostring(L, code.c_str()) == 0) return "";
  std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
  lua_pop(L, 1);
  const std::string chunk = "[string \"";
  if (error.rfind(chunk, 0) == 0) {
    size_t end = error.find("\"]:1: ");
    if (end != std::string::npos) error.erase(0, end + 6);
  }
  return error;
}

// An object under a global name, pushed as a bound member pushes it.
inline void setGlobalObject(lua_State* L, const char* name, void* object, const char* type) {
  tolua_pushusertype(L, object, type);
  lua_setglobal(L, name);
}

}  // namespace zeltest
