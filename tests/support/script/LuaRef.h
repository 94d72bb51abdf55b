// Script handlers for tests: the reference a script handler is held by.
#pragma once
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

}  // namespace zeltest
