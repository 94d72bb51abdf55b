// What a careless script does with a box of the engine module's value and
// container classes once its object is gone: delete it again, let the
// collection have it, call the class's collector twice, call a member or
// hand it to another binding. Each is an error (or, for the collection,
// nothing), never a second free or a read of freed memory. Every snippet
// runs on a fresh state in a child process, so a crash fails its case and
// the test program goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lua.h"
#include "support/process/InChild.h"
#include "support/script/LuaEngineFixture.h"
#include "support/script/LuaGlobals.h"

namespace {

// The classes of the module with a collector whose objects are no engine
// objects (those are cleared by their own death): Lua name, then type name.
const char kEnumerate[] =
    "local reg = test_registry() local super = reg.tolua_super local found = {}\n"
    "for name, class in pairs(_G) do\n"
    "  if type(class) == 'table' and type(reg[class]) == 'string' and super[class]\n"
    "      and type(rawget(class, '.collector')) == 'function'\n"
    "      and reg[class] ~= 'ZelObject' and not super[class].ZelObject then\n"
    "    found[#found + 1] = name .. ' ' .. reg[class]\n"
    "  end\n"
    "end\n"
    "table.sort(found) classes = table.concat(found, '\\n')";

// How a script gets one borrowed (`made`) and one the collection owns
// (`owned`); the constructor without arguments unless named here.
struct Maker {
  const char* made;
  const char* owned;
};
const std::map<std::string, Maker> kBoxMakers = {
    {"tm", {"zelGetCurDate()", "zelGetCurDate()"}},
    {"CImageItem", {"CImageItem:new(nil)", "CImageItem:new_local(nil)"}},
};

// Bindings of the engine module that take the class, with the box as `x`.
const std::map<std::string, std::vector<const char*>> kPasses = {
    {"opoint",
     {"orect(x, opoint(1, 1))", "zcpAdd(opoint(), x)", "orect():Contains(x)", "opoint():equals(x)",
      "orect():movexy(x)"}},
    {"osize", {"orect(opoint(), x)", "osize():equals(x)"}},
    {"orect", {"orect():equals(x)"}},
    {"vector_char_", {"FileUtil:compress('abc', 3, x, 1)", "FileUtil:unCompress('abc', 3, x)"}},
    {"vector_Component__", {"List:new_local():setList(0, x)"}},
    {"ZCZone", {"ZCArray:create():copyWithZone(x)"}},
};

// Runs `code` on a fresh engine state in a child: whether the child lived,
// and the error the code raised (without the chunk's position; "" for
// none), after which the collection runs to the end and the state closes.
zeltest::ChildOutcome runFresh(const std::string& code) {
  return zeltest::runInChild([&code] {
    zeltest::LuaEngineFixture lua;
    const std::string error = zeltest::chunkError(lua.L(), code);
    lua_gc(lua.L(), LUA_GCCOLLECT, 0);
    lua_gc(lua.L(), LUA_GCCOLLECT, 0);
    return error;
  });
}

struct ValueClass {
  std::string name;  // the Lua name
  std::string type;
};

std::vector<ValueClass> valueClasses() {
  zeltest::LuaEngineFixture lua;
  lua.run(kEnumerate);
  std::vector<ValueClass> found;
  std::istringstream lines(lua.string("classes"));
  std::string line;
  while (std::getline(lines, line)) {
    const std::string::size_type space = line.find(' ');
    found.push_back({line.substr(0, space), line.substr(space + 1)});
  }
  return found;
}

// The script's lines before each case: the class as C, one of its objects
// as x (made, or owned by the collection), and its way to free one.
std::string prelude(const ValueClass& c, bool owned) {
  auto it = kBoxMakers.find(c.name);
  const std::string make = it != kBoxMakers.end() ? (owned ? it->second.owned : it->second.made)
                                                  : c.name + (owned ? ":new_local()" : ":new()");
  return "C = " + c.name + " x = " + make +
         " assert(x, 'no object made') function free(o) if rawget(C, 'delete') then o:delete()"
         " else C['.collector'](o) end end ";
}

// Every member of the class (and its fields, read and written) called on
// the freed box: each one raises, and those whose arguments pass name the
// invalid self. Lists each call that did otherwise.
const char kEveryMember[] =
    "function everyMember()\n"
    "local wrong, selves = {}, 0\n"
    "local function try(what, f)\n"
    "  local ok, e = pcall(f)\n"
    "  if ok then wrong[#wrong + 1] = what .. ' returned'\n"
    "  elseif tostring(e):find(\"invalid 'self'\", 1, true) then selves = selves + 1\n"
    "  elseif not tostring(e):find('error in function', 1, true)\n"
    "      and not tostring(e):find('invalid type in variable assignment', 1, true) then\n"
    "    wrong[#wrong + 1] = what .. ': ' .. tostring(e) end\n"
    "end\n"
    "local skip = {new = true, new_local = true, delete = true, ['.call'] = true, ['.collector'] = true}\n"
    "local members = 0\n"
    "for k, f in pairs(C) do\n"
    "  if type(k) == 'string' and type(f) == 'function' and not skip[k] and k:sub(1, 2) ~= '__' then\n"
    "    members = members + 1\n"
    "    try(k, function() return f(x) end)\n"
    "    try(k .. '(x, 1, 1)', function() return f(x, 1, 1) end)\n"
    "  end\n"
    "end\n"
    "for k in pairs(rawget(C, '.get') or {}) do\n"
    "  members = members + 1\n"
    "  try('read ' .. k, function() return x[k] end)\n"
    "  if (rawget(C, '.set') or {})[k] then try('write ' .. k, function() x[k] = 1 end) end\n"
    "end\n"
    "if rawget(C, '.geti') then members = members + 1 try('x[0]', function() return x[0] end) end\n"
    "if members > 0 and selves == 0 then wrong[#wrong + 1] = 'no member named the invalid self' end\n"
    "if #wrong > 0 then error(table.concat(wrong, '; '), 0) end\n"
    "end\n";

// The chunk stays on its first line, where the errors' positions are cut.
std::string oneLine(std::string code) {
  std::replace(code.begin(), code.end(), '\n', ' ');
  return code;
}

class DeletedBoxesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { classes = new std::vector<ValueClass>(valueClasses()); }
  static void TearDownTestSuite() {
    delete classes;
    classes = nullptr;
  }
  static std::vector<ValueClass>* classes;
};
std::vector<ValueClass>* DeletedBoxesTest::classes = nullptr;

