// Scripts parse downloaded XML documents with xml.eval; whatever the text,
// the parse ends with tables or a clear error, and encoding then decoding
// gives back the same bytes.
#include <cstdint>
#include <string>

#include "ZEL_Framework/framework/script/ZelXml.h"
#include "tolua++.h"

extern "C" {
#include <lualib.h>
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    luaopen_ZelXml_lib(s);
    lua_settop(s, 0);
    return s;
  }();
  if (size > (1u << 16)) return 0;
  std::string text(reinterpret_cast<char const*>(data), size);

  lua_settop(L, 0);
  lua_getglobal(L, "xml");
  lua_getfield(L, -1, "eval");
  lua_pushlstring(L, text.data(), text.size());
  lua_pcall(L, 1, LUA_MULTRET, 0);
  lua_settop(L, 0);
  lua_gc(L, LUA_GCSTEP, 0);

  if (zelframe::zelXmlDecode(zelframe::zelXmlEncode(text)) != text) __builtin_trap();
  return 0;
}
