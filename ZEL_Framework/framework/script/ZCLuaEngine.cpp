#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

#include <cstring>
#include <typeinfo>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/InputField_user.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Framework/framework/script/ZCScriptLibraries.h"
#include "ZEL_Framework/framework/script/ZelXml.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "base/util/TextUtil.h"
#include "base/util/zelLog.h"
#include "base/system/zelFileSystem.h"
#include "tolua++.h"

extern "C" {
#include <lualib.h>

#include "lua-cjson.h"
}

// Every program linking the script library pulls this file in, so windows
// find their class scripts (see ZEL_Framework/CMakeLists.txt).
extern "C" {
extern const int zel_script_window_scripts;
const int zel_script_window_scripts = 1;
}

namespace zelframe {

namespace {

const char kLogTag[] = "ZCLOG";
const char kAssertSource[] = "framework/script/LuaEngine";
const char kTracebackName[] = "__ZEL_TRACEBACK__";
// Searchers: 1 preload, then ours, then Lua's own file and library ones.
const int kLoaderSlot = 2;

std::vector<std::string> s_searchPaths;

void logError(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  log(kLogTag, "[LUA ERROR] %s", msg ? msg : "(error object is not a string)");
  lua_pop(L, 1);
}

bool endsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

int addLuaLoader(lua_State* L, lua_CFunction loader) {
  if (!loader) return 0;
  int top = lua_gettop(L);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  int n = static_cast<int>(lua_objlen(L, -1));
  for (int i = n; i >= kLoaderSlot; --i) {
    lua_rawgeti(L, -1, i);
    lua_rawseti(L, -2, i + 1);
  }
  lua_pushcfunction(L, loader);
  lua_rawseti(L, -2, kLoaderSlot);
  lua_setfield(L, -2, "loaders");
  lua_settop(L, top);
  return 0;
}

// Outcome of the searcher's file search; the Lua error, if any, is raised
// by the caller once no C++ object is left on the way.
enum LoaderOutcome { kNotFound, kLoaded, kLoadFailed };

LoaderOutcome findModule(lua_State* L, const char* name) {
  std::string file = std::string(name) + ".lua";
  std::vector<char> chunk;
  for (const std::string& folder : s_searchPaths) {
    std::string candidate = folder + file;
    // A name with ".." in it would reach files scripts write, which would
    // then load as the engine's own, precompiled or not.
    if (!isInsideFolder(candidate, folder) || !readScriptFile(candidate, chunk)) continue;
    std::string chunkName = chunkNameOf(candidate);
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName.c_str()) == 0) return kLoaded;
    const char* msg = lua_tostring(L, -1);
    lua_pushfstring(L, "error loading module %s from file %s :\n\t%s", name, candidate.c_str(),
                    msg ? msg : "");
    lua_remove(L, -2);
    return kLoadFailed;
  }
  return kNotFound;
}

}  // namespace

ZCLuaEngine* ZCLuaEngine::m_defaultEngine = nullptr;
std::map<std::string, LuaScriptState> ZCLuaEngine::s_scriptStates;

int lua_loader(lua_State* L) {
  const char* name = luaL_checklstring(L, 1, nullptr);
  LoaderOutcome outcome = findModule(L, name);
  if (outcome == kLoadFailed) return lua_error(L);
  if (outcome == kNotFound) lua_pushstring(L, name);
  return 1;
}

void luaopen_zel_extensions(lua_State* L) {
  int top = lua_gettop(L);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, luaopen_cjson);
  lua_setfield(L, -2, "cjson");
  lua_settop(L, top);
}

namespace {
const bool g_windowScripts = (StudioWindow::setScriptResolver([](StudioWindow* window) {
                                return ZCLuaEngine::defaultEngine()->loadAssociatedScript(window);
                              }),
                              true);
}  // namespace

namespace {
// The engine defaultEngine made itself, kept here: a newer engine taking
// over the default slot must not leave it owned by nobody.
ZCLuaEngine* g_madeDefault = nullptr;
}  // namespace

