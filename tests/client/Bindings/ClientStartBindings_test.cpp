// The running client's start on the demo set: the game's binding modules
// are open on its script engine, and a script reaches the classes of all
// three and is told of a real change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/client/Bindings/AfterStart.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "base/system/zelSettings.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "lauxlib.h"
#include "lua.h"
#include "tools/screens/Stage.h"

namespace {

using namespace zelframe;

class ClientStartBindings : public zeltest::AfterStartTest {
 protected:
  std::string run(lua_State* L, const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error;
  }
};

TEST_F(ClientStartBindings, AScriptAfterTheStartReachesEveryModule) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  ASSERT_EQ("", run(L,
                    "assert(LumoGameSystem:getSystemInstance() ~= nil)"
                    " assert(ResManager:sharedInstance() ~= nil)"
                    " assert(LoginManager.loginEnd ~= nil and LogoScene.new ~= nil)"
                    " assert(DBSearcher:sharedInstance():searchLevel(12).iSpirit == 36)"
                    " assert(FormularHolder:shareInstance():getSkillFormular() ~= nil)"
                    " assert(map_int_TBigGapPVEInfo_ and vector_TShopParaDetail_().size)"
                    " assert(HeroModel.CHANGE_HERO == 4 and PVP_RANK_LIST == 50001)"
                    " assert(ModelManager and DefendDragonModel and TSoulParam)"
                    " assert(Blood_Battle_Init_Update == 80450)"
                    " local dc = DataCenter:sharedDataCenter()"
                    " kinds = {}"
                    " dc.heroDataSource:addScriptObserver(function(p)"
                    "   local added = tolua.cast(p.addData, 'vector<TGameHeroInfo>')"
                    "   kinds[#kinds + 1] = p.id .. ':' .. added[0].iID end)"));
  // Every class of the three modules answers the script: the containers
  // make one of their own, the sources hand out their records, the others
  // are the classes the surface describes.
  std::ifstream golden(std::string(ZEL_TEST_SOURCE_DIR) + "/tests/client/Bindings/golden/surface.txt");
  ASSERT_TRUE(golden);
  std::string names, line;
  while (std::getline(golden, line)) {
    if (line.rfind("class ", 0) == 0) names += "'" + line.substr(6, line.find(' ', 6) - 6) + "',";
  }
  ASSERT_EQ("",
            run(L,
                "local reached = 0"
                " for _, name in ipairs({" +
                    names +
                    "}) do"
                    "   local cls = rawget(_G, name)"
                    "   assert(type(cls) == 'table', name)"
                    "   if name:find('^vector_') or name:find('^map_') then"
                    "     local c = cls() assert(c:size() == 0 and c:empty(), name)"
                    "   end"
                    "   reached = reached + 1"
                    " end"
                    " for _, field in ipairs({'skillDataSource', 'equipDataSource', 'equipSellDataSource',"
                    "   'heroDataSource', 'soulDataSource', 'pveDataSource', 'pveFightDataSource',"
                    "   'mainCityDataSource', 'groupDataSource', 'itemsDataSource', 'inboxDataSource',"
                    "   'shopDataSource', 'lordDataSource', 'hireDataSource', 'pvpDataSource',"
                    "   'pvpRewardDataSource', 'activityDataSource', 'defendDragonDataSource'}) do"
                    "   assert(DataCenter:sharedDataCenter()[field]:getData() ~= nil, field)"
                    " end"
                    " local o = Observable() assert(o:equals(o) and ObserverParam().bUpdateAll)"
                    " assert(reached > 100, reached)"));
  GameSvrClientProto::TGameHeroInfo hero;
  hero.iID = 424242;
  DataCenter::sharedDataCenter()->heroDataSource.addData({hero}, HERODATASOURCE_NOTIFY_SOUL_RECRUIT);
  ASSERT_EQ("", run(L, "assert(kinds[1] == '1:424242', tostring(kinds[1]))"));
}

