#include "ZEL_Framework/framework/script/ZCLuaEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelSettings.h"
#include "support/script/LuaEngineFixture.h"

extern "C" {
#include <lua.h>
}

using namespace zelframe;
using zeltest::LuaEngineFixture;
using zeltest::ScriptForm;

namespace {

class LuaEngineTest : public ::testing::Test {
 protected:
  LuaEngineFixture lua;
  std::string writable() { return lua.dirs().flash() + "/Script/"; }
  std::string shipped() { return lua.dirs().bundle() + "/Script/"; }
  void addFolders() {
    zelCreateDirectory(writable().c_str());
    zelCreateDirectory(shipped().c_str());
    lua.engine().addSearchPath(writable().c_str());
    lua.engine().addSearchPath(shipped().c_str());
  }
};

struct FormCase {
  const char* name;
  ScriptForm form;
};

class ScriptFormTest : public LuaEngineTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ScriptFormTest, LoadsThroughRequireAndExecuteScriptFile) {
  addFolders();
  const std::string source = "loaded = (loaded or 0) + 1\nreturn { answer = 42 }\n";
  ASSERT_TRUE(zeltest::writeScript(shipped() + "formmod.lua", source, GetParam().form));

  lua.run("local m = require('formmod'); answer = m.answer");
  EXPECT_EQ(42, lua.number("answer"));
  EXPECT_EQ(1, lua.number("loaded"));