ZCLuaEngine* ZCLuaEngine::defaultEngine() {
  if (!m_defaultEngine) {
    if (g_madeDefault) {
      // The engine that took over is gone: the one made here is back.
      m_defaultEngine = g_madeDefault;
    } else {
      g_madeDefault = new ZCLuaEngine();
      g_madeDefault->init();
    }
  }
  return m_defaultEngine;
}

ZCLuaEngine::ZCLuaEngine() : m_luaState(nullptr), m_callFromLua(0) { m_defaultEngine = this; }

ZCLuaEngine::~ZCLuaEngine() {
  if (m_luaState) {
    // Objects the collector frees now must not reach back into the state.
    zelscript::stateClosing(m_luaState);
    lua_close(m_luaState);
    m_luaState = nullptr;
    Component::freeReleased();
    // The class scripts ran in the state just closed: a new engine runs them again.
    s_scriptStates.clear();
  }
  if (m_defaultEngine == this) m_defaultEngine = nullptr;
  if (g_madeDefault == this) g_madeDefault = nullptr;
}

bool ZCLuaEngine::init() {
  m_luaState = luaL_newstate();
  lua_State* L = m_luaState;
  luaL_openlibs(L);
  // Scripts load from the client's own roots only: no system paths, no
  // native libraries.
  lua_getglobal(L, "package");
  lua_pushstring(L, "");
  lua_setfield(L, -2, "path");
  lua_pushstring(L, "");
  lua_setfield(L, -2, "cpath");
  lua_pop(L, 1);
  zelscript::stateOpened(L);
  // Made before the bindings fill the registry: the first reference is
  // then among its array slots, found without hashing on every event.
  lua_createtable(L, 2 * kBridgedSlots, 0);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  m_bridgeTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  tolua_ZEL_open(L);
  zelscript::collectUnownedObjects(L);
  toluaref_open(L);
  lua_getfield(L, LUA_REGISTRYINDEX, "toluaref_refid_function_mapping");
  m_functionTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  luaopen_ZelXml_lib(L);
  lua_settop(L, 0);
  addLuaLoader(L, lua_loader);
  confineStandardLibraries(L, kLoaderSlot);
  return true;
}

const std::vector<std::string>& ZCLuaEngine::searchPaths() { return s_searchPaths; }

void ZCLuaEngine::addSearchPath(const char* path) {
  if (!path) return;
  std::string p(path);
  for (const std::string& s : s_searchPaths)
    if (s == p) return;
  lua_State* L = m_luaState;
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "path");
  const char* old = lua_tostring(L, -1);
  lua_pushfstring(L, "%s;%s/?.lua", old ? old : "", path);
  lua_setfield(L, -3, "path");
  lua_pop(L, 2);
  s_searchPaths.push_back(p);
}

void ZCLuaEngine::addSearchPathRecursively(const char* path) {
  if (!path) return;
  addSearchPath(path);
  for (const std::string& sub : zelGetPathsInPathRecursively(path))
    addSearchPath((std::string(path) + sub + "/").c_str());
}

// The text names its own chunk, as the string loader of the library does.
int ZCLuaEngine::executeString(const char* codes) {
  const char* text = codes ? codes : "";
  return executeBuffer(text, static_cast<int>(std::strlen(text)), text);
}

int ZCLuaEngine::executeBuffer(const char* buffer, int length, const char* chunkName) {
  return runChunk(buffer, length > 0 ? static_cast<size_t>(length) : 0, chunkName, false);
}

int ZCLuaEngine::runChunk(const char* buffer, size_t length, const char* chunkName, bool precompiledAllowed) {
  lua_State* L = m_luaState;
  int rc = 0;
  if (!precompiledAllowed && isPrecompiledChunk(buffer, length)) {
    // Not named: a string's chunk name is the string itself.
    lua_pushstring(L, kPrecompiledRefused);
    rc = LUA_ERRSYNTAX;
  } else {
    rc = luaL_loadbuffer(L, buffer, length, chunkName);
  }
  if (rc == 0) {
    ++m_callFromLua;
    rc = lua_pcall(L, 0, LUA_MULTRET, 0);
    --m_callFromLua;
  }
  ZC_ASSERT(kAssertSource, m_callFromLua >= 0, "m_callFromLua >= 0");
  forgetBridged();
  lua_gc(L, LUA_GCCOLLECT, 0);
  // What the collector left to the engine's holders and they let go of
  // meanwhile; not from inside a handler, whose objects are in use.
  if (m_callFromLua == 0) Component::freeReleased();
  if (rc != 0) {
    logError(L);
    return 1;
  }
  return 0;
}

