// The data-centre, data-model and game-class modules against scripts in
// the game's own script engine: the notice contract between the data
// centre's sources and script handlers, the modules' constants and type
// names, the containers, and the game classes' guarded calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/ShopScene/model/ShopRecords.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lualib.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

namespace {

using namespace zelframe;

// A native observer that notes what each notice carried.
struct NoticeLog : Observer {
  struct Seen {
    bool updateAll;
    int id;
    Observable* self;
  };
  void updateSelf(void* param) override {
    auto* p = static_cast<ObserverParam*>(param);
    seen.push_back({p->bUpdateAll, p->id, p->self});
    if (order) order->push_back("native");
  }
  std::vector<Seen> seen;
  std::vector<std::string>* order = nullptr;
};

class ScriptModules : public ::testing::Test {
 protected:
  ScriptModules() : L(engines.engine()->getLuaState()) {
    DataCenter::destroy();
    tolua_VarnokProtocol_open(L);
    EXPECT_EQ(1, tolua_VarnokDataCenter_open(L));
    EXPECT_EQ(1, tolua_VarnokDataModel_open(L));
    EXPECT_EQ(1, tolua_Varnok_open(L));
    EXPECT_EQ("", run("dc = DataCenter:sharedDataCenter() seen = {}"));
  }
  ~ScriptModules() override {
    // The sources release their handlers while the engine still stands
    // (without a system object the data centre goes at once).
    DataCenter::destroy();
  }

  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error.empty() ? "(empty error)" : error;
  }
  std::string text(const std::string& expression) {
    EXPECT_EQ("", run("result = tostring(" + expression + ")"));
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
    lua_pop(L, 1);
    return out;
  }

  zeltest::GameEngineFixture engines;
  lua_State* L;
};

// Native observers first, then the handlers in their order; a notice
// without a parameter gives each receiver a full refresh of its own, one
// with a parameter reaches everyone with its id and bUpdateAll cleared.
TEST_F(ScriptModules, ANoticeReachesNativeObserversThenScriptHandlers) {
  HeroDataSource<HeroData>& heroes = DataCenter::sharedDataCenter()->heroDataSource;
  std::vector<std::string> order;
  NoticeLog log;
  log.order = &order;
  heroes.addObserver(&log);
  ASSERT_EQ(
      "",
      run("src = dc.heroDataSource"
          " src:addScriptObserver(function(p)"
          "   seen[#seen + 1] = tostring(p.bUpdateAll) .. ' ' .. p.id .. ' ' .. tostring(p.self:equals(src))"
          " end)"));
  ASSERT_EQ("", run("src:notifyObservers(nil)"
                    " param = ObserverParam() param.id = 7"
                    " src:notifyObservers(param)"));
  EXPECT_EQ("true 0 true", text("seen[1]"));
  EXPECT_EQ("false 7 true", text("seen[2]"));
  EXPECT_EQ("false", text("param.bUpdateAll"));
  EXPECT_EQ("true", text("param.self:equals(src)"));
  ASSERT_EQ(2u, log.seen.size());
  EXPECT_TRUE(log.seen[0].updateAll);
  EXPECT_EQ(&heroes, log.seen[0].self);
  EXPECT_FALSE(log.seen[1].updateAll);
  EXPECT_EQ(7, log.seen[1].id);
  ASSERT_EQ(2u, order.size());
  heroes.removeObserver(&log);
}

