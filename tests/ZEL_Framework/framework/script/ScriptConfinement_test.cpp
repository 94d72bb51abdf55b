// What a confined script reaches: no file outside the client's roots by any
// path (links, dangling or not, and ".."), and no precompiled chunk from a
// string or a file it names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "ZEL_Framework/framework/script/ZCScriptFile.h"
#include "base/system/zelFileSystem.h"
#include "support/script/LuaEngineFixture.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

using zeltest::LuaEngineFixture;
using zeltest::ScriptForm;

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string contentOf(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string s;
  char b[256];
  size_t n;
  while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
  std::fclose(f);
  return s;
}

// A precompiled chunk made by a plain Lua state, as a script would build
// one: it sets the global `ran`.
std::string precompiled() {
  lua_State* L = luaL_newstate();
  std::string out;
  if (luaL_loadstring(L, "ran = true return 7") == 0) {
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* ud) {
          static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &out);
  }
  lua_close(L);
  return out;
}

// A Lua string literal holding the bytes.
std::string literal(const std::string& bytes) {
  std::string s = "\"";
  for (unsigned char c : bytes) s += "\\" + std::to_string(c);
  return s + "\"";
}

class ScriptConfinementTest : public ::testing::Test {
 protected:
  LuaEngineFixture lua;
  std::string root() { return lua.dirs().flash(); }
  // Beside the roots, in the same throw-away folder.
  std::string outside() { return lua.dirs().flash() + "/../outside"; }

  // Runs the code in a protected call; the error text, or "" when it ran.
  std::string refusal(const std::string& code) {
    lua.run("ok, err = pcall(function() " + code + " end) err = ok and '' or tostring(err)");
    return lua.string("err");
  }
};

// Every file operation a script has, over every way out of the roots: each
// is refused, and nothing outside is made, changed or removed.
TEST_F(ScriptConfinementTest, NoPathLeadsOutOfTheRoots) {
  ASSERT_TRUE(zelCreateDirectory(outside().c_str()));
  ASSERT_TRUE(zeltest::writeBytes(outside() + "/theirs.txt", {'k', 'e', 'e', 'p'}));
  ASSERT_TRUE(zelCreateDirectory((root() + "/sub").c_str()));
  ASSERT_TRUE(zeltest::writeBytes(root() + "/mine.txt", {'m'}));
  // A link whose target is not there yet, one to a file that is, one to a
  // folder outside, a relative link onto the dangling one, and a link
  // inside the root whose target names ".." out of it.
  ASSERT_EQ(0, symlink((outside() + "/new.txt").c_str(), (root() + "/dangling").c_str()));
  ASSERT_EQ(0, symlink((outside() + "/theirs.txt").c_str(), (root() + "/existing").c_str()));
  ASSERT_EQ(0, symlink(outside().c_str(), (root() + "/outdir").c_str()));
  ASSERT_EQ(0, symlink("dangling", (root() + "/chain").c_str()));
  ASSERT_EQ(0, symlink("../../outside/made.txt", (root() + "/sub/up").c_str()));

  const std::string paths[] = {
      root() + "/dangling",
      root() + "/existing",
      root() + "/outdir/new.txt",
      root() + "/outdir/theirs.txt",
      root() + "/chain",
      root() + "/sub/up",
      root() + "/sub/../../outside/new.txt",
      root() + "/sub/../../outside/theirs.txt",
      root() + "/missing/../../outside/new.txt",
  };
  const char* operations[] = {
      "local f, e = io.open(P, 'w') if f then f:write('x') f:close() else error(e) end",
      "local f, e = io.open(P, 'a') if f then f:write('x') f:close() else error(e) end",
      "local f, e = io.open(P, 'r+') if f then f:write('x') f:close() else error(e) end",
      "local f, e = io.open(P, 'r') if f then f:close() else error(e) end",
      "for l in io.lines(P) do end",
      "io.input(P)",
      "io.output(P) io.write('x') io.close()",
      "local ok, e = os.remove(P) if not ok then error(e) end",
      "local ok, e = os.rename(P, INSIDE) if not ok then error(e) end",
      "local ok, e = os.rename(INSIDE, P) if not ok then error(e) end",
      "local f, e = loadfile(P) if not f then error(e) end",
      "dofile(P)",
  };
  lua.run("INSIDE = '" + root() + "/mine.txt'");
  for (const std::string& path : paths) {
    for (const char* operation : operations) {
      lua.run("P = '" + path + "'");
      EXPECT_NE(std::string::npos, refusal(operation).find("outside the client's roots"))
          << operation << " on " << path;
    }
  }
  lua.run("io.output(io.stdout) io.input(io.stdin)");
  EXPECT_FALSE(exists(outside() + "/new.txt"));
  EXPECT_FALSE(exists(outside() + "/made.txt"));
  EXPECT_EQ("keep", contentOf(outside() + "/theirs.txt"));
  EXPECT_EQ("m", contentOf(root() + "/mine.txt"));
  for (const char* link : {"/dangling", "/existing", "/outdir", "/chain", "/sub/up"})
    EXPECT_TRUE(exists(root() + link)) << link;
}

