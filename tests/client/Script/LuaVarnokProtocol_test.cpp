// The protocol binding module against scripts: classes and their entries,
// the number, string and structure accessors, views of members and their
// owners, and the list classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lualib.h"
#include "tolua++.h"

namespace {

using GameSvrClientProto::TBattlePos;
using GameSvrClientProto::TFightHurt;
using GameSvrClientProto::TFightSequence;

class ProtocolBindingTest : public ::testing::Test {
 protected:
  ProtocolBindingTest() : L(luaL_newstate()) {
    luaL_openlibs(L);
    tolua_ZEL_open(L);
    EXPECT_EQ(1, tolua_VarnokProtocol_open(L));
  }
  ~ProtocolBindingTest() override { lua_close(L); }

  // Runs a chunk; "" when it succeeds, else the error text.
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error.empty() ? "(empty error)" : error;
  }
  // The chunk's one result as a number or a string.
  double number(const std::string& expression) {
    EXPECT_EQ("", run("result = " + expression));
    lua_getglobal(L, "result");
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
  }
  std::string text(const std::string& expression) {
    EXPECT_EQ("", run("result = " + expression));
    lua_getglobal(L, "result");
    size_t length = 0;
    const char* s = lua_tolstring(L, -1, &length);
    std::string out = s ? std::string(s, length) : "(nil)";
    lua_pop(L, 1);
    return out;
  }
  // Hands a native object to scripts as a global, the way other modules do.
  void give(const char* name, void* object, const char* type) {
    tolua_pushusertype(L, object, type);
    lua_setglobal(L, name);
  }
  void collect() {
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  lua_State* L;
};

TEST_F(ProtocolBindingTest, ClassesAreGlobalTablesWithTheirConstructors) {
  EXPECT_EQ("function", text("type(rawget(TFightSequence, 'new'))"));
  EXPECT_EQ("function", text("type(rawget(TFightSequence, 'new_local'))"));
  EXPECT_EQ("function", text("type(rawget(TFightSequence, '.call'))"));
  EXPECT_EQ("nil", text("type(rawget(TLevel, 'new'))"));
  // A collector-only class has no constructor and no delete.
  EXPECT_EQ("nil", text("type(rawget(TFightPlayerBase, 'new'))"));
  EXPECT_EQ("nil", text("type(rawget(TFightPlayerBase, 'delete'))"));
  EXPECT_EQ("nil", text("type(rawget(TFightSequence, 'delete'))"));
}

TEST_F(ProtocolBindingTest, NewObjectsStartAtTheDefaults) {
  EXPECT_EQ("", run("a = TFightSequence() b = TFightSequence:new_local() c = TFightSequence:new()"));
  for (const char* o : {"a", "b", "c"}) {
    std::string v(o);
    EXPECT_EQ(0, number(v + ".iWeather + " + v + ".iWin"));
    EXPECT_EQ(0, number(v + ".vecRounds:size()"));
    EXPECT_EQ("true", text("tostring(" + v + ".vecRounds:empty())"));
  }
  // What new made is the script's: the collector leaves it.
  lua_getglobal(L, "c");
  auto* kept = static_cast<TFightSequence*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  EXPECT_EQ("", run("c = nil"));
  collect();
  kept->iWin = 5;  // still alive (ASan)
  EXPECT_EQ(5, kept->iWin);
  delete kept;
}

TEST_F(ProtocolBindingTest, FaultyCallsRaiseTheirErrors) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"TFightSequence.new()", "error in function 'new'."},
      {"TFightSequence:new(1)", "error in function 'new'."},
      {"TFightSequence.new_local()", "error in function 'new'."},
      {"return TFightSequence.iWeather", "invalid 'self' in accessing variable 'iWeather'"},
      {"TFightSequence().iWin = {}", "invalid type in variable assignment."},
      {"TFightSequence().iWin = 'seven'", "invalid type in variable assignment."},
      {"TLevel.sOpenLocation = 'x'", "invalid 'self' in accessing variable 'sOpenLocation'"},
      {"TFightHurt().stPos = nil", "invalid type in variable assignment."},
      {"TFightHurt().stPos = TRound()", "invalid type in variable assignment."},
  };
  for (const Case& c : cases) {
    std::string error = run(c.code);
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.code << " gave " << error;
  }
}