int ZCLuaEngine::executeScriptFile(const char* filename) {
  if (!filename) return 1;
  std::string path(filename);
  std::string resolvedPath;
  if (isInsideScriptRoots(path) && zelCheckFileExist(path.c_str()) && !zelIsDirectory(path.c_str())) {
    resolvedPath = path;
  } else {
    for (const std::string& s : s_searchPaths) {
      std::string candidate;
      bool pathSlash = !path.empty() && (path[0] == '/' || path[0] == '\\');
      if (endsWith(s, '/') && !path.empty() && path[0] == '/')
        candidate = s + path.substr(1);
      else if (endsWith(s, '\\') && !path.empty() && path[0] == '\\')
        candidate = s + path.substr(1);
      else
        candidate = s + (!endsWith(s, '/') && !endsWith(s, '\\') && !pathSlash ? "/" : "") + path;
      if (isInsideScriptRoots(candidate) && zelCheckFileExist(candidate.c_str()) &&
          !zelIsDirectory(candidate.c_str())) {
        resolvedPath = candidate;
        break;
      }
    }
  }
  if (resolvedPath.empty()) return 1;
  std::vector<char> chunk;
  if (!readScriptFile(resolvedPath, chunk)) return 1;
  // Named by its place under the root: the same name in two folders differs.
  return runChunk(chunk.data(), chunk.size(), chunkNameOf(resolvedPath).c_str(), true);
}

int ZCLuaEngine::executeGlobalFunction(const char* functionName) {
  lua_State* L = m_luaState;
  lua_getglobal(L, functionName);
  if (!lua_isfunction(L, -1)) {
    log(kLogTag, "[LUA ERROR] name '%s' does not represent a Lua function", functionName);
    lua_pop(L, 1);
    return 0;
  }
  ++m_callFromLua;
  int rc = lua_pcall(L, 0, 1, 0);
  --m_callFromLua;
  ZC_ASSERT(kAssertSource, m_callFromLua >= 0, "m_callFromLua >= 0");
  if (rc != 0) {
    logError(L);
    return 0;
  }
  int result = lua_isnumber(L, -1) ? zelbind::toInt32(lua_tonumber(L, -1)) : 0;
  lua_pop(L, 1);
  return result;
}

void ZCLuaEngine::cleanStack() { lua_settop(m_luaState, 0); }

int ZCLuaEngine::pushInt(int value) {
  lua_pushinteger(m_luaState, value);
  return lua_gettop(m_luaState);
}

int ZCLuaEngine::pushNil() {
  lua_pushnil(m_luaState);
  return lua_gettop(m_luaState);
}

int ZCLuaEngine::pushString(const char* value) {
  lua_pushstring(m_luaState, value);
  return lua_gettop(m_luaState);
}