// Links that stay inside are followed, a dangling one made on first write.
TEST_F(ScriptConfinementTest, LinksInsideTheRootsStayUsable) {
  ASSERT_TRUE(zelCreateDirectory((root() + "/sub").c_str()));
  ASSERT_EQ(0, symlink("../later.txt", (root() + "/sub/ahead").c_str()));
  ASSERT_EQ(0, symlink(root().c_str(), (root() + "/sub/home").c_str()));
  lua.run("P, Q = '" + root() + "/sub/ahead', '" + root() + "/sub/home/sub/../other.txt'");
  EXPECT_EQ("", refusal("local f = assert(io.open(P, 'w')) f:write('made') f:close()"));
  EXPECT_EQ("", refusal("local f = assert(io.open(Q, 'w')) f:write('too') f:close()"));
  EXPECT_EQ("made", contentOf(root() + "/later.txt"));
  EXPECT_EQ("too", contentOf(root() + "/other.txt"));
  EXPECT_TRUE(zelframe::isInsideClientRoots(root() + "/sub/ahead"));
  EXPECT_FALSE(zelframe::isInsideClientRoots(root() + "/sub/home/../../x"));
}

// A script reads the script folders but changes nothing in them: what it
// planted there the engine would load as its own, precompiled or not.
TEST_F(ScriptConfinementTest, TheScriptFoldersAreReadOnlyToScripts) {
  const std::string folder = root() + "/Script/";
  ASSERT_TRUE(zelCreateDirectory(folder.c_str()));
  lua.engine().addSearchPath(folder.c_str());
  ASSERT_TRUE(zeltest::writeBytes(folder + "own.lua", {'o', 'w', 'n', '=', '1'}));
  ASSERT_TRUE(zeltest::writeBytes(root() + "/data.txt", {'d'}));
  ASSERT_EQ(0, symlink(folder.c_str(), (root() + "/scripts").c_str()));
  lua.run("S, L, D = '" + folder + "', '" + root() + "/scripts/', '" + root() + "/data.txt'");
  const char* refused[] = {
      "assert(io.open(S .. 'own.lua', 'w'))", "assert(io.open(S .. 'new.lua', 'wb'))",
      "assert(io.open(S .. 'own.lua', 'a'))", "assert(io.open(S .. 'own.lua', 'r+'))",
      "assert(io.open(L .. 'new.lua', 'w'))", "io.output(S .. 'new.lua')",
      "assert(os.remove(S .. 'own.lua'))",    "assert(os.rename(D, S .. 'new.lua'))",
      "assert(os.rename(S .. 'own.lua', D))",
  };
  for (const char* code : refused)
    EXPECT_NE(std::string::npos, refusal(code).find("scripts do not change the script folders")) << code;
  lua.run(
      "planted = tostring(FileUtil:setContentsOfFile(S .. 'new.lua', 'x', 1) or "
      "FileUtil:setContentsOfFile(S .. 'new.lua', 'x', 1, '0123456789abcdef'))");
  EXPECT_EQ("false", lua.string("planted"));
  lua.run("io.output(io.stdout)");
  EXPECT_EQ("", refusal("local f = assert(io.open(S .. 'own.lua', 'r')) text = f:read('*a') f:close()"));
  EXPECT_EQ("own=1", lua.string("text"));
  EXPECT_EQ("", refusal("local f = assert(io.open(D, 'w')) f:write('x') f:close()"));
  EXPECT_EQ("own=1", contentOf(folder + "own.lua"));
  EXPECT_FALSE(exists(folder + "new.lua"));
}

