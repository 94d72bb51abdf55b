#include "ZEL_Framework/framework/script/ZCScriptLibraries.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ZEL_Framework/framework/script/ZCScriptFile.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace zelframe {

namespace {

// A function taking paths at the given argument slots (0 ends the list).
struct PathCheck {
  const char* library;
  const char* name;
  bool raises;
  int slots[3];
  // Whether the call changes the files at its paths: 1 always, 2 as the
  // mode in the second slot says (io.open), 0 never.
  int writes;
};

bool changesFiles(lua_State* L, int writes) {
  if (writes != 2) return writes == 1;
  const char* mode = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "r";
  return std::strpbrk(mode, "wa+") != nullptr;
}

// Upvalues: the wrapped function, whether a refusal raises (as io.lines,
// io.input, io.output and dofile raise on a file they cannot open), how it
// writes, then the path slots.
int confined(lua_State* L) {
  bool writes = changesFiles(L, static_cast<int>(lua_tointeger(L, lua_upvalueindex(3))));
  for (int u = 4; !lua_isnone(L, lua_upvalueindex(u)); ++u) {
    int slot = static_cast<int>(lua_tointeger(L, lua_upvalueindex(u)));
    // Without a name the functions use the standard streams.
    if (lua_type(L, slot) != LUA_TSTRING) continue;
    const char* path = lua_tostring(L, slot);
    const char* why = nullptr;
    if (!isInsideClientRoots(path))
      why = "outside the client's roots";
    else if (writes && isInsideScriptFolders(path))
      why = "scripts do not change the script folders";
    if (!why) continue;
    if (lua_toboolean(L, lua_upvalueindex(2))) return luaL_error(L, "%s: %s", path, why);
    lua_pushnil(L);
    lua_pushfstring(L, "%s: %s", path, why);
    return 2;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void wrap(lua_State* L, const PathCheck& c) {
  int top = lua_gettop(L);
  if (c.library)
    lua_getglobal(L, c.library);
  else
    lua_pushvalue(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, c.name);
    if (lua_isfunction(L, -1)) {
      lua_pushboolean(L, c.raises);
      lua_pushinteger(L, c.writes);
      int n = 3;
      for (int s : c.slots) {
        if (s == 0) break;
        lua_pushinteger(L, s);
        ++n;
      }
      lua_pushcclosure(L, confined, n);
      lua_setfield(L, -2, c.name);
    }
  }
  lua_settop(L, top);
}

// The loaders' results: the function, or nil and the message.
int loaded(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int loadString(lua_State* L) {
  size_t length = 0;
  const char* s = luaL_checklstring(L, 1, &length);
  const char* name = luaL_optstring(L, 2, s);
  if (isPrecompiledChunk(s, length)) {
    lua_pushstring(L, kPrecompiledRefused);
    return loaded(L, LUA_ERRSYNTAX);
  }
  return loaded(L, luaL_loadbuffer(L, s, length, name));
}

// load's reader: the pieces the function returns; a first piece that opens
// a precompiled chunk ends the stream at once.
struct Pieces {
  bool first = true;
  bool precompiled = false;
  bool ended = false;  // the parser asks again after the end: it stays ended
};

const char* nextPiece(lua_State* L, void* data, size_t* size) {
  Pieces* pieces = static_cast<Pieces*>(data);
  *size = 0;
  if (pieces->ended) return nullptr;
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  if (lua_isnil(L, -1)) {
    pieces->ended = true;
    return nullptr;
  }
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);
  const char* piece = lua_tolstring(L, 3, size);
  // An empty piece ends the chunk as well.
  if (*size == 0) pieces->ended = true;
  if (pieces->first && *size > 0) {
    pieces->first = false;
    if (isPrecompiledChunk(piece, *size)) {
      pieces->precompiled = pieces->ended = true;
      *size = 0;
      return nullptr;
    }
  }
  return piece;
}

int loadPieces(lua_State* L) {
  const char* name = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3);
  Pieces pieces;
  int status = lua_load(L, nextPiece, &pieces, name);
  if (status == 0 && pieces.precompiled) {
    lua_pop(L, 1);
    lua_pushstring(L, kPrecompiledRefused);
    status = LUA_ERRSYNTAX;
  }
  return loaded(L, status);
}

// Reads a file as the library's loadfile does, a first line opening with
// '#' skipped, but loads source text only. Leaves the function or the
// message; returns the status.
int loadTextFile(lua_State* L, const char* path) {
  if (!isInsideClientRoots(path)) {
    lua_pushfstring(L, "%s: outside the client's roots", path);
    return LUA_ERRFILE;
  }
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    lua_pushfstring(L, "cannot open %s: %s", path, std::strerror(errno));
    return LUA_ERRFILE;
  }
  std::string text;
  char block[8192];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    lua_pushfstring(L, "cannot read %s", path);
    return LUA_ERRFILE;
  }
  size_t start = 0;
  // The line's end stays, so that line numbers keep counting from 1.
  if (!text.empty() && text[0] == '#') {
    start = text.find('\n');
    if (start == std::string::npos) start = text.size();
  }
  const char* body = text.data() + start;
  size_t length = text.size() - start;
  if (isPrecompiledChunk(body, length) || (length > 1 && body[0] == '\n' && body[1] == '\x1b')) {
    lua_pushfstring(L, "%s: %s", path, kPrecompiledRefused);
    return LUA_ERRSYNTAX;
  }
  std::string name = std::string("@") + path;
  return luaL_loadbuffer(L, body, length, name.c_str());
}

int loadFile(lua_State* L) { return loaded(L, loadTextFile(L, luaL_checkstring(L, 1))); }

int doFile(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  int base = lua_gettop(L);
  if (loadTextFile(L, path) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

void drop(lua_State* L, const char* library, const char* name) {
  lua_getglobal(L, library);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

void confineStandardLibraries(lua_State* L, int lastSearcher) {
  const PathCheck checks[] = {
      {"io", "open", false, {1, 0, 0}, 2},   {"io", "input", true, {1, 0, 0}, 0},
      {"io", "output", true, {1, 0, 0}, 1},  {"io", "lines", true, {1, 0, 0}, 0},
      {"os", "remove", false, {1, 0, 0}, 1}, {"os", "rename", false, {1, 2, 0}, 1},
  };
  for (const PathCheck& c : checks) wrap(L, c);
  const luaL_Reg loaders[] = {
      {"loadstring", loadString}, {"load", loadPieces}, {"loadfile", loadFile}, {"dofile", doFile}};
  for (const luaL_Reg& r : loaders) {
    lua_pushcfunction(L, r.func);
    lua_setglobal(L, r.name);
  }

  for (const char* name : {"execute", "exit", "getenv", "tmpname"}) drop(L, "os", name);
  drop(L, "io", "popen");
  // Outside the roots, in the system's temporary folder.
  drop(L, "io", "tmpfile");
  drop(L, "string", "dump");
  drop(L, "package", "loadlib");

  // The debug library keeps only its traceback.
  lua_getglobal(L, "debug");
  lua_newtable(L);
  if (lua_istable(L, -2)) {
    lua_getfield(L, -2, "traceback");
    lua_setfield(L, -2, "traceback");
  }
  lua_pushvalue(L, -1);
  lua_setglobal(L, "debug");
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "debug");
  // Searchers after ours read package.path and package.cpath.
  lua_getfield(L, -2, "loaders");
  for (int i = static_cast<int>(lua_objlen(L, -1)); i > lastSearcher; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 5);
}

}  // namespace zelframe