// The notice contract on a source of the script's own: one function twice
// is two ids, removing 0 or an id the source does not hold changes
// nothing, handlers added during a notice are told and those removed are
// skipped; without a parameter each handler gets a fresh full refresh, a
// given one arrives with its id and bUpdateAll cleared; a handler's error
// ends only its own call.
TEST_F(ScriptModules, HandlerIdsAreAddedRemovedAndChangedDuringANotice) {
  struct Case {
    const char* name;
    const char* setup;
    const char* expected;  // the calls of one notice, in order
    const char* notice = "src:notifyObservers(nil)";
  };
  const Case cases[] = {
      {"one function twice",
       "local f = function() calls = calls .. 'f' end"
       " a = src:addScriptObserver(f) b = src:addScriptObserver(f)"
       " assert(a ~= b and a > 0)",
       "ff"},
      {"one id of the two removed",
       "local f = function() calls = calls .. 'f' end"
       " a = src:addScriptObserver(f) src:addScriptObserver(f)"
       " src:removeScriptObserver(a)",
       "f"},
      {"ids 0 and unknown removed",
       "src:addScriptObserver(function() calls = calls .. 'g' end)"
       " src:removeScriptObserver(0) src:removeScriptObserver(987654)",
       "g"},
      {"added during the notice",
       "src:addScriptObserver(function() calls = calls .. 'a'"
       "   if not added then added = true"
       "     src:addScriptObserver(function() calls = calls .. 'n' end) end end)",
       "an"},
      {"removed during the notice",
       "src:addScriptObserver(function() calls = calls .. 'a'"
       "   src:removeScriptObserver(later) end)"
       " later = src:addScriptObserver(function() calls = calls .. 'x' end)",
       "a"},
      {"cleared", "src:addScriptObserver(function() calls = calls .. 'c' end) src:clearScriptObserver()", ""},
      {"no parameter: each handler a full refresh of its own",
       "local f = function(p) calls = calls .. tostring(p.bUpdateAll) .. p.id .. tostring(p.self:equals(src))"
       "   p.id = 5 end"
       " src:addScriptObserver(f) src:addScriptObserver(f)",
       "true0truetrue0true"},
      {"a parameter with id 7 reaches each handler as it is",
       "src:addScriptObserver(function(p) calls = calls .. tostring(p.bUpdateAll) .. p.id end)",
       "false7false",
       "param = ObserverParam() param.id = 7 src:notifyObservers(param)"
       " calls = calls .. tostring(param.bUpdateAll) param = nil"},
      {"a handler that raises ends only its own call",
       "src:addScriptObserver(function() error('handler fault') end)"
       " src:addScriptObserver(function() calls = calls .. 'b' end)",
       "b"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(std::string("src = Observable() calls = '' added = false ") + c.setup)) << c.name;
    ASSERT_EQ("", run(c.notice)) << c.name;
    EXPECT_EQ(c.expected, text("calls")) << c.name;
    ASSERT_EQ("", run("src:delete() src = nil")) << c.name;
  }
}

// A source destroyed by its own receiver tells no one after it.
TEST_F(ScriptModules, ASourceDestroyedDuringItsNoticeStops) {
  ASSERT_EQ("", run("src = Observable:new() calls = ''"
                    " src:addScriptObserver(function() calls = calls .. 'a' src:delete() end)"
                    " src:addScriptObserver(function() calls = calls .. 'b' end)"
                    " src:notifyObservers(nil)"));
  EXPECT_EQ("a", text("calls"));
}

// A script hands a notice only its own record or nil: anything else would
// be read as one by every receiver.
TEST_F(ScriptModules, ANoticeParameterIsAnObserverParamOrNil) {
  const char* refused[] = {
      "dc.heroDataSource:notifyObservers(dc)",
      "dc.heroDataSource:notifyObservers(dc.heroDataSource:getData())",
      "local p = ObserverParam() p.addData = dc.heroDataSource dc.heroDataSource:notifyObservers(p.addData)",
  };
  for (const char* code : refused) {
    std::string error = run(code);
    EXPECT_NE(std::string::npos, error.find("error in function 'notifyObservers'"))
        << code << " gave " << error;
  }
}

// The sources are the data centre's own: read in place, the same object
// each time, and never replaced from a script (a copy would stand its
// handlers in two sources).
TEST_F(ScriptModules, TheDataCentresSourcesAreReadOnlyAndLive) {
  EXPECT_EQ("true", text("dc.heroDataSource == dc.heroDataSource"));
  EXPECT_EQ("true", text("dc.heroDataSource:equals(dc.heroDataSource)"));
  EXPECT_EQ("false", text("dc.heroDataSource:equals(dc.soulDataSource)"));
  std::string error = run("dc.heroDataSource = dc.soulDataSource");
  EXPECT_NE(std::string::npos, error.find("read-only")) << error;
  EXPECT_EQ("true",
            text("dc.heroDataSource:equals(dc.heroDataSource) and dc.heroDataSource ~= dc.soulDataSource"));
  const char* sources[] = {"skillDataSource",     "equipDataSource",    "equipSellDataSource",
                           "heroDataSource",      "soulDataSource",     "pveDataSource",
                           "pveFightDataSource",  "mainCityDataSource", "groupDataSource",
                           "itemsDataSource",     "inboxDataSource",    "shopDataSource",
                           "lordDataSource",      "hireDataSource",     "pvpDataSource",
                           "pvpRewardDataSource", "activityDataSource", "defendDragonDataSource"};
  for (const char* s : sources) EXPECT_EQ("true", text(std::string("dc.") + s + " ~= nil")) << s;
  // The rank source is the one registered without the source base.
  EXPECT_EQ("nil", text("dc.pvpDataSource.addScriptObserver"));
}