// A package a script loads twice under one key is one package, the same
// script object, and stays cached until both uses are given back; a key
// under a path of its own is cached under that key.
TEST_F(ClientStartBindings, AScriptsPackageUsesAreCounted) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  EXPECT_EQ("", run(L,
                    "local rm = ResManager:sharedInstance()"
                    " assert(not rm:isExist('Adventure.pakx'))"
                    " local a = rm:loadRes('Adventure.pakx') local b = rm:loadRes('Adventure.pakx')"
                    " assert(a ~= nil and a == b)"
                    " rm:releaseRes('Adventure.pakx') assert(rm:isExist('Adventure.pakx'))"
                    " rm:releaseRes('Adventure.pakx') assert(not rm:isExist('Adventure.pakx'))"
                    " local s = rm:loadRes('story', 'Story.pakx') assert(s ~= nil and rm:isExist('story'))"
                    " rm:releaseRes('story') assert(not rm:isExist('story'))"));
}

// The heroes, skills and equipment through the registry's getters (a
// script's own models: ClientScriptReach): the game's own models answer,
// the same objects on each call, and stay the game's.
TEST_F(ClientStartBindings, TheModelsScriptRunsAgainThroughTheRegistrysGetters) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  EXPECT_EQ("", run(L,
                    "local mm = ModelManager:sharedInstance()"
                    " local heros = mm:getHeroModel() heros:updateSelf(nil)"
                    " assert(heros == ModelManager:sharedInstance():getHeroModel())"
                    " local list = heros:getHeroParamList() assert(list:size() > 0, 'no hero')"
                    " local h = list[0]"
                    " assert(heros:getHeroParam(h.gHeroID) == h, 'not the registry record')"
                    " assert(h:getAttack() > 0 and h:getHP() > 0 and h:getDefence() > 0,"
                    "   h:getAttack() .. ' ' .. h:getHP() .. ' ' .. h:getDefence())"
                    " assert(h.heroName ~= '' and h:getLevel() >= 1)"
                    " local skills = mm:getSkillModel() local s = skills:getSkillParaInfoList()"
                    " assert(s:size() > 0, 'no skill') assert(s[0].skillName ~= '')"
                    " local preview = s[0]:getSwordPreview() assert(type(preview) == 'number')"
                    " local e = mm:getEquipModel():getEquipParaInfoList()"
                    " assert(e:size() == 0 or e[0].equipName ~= '')"
                    " mm:getSoulModel():convertWyz2UiData(nil)"
                    " local main = mm:getMainModel():getMainParam() assert(main.level >= 1, main.level)"
                    " assert(mm:getLordModel():getLordParam() ~= nil and mm:getFriendModel() ~= nil)"
                    " for _, m in ipairs({heros, skills, mm:getEquipModel(), mm:getSoulModel(),"
                    "   mm:getMainModel(), mm:getFriendModel()}) do"
                    "   assert(not pcall(function() m:delete() end))"
                    " end"
                    " assert(not pcall(function() mm:delete() end))"));
}

// One function registered twice is two handlers, each id its own and each
// told of the event; an id never returned unregisters nothing.
TEST_F(ClientStartBindings, ReconnectionHandlersGetAnIdEachAndTheEvent) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  ASSERT_EQ("", run(L,
                    "sys = LumoGameSystem:getSystemInstance() events = ''"
                    " local f = function(event) events = events .. event end"
                    " a = sys:registerReconnectionScriptHandler(f)"
                    " b = sys:registerReconnectionScriptHandler(f)"
                    " assert(a > 0 and b > 0 and a ~= b, a .. ' ' .. b)"
                    " sys:unregisterReconnectionScriptHandler(b + 1000)"));
  stage.system().getCommunicationMgr()->notifyReplaySuccess();
  EXPECT_EQ("",
            run(L,
                "assert(events == '11', events)"
                " sys:unregisterReconnectionScriptHandler(a) sys:unregisterReconnectionScriptHandler(b)"));
  stage.system().getCommunicationMgr()->notifyReplaySuccess();
  EXPECT_EQ("", run(L, "assert(events == '11', events)"));
}

}  // namespace
