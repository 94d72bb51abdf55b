#include "ZEL_Framework/framework/script/ZCScriptLibraries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ZEL_Framework/framework/script/ZCScriptFile.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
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

// What a file operation that did not happen returns, as the io and os
// libraries return it: nil, the message and, for a system error, its number.
// Returns how many it pushed: the message lies at 1 - that.
int notDone(lua_State* L, const char* path, int result) {
  int error = errno;
  lua_pushnil(L);
  if (result == kOutsideRoots) {
    lua_pushfstring(L, "%s: outside the client's roots", path);
    return 2;
  }
  if (result == kInScriptFolders) {
    lua_pushfstring(L, "%s: scripts do not change the script folders", path);
    return 2;
  }
  lua_pushfstring(L, "%s: %s", path, std::strerror(error));
  lua_pushinteger(L, error);
  return 3;
}

bool openFlags(const char* mode, int& flags) {
  int access = std::strchr(mode, '+') ? O_RDWR : O_WRONLY;
  switch (mode[0]) {
    case 'r': flags = access == O_RDWR ? O_RDWR : O_RDONLY; return true;
    case 'w': flags = access | O_CREAT | O_TRUNC; return true;
    case 'a': flags = access | O_CREAT | O_APPEND; return true;
    default: return false;
  }
}

// Opens the file inside the roots and pushes its handle, as io.open makes
// one: upvalue 1 is the io library's environment, whose "__close" the
// handle's close calls. 0, or the walk's result with nothing pushed.
int openHandle(lua_State* L, const char* path, const char* mode) {
  int flags = 0;
  if (!openFlags(mode, flags)) {
    errno = EINVAL;
    return -1;
  }
  int fd = openInsideClientRoots(path, flags, 0666, (flags & (O_WRONLY | O_RDWR)) != 0);
  if (fd < 0) return fd;
  FILE* f = ::fdopen(fd, mode);
  if (!f) {
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  FILE** handle = static_cast<FILE**>(lua_newuserdata(L, sizeof(FILE*)));
  *handle = f;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_setfenv(L, -2);
  return 0;
}

int openInside(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  int result = openHandle(L, path, luaL_optstring(L, 2, "r"));
  return result == 0 ? 1 : notDone(L, path, result);
}

// io.lines' iterator over a file it opened: upvalue 1 is the handle, closed
// at the end.
int nextLine(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_getfield(L, -1, "read");
  lua_pushvalue(L, -2);
  lua_pushliteral(L, "*l");
  lua_call(L, 2, 1);
  if (lua_isnil(L, -1)) {
    lua_getfield(L, -2, "close");
    lua_pushvalue(L, -3);
    lua_call(L, 1, 0);
  }
  return 1;
}

// Upvalue 2: the library's io.lines, which reads the default input.
int linesInside(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
  }
  const char* path = luaL_checkstring(L, 1);
  int result = openHandle(L, path, "r");
  if (result != 0) {
    return luaL_argerror(L, 1, lua_tostring(L, 1 - notDone(L, path, result)));
  }
  lua_pushcclosure(L, nextLine, 1);
  return 1;
}

// io.input and io.output: a name is opened inside the roots (upvalue 3 the
// mode) and its handle given to the library's function (upvalue 2).
int defaultInside(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    const char* path = lua_tostring(L, 1);
    int result = openHandle(L, path, lua_tostring(L, lua_upvalueindex(3)));
    if (result != 0) {
      return luaL_argerror(L, 1, lua_tostring(L, 1 - notDone(L, path, result)));
    }
    lua_replace(L, 1);
  }
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int removeInside(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  int result = removeInsideClientRoots(path);
  if (result != 0) return notDone(L, path, result);
  lua_pushboolean(L, 1);
  return 1;
}

int renameInside(lua_State* L) {
  const char* from = luaL_checkstring(L, 1);
  int result = renameInsideClientRoots(from, luaL_checkstring(L, 2));
  if (result != 0) return notDone(L, from, result);
  lua_pushboolean(L, 1);
  return 1;
}

// Puts the functions above in place of the libraries' own, which open the
// name they are given wherever its links lead by then.
void openInsideTheRoots(lua_State* L) {
  lua_getglobal(L, "io");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "open");
    if (lua_iscfunction(L, -1)) {
      lua_getfenv(L, -1);
      lua_pushvalue(L, -1);
      lua_pushcclosure(L, openInside, 1);
      lua_setfield(L, -4, "open");
      lua_pushvalue(L, -1);
      lua_getfield(L, -4, "lines");
      lua_pushcclosure(L, linesInside, 2);
      lua_setfield(L, -4, "lines");
      const char* defaults[][2] = {{"input", "r"}, {"output", "w"}};
      for (const auto& d : defaults) {
        lua_pushvalue(L, -1);
        lua_getfield(L, -4, d[0]);
        lua_pushstring(L, d[1]);
        lua_pushcclosure(L, defaultInside, 3);
        lua_setfield(L, -4, d[0]);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  lua_getglobal(L, "os");
  if (lua_istable(L, -1)) {
    lua_pushcfunction(L, removeInside);
    lua_setfield(L, -2, "remove");
    lua_pushcfunction(L, renameInside);
    lua_setfield(L, -2, "rename");
  }
  lua_pop(L, 1);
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
  int fd = openInsideClientRoots(path, O_RDONLY, 0, false);
  FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (!f) {
    if (fd >= 0) ::close(fd);
    if (fd == kOutsideRoots)
      lua_pushfstring(L, "%s: outside the client's roots", path);
    else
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
  openInsideTheRoots(L);
  for (const PathCheck& c : checks) wrap(L, c);
  const luaL_Reg loaders[] = {
      {"loadstring", loadString}, {"load", loadPieces}, {"loadfile", loadFile}, {"dofile", doFile}};
  for (const luaL_Reg& r : loaders) {
    lua_pushcfunction(L, r.func);
    lua_setglobal(L, r.name);
  }

  // setlocale would change the whole process's number and text handling.
  for (const char* name : {"execute", "exit", "getenv", "tmpname", "setlocale"}) drop(L, "os", name);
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