TEST_F(ProtocolBindingTest, NumbersAreConvertedByTheMembersWidth) {
  struct Case {
    const char* object;
    const char* field;
    const char* value;
    double expected;
  } cases[] = {
      // Signed members keep their sign and saturate at their 32 bits.
      {"TFightSequence()", "iWin", "-1", -1},
      {"TFightSequence()", "iWin", "3.9", 3},
      {"TFightSequence()", "iWin", "-3.9", -3},
      {"TFightSequence()", "iWin", "'7'", 7},
      {"TFightSequence()", "iWin", "4294967295", 2147483647},
      {"TFightSequence()", "iWin", "-1e12", -2147483648.0},
      {"TFightSequence()", "iWin", "0/0", 0},
      // Unsigned members clamp at 0 and at their top.
      {"user", "iUin", "4294967295", 4294967295.0},
      {"user", "iUin", "-1", 0},
      {"user", "iUin", "1e12", 4294967295.0},
      {"user", "iPrestigeCount", "3.5", 3},
      // 16 and 8 bits keep the low bits and read back sign-extended.
      {"TBattlePos()", "nRow", "-3", -3},
      {"TBattlePos()", "nRow", "40000", -25536},
      {"TRound()", "bRoundID", "200", -56},
      {"TRound()", "bRoundID", "-5", -5},
  };
  GameSvrClientProto::TGameLoginUserInfo user;
  give("user", &user, "TGameLoginUserInfo");
  for (const Case& c : cases) {
    std::string code =
        std::string("local o = ") + c.object + " o." + c.field + " = " + c.value + " result = o." + c.field;
    ASSERT_EQ("", run(code)) << code;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.expected, lua_tonumber(L, -1)) << code;
    lua_pop(L, 1);
  }
  EXPECT_EQ("", run("user.iZoneId = -7"));
  EXPECT_EQ(-7, user.iZoneId);
  EXPECT_EQ(3u, user.iPrestigeCount);
}

TEST_F(ProtocolBindingTest, StringsPassTheirBytes) {
  GameSvrClientProto::TGameLoginUserInfo login;
  GameSvrClientProto::TGameLoginUserInfo* user = &login;
  give("u", user, "TGameLoginUserInfo");
  EXPECT_EQ("", run("u.sName = 12"));
  EXPECT_EQ("12", user->sName);
  EXPECT_EQ("", run("u.sName = nil"));
  EXPECT_EQ("", user->sName);
  EXPECT_EQ("", run("u.sName = '\\214\\208'"));  // GBK bytes unchanged
  EXPECT_EQ("\xD6\xD0", user->sName);
  user->sName = std::string("ab\0cd", 5);
  EXPECT_EQ("ab", text("u.sName"));
}

TEST_F(ProtocolBindingTest, StructureMembersAreViewsAndAssignmentCopies) {
  EXPECT_EQ("", run("h = TFightHurt:new() p = TBattlePos() p.nRow = 4 h.stPos = p p.nRow = 9"));
  EXPECT_EQ(4, number("h.stPos.nRow"));
  EXPECT_EQ("", run("h.stPos.nCol = 6"));
  lua_getglobal(L, "h");
  auto* hurt = static_cast<TFightHurt*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  EXPECT_EQ(4, hurt->stPos.nRow);
  EXPECT_EQ(6, hurt->stPos.nCol);
  EXPECT_EQ("true", text("tostring(rawequal(h.stPos, h.stPos))"));
  delete hurt;
}

