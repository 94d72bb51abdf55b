// The formula bridge over the real Lua engine, with small scripts of our own.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "client/Protocol/WyzStream.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularUtil.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/LuaFormularState.h"
#include "support/script/LuaEngineFixture.h"

namespace zelframe {
namespace {

const char* const kFormulaScript =
    "HeroFormular = {}\n"
    "local hero = 0\n"
    "function HeroFormular.init(id) hero = id; return id > 0 end\n"
    "function HeroFormular.initPreview() previewed = hero; return true end\n"
    "function HeroFormular.getHeroHP() return hero * 10.5 end\n"
    "function HeroFormular.getHeroAttack() return 7.25 end\n"
    "function HeroFormular.getHeroDefence() error('no defence for ' .. hero) end\n"
    "function HeroFormular.getHeroRankPreview() return -4.9 end\n"
    "function HeroFormular.getEvolvedHerosExp() return 1200 end\n"
    "function HeroFormular.clear() cleared = true; return true end\n";

class FormularLuaTest : public ::testing::Test {
 protected:
  std::string put(const std::string& rel, const std::string& source) {
    std::string path = fx.dirs().flash() + rel;
    EXPECT_TRUE(zeltest::writeScript(path, source, zeltest::ScriptForm::kPlain));
    return path;
  }
  zeltest::LuaEngineFixture fx;
};

TEST_F(FormularLuaTest, EachArgumentAndResultTypeCrossesTheBridge) {
  fx.run(
      "T = {}\n"
      "function T.echo(b, d, f, i, s)\n"
      "  kinds = type(b) .. ',' .. type(d) .. ',' .. type(f) .. ',' .. type(i) .. ',' .. type(s)\n"
      "  got = tostring(b) .. ',' .. d .. ',' .. f .. ',' .. i .. ',' .. s\n"
      "  return nil, 2.75, -3.9, 1.5\n"
      "end\n");
  lua_State* L = fx.L();
  const int top = lua_gettop(L);
  bool b = true;
  double d = 0;
  int i = 0;
  float f = 0;
  ASSERT_EQ(FormularUtil::call_table_func_va(L, "T", "echo", "bdfis>bdif", 1, 0.25, 0.5, 42, "text", &b, &d,
                                             &i, &f),
            1);
  EXPECT_EQ(fx.string("kinds"), "boolean,number,number,number,string");
  EXPECT_EQ(fx.string("got"), "true,0.25,0.5,42,text");
  EXPECT_FALSE(b);  // nil is false
  EXPECT_EQ(d, 2.75);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(FormularLuaTest, ErrorsAndMissingNamesLeaveTheStack) {
  fx.run("T = { boom = function() error('bad') end }\nN = 5\n");
  lua_State* L = fx.L();
  lua_pushinteger(L, 99);
  const int top = lua_gettop(L);
  const char* const names[][2] = {{"T", "boom"}, {"Nope", "boom"}, {"N", "x"}, {"T", "nope"}};
  for (auto& n : names) {
    SCOPED_TRACE(n[0] + std::string(".") + n[1]);
    float v = 0.0f;
    EXPECT_EQ(FormularUtil::call_table_func_va(L, n[0], n[1], ">f", &v), 0);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(lua_gettop(L), top);
  }
  lua_pop(L, 1);
}

TEST_F(FormularLuaTest, HeroFormulasFromTheScriptFile) {
  const std::string path = put("/HeroFormular.lua", kFormulaScript);
  HeroFormular hf(&fx.engine(), FormularUtil::defaultState(), path);
  ASSERT_TRUE(hf.isLoaded());
  EXPECT_TRUE(hf.init(3));
  EXPECT_FLOAT_EQ(hf.getHP(), 31.5f);
  EXPECT_FLOAT_EQ(hf.getAttack(), 7.25f);
  EXPECT_EQ(hf.getDefence(), 0.0f);  // the script's error
  EXPECT_EQ(hf.getBloodForPreview(), 0.0f);
  EXPECT_EQ(hf.getRankPreview(), -4);
  EXPECT_EQ(hf.getEvolvedHerosExp(), 1200);
  EXPECT_TRUE(hf.initPreview(8, {1, 2}));
  EXPECT_EQ(fx.number("previewed"), 8);
  EXPECT_FALSE(hf.initPreview(0, {5}));
  EXPECT_EQ(hf.getUseHeroList(), (std::vector<int>{1, 2}));
  hf.clear();
  EXPECT_FALSE(fx.isNil("cleared"));
  EXPECT_EQ(lua_gettop(fx.L()), 0);
}

// The functions a bridge keeps belong to the script it ran and to the state
// it runs in: a bridge over another script, or over a state bound anew,
// never calls the ones kept before.
TEST_F(FormularLuaTest, KeptFunctionsFollowTheScriptAndTheState) {
  const struct {
    const char* hp;
    float expected;
  } scripts[] = {{"return 11", 11.0f}, {"return 22", 22.0f}, {"error('none')", 0.0f}, {"return 33", 33.0f}};
  for (const auto& c : scripts) {
    SCOPED_TRACE(c.hp);
    const std::string path =
        put("/HeroFormular.lua",
            std::string("HeroFormular = {}\nfunction HeroFormular.getHeroHP() ") + c.hp + " end\n");
    HeroFormular hf(&fx.engine(), FormularUtil::defaultState(), path);
    EXPECT_EQ(hf.getHP(), c.expected);
    EXPECT_EQ(hf.getHP(), c.expected);
  }

  LuaFormularState state(fx.L());
  HeroFormular hf(&fx.engine(), &state, put("/HeroFormular.lua", kFormulaScript));
  ASSERT_TRUE(hf.init(3));
  EXPECT_FLOAT_EQ(hf.getHP(), 31.5f);
  lua_State* other = luaL_newstate();
  ASSERT_EQ(luaL_dostring(other, "HeroFormular = { getHeroHP = function() return 2 end }"), 0);
  state.bind(other);
  EXPECT_EQ(hf.getHP(), 2.0f);
  EXPECT_EQ(hf.getAttack(), 0.0f);  // the other state has none
  state.bind(fx.L());
  EXPECT_FLOAT_EQ(hf.getHP(), 31.5f);
  EXPECT_FLOAT_EQ(hf.getAttack(), 7.25f);
  lua_close(other);
  EXPECT_EQ(lua_gettop(fx.L()), 0);
}

TEST_F(FormularLuaTest, BrokenOrMissingScriptAnswersZero) {
  const std::string broken = put("/Broken.lua", "HeroFormular = { init = function( end");
  HeroFormular a(&fx.engine(), FormularUtil::defaultState(), broken);
  EXPECT_FALSE(a.isLoaded());
  HeroFormular b(&fx.engine(), FormularUtil::defaultState(), fx.dirs().flash() + "/Missing.lua");
  EXPECT_FALSE(b.isLoaded());
  EXPECT_FALSE(b.init(3));
  EXPECT_EQ(b.getHP(), 0.0f);
}

// The login replays the stored script states through "AdventureScene"."execute".
TEST_F(FormularLuaTest, LoginReplaysScriptStates) {
  put("/AdventureScene_cpp.lua",
      "AdventureScene = {}\n"
      "replayed = ''\n"
      "function AdventureScene.execute(zero, source, json)\n"
      "  replayed = replayed .. zero .. ':' .. source .. ':' .. json .. ';'\n"
      "end\n");
  fx.engine().addSearchPath(fx.dirs().flash().c_str());
  GameSvrClientProto::TGameLoginUserInfo login;
  GameSvrClientProto::TLuaStatusInfo s;
  s.iLuaOperSource = 3;
  s.sLuaJsonStatusInfo = "{\"x\":1}";
  login.vecLuaStatusInfo = {s, s};
  login.vecLuaStatusInfo[1].iLuaOperSource = 4;
  DataCenter::sharedDataCenter()->initDataCenter(login);
  EXPECT_EQ(fx.string("replayed"), "0:3:{\"x\":1};0:4:{\"x\":1};");
  EXPECT_EQ(lua_gettop(fx.L()), 0);
  DataCenter::destroy();
}

}  // namespace
}  // namespace zelframe