// A folder or file checked inside and then, while the operation walks to
// it, swapped for a link out of the roots: the operation still reaches
// nothing outside.
TEST_F(ScriptConfinementTest, ALinkSwappedInAfterTheCheckLeadsNowhere) {
  namespace fs = std::filesystem;
  struct Case {
    const char* code;
    const char* swapped;  // the component replaced by a link out
  };
  const Case cases[] = {
      {"local f, e = io.open(SUB .. '/new.txt', 'w') if f then f:write('x') f:close() else error(e) end",
       "sub"},
      {"local f, e = io.open(SUB .. '/theirs.txt', 'a') if f then f:write('x') f:close() else error(e) end",
       "sub"},
      {"local f, e = io.open(SUB .. '/theirs.txt', 'r') if f then f:close() else error(e) end", "sub"},
      {"local f, e = io.open(FILE, 'w') if f then f:write('x') f:close() else error(e) end", "file.txt"},
      {"local f, e = io.open(FILE, 'r+') if f then f:write('x') f:close() else error(e) end", "file.txt"},
      {"io.output(SUB .. '/theirs.txt') io.write('x') io.close()", "sub"},
      {"io.output(FILE) io.write('x') io.close()", "file.txt"},
      {"for l in io.lines(SUB .. '/theirs.txt') do end", "sub"},
      {"io.input(FILE)", "file.txt"},
      {"local ok, e = os.remove(SUB .. '/theirs.txt') if not ok then error(e) end", "sub"},
      {"local ok, e = os.rename(SUB .. '/theirs.txt', INSIDE) if not ok then error(e) end", "sub"},
      {"local ok, e = os.rename(INSIDE, SUB .. '/theirs.txt') if not ok then error(e) end", "sub"},
      {"local f, e = loadfile(FILE) if not f then error(e) end", "file.txt"},
      {"dofile(SUB .. '/theirs.txt')", "sub"},
      // The engine's file functions as scripts call them.
      {"if not FileUtil:setContentsOfFile(SUB .. '/theirs.txt', 'x', 1) then error('refused') end", "sub"},
      {"if not FileUtil:setContentsOfFile(SUB .. '/new.txt', 'x', 1) then error('refused') end", "sub"},
      {"if not FileUtil:getContentsOfFile(FILE, vector_char_()) then error('refused') end", "file.txt"},
      {"if not zelDeleteFile(SUB .. '/theirs.txt') then error('refused') end", "sub"},
  };
  const std::string sub = root() + "/sub", file = root() + "/file.txt";
  lua.run("SUB, FILE, INSIDE = '" + sub + "', '" + file + "', '" + root() + "/mine.txt'");
  for (const Case& k : cases) {
    fs::remove_all(outside());
    for (const std::string& gone : {sub, sub + ".old", file, file + ".old"}) fs::remove_all(gone);
    ASSERT_TRUE(zelCreateDirectory(outside().c_str()));
    ASSERT_TRUE(zeltest::writeBytes(outside() + "/theirs.txt", {'k', 'e', 'e', 'p'}));
    ASSERT_TRUE(zelCreateDirectory(sub.c_str()));
    ASSERT_TRUE(zeltest::writeBytes(sub + "/theirs.txt", {'x', '=', '1'}));
    ASSERT_TRUE(zeltest::writeBytes(file, {'x', '=', '1'}));
    ASSERT_TRUE(zeltest::writeBytes(root() + "/mine.txt", {'m'}));
    bool swapped = false;
    zelframe::setPathWalkHook([&](const std::string& component) {
      if (swapped || component != k.swapped) return;
      swapped = true;
      const std::string at = root() + "/" + component;
      fs::rename(at, at + ".old");
      fs::create_symlink(component == std::string("sub") ? outside() : outside() + "/theirs.txt", at);
    });
    std::string err = refusal(k.code);
    zelframe::setPathWalkHook(nullptr);
    lua.run("io.output(io.stdout) io.input(io.stdin)");
    EXPECT_TRUE(swapped) << k.code;
    EXPECT_TRUE(err.find("outside the client's roots") != std::string::npos ||
                err.find("refused") != std::string::npos)
        << k.code << ": " << err;
    std::set<std::string> there;
    for (const fs::directory_entry& e : fs::directory_iterator(outside())) there.insert(e.path().filename());
    EXPECT_EQ(std::set<std::string>{"theirs.txt"}, there) << k.code;
    EXPECT_EQ("keep", contentOf(outside() + "/theirs.txt")) << k.code;
    EXPECT_EQ("m", contentOf(root() + "/mine.txt")) << k.code;
  }
}