// What a script stores through a source's setData reaches the native
// observers as a full refresh.
TEST_F(ScriptModules, SetDataFromAScriptNotifiesNativeObservers) {
  DefendDragonDataSource<BloodBattleInitData>& dragon =
      DataCenter::sharedDataCenter()->defendDragonDataSource;
  dragon.getData().iClientPageStatus = 3;
  NoticeLog log;
  dragon.addObserver(&log);
  ASSERT_EQ("", run("local s = dc.defendDragonDataSource s:setData(s:getData())"));
  ASSERT_EQ(1u, log.seen.size());
  EXPECT_TRUE(log.seen[0].updateAll);
  EXPECT_EQ(3, dragon.getData().iClientPageStatus);
  dragon.removeObserver(&log);
}

// A native operation's notice carries its list; the handler gives the
// pointer its type name with tolua.cast and reads it.
TEST_F(ScriptModules, AHandlerCastsTheListANativeOperationSent) {
  HeroDataSource<HeroData>& heroes = DataCenter::sharedDataCenter()->heroDataSource;
  GameSvrClientProto::TGameHeroInfo held;
  held.iID = 1002;
  heroes.getData().vecGameHerosInfo.push_back(held);
  ASSERT_EQ("", run("dc.heroDataSource:addScriptObserver(function(p)"
                    "   local gone = tolua.cast(p.deleteData, 'vector<TGameHeroInfo>')"
                    "   seen[1] = gone:size() .. ' ' .. gone[0].iID .. ' ' .. tostring(p.addData) end)"));
  heroes.removeData({held});
  EXPECT_EQ("1 1002 nil", text("seen[1]"));
  EXPECT_TRUE(heroes.getData().vecGameHerosInfo.empty());
}

// The hero source's update reads the record's pointers as hero lists: a
// script's own list passes, anything else a script set is refused before
// the source reads it.
TEST_F(ScriptModules, TheHeroUpdateTakesOnlyHeroListsFromAScript) {
  HeroDataSource<HeroData>& heroes = DataCenter::sharedDataCenter()->heroDataSource;
  ASSERT_EQ("", run("list = vector_TGameHeroInfo_() local h = TGameHeroInfo() h.iID = 31 list:push_back(h)"
                    " p = ObserverParam() p.addData = list p.id = 4 dc.heroDataSource:update(p)"));
  ASSERT_EQ(1u, heroes.getData().vecGameHerosInfo.size());
  EXPECT_EQ(31, heroes.getData().vecGameHerosInfo[0].iID);
  const char* refused[] = {
      "local q = ObserverParam() q.deleteData = dc dc.heroDataSource:update(q)",
      "local q = ObserverParam() q.updateData = p.addData dc.heroDataSource:update(q)",
      "local q = ObserverParam() q.addData = dc.heroDataSource:getData() dc.heroDataSource:update(q)",
  };
  for (const char* code : refused) {
    std::string error = run(code);
    EXPECT_NE(std::string::npos, error.find("must be a vector<TGameHeroInfo>")) << code << " gave " << error;
  }
  EXPECT_EQ(1u, heroes.getData().vecGameHerosInfo.size());
  EXPECT_EQ("", run("dc.heroDataSource:update(nil) list = nil p = nil"));
}

