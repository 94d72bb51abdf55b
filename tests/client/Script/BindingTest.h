// A Lua state with the engine's binding module for the tests of the game's
// binding modules (each opens its own), and the chunks they run in it.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "lualib.h"
#include "tolua++.h"

namespace zeltest {

class BindingTest : public ::testing::Test {
 protected:
  BindingTest() : L(luaL_newstate()) {
    luaL_openlibs(L);
    tolua_ZEL_open(L);
  }
  ~BindingTest() override { lua_close(L); }
  BindingTest(const BindingTest&) = delete;
  BindingTest& operator=(const BindingTest&) = delete;

  // Runs a chunk; "" when it succeeds, else the error text.
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error.empty() ? "(empty error)" : error;
  }
  // The chunk's one result as a number or a string.
  double number(const std::string& expression) {
    EXPECT_EQ("", run("result = " + expression));
    lua_getglobal(L, "result");
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
  }
  std::string text(const std::string& expression) {
    EXPECT_EQ("", run("result = " + expression));
    lua_getglobal(L, "result");
    size_t length = 0;
    const char* s = lua_tolstring(L, -1, &length);
    std::string out = s ? std::string(s, length) : "(nil)";
    lua_pop(L, 1);
    return out;
  }
  // Hands a native object to scripts as a global, the way other modules do.
  void give(const char* name, void* object, const char* type) {
    tolua_pushusertype(L, object, type);
    lua_setglobal(L, name);
  }
  // Each chunk fails with an error holding its text.
  struct Faulty {
    const char* code;
    const char* error;
  };
  template <size_t N>
  void expectErrors(const Faulty (&cases)[N]) {
    for (const Faulty& c : cases) {
      std::string error = run(c.code);
      EXPECT_NE(std::string::npos, error.find(c.error)) << c.code << " gave " << error;
    }
  }
  void collect() {
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  lua_State* L;
};

}  // namespace zeltest