// require finds modules only inside the script folders: a name climbing out
// of them reaches no file a script wrote, which would load as the engine's
// own (precompiled chunks included).
TEST_F(ScriptConfinementTest, ModuleNamesStayInTheScriptFolders) {
  const std::string folder = root() + "/Script/";
  ASSERT_TRUE(zelCreateDirectory(folder.c_str()));
  ASSERT_TRUE(zelCreateDirectory((root() + "/sub").c_str()));
  lua.engine().addSearchPath(folder.c_str());
  ASSERT_TRUE(zeltest::writeBytes(folder + "own.lua", {'r', 'a', 'n', '=', '1'}));
  const std::string chunk = precompiled();
  ASSERT_TRUE(
      zeltest::writeBytes(root() + "/sub/planted.lua", std::vector<char>(chunk.begin(), chunk.end())));
  lua.run("ran = nil");
  EXPECT_NE(std::string::npos, refusal("require('../sub/planted')").find("not found")) << lua.string("err");
  EXPECT_TRUE(lua.isNil("ran"));
  EXPECT_EQ("", refusal("require('own')"));
  EXPECT_EQ(1, lua.number("ran"));
}

TEST_F(ScriptConfinementTest, LoopingLinksAreRefused) {
  ASSERT_EQ(0, symlink("b", (root() + "/a").c_str()));
  ASSERT_EQ(0, symlink("a", (root() + "/b").c_str()));
  lua.run("P = '" + root() + "/a'");
  EXPECT_NE(std::string::npos, refusal("assert(io.open(P, 'w'))").find("outside the client's roots"));
}

