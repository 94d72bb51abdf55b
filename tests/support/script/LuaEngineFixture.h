// A real Lua engine on a throw-away pair of resource roots, installed as the
// current script engine, with the engine log captured.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "support/package/PackageDir.h"

struct lua_State;

namespace zeltest {

// The stored forms of a script file.
enum class ScriptForm { kPlain, kCompressed, kEnciphered, kCompressedEnciphered };

// Writes the script in the given form, made with the engine's own
// compressor and cipher under the script key.
bool writeScript(const std::string& path, const std::string& source, ScriptForm form);
bool writeBytes(const std::string& path, const std::vector<char>& bytes);

class LuaEngineFixture {
 public:
  LuaEngineFixture();
  ~LuaEngineFixture();
  LuaEngineFixture(const LuaEngineFixture&) = delete;
  LuaEngineFixture& operator=(const LuaEngineFixture&) = delete;

  zelframe::ZCLuaEngine& engine() { return *m_engine; }
  lua_State* L() { return m_engine->getLuaState(); }
  const PackageDir& dirs() const { return m_dirs; }
  // Lines the engine logged with the tag "ZCLOG", as logged.
  std::vector<std::string> lines;

  // Runs the code; fails the test when it does not run.
  void run(const std::string& code);
  double number(const char* global);
  std::string string(const char* global);
  bool isNil(const char* global);
  // Exposes an engine object to scripts as a global.
  void setGlobal(const char* name, zelframe::ZelObject* object, const char* type);

 private:
  PackageDir m_dirs;
  zelframe::ZCScriptEngineProtocol* m_previous;
  zelframe::ZCLuaEngine* m_engine;
};

}  // namespace zeltest
