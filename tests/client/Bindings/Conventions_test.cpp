// The wrappers' common rules as scripts meet them in the three game modules:
// argument checks and their exact error texts, overloads, nil conversions,
// fields, handler ids, and what scripts own being collected once.
#include <gtest/gtest.h>

#include <string>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "lualib.h"
#include "tolua++.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;

class WrapperRules : public ::testing::Test {
 protected:
  WrapperRules() : L(engines.engine()->getLuaState()) {
    DataCenter::destroy();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    EXPECT_EQ("", run("rm = ResManager:sharedInstance() db = DBSearcher:sharedInstance()"
                      " dc = DataCenter:sharedDataCenter() src = Observable()"));
  }
  ~WrapperRules() override {
    EXPECT_EQ("", run("rm = nil db = nil dc = nil src = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
    FormularHolder::destroyInstance();
    DataCenter::destroy();
  }

  // "" when the chunk runs, else its error text exactly, without the
  // chunk's position that Lua puts before it.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  // Whether the script registry still holds a function under the id.
  bool handlerHeld(int id) {
    lua_pushliteral(L, "toluaref_refid_function_mapping");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      return false;
    }
    lua_rawgeti(L, -1, id);
    bool held = lua_isfunction(L, -1);
    lua_pop(L, 2);
    return held;
  }

  zeltest::GameEngineFixture engines;
  lua_State* L;
};

std::string argumentError(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

// Each snippet either runs (its asserts hold) or raises exactly its text;
// a failed check changes nothing, so the asserts after it still hold.
TEST_F(WrapperRules, ScriptSnippetsRunOrRaiseTheirExactErrors) {
  struct Case {
    const char* snippet;
    std::string error;  // "" when the snippet runs through
  };
  const Case cases[] = {
      // Overloads: the three-argument form is tried first; its failure falls
      // back to the one-key form, whose failure is the one reported.
      {"rm:loadRes('k', 'Pkg/x.pakx', 5)", argumentError("loadRes", 3, "string", "[no object]")},
      {"rm:loadRes(true)", argumentError("loadRes", 2, "boolean", "string")},
      // A number passes a text check and arrives as its text.
      {"assert(rm:loadRes(1) == nil)", ""},
      {"assert(rm:loadRes('k', 'Pkg/none.pakx', nil) == nil)", ""},
      // One argument too many, or one short.
      {"db:searchRank(1, 2)", argumentError("searchRank", 3, "number", "[no object]")},
      {"db:searchSkill(1)", argumentError("searchSkill", 3, "[no object]", "number")},
      {"db:searchRank('x')", argumentError("searchRank", 2, "string", "number")},
      // A static member needs its class table first.
      {"DBSearcher.sharedInstance(5)", argumentError("sharedInstance", 1, "number", "DBSearcher")},
      // nil for a pointer is a null pointer; for an object reference it is
      // refused, and so for a handler; a handler must be a function.
      {"src:addObserver(nil) assert(src:isObserverExist(nil) == false)", ""},
      {"src:equals(nil)", argumentError("equals", 2, "nil", "value")},
      {"src:equals(dc)", argumentError("equals", 2, "DataCenter", "const Observable")},
      {"src:addScriptObserver(nil)", argumentError("addScriptObserver", 2, "nil", "value")},
      {"src:addScriptObserver(5)", argumentError("addScriptObserver", 2, "number", "[not function]")},
      // A data source passes where its base is asked for; a record does not.
      {"assert(Observable.equals(dc.shopDataSource, dc.shopDataSource))", ""},
      {"Observable.equals(dc.shopDataSource:getData(), dc.shopDataSource)",
       argumentError("equals", 1, "ShopData", "Observable")},
      // The same native object twice is the same script object.
      {"assert(dc.heroDataSource == dc.heroDataSource and db == DBSearcher:sharedInstance())", ""},
      // Fields: nil is false for a flag; a number keeps its sign and
      // saturates; a wrong type is refused with the value's type.
      {"local p = ObserverParam() p.bUpdateAll = nil assert(p.bUpdateAll == false)", ""},
      {"local p = ObserverParam() p.id = -1 assert(p.id == -1) p.id = 1e12 assert(p.id == 2147483647)", ""},
      {"local p = ObserverParam() p.id = {}",
       "invalid type in variable assignment.\n     value is 'table'; 'number' expected.\n"},
      {"local p = ObserverParam() p.self = dc",
       "invalid type in variable assignment.\n     value is 'DataCenter'; 'Observable' expected.\n"},
      // Containers: nil stores an empty text; reading a missing key adds it.
      {"local m = map_int_string_() m[1] = nil assert(m[1] == '' and m:size() == 1)", ""},
      {"local m = map_int_int_() assert(m[7] == 0 and m:size() == 1 and not m:empty())", ""},
      {"local m = map_int_int_() m[1] = {}", argumentError(".seti", 3, "table", "number")},
      {"local v = vector_TShopParaDetail_() v:push_back(nil)", argumentError("push_back", 2, "nil", "value")},
      // A deleted object's box is left without its object.
      {"local o = Observable:new() o:delete() o:clearScriptObserver()",
       "invalid 'self' in function 'clearScriptObserver'"},
      {"local o = Observable:new() o:delete() o:delete()", "invalid 'self' in function 'delete'"},
      {"local v = vector_TSkillBaseInfo_:new() v:delete() v:size()", "invalid 'self' in function 'size'"},
      // A notice's own parameter is gone after the notice: a handler that
      // kept it holds an empty box, not freed memory.
      {"src:addScriptObserver(function(p) kept = p end) src:notifyObservers(nil) local id = kept.id",
       "invalid 'self' in accessing variable 'id'"},
      // A read-only field refuses an assignment.
      {"dc.heroDataSource = dc.soulDataSource", "a read-only variable cannot be assigned"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// A model is no Observable for scripts: the source members neither take it
// nor belong to it.
TEST_F(WrapperRules, AModelTakesNoObserverMembers) {
  {
    FriendModel model;
    tolua_pushusertype(L, &model, "FriendModel");
    lua_setglobal(L, "model");
    EXPECT_EQ(argumentError("addScriptObserver", 1, "FriendModel", "Observable"),
              run("Observable.addScriptObserver(model, function() end)"));
    EXPECT_EQ("attempt to call method 'addScriptObserver' (a nil value)",
              run("model:addScriptObserver(function() end)"));
    EXPECT_EQ("", run("model = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
}

// A field that holds a list hands out the live list: filling it fills the
// record, here the skill formula's selection that its script reads.
TEST_F(WrapperRules, ListFieldsAndFormulaListsAreTheLiveOnes) {
  ASSERT_EQ("", run("local h = FormularHolder:shareInstance()"
                    " local sel = h:getSkillFormular():getSelSkillIDList()"
                    " sel.vecGID:push_back(41)"
                    " h:getHeroFormular():getUseHeroList():push_back(7)"
                    " h:getEquipFormular():getSelEquipIDList():push_back(8)"
                    " local ids = vector_int_() ids:push_back(1) ids:push_back(2)"
                    " sel.vecGID = ids ids:push_back(3)"));
  FormularHolder* holder = FormularHolder::shareInstance();
  EXPECT_EQ((std::vector<int>{1, 2}), holder->getSkillFormular()->getSelection().vecGID);
  EXPECT_EQ((std::vector<int>{7}), holder->getHeroFormular()->getUseHeroList());
  EXPECT_EQ((std::vector<int>{8}), holder->getEquipFormular()->getSelEquipIDList());
}

// Everything a script can own is destroyed once when collected, and what
// new makes stays until delete. Run under the sanitizer this is the check
// of every collector of the three modules.
TEST_F(WrapperRules, WhatAScriptOwnsIsCollectedOnce) {
  const char* classes[] = {
      "ObserverParam",           "Observable",
      "vector_PropInfo__",       "vector_TSkillPara__",
      "vector_TShopPara_",       "vector_TShopParaDetail_",
      "vector_TPVPPara__",       "vector_TEquipmentPara__",
      "vector_DestinyParam_",    "vector_PVPGiftPara_",
      "vector_StageModel__",     "vector_ItemsParam_",
      "vector_InboxParam_",      "vector_HireParam_",
      "vector_HeroDestiny_",     "vector_THeroParam__",
      "vector_TSoulParam__",     "vector_DropPropInfo__",
      "vector_TSkillBaseInfo_",  "map_int_int_",
      "map_int_string_",         "map_int_TCustSkill_",
      "map_int_TBigGapPVEInfo_",
  };
  for (const char* cls : classes) {
    std::string c = cls;
    EXPECT_EQ("", run("local a = " + c + "() local b = " + c + ":new_local() local n = " + c +
                      ":new() if n.delete then n:delete() end"))
        << cls;
  }
  // Filled containers free their elements with them; copies read out of a
  // map are their own.
  TShopParaDetail detail;
  detail.iconID = 5;
  tolua_pushusertype(L, &detail, "TShopParaDetail");
  lua_setglobal(L, "detail");
  EXPECT_EQ("", run("local m = map_int_TCustSkill_() m[1] = TCustSkill() copy = m[1] copy.iCustSkillLevel = 2"
                    " local g = map_int_TBigGapPVEInfo_() g[3] = TBigGapPVEInfo() local s = map_int_string_()"
                    " s[1] = string.rep('x', 64) local v = vector_TShopParaDetail_() v:push_back(detail)"
                    " v:push_back(v[0]) detail = nil"));
  EXPECT_EQ(5, detail.iconID);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ("", run("assert(copy.iCustSkillLevel == 2) copy = nil"));
  // An Observable collected releases its handlers.
  ASSERT_EQ("", run("local o = Observable() held = o:addScriptObserver(function() end)"));
  lua_getglobal(L, "held");
  int id = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(handlerHeld(id));
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_FALSE(handlerHeld(id));
}

}  // namespace

namespace {

// The data-model module registers the goods-detail vector first; the game
// module registers it again over the same class: its members answer alike
// before and after.
TEST(GoodsDetailVector, AnswersAlikeBeforeAndAfterTheGameModule) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  tolua_ZEL_open(L);
  tolua_VarnokProtocol_open(L);
  tolua_VarnokDataCenter_open(L);
  tolua_VarnokDataModel_open(L);
  TShopParaDetail detail;
  detail.iconID = 3;
  tolua_pushusertype(L, &detail, "TShopParaDetail");
  lua_setglobal(L, "detail");
  const char* walk =
      "local v = vector_TShopParaDetail_() local e = v:empty() v:push_back(detail) v:push_back(detail)"
      " v[1] = v[0] v:pop_back() return tostring(e) .. v:size() .. tostring(v[0] ~= nil) .. "
      "tostring(v:empty())";
  std::string before, after;
  for (std::string* result : {&before, &after}) {
    ASSERT_EQ(0, luaL_dostring(L, walk)) << lua_tostring(L, -1);
    *result = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (result == &before) tolua_Varnok_open(L);
  }
  EXPECT_EQ("true1truefalse", before);
  EXPECT_EQ(before, after);
  lua_close(L);
}

}  // namespace
