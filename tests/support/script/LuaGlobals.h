// Reading a script's globals in tests.
#pragma once
#include <cstddef>
#include <string>

#include "ZEL_Framework/framework/script/toluaref.h"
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

}  // namespace zeltest