namespace {

bool isBound(lua_State* L, const char* typeName) {
  luaL_getmetatable(L, typeName);
  bool bound = lua_istable(L, -1);
  lua_pop(L, 1);
  return bound;
}

template <class T>
bool isA(ZelObject* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// The nearest bound class of an object whose own class has no bindings
// yet, most derived first.
const char* nearestBoundType(ZelObject* object) {
  static const struct {
    const char* name;
    bool (*is)(ZelObject*);
  } kBases[] = {
      {"StudioWindow", isA<StudioWindow>}, {"ScrollPanel", isA<ScrollPanel>}, {"Window", isA<Window>},
      {"StringItem", isA<StringItem>},     {"Component", isA<Component>},     {"ZelNode", isA<ZelNode>},
  };
  for (const auto& b : kBases)
    if (b.is(object)) return b.name;
  return "ZelObject";
}

}  // namespace

int ZCLuaEngine::pushZCObject(ZelObject* object, const char* typeName) {
  lua_State* L = m_luaState;
  int ref = object ? object->getScriptRef() : 0;
  // A box cache exists only for a bound type name, so a box found there
  // needs no look-up of the class (the per-event bridges come this way).
  if (ref != 0 && typeName == m_lastBoxType) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_lastBoxCache);
    lua_rawgeti(L, -1, ref);
    // A cleared box (the object died or was removed) holds null; the
    // cache holds boxes only.
    void** box = static_cast<void**>(lua_touserdata(L, -1));
    if (box && *box == object) {
      lua_replace(L, -2);
      return lua_gettop(L);
    }
    lua_pop(L, 2);
  }
  auto cache = m_boxCaches.find(typeName);
  if (ref != 0 && cache != m_boxCaches.end() && typeName != m_lastBoxType) {
    m_lastBoxType = typeName;
    m_lastBoxCache = cache->second;
    return pushZCObject(object, typeName);
  }
  if (object && typeName && !isBound(L, typeName)) {
    const char* bound = nearestBoundType(object);
    if (m_unboundTypes.insert(typeName).second)
      log(kLogTag, "scripts have no class %s; its objects reach them as %s", typeName, bound);
    typeName = bound;
    cache = m_boxCaches.find(typeName);
  }
  toluaref_pushusertype_zcobject(L, object ? static_cast<int>(object->getObjectID()) : 0,
                                 object ? &ref : nullptr, object, typeName);
  if (!object) return lua_gettop(L);
  object->setScriptRef(ref);
  if (ref != 0 && lua_isuserdata(L, -1)) {
    if (cache == m_boxCaches.end()) {
      lua_newtable(L);
      lua_newtable(L);
      lua_pushstring(L, "v");
      lua_setfield(L, -2, "__mode");
      lua_setmetatable(L, -2);
      cache = m_boxCaches.emplace(typeName, luaL_ref(L, LUA_REGISTRYINDEX)).first;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cache->second);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, ref);
    lua_pop(L, 1);
  }
  return lua_gettop(L);
}

// The bridges' steps are inline here, each with its miss out of line: an
// event is a handful of runtime calls, and calls between them would be a
// good part of it.
inline bool ZCLuaEngine::pushBridgedFunction(int table, int handler) {
  lua_State* L = m_luaState;
  const int slot = static_cast<int>(static_cast<unsigned>(handler) % kBridgedSlots);
  // The handler table holds the function until the handler is removed,
  // which empties its slot here: a slot of the handler is its function.
  if (m_bridgedHandlers[slot] == handler) {
    lua_rawgeti(L, table, 1 + slot);
    return true;
  }
  return fetchBridgedFunction(table, handler);
}

bool ZCLuaEngine::fetchBridgedFunction(int table, int handler) {
  lua_State* L = m_luaState;
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_functionTableRef);
  lua_rawgeti(L, -1, handler);
  lua_remove(L, -2);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return false;
  }
  const int slot = static_cast<int>(static_cast<unsigned>(handler) % kBridgedSlots);
  lua_pushvalue(L, -1);
  lua_rawseti(L, table, 1 + slot);
  m_bridgedHandlers[slot] = handler;
  return true;
}

inline void ZCLuaEngine::pushBridgedComponent(int table, Component* component) {
  lua_State* L = m_luaState;
  ZelObject* object = component;
  const int ref = object->getScriptRef();
  const int slot = static_cast<int>(static_cast<unsigned>(ref) % kBridgedSlots);
  if (ref != 0 && m_bridgedBoxes[slot] == ref) {
    lua_rawgeti(L, table, 1 + kBridgedSlots + slot);
    // A cleared box (the object died or was removed) holds null.
    void** box = static_cast<void**>(lua_touserdata(L, -1));
    if (box && *box == object) return;
    lua_pop(L, 1);
  }
  fetchBridgedComponent(table, object);
}