TEST_F(DeletedBoxesTest, AFreedBoxIsRefusedEverywhere) {
  // The enumeration finds the classes scripts make most (a broken one must
  // not pass for an empty table).
  std::set<std::string> names;
  for (const ValueClass& c : *classes) names.insert(c.name);
  for (const char* expected : {"opoint", "osize", "orect", "vector_string_", "vector_Component__",
                               "vector_CABase__", "vector_char_", "vector_int_"})
    ASSERT_TRUE(names.count(expected)) << expected;
  struct Case {
    const char* name;
    bool owned;         // the object is the collection's
    const char* code;   // after the prelude
    const char* error;  // the start of what it raises; "" for nothing
  };
  const Case cases[] = {
      {"delete twice", false, "free(x) free(x)", "invalid 'self' in function '"},
      {"delete, then the collection", true, "free(x) x = nil collectgarbage() collectgarbage()", ""},
      {"collector twice", true, "C['.collector'](x) C['.collector'](x)",
       "invalid 'self' in function 'collector'"},
      {"collector, then delete", false, "C['.collector'](x) free(x)", "invalid 'self' in function '"},
      {"every member after delete", false, "free(x) everyMember()", ""},
  };
  for (const ValueClass& c : *classes) {
    for (const Case& k : cases) {
      const std::string what = c.name + ", " + k.name;
      const std::string code = oneLine(kEveryMember) + prelude(c, k.owned) + k.code;
      const zeltest::ChildOutcome out = runFresh(code);
      EXPECT_TRUE(out.exited) << what << ": the client died";
      if (*k.error)
        EXPECT_EQ(0u, out.said.find(k.error)) << what << ": " << out.said;
      else
        EXPECT_EQ("", out.said) << what;
    }
  }
}

// A freed box given to another binding is refused as the game module
// refuses one, by its slot; the collection of a box made since at the
// same address is unharmed.
TEST_F(DeletedBoxesTest, AFreedBoxIsRefusedAsAnArgument) {
  for (const ValueClass& c : *classes) {
    auto passes = kPasses.find(c.name);
    if (passes == kPasses.end()) continue;
    for (const char* pass : passes->second) {
      const std::string what = c.name + ", " + pass;
      const zeltest::ChildOutcome out = runFresh(prelude(c, false) + "free(x) " + pass);
      EXPECT_TRUE(out.exited) << what << ": the client died";
      EXPECT_NE(std::string::npos, out.said.find("is a null object")) << what << ": " << out.said;
    }
  }
}

// An engine object's own death clears its boxes; its class's collector
// called again on one finds none, whether the collector is the class's
// own or the one of counted objects.
TEST_F(DeletedBoxesTest, AnEngineObjectsCollectorTwiceIsAnError) {
  const char* const cases[] = {
      "local n = ZelNode:new_local() ZelNode['.collector'](n) ZelNode['.collector'](n)",
      "local a = ZCMoveBy:create(1, opoint(1, 2)) ZCMoveBy['.collector'](a) ZCMoveBy['.collector'](a)",
  };
  for (const char* code : cases) {
    const zeltest::ChildOutcome out = runFresh(code);
    EXPECT_TRUE(out.exited) << code << ": the client died";
    EXPECT_EQ("invalid 'self' in function 'collector'", out.said) << code;
  }
}

}  // namespace
