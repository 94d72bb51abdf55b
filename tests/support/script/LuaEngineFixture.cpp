#include "support/script/LuaEngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "tolua++.h"

namespace zeltest {

using namespace zelframe;

namespace {
const int kDefaultCompression = -1;

// Test-only reach past what scripts may touch: the registry, and files
// anywhere (to set up and check what a confined script must not reach).
int testRegistry(lua_State* L) {
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  return 1;
}
int testWrite(lua_State* L) {
  size_t n = 0;
  const char* text = luaL_checklstring(L, 2, &n);
  lua_pushboolean(L, writeBytes(luaL_checkstring(L, 1), std::vector<char>(text, text + n)));
  return 1;
}
int testRead(lua_State* L) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(luaL_checkstring(L, 1), "rb"), &std::fclose);
  if (!f) return 0;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}
int testRemove(lua_State* L) {
  lua_pushboolean(L, std::remove(luaL_checkstring(L, 1)) == 0);
  return 1;
}
}  // namespace

bool writeScript(const std::string& path, const std::string& source, ScriptForm form) {
  std::vector<char> data(source.begin(), source.end());
  if (form == ScriptForm::kCompressed || form == ScriptForm::kCompressedEnciphered) {
    std::vector<char> packed;
    if (FileUtil::compress(data.data(), static_cast<int>(data.size()), packed, kDefaultCompression) != 1)
      return false;
    data.swap(packed);
  }
  if (form == ScriptForm::kEnciphered || form == ScriptForm::kCompressedEnciphered) {
    std::string key = scriptKey();
    return FileUtil::setContentsOfFile(path.c_str(), data.data(), static_cast<int>(data.size()), key.data(),
                                       static_cast<int>(key.size())) == 1;
  }
  return writeBytes(path, data);
}

bool writeBytes(const std::string& path, const std::vector<char>& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

LuaEngineFixture::LuaEngineFixture()
    : m_previous(ZCScriptEngineManager::sharedManager()->getScriptEngine()), m_engine(new ZCLuaEngine()) {
  m_engine->init();
  lua_register(L(), "test_registry", testRegistry);
  lua_register(L(), "test_write", testWrite);
  lua_register(L(), "test_read", testRead);
  lua_register(L(), "test_remove", testRemove);
  ZCScriptEngineManager::sharedManager()->setScriptEngine(m_engine);
  setLogHook([this](int, const char* tag, const char* text) {
    // The engine log stamps the tag: "[ZEL_<stamp>] ZCLOG".
    std::string t(tag);
    const std::string wanted = " ZCLOG";
    if (t.size() >= wanted.size() && t.compare(t.size() - wanted.size(), wanted.size(), wanted) == 0)
      lines.push_back(text);
  });
}

LuaEngineFixture::~LuaEngineFixture() {
  setLogHook(LogHook());
  ZCScriptEngineManager::sharedManager()->setScriptEngine(m_previous);
  delete m_engine;
}

void LuaEngineFixture::run(const std::string& code) {
  size_t before = lines.size();
  EXPECT_EQ(0, m_engine->executeString(code.c_str())) << code;
  if (lines.size() > before) ADD_FAILURE() << lines.back();
}

double LuaEngineFixture::number(const char* global) {
  lua_getglobal(L(), global);
  double v = lua_tonumber(L(), -1);
  lua_pop(L(), 1);
  return v;
}

std::string LuaEngineFixture::string(const char* global) {
  lua_getglobal(L(), global);
  size_t n = 0;
  const char* s = lua_tolstring(L(), -1, &n);
  std::string v = s ? std::string(s, n) : std::string("<not a string>");
  lua_pop(L(), 1);
  return v;
}

bool LuaEngineFixture::isNil(const char* global) {
  lua_getglobal(L(), global);
  bool nil = lua_isnil(L(), -1);
  lua_pop(L(), 1);
  return nil;
}

void LuaEngineFixture::setGlobal(const char* name, ZelObject* object, const char* type) {
  m_engine->pushZCObject(object, type);
  lua_setglobal(L(), name);
}

}  // namespace zeltest