  EXPECT_EQ(0, lua.engine().executeScriptFile("formmod.lua"));
  EXPECT_EQ(2, lua.number("loaded"));
  EXPECT_TRUE(lua.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ScriptFormTest,
    ::testing::Values(FormCase{"Plain", ScriptForm::kPlain}, FormCase{"Compressed", ScriptForm::kCompressed},
                      FormCase{"Enciphered", ScriptForm::kEnciphered},
                      FormCase{"CompressedEnciphered", ScriptForm::kCompressedEnciphered}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST_F(LuaEngineTest, TheKeyIsASettingWithTheBuiltInDefault) {
  EXPECT_EQ("KROMVATELUDISWEP", scriptKey());
  addFolders();
  Settings::set("script.key", "ABCDEFGHIJKLMNOP");
  ASSERT_TRUE(zeltest::writeScript(shipped() + "keyed.lua", "keyed = 7", ScriptForm::kEnciphered));
  EXPECT_EQ(0, lua.engine().executeScriptFile("keyed.lua"));
  EXPECT_EQ(7, lua.number("keyed"));
  Settings::unset("script.key");
  // Under the built-in key the cipher text is no Lua chunk.
  EXPECT_EQ(1, lua.engine().executeScriptFile("keyed.lua"));
}

TEST_F(LuaEngineTest, TheWritableFolderShadowsTheShippedOne) {
  addFolders();
  ASSERT_TRUE(zeltest::writeScript(shipped() + "shade.lua", "return 'shipped'", ScriptForm::kPlain));
  ASSERT_TRUE(zeltest::writeScript(writable() + "shade.lua", "return 'updated'", ScriptForm::kEnciphered));
  lua.run("which = require('shade')");
  EXPECT_EQ("updated", lua.string("which"));
}

TEST_F(LuaEngineTest, AnEmptyModuleFileCountsAsMissing) {
  addFolders();
  ASSERT_TRUE(zeltest::writeBytes(writable() + "hollow.lua", {}));
  ASSERT_TRUE(zeltest::writeScript(shipped() + "hollow.lua", "return 'shipped'", ScriptForm::kPlain));
  lua.run("which = require('hollow')");
  EXPECT_EQ("shipped", lua.string("which"));
  EXPECT_EQ(1, lua.engine().executeScriptFile(std::string(writable() + "hollow.lua").c_str()));
  EXPECT_TRUE(lua.lines.empty());
}

TEST_F(LuaEngineTest, ModuleNamesAreFileNamesLiterally) {
  addFolders();
  ASSERT_TRUE(zeltest::writeScript(shipped() + "a.b.lua", "return 'dotted'", ScriptForm::kPlain));
  lua.run("which = require('a.b')");
  EXPECT_EQ("dotted", lua.string("which"));
}

TEST_F(LuaEngineTest, SyntaxErrorsAreReported) {
  addFolders();
  ASSERT_TRUE(zeltest::writeScript(shipped() + "broken.lua", "x = = 1", ScriptForm::kCompressed));
  EXPECT_EQ(1, lua.engine().executeScriptFile("broken.lua"));
  ASSERT_EQ(1u, lua.lines.size());
  // Chunks are named by their path under the resource root.
  EXPECT_EQ("[LUA ERROR] [string \"Script/broken.lua\"]:1: unexpected symbol near '='", lua.lines[0]);

  EXPECT_EQ(0, lua.engine().executeString("ok, msg = pcall(require, 'broken')"));
  EXPECT_EQ("error loading module broken from file " + shipped() +
                "broken.lua :\n\t[string \"Script/broken.lua\"]:1: unexpected symbol near '='",
            lua.string("msg"));

  EXPECT_EQ(1, lua.engine().executeString("y = = 2"));
  ASSERT_EQ(2u, lua.lines.size());
  EXPECT_EQ("[LUA ERROR] [string \"y = = 2\"]:1: unexpected symbol near '='", lua.lines[1]);

  // The same file name in another folder tells itself apart.
  const std::string common = shipped() + "common/";
  zelCreateDirectory(common.c_str());
  lua.engine().addSearchPath(common.c_str());
  ASSERT_TRUE(zeltest::writeScript(common + "twin.lua", "x = = 1", ScriptForm::kPlain));
  ASSERT_TRUE(zeltest::writeScript(writable() + "twin.lua", "error('writable twin')", ScriptForm::kPlain));
  EXPECT_EQ(0, lua.engine().executeString("ok, msg = pcall(require, 'twin')"));
  EXPECT_EQ("[string \"Script/twin.lua\"]:1: writable twin", lua.string("msg"));
  EXPECT_EQ(1, lua.engine().executeScriptFile("common/twin.lua"));
  EXPECT_EQ("[LUA ERROR] [string \"Script/common/twin.lua\"]:1: unexpected symbol near '='",
            lua.lines.back());
}

// A damaged enciphered or compressed script is still loaded as it is, but
// the log names the file and what failed; one inflating beyond the limit is
// refused.
TEST_F(LuaEngineTest, DamagedAndOversizedScriptsAreLogged) {
  addFolders();
  // Long enough that its enciphered bytes hold control bytes, as any real
  // script's do.
  const std::string source = "damaged = true\n" + std::string(400, '-') + "\n";
  ASSERT_TRUE(zeltest::writeScript(shipped() + "ciphered.lua", source, ScriptForm::kEnciphered));
  ASSERT_TRUE(zeltest::writeScript(shipped() + "packed.lua", source, ScriptForm::kCompressed));
  std::vector<char> bytes;
  ASSERT_TRUE(FileUtil::getContentsOfFile((shipped() + "ciphered.lua").c_str(), bytes));
  bytes[bytes.size() - 3] ^= 0x40;  // the last block no longer checks
  ASSERT_TRUE(zeltest::writeBytes(shipped() + "ciphered.lua", bytes));
  ASSERT_TRUE(FileUtil::getContentsOfFile((shipped() + "packed.lua").c_str(), bytes));
  bytes[bytes.size() - 1] ^= 0x40;  // the checksum no longer checks
  ASSERT_TRUE(zeltest::writeBytes(shipped() + "packed.lua", bytes));
  // Cipher bytes may start with the escape byte of a precompiled chunk.
  std::vector<char> escaped(16, '\x01');
  escaped[0] = '\x1b';
  ASSERT_TRUE(zeltest::writeBytes(shipped() + "escaped.lua", escaped));
  struct Case {
    const char* file;
    const char* logged;
  };
  const Case cases[] = {
      {"ciphered.lua", "deciphering failed; loading it as it is"},
      {"packed.lua", "inflating failed; loading it as it is"},
      {"escaped.lua", "deciphering failed; loading it as it is"},
  };
  for (const Case& k : cases) {
    lua.lines.clear();
    EXPECT_EQ(1, lua.engine().executeScriptFile(k.file)) << "garbage does not run";
    ASSERT_LE(2u, lua.lines.size()) << k.file;
    EXPECT_EQ("script " + shipped() + k.file + ": " + k.logged, lua.lines[0]);
    EXPECT_EQ(0u, lua.lines.back().find("[LUA ERROR]"));
  }

  Settings::set("zel.inflate_limit_mb", "1");
  ASSERT_TRUE(zeltest::writeScript(shipped() + "huge.lua", "huge = true" + std::string(2u << 20, ' '),
                                   ScriptForm::kCompressedEnciphered));
  lua.lines.clear();
  EXPECT_EQ(1, lua.engine().executeScriptFile("huge.lua"));
  EXPECT_EQ(0, lua.engine().executeString("ok, msg = pcall(require, 'huge')"));
  Settings::unset("zel.inflate_limit_mb");
  EXPECT_TRUE(lua.isNil("huge"));
  ASSERT_EQ(4u, lua.lines.size());
  EXPECT_EQ(0u, lua.lines[0].find("inflating a zlib stream refused: it grows beyond 1 MiB"));
  EXPECT_EQ("script " + shipped() + "huge.lua refused: it inflates beyond the limit", lua.lines[1]);
}

TEST_F(LuaEngineTest, AMissingModuleAddsItsNameToRequiresMessage) {
  addFolders();
  EXPECT_EQ(0, lua.engine().executeString("ok, msg = pcall(require, 'nowhere')"));
  EXPECT_NE(std::string::npos, lua.string("msg").find("module 'nowhere' not found:"));
  EXPECT_NE(std::string::npos, lua.string("msg").find("no field package.preload['nowhere']nowhere"));
}

TEST_F(LuaEngineTest, ScriptsStayInsideTheResourceRoots) {
  addFolders();
  // A file beside the roots, reachable by a relative path from a search folder.
  std::string outside = lua.dirs().flash() + "/../outside.lua";
  ASSERT_TRUE(zeltest::writeScript(outside, "escaped = true", ScriptForm::kPlain));
  EXPECT_EQ(1, lua.engine().executeScriptFile(outside.c_str()));
  EXPECT_EQ(1, lua.engine().executeScriptFile("../../outside.lua"));
  EXPECT_EQ(0, lua.engine().executeString("ok = pcall(require, '../../outside')"));
  EXPECT_TRUE(lua.isNil("escaped"));
  EXPECT_FALSE(isInsideScriptRoots("/etc/passwd"));
  EXPECT_TRUE(isInsideScriptRoots(shipped() + "x.lua"));
}

TEST_F(LuaEngineTest, SearchFoldersAreAddedOnceAndJoinedWithOneSlash) {
  std::string plain = lua.dirs().bundle() + "/NoSlash";
  zelCreateDirectory(plain.c_str());
  lua.engine().addSearchPath(plain.c_str());
  lua.engine().addSearchPath(plain.c_str());
  lua_getglobal(lua.L(), "package");
  lua_getfield(lua.L(), -1, "path");
  std::string path = lua_tostring(lua.L(), -1);
  lua_pop(lua.L(), 2);
  EXPECT_EQ(path.find(plain + "/?.lua"), path.rfind(plain + "/?.lua"));
  ASSERT_TRUE(zeltest::writeScript(plain + "/joined.lua", "joined = 1", ScriptForm::kPlain));
  EXPECT_EQ(0, lua.engine().executeScriptFile("joined.lua"));
  addFolders();
  ASSERT_TRUE(zeltest::writeScript(shipped() + "slashed.lua", "slashed = 1", ScriptForm::kPlain));
  EXPECT_EQ(0, lua.engine().executeScriptFile("/slashed.lua"));
  EXPECT_EQ(1, lua.number("joined"));
  EXPECT_EQ(1, lua.number("slashed"));
}

TEST_F(LuaEngineTest, GlobalFunctionsReturnNumbersOnly) {
  lua.run("function seven() return 7.9 end function yes() return true end t = {}");
  EXPECT_EQ(7, lua.engine().executeGlobalFunction("seven"));
  EXPECT_EQ(0, lua.engine().executeGlobalFunction("yes"));
  EXPECT_EQ(0, lua.engine().executeGlobalFunction("t"));
  ASSERT_EQ(1u, lua.lines.size());
  EXPECT_EQ("[LUA ERROR] name 't' does not represent a Lua function", lua.lines[0]);
}

TEST_F(LuaEngineTest, CjsonIsPreloaded) {
  luaopen_zel_extensions(lua.L());
  lua.run("local cjson = require('cjson'); j = cjson.encode({1, 2}); v = cjson.decode('{\"a\":5}').a");
  EXPECT_EQ("[1,2]", lua.string("j"));
  EXPECT_EQ(5, lua.number("v"));
}

TEST_F(LuaEngineTest, OnlyPreloadAndOurSearcherServeRequire) {
  lua.run("n = #package.loaders; second = (package.loaders[2] ~= nil)");
  EXPECT_EQ(2, lua.number("n"));
  // Lua's own file searcher would follow package.path out of the roots.
  std::string outside = lua.dirs().flash() + "/../";
  ASSERT_TRUE(zeltest::writeScript(outside + "pathmod.lua", "escaped = true", ScriptForm::kPlain));
  lua.run("package.path = '" + outside + "?.lua' ok, msg = pcall(require, 'pathmod')");
  EXPECT_TRUE(lua.isNil("escaped"));
  EXPECT_EQ(std::string::npos, lua.string("msg").find("no file")) << "no file searcher was asked";
}

// Files only inside the client's roots (links out of them refused); no
// commands, no native code, no registry.
TEST_F(LuaEngineTest, ScriptsReachOnlyTheClientsRoots) {
  const std::string inside = lua.dirs().flash() + "/mine.txt";
  const std::string outside = lua.dirs().flash() + "/../theirs.txt";
  const std::string link = lua.dirs().flash() + "/link.txt";
  ASSERT_TRUE(zeltest::writeBytes(outside, {'k', 'e', 'e', 'p'}));
  ASSERT_EQ(0, symlink(outside.c_str(), link.c_str()));
  lua.run("inside, outside, link = '" + inside + "', '" + outside + "', '" + link + "'");
  lua.run(
      "local f = io.open(inside, 'w') f:write('one\\ntwo') f:close()\n"
      "lines = {} for l in io.lines(inside) do lines[#lines + 1] = l end read = table.concat(lines, ',')\n"
      "renamed = os.rename(inside, inside .. '.2') removed = os.remove(inside .. '.2')");
  EXPECT_EQ("one,two", lua.string("read"));
  lua.run("assert(renamed and removed)");
  struct Case {
    const char* code;
    const char* wanted;  // a part of the error text
  };
  const Case refused[] = {
      {"local f, e = io.open(outside, 'w') assert(not f) error(e)", "outside the client's roots"},
      {"local f, e = io.open(link, 'r') assert(not f) error(e)", "outside the client's roots"},
      {"local f, e = io.open(inside .. '/../../theirs.txt', 'a') assert(not f) error(e)", "outside"},
      {"for l in io.lines(outside) do end", "outside the client's roots"},
      {"io.input(outside)", "outside"},
      {"local ok, e = os.remove(outside) assert(not ok) error(e)", "outside the client's roots"},
      {"local ok, e = os.rename(outside, inside) assert(not ok) error(e)", "outside the client's roots"},
      {"dofile(outside)", "outside the client's roots"},
      {"local f, e = loadfile(outside) assert(not f) error(e)", "outside the client's roots"},
      {"os.execute('true')", "attempt to call field 'execute'"},
      {"io.popen('true')", "attempt to call field 'popen'"},
      {"os.exit(3)", "attempt to call field 'exit'"},
      {"os.getenv('HOME')", "attempt to call field 'getenv'"},
      {"os.setlocale('C', 'numeric')", "attempt to call field 'setlocale'"},
      {"package.loadlib('libc.so.6', 'puts')", "attempt to call field 'loadlib'"},
      {"debug.getregistry()", "attempt to call field 'getregistry'"},
      {"require('debug').sethook()", "attempt to call field 'sethook'"},
  };
  for (const Case& k : refused) {
    lua.run(std::string("ok, err = pcall(function() ") + k.code +
            " end) ok = ok and 1 or 0 err = tostring(err)");
    EXPECT_TRUE(lua.number("ok") == 0 && lua.string("err").find(k.wanted) != std::string::npos)
        << k.code << ": " << lua.string("err");
  }
  lua.run("t = debug.traceback('here')");
  EXPECT_EQ(0u, lua.string("t").find("here\nstack traceback:"));
  std::vector<char> kept;
  ASSERT_TRUE(zelframe::FileUtil::getContentsOfFile(outside.c_str(), kept));
  EXPECT_EQ("keep", std::string(kept.begin(), kept.end()));
  unlink(link.c_str());
  unlink(outside.c_str());
}

TEST(LuaEngineDefaultTest, ANewEngineBecomesTheDefaultUntilItDies) {
  ZCLuaEngine* first = new ZCLuaEngine();
  first->init();
  EXPECT_EQ(first, ZCLuaEngine::defaultEngine());
  ZCLuaEngine* second = new ZCLuaEngine();
  second->init();
  EXPECT_EQ(second, ZCLuaEngine::defaultEngine());
  delete second;
  ZCLuaEngine* fresh = ZCLuaEngine::defaultEngine();
  EXPECT_NE(nullptr, fresh);
  EXPECT_EQ(fresh, ZCLuaEngine::defaultEngine());
  delete fresh;
  delete first;
}

// The engine defaultEngine made is not lost to one that took over for a
// while (the window scripts made one, a test's own engine came and went).
TEST(LuaEngineDefaultTest, TheMadeDefaultIsBackOnceTheEngineThatTookOverDies) {
  ZCLuaEngine* made = ZCLuaEngine::defaultEngine();
  ASSERT_NE(nullptr, made);
  ZCLuaEngine* taker = new ZCLuaEngine();
  taker->init();
  EXPECT_EQ(taker, ZCLuaEngine::defaultEngine());
  delete taker;
  EXPECT_EQ(made, ZCLuaEngine::defaultEngine());
  delete made;
}

}  // namespace
