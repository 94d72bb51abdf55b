// The engine's one Lua 5.1 host: the state, the script loader, the execute
// operations and the bridges through which engine events reach script
// handlers. The game derives its own engine from it.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"

struct lua_State;

namespace zelframe {

// What loadAssociatedScript remembers per screen class.
struct LuaScriptState {
  int status;            // kScriptRan or kNoScript
  std::string fileName;  // the last file tried
};

class ZCLuaEngine : public ZCScriptEngineProtocol {
 public:
  static const int kScriptRan = 1;
  static const int kNoScript = 2;

  // The default engine; made and initialised on first use.
  static ZCLuaEngine* defaultEngine();

  // Becomes the default engine at once (before init runs).
  ZCLuaEngine();
  ~ZCLuaEngine() override;

  // Opens the state, the standard libraries, the engine bindings, the
  // registries, the XML module and the script searcher.
  bool init();
  lua_State* getLuaState() { return m_luaState; }

  ZCScriptType getScriptType() override { return kZCScriptTypeLua; }
  void removeScriptObjectByZCObject(ZelObject* object) override;
  void removeScriptHandler(int handler) override;
  int executeBuffer(const char* buffer, int length, const char* chunkName) override;
  int executeString(const char* codes) override;
  int executeScriptFile(const char* filename) override;
  int executeGlobalFunction(const char* functionName) override;
  int executeComponentEvent(Component* component, int event, int a, int b) override;
  int executeComponentItemAction(int handler, Component* source, Component* sub) override;
  int executeComponentHandle(Component* component) override;
  int executeItemActionCallback(Component* item, Component* other) override;
  int executeComponentExecute(Component* component, int msgId, void* msg) override;
  int executeComponentPaint(Component* component) override;
  int executeSliderChanged(int event, Slider* slider, float value) override;
  int executeTextChanged(TextEditor* editor, std::string& newText, std::string& oldText) override;
  int executeTextChanged(InputField_sys* field, std::string& newText, std::string& oldText) override;
  int executeTextChanged(InputField_user* field, std::string& newText, std::string& oldText) override;
  int executeCallFuncActionEvent(ZCCallFunc* action, ZelObject* target) override;
  int executeSchedule(int handler, float dt, ZelObject* target) override;
  void addSearchPath(const char* path) override;
  void addSearchPathRecursively(const char* path) override;
  int executeStudioWindowMethod(StudioWindow* window, const char* table, const char* method) override;

  // Runs the class's script the first time the class is seen; returns the
  // name of its global table, empty when no script ran.
  std::string loadAssociatedScript(StudioWindow* window);

  // Stack helpers of the game's own bridges.
  void cleanStack();
  int pushInt(int value);
  int pushNil();
  int pushString(const char* value);
  // Hands an engine object to scripts under its type name (entered into
  // the object registry on first push); returns the stack top. A type the
  // bindings lack is pushed as its nearest bound base class.
  int pushZCObject(ZelObject* object, const char* typeName);
  bool pushFunction(int handler);
  // Calls the handler with the top `argumentCount` values.
  int executeFunctionByHandler(int handler, int argumentCount);
  int executeFunctionInTable(const char* tableName, const char* functionName, int argumentCount);

  // The search folders, in the order added (shared by every engine).
  static const std::vector<std::string>& searchPaths();

 protected:
  lua_State* m_luaState;
  int m_callFromLua;

 private:
  // Loads and runs one chunk; a precompiled one only when it comes from a
  // script file the engine read itself.
  int runChunk(const char* buffer, size_t length, const char* chunkName, bool precompiledAllowed);
  // Registered objects' userdata per pushed type name (weak values), so a
  // bridge's repeated push of the same object skips the runtime's lookups.
  std::map<const char*, int> m_boxCaches;
  // The last type name's entry there: a bridge pushes one type again and again.
  const char* m_lastBoxType = nullptr;
  int m_lastBoxCache = 0;
  int m_tracebackNameRef = 0;
  int m_functionTableRef = 0;
  // The scripts' error handler as found after the last chunk ran: a
  // registry reference (-1, nil, when they define none; 0 until looked
  // up). Scripts define it as they load.
  int m_tracebackRef = 0;
  // Handlers' functions and the components their bridges were given
  // lately, in one table of the engine's (direct-mapped by handler id and
  // by object reference: functions from 1, boxes after them), so that a
  // bridge fetches both by a single registry look-up. Its values are weak:
  // the handler table holds the functions, and a box lives as long as the
  // scripts and the box caches keep it. The slots here say whose value an
  // entry is; ids are never reused and a handler's function never changes.
  // A removed handler leaves, and every chunk run starts afresh.
  static const int kBridgedSlots = 64;
  int m_bridgedHandlers[kBridgedSlots] = {};
  int m_bridgedBoxes[kBridgedSlots] = {};
  int m_bridgeTableRef = 0;
  void forgetBridged();
  // With the bridge table at `table`, pushes the handler's function
  // (false, nothing pushed, when it names none) or the component's box.
  bool pushBridgedFunction(int table, int handler);
  void pushBridgedComponent(int table, Component* component);
  bool fetchBridgedFunction(int table, int handler);
  void fetchBridgedComponent(int table, ZelObject* object);
  // The engine's own bridges: the stack is emptied, the error handler (if
  // any) and the bridge table go below, and the handler's function is
  // pushed, so the arguments need no moving. Returns the table's index, 0
  // (stack empty) when the handler names no function.
  int beginBridge(int handler);
  // Calls the function; a call that returns leaves the stack as it was
  // below the bridge table.
  int endBridge(int handler, int table, int argumentCount);

  // Names the called function in the log (a handler id, or a
  // table and function name) when its error has no handler to go to.
  struct Called {
    int handler;
    const char* table;
    const char* function;
  };
  int callProtected(int argumentCount, int handlerIndex, const Called& called);
  void pushTraceback();
  int resultOfCall(int status, bool withHandler, const Called& called);
  // The top value as a handler's result (true 1, false 0, numbers truncated).
  int topResult();
  // Each failing function is logged once: a timer failing on every tick
  // would flood the log.
  std::set<std::string> m_loggedFailures;
  std::set<std::string> m_unboundTypes;

  static ZCLuaEngine* m_defaultEngine;
  static std::map<std::string, LuaScriptState> s_scriptStates;

  ZCLuaEngine(const ZCLuaEngine&) = delete;
  ZCLuaEngine& operator=(const ZCLuaEngine&) = delete;
};

// The searcher that init installs second in package.loaders.
int lua_loader(lua_State* L);
// Sets package.preload "cjson" to lua-cjson's opener.
void luaopen_zel_extensions(lua_State* L);

}  // namespace zelframe

// The engine binding module (generated).
int tolua_ZEL_open(lua_State* L);