void ZCLuaEngine::fetchBridgedComponent(int table, ZelObject* object) {
  lua_State* L = m_luaState;
  pushZCObject(object, "Component");
  const int ref = object->getScriptRef();
  if (ref == 0 || !lua_isuserdata(L, -1)) return;
  const int slot = static_cast<int>(static_cast<unsigned>(ref) % kBridgedSlots);
  lua_pushvalue(L, -1);
  lua_rawseti(L, table, 1 + kBridgedSlots + slot);
  m_bridgedBoxes[slot] = ref;
}

bool ZCLuaEngine::pushFunction(int handler) {
  lua_State* L = m_luaState;
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_bridgeTableRef);
  bool found = pushBridgedFunction(lua_gettop(L), handler);
  lua_remove(L, found ? -2 : -1);
  return found;
}

void ZCLuaEngine::forgetBridged() {
  lua_State* L = m_luaState;
  for (int& h : m_bridgedHandlers) h = 0;
  for (int& r : m_bridgedBoxes) r = 0;
  if (m_tracebackRef > 0) luaL_unref(L, LUA_REGISTRYINDEX, m_tracebackRef);
  m_tracebackRef = 0;
}

// Pushes the scripts' error handler, or nil when they define none. The
// global is looked up once after each chunk ran (scripts define it as they
// load), by a name already made.
void ZCLuaEngine::pushTraceback() {
  lua_State* L = m_luaState;
  if (m_tracebackRef == 0) {
    if (m_tracebackNameRef == 0) {
      lua_pushstring(L, kTracebackName);
      m_tracebackNameRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_tracebackNameRef);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      lua_pop(L, 1);
      lua_pushnil(L);
    }
    m_tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_tracebackRef);
}

// The error handler, when the scripts define one, goes below the function
// at `handlerIndex` (negative, counted from the top); 0 when there is none.
int ZCLuaEngine::callProtected(int argumentCount, int handlerIndex, const Called& called) {
  lua_State* L = m_luaState;
  pushTraceback();
  int errfunc = 0;
  if (lua_isfunction(L, -1)) {
    lua_insert(L, handlerIndex);
    errfunc = lua_gettop(L) - argumentCount - 1;
  } else {
    lua_pop(L, 1);
  }
  ++m_callFromLua;
  int status = lua_pcall(L, argumentCount, 1, errfunc);
  --m_callFromLua;
  return resultOfCall(status, errfunc != 0, called);
}

inline int ZCLuaEngine::topResult() {
  lua_State* L = m_luaState;
  int type = lua_type(L, -1);
  if (type == LUA_TBOOLEAN) return lua_toboolean(L, -1);
  if (type == LUA_TNUMBER || (type == LUA_TSTRING && lua_isnumber(L, -1)))
    return zelbind::toInt32(lua_tonumber(L, -1));
  return 0;
}

// Stack: [error handler], bridge table, function.
inline int ZCLuaEngine::beginBridge(int handler) {
  lua_State* L = m_luaState;
  lua_settop(L, 0);
  int table = 1;
  if (m_tracebackRef != LUA_REFNIL) {
    pushTraceback();
    if (lua_type(L, -1) == LUA_TFUNCTION)
      table = 2;
    else
      lua_settop(L, 0);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_bridgeTableRef);
  if (!pushBridgedFunction(table, handler)) {
    lua_settop(L, 0);
    return 0;
  }
  return table;
}

inline int ZCLuaEngine::endBridge(int handler, int table, int argumentCount) {
  lua_State* L = m_luaState;
  const int errfunc = table - 1;  // 1 with a handler below the table, else 0
  ++m_callFromLua;
  int status = lua_pcall(L, argumentCount, 1, errfunc);
  --m_callFromLua;
  if (status == 0) {
    int result = topResult();
    lua_settop(L, errfunc);
    return result;
  }
  lua_remove(L, table);
  return resultOfCall(status, errfunc != 0, Called{handler, nullptr, nullptr});
}