// Each way a script loads a chunk from a string or a file it names refuses
// a precompiled one, with or without a first '#' line; source text loads.
TEST_F(ScriptConfinementTest, PrecompiledChunksAreRefusedByEveryLoader) {
  const std::string chunk = precompiled();
  ASSERT_FALSE(chunk.empty());
  ASSERT_EQ('\x1b', chunk[0]);
  ASSERT_TRUE(zeltest::writeBytes(root() + "/chunk.out", std::vector<char>(chunk.begin(), chunk.end())));
  const std::string hashed = "#!/usr/bin/lua\n" + chunk;
  ASSERT_TRUE(zeltest::writeBytes(root() + "/hashed.out", std::vector<char>(hashed.begin(), hashed.end())));
  ASSERT_TRUE(zeltest::writeBytes(root() + "/text.lua", {'#', '!', 'x', '\n', 'r', 'a', 'n', '=', '1'}));
  lua.run("C = " + literal(chunk) + " F, H, T = '" + root() + "/chunk.out', '" + root() + "/hashed.out', '" +
          root() + "/text.lua'");
  struct Case {
    const char* code;
    bool refused;
  };
  const Case cases[] = {
      {"local f, e = loadstring(C) if not f then error(e) end f()", true},
      {"local f, e = loadstring(C, 'named') if not f then error(e) end f()", true},
      {"local done local f, e = load(function() if not done then done = true return C end end) "
       "if not f then error(e) end f()",
       true},
      // The signature byte alone in the first piece, the rest after it.
      {"local n = 0 local f, e = load(function() n = n + 1 if n == 1 then return C:sub(1, 1) elseif n == 2 "
       "then return C:sub(2) end end) if not f then error(e) end f()",
       true},
      {"local f, e = loadfile(F) if not f then error(e) end f()", true},
      {"local f, e = loadfile(H) if not f then error(e) end f()", true},
      {"dofile(F)", true},
      {"dofile(H)", true},
      {"assert(loadstring('ran = 1'))()", false},
      {"local n = 0 assert(load(function() n = n + 1 if n == 1 then return 'ran' elseif n == 2 then return "
       "' = 1' end end))()",
       false},
      {"assert(loadfile(T))()", false},
      {"dofile(T)", false},
  };
  for (const Case& k : cases) {
    lua.run("ran = nil");
    std::string err = refusal(k.code);
    if (k.refused) {
      EXPECT_NE(std::string::npos, err.find(zelframe::kPrecompiledRefused)) << k.code << ": " << err;
      EXPECT_TRUE(lua.isNil("ran")) << k.code;
    } else {
      EXPECT_EQ("", err) << k.code;
      EXPECT_EQ(1, lua.number("ran")) << k.code;
    }
  }
  lua.run("dump, tmpfile = tostring(string.dump), tostring(io.tmpfile)");
  EXPECT_EQ("nil", lua.string("dump"));
  EXPECT_EQ("nil", lua.string("tmpfile"));
  // The engine's own entry points for strings and buffers.
  lua.run("ran = nil");
  EXPECT_EQ(1, lua.engine().executeString(chunk.c_str()));
  EXPECT_EQ(1, lua.engine().executeBuffer(chunk.data(), static_cast<int>(chunk.size()), "buffer"));
  EXPECT_TRUE(lua.isNil("ran"));
  ASSERT_FALSE(lua.lines.empty());
  EXPECT_NE(std::string::npos, lua.lines.back().find(zelframe::kPrecompiledRefused));
}

// The engine's own script files may ship precompiled, in every form.
TEST_F(ScriptConfinementTest, ScriptFilesMayBePrecompiled) {
  const std::string chunk = precompiled();
  const std::string folder = lua.dirs().bundle() + "/Script/";
  ASSERT_TRUE(zelCreateDirectory(folder.c_str()));
  lua.engine().addSearchPath(folder.c_str());
  for (ScriptForm form : {ScriptForm::kPlain, ScriptForm::kCompressed, ScriptForm::kEnciphered,
                          ScriptForm::kCompressedEnciphered}) {
    ASSERT_TRUE(zeltest::writeScript(folder + "built.lua", chunk, form));
    lua.run("ran = nil package.loaded.built = nil seven = require('built')");
    EXPECT_FALSE(lua.isNil("ran"));
    EXPECT_EQ(7, lua.number("seven"));
    lua.run("ran = nil");
    EXPECT_EQ(0, lua.engine().executeScriptFile("built.lua"));
    EXPECT_FALSE(lua.isNil("ran"));
  }
}

}  // namespace