// Under ASan: a view kept past its collected owner never reads freed memory.
TEST_F(ProtocolBindingTest, AViewOutlivingItsOwnerRaisesAnError) {
  ASSERT_EQ("", run("local t = TFightTurn() t.stPos.nRow = 3 t.vecFightHurt:push_back(TFightHurt())"
                    " pos = t.stPos hurts = t.vecFightHurt first = hurts[0] inner = first.stPos"
                    " t = nil"));
  collect();
  EXPECT_NE(std::string::npos, run("return pos.nRow").find("invalid 'self' in accessing variable 'nRow'"));
  EXPECT_NE(std::string::npos, run("return hurts:size()").find("invalid 'self' in function 'size'"));
  EXPECT_NE(std::string::npos, run("TFightHurt().stPos = pos").find("view whose owner was collected"));
  // The element read out is a copy of its own, with its own views.
  EXPECT_EQ(0, number("inner.nRow"));
  // Fresh objects at reused addresses get boxes of their own.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(0, number("TFightTurn().stPos.nRow"));
  collect();
}

TEST_F(ProtocolBindingTest, ListsCopyTheirElementsInAndOut) {
  ASSERT_EQ("", run("v = vector_TRound_() r = TRound() r.bRoundID = 2 v:push_back(r) r.bRoundID = 3"));
  EXPECT_EQ(1, number("v:size()"));
  EXPECT_EQ("false", text("tostring(v:empty())"));
  EXPECT_EQ(2, number("v[0].bRoundID"));
  EXPECT_EQ("false", text("tostring(rawequal(v[0], v[0]))"));
  EXPECT_EQ("", run("local e = v[0] e.bRoundID = 7"));
  EXPECT_EQ(2, number("v[0].bRoundID"));
  EXPECT_EQ("", run("local e = v[0] e.bRoundID = 7 v[0] = e"));
  EXPECT_EQ(7, number("v[0].bRoundID"));
  ASSERT_EQ("", run("r.bRoundID = 8 v:push_back(r)"));
  EXPECT_EQ(8, number("v[1.9].bRoundID"));
  EXPECT_EQ(7, number("v[-1].bRoundID"));
  EXPECT_EQ(7, number("v[-0.5].bRoundID"));
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"return v[2]", "out of range"},
      {"v[5] = TRound()", "out of range"},
      {"local e = vector_TRound_() e:pop_back()", "pop_back on an empty vector"},
      {"v:push_back(nil)", "error in function 'push_back'."},
      {"v:push_back(TFightHurt())", "error in function 'push_back'."},
      {"v[0] = nil", "error in function '.seti'."},
      {"return v:size(1)", "error in function 'size'."},
      {"vector_TRound_.new()", "error in function 'new'."},
      {"vector_TRound_.new_local()", "error in function 'new'."},
  };
  for (const Case& c : cases) {
    std::string error = run(c.code);
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.code << " gave " << error;
  }
  EXPECT_EQ(2, number("v:size()"));
  EXPECT_EQ("", run("v:clear()"));
  EXPECT_EQ(0, number("v:size()"));
  EXPECT_EQ("", run("local m = vector_TRound_:new() m:push_back(TRound()) m:delete()"));
}

TEST_F(ProtocolBindingTest, ListViewsChangeTheirOwner) {
  ASSERT_EQ("",
            run("f = TFightSequence:new() f.vecRounds:push_back(TRound()) f.vecRounds:push_back(TRound())"));
  lua_getglobal(L, "f");
  auto* fight = static_cast<TFightSequence*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  EXPECT_EQ(2u, fight->vecRounds.size());
  EXPECT_EQ("", run("local r = TRound() r.bRoundID = 5 f.vecRounds[1] = r f.vecRounds:pop_back()"));
  EXPECT_EQ(1u, fight->vecRounds.size());
  // Assigning a whole list copies it.
  EXPECT_EQ("",
            run("local l = vector_TRound_() l:push_back(TRound()) l:push_back(TRound()) l:push_back(TRound())"
                " f.vecRounds = l l:clear()"));
  EXPECT_EQ(3u, fight->vecRounds.size());
  delete fight;
}

}  // namespace