int ZCLuaEngine::resultOfCall(int status, bool withHandler, const Called& called) {
  lua_State* L = m_luaState;
  if (status != 0) {
    // With a handler, it and the error value stay: it has reported.
    if (withHandler) return 0;
    std::string key = called.table
                          ? std::string(called.table) + "." + (called.function ? called.function : "")
                          : std::to_string(called.handler);
    if (m_loggedFailures.insert(key).second)
      logError(L);
    else
      lua_pop(L, 1);
    return 0;
  }
  int result = topResult();
  lua_settop(L, -2);
  return result;
}

int ZCLuaEngine::executeFunctionByHandler(int handler, int argumentCount) {
  lua_State* L = m_luaState;
  if (!pushFunction(handler)) {
    lua_pop(L, argumentCount);
    return 0;
  }
  if (argumentCount > 0) lua_insert(L, -(argumentCount + 1));
  return callProtected(argumentCount, -(argumentCount + 2), Called{handler, nullptr, nullptr});
}

int ZCLuaEngine::executeFunctionInTable(const char* tableName, const char* functionName, int argumentCount) {
  if (!tableName || !functionName || argumentCount < 1) return 0;
  lua_State* L = m_luaState;
  lua_getglobal(L, tableName);
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, functionName);
  if (!lua_isfunction(L, -1)) return 0;
  lua_remove(L, -2);
  lua_insert(L, -(argumentCount + 1));
  return callProtected(argumentCount, -(argumentCount + 2), Called{0, tableName, functionName});
}

int ZCLuaEngine::executeStudioWindowMethod(StudioWindow* window, const char* table, const char* method) {
  if (window && window->isEnding()) return 0;
  const ZelObject::InCall inCall(window);
  cleanStack();
  if (window)
    pushZCObject(window, "StudioWindow");
  else
    pushNil();
  return executeFunctionInTable(table, method, 1);
}

std::string ZCLuaEngine::loadAssociatedScript(StudioWindow* window) {
  if (!window) return std::string();
  std::string name = TextUtil::normalizeRttiClassName(typeid(*window).name());
  if (name.empty()) return std::string();
  auto it = s_scriptStates.find(name);
  if (it != s_scriptStates.end()) return it->second.status == kScriptRan ? name : std::string();
  for (const char* suffix : {".lua", "_cpp.lua"}) {
    std::string file = name + suffix;
    if (defaultEngine()->executeScriptFile(file.c_str()) == 0) {
      s_scriptStates[name] = LuaScriptState{kScriptRan, file};
      return name;
    }
    s_scriptStates[name] = LuaScriptState{kNoScript, file};
  }
  return std::string();
}

void ZCLuaEngine::removeScriptObjectByZCObject(ZelObject* object) {
  if (!object) return;
  toluaref_remove_zcobject_by_refid(m_luaState, object->getScriptRef());
  object->setScriptRef(0);
}

void ZCLuaEngine::removeScriptHandler(int handler) {
  int& slot = m_bridgedHandlers[static_cast<unsigned>(handler) % kBridgedSlots];
  if (slot == handler) slot = 0;
  toluaref_remove_function_by_refid(m_luaState, handler);
}

// Each bridge runs its handler as a call of the objects whose members
// called it (ZelObject::InCall): they go on with them after the handler, so
// a delete of them from the handler waits for the frame's end. An object so
// ended tells no handler of its own any more but its destruction one.
int ZCLuaEngine::executeComponentEvent(Component* component, int event, int a, int b) {
  if (!component || (component->isEnding() && event != kZCComponentEventDestroyed)) return 0;
  const ZelObject::InCall inCall(component);
  int handler = component->getScriptHandlerComponentEvent();
  int table = handler ? beginBridge(handler) : 0;
  if (!table) return 0;
  pushBridgedComponent(table, component);
  lua_pushinteger(m_luaState, event);
  lua_pushinteger(m_luaState, a);
  lua_pushinteger(m_luaState, b);
  return endBridge(handler, table, 4);
}

int ZCLuaEngine::executeComponentItemAction(int handler, Component* source, Component* sub) {
  if (!handler) return 0;
  const ZelObject::InCall sourceCall(source), subCall(sub);
  cleanStack();
  if (source)
    pushZCObject(source, "Component");
  else
    pushNil();
  if (sub)
    pushZCObject(sub, "Component");
  else
    pushNil();
  return executeFunctionByHandler(handler, 2);
}