// The constants of the three modules, each where scripts find it.
TEST_F(ScriptModules, TheModulesConstantsHaveTheirValuesAndScopes) {
  struct Case {
    const char* expression;
    const char* value;
  };
  const Case cases[] = {
      {"Blood_Battle_Init_Update", "80450"},
      {"Blood_Battle_Fight_Update", "80454"},
      {"UPDATE_LORD_LEVEL", "6001"},
      {"UPDATE_EVOLVE", "6003"},
      {"HERODATASOURCE_NOTIFY_SOUL_RECRUIT", "1"},
      {"BLOOD_ATTRIBUTE", "2"},
      {"UPDATE_VIP_DETAIL_INFO", "1001"},
      {"BUY_GOODS_SHOW_RECHARGE_MONEY", "1005"},
      {"PVP_STATE_COMMON", "2"},
      {"PVP_RANK_LIST", "50001"},
      {"PVP_UPDATE_RECEIVE_REWARD", "50009"},
      {"E_UPGRADE_FAIL_FOR_MONEY", "2"},
      {"TAB_DEBRIS_EQUIP", "3"},
      {"UI_UPDATE_CARD_AND_SLOT", "8"},
      {"EQUIP_TYPE_HERO", "4"},
      {"UPGRADE_CHECK_NO_EQUIP", "3"},
      {"PVE_FORAGE_NOT_ENOUGH", "70001"},
      {"PVE_UPDATE_FORAGE_COUNT", "70002"},
      {"HeroModel.CHANGE_HERO", "4"},
      {"HeroModel.CHANGE_WEAPON", "0"},
      {"LordModel.CHANGE_SKILL", "3"},
      {"LordModel.CHANGE_HERO", "nil"},
      {"CHANGE_WEAPON", "nil"},
      {"RECONNECTION_EVENT_START", "0"},
      {"RECONNECTION_EVENT_SUCCESS", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, text(c.expression)) << c.expression;
}

// Type names and class records as scripts meet them: a model is no
// Observable, the registry is a node, an opaque list becomes a vector of
// ints with tolua.cast.
TEST_F(ScriptModules, ClassRecordsGiveTheirBasesAndNoMore) {
  EXPECT_EQ("nil", text("HeroModel.addScriptObserver"));
  EXPECT_EQ("table", text("type(vector_TShopParaDetail_)"));
  EXPECT_EQ("table", text("type(DataSource)"));
  EXPECT_EQ("table", text("type(HeroDataSource_HeroData_)"));
  EXPECT_EQ("table", text("type(DefendDragonDataSource_BloodBattleInitData_)"));
  EXPECT_EQ("nil", text("rawget(_G, 'Model')"));
  // A data source passes where an Observable is asked for; a record does not.
  EXPECT_EQ("true", text("Observable.equals(dc.shopDataSource, dc.shopDataSource)"));
  EXPECT_NE("", run("Observable.equals(dc.shopDataSource:getData(), dc.shopDataSource)"));
}

// The game's containers: a missing key read is added, nil stores an empty
// string, an element read out is a copy until it is assigned back.
TEST_F(ScriptModules, TheGameContainersFollowTheirWrappers) {
  struct Case {
    const char* chunk;
    const char* expected;
  };
  const Case cases[] = {
      {"local m = map_int_int_() local e = m:empty() local v = m[7] return tostring(e) .. v .. m:size()",
       "true01"},
      {"local m = map_int_string_() m[3] = nil return '[' .. m[3] .. ']' .. m:size()", "[]1"},
      {"local m = map_int_TCustSkill_() local s = m[2] s.iCustSkillFlag = 1 return m[2].iCustSkillFlag .. "
       "m:size()",
       "01"},
      {"local m = map_int_TBigGapPVEInfo_:new() local n = m:size() m:delete() return n", "0"},
      {"local v = vector_TShopParaDetail_() local e = v:empty() v:push_back(detail) v[0] = v[0]"
       " return tostring(e) .. tostring(v:empty()) .. v:size()",
       "truefalse1"},
      // An element read is a copy: writing it leaves the list, assigning
      // it back writes the list.
      {"local v = vector_TSkillBaseInfo_() v:push_back(base) local c = v[0] c.iLevel = 9"
       " local before = v[0].iLevel v[0] = c return before .. v[0].iLevel",
       "49"},
  };
  TShopParaDetail detail;
  TSkillBaseInfo base;
  base.iLevel = 4;
  tolua_pushusertype(L, &detail, "TShopParaDetail");
  lua_setglobal(L, "detail");
  tolua_pushusertype(L, &base, "TSkillBaseInfo");
  lua_setglobal(L, "base");
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, text(std::string("(function() ") + c.chunk + " end)()")) << c.chunk;
  }
  EXPECT_EQ("", run("detail = nil base = nil"));
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
}

// The resource manager's calls from a script: an overload that does not
// fit names the surplus argument, a path out of the client's roots and a
// nil key load nothing.
TEST_F(ScriptModules, TheResourceManagerRefusesWhatItMustNotLoad) {
  std::string error = run("ResManager:sharedInstance():loadRes('k', 'p.pakx', 5)");
  EXPECT_NE(std::string::npos, error.find("error in function 'loadRes'")) << error;
  EXPECT_NE(std::string::npos, error.find("argument #3")) << error;
  EXPECT_NE(std::string::npos, error.find("[no object]")) << error;
  error = run("ResManager:sharedInstance():loadRes(true)");
  EXPECT_NE(std::string::npos, error.find("argument #2 is 'boolean'; 'string' expected")) << error;
  EXPECT_EQ("nil",
            text("ResManager:sharedInstance():loadRes('escape', '../../../../../../etc/passwd', true)"));
  EXPECT_EQ("nil", text("ResManager:sharedInstance():loadRes('escape2', '../../../../../../../etc/hosts')"));
  EXPECT_EQ("false", text("ResManager:sharedInstance():isExist('escape')"));
  EXPECT_EQ("nil", text("ResManager:sharedInstance():loadRes(nil)"));
  EXPECT_EQ("false", text("ResManager:sharedInstance():isExist(nil)"));
  EXPECT_EQ("", run("ResManager:sharedInstance():releaseRes(nil)"));
}

}  // namespace