int ZCLuaEngine::executeComponentHandle(Component* component) {
  if (!component || component->isEnding()) return 0;
  const ZelObject::InCall inCall(component);
  int handler = component->getScriptHandlerHandle();
  int table = handler ? beginBridge(handler) : 0;
  if (!table) return 0;
  pushBridgedComponent(table, component);
  return endBridge(handler, table, 1);
}

int ZCLuaEngine::executeItemActionCallback(Component* item, Component* other) {
  if (!item || item->isEnding()) return 0;
  int handler = item->getScriptHandlerItemActionCallback();
  if (!handler) return 0;
  const ZelObject::InCall itemCall(item), otherCall(other);
  cleanStack();
  pushZCObject(item, "Component");
  if (other)
    pushZCObject(other, "Component");
  else
    pushNil();
  return executeFunctionByHandler(handler, 2);
}

int ZCLuaEngine::executeComponentExecute(Component* component, int msgId, void* msg) {
  if (!component || component->isEnding()) return 0;
  int handler = component->getScriptHandlerExecute();
  if (!handler) return 0;
  const ZelObject::InCall inCall(component);
  cleanStack();
  pushZCObject(component, "Component");
  pushInt(msgId);
  lua_pushlightuserdata(m_luaState, msg);
  return executeFunctionByHandler(handler, 3);
}

int ZCLuaEngine::executeComponentPaint(Component* component) {
  if (!component || component->isEnding()) return 0;
  const ZelObject::InCall inCall(component);
  int handler = component->getScriptHandlerPaint();
  int table = handler ? beginBridge(handler) : 0;
  if (!table) return 0;
  pushBridgedComponent(table, component);
  return endBridge(handler, table, 1);
}

int ZCLuaEngine::executeSliderChanged(int, Slider* slider, float value) {
  if (!slider || slider->isEnding()) return 0;
  int handler = slider->getScriptHandlerOnSliderChange();
  if (!handler) return 0;
  const ZelObject::InCall inCall(slider);
  cleanStack();
  pushZCObject(slider, "Slider");
  lua_pushnumber(m_luaState, value);
  return executeFunctionByHandler(handler, 2);
}

namespace {
template <class W>
int textChanged(ZCLuaEngine* engine, W* widget, const char* type, std::string& newText,
                std::string& oldText) {
  if (!widget || widget->isEnding()) return 0;
  int handler = widget->getScriptHandlerTextWatcher();
  if (!handler) return 0;
  const ZelObject::InCall inCall(widget);
  engine->cleanStack();
  engine->pushZCObject(widget, type);
  engine->pushString(newText.c_str());
  engine->pushString(oldText.c_str());
  return engine->executeFunctionByHandler(handler, 3);
}
}  // namespace

int ZCLuaEngine::executeTextChanged(TextEditor* editor, std::string& newText, std::string& oldText) {
  return textChanged(this, editor, "TextEditor", newText, oldText);
}

int ZCLuaEngine::executeTextChanged(InputField_sys* field, std::string& newText, std::string& oldText) {
  return textChanged(this, field, "InputField_sys", newText, oldText);
}

int ZCLuaEngine::executeTextChanged(InputField_user* field, std::string& newText, std::string& oldText) {
  return textChanged(this, field, "InputField_user", newText, oldText);
}

int ZCLuaEngine::executeCallFuncActionEvent(ZCCallFunc* action, ZelObject* target) {
  if (!action || action->isEnding()) return 0;
  int handler = action->getScriptHandler();
  if (!handler) return 0;
  const ZelObject::InCall actionCall(action), targetCall(target);
  cleanStack();
  if (target)
    pushZCObject(target, "Component");
  else
    pushNil();
  return executeFunctionByHandler(handler, 1);
}

int ZCLuaEngine::executeSchedule(int handler, float dt, ZelObject*) {
  cleanStack();
  lua_pushnumber(m_luaState, dt);
  return executeFunctionByHandler(handler, 1);
}

}  // namespace zelframe
