// The skill, equipment, hero and soul models and their records as scripts
// meet them, on the small hero world of the model tests (HeroWorld.h):
// what their members answer, when a model tells its observers, what a
// script's record box follows and when it goes invalid, and what a script
// is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Protocol/Messages.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Util/Toast.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/heros/HeroWorld.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;

// Notes the notices a model sends its observers.
struct ModelNoticeLog : Observer {
  struct Seen {
    bool updateAll;
    int id;
  };
  void updateSelf(void* param) override {
    auto* p = static_cast<ObserverParam*>(param);
    seen.push_back({p->bUpdateAll, p->id});
  }
  std::vector<Seen> seen;
};

class ModelBindings : public ::testing::Test {
 protected:
  ModelBindings() : L(world.lua.L()) {
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    // The game module's formula classes stand under the formula scripts'
    // names: the scripts are loaded again over them, as the client's start
    // loads them after the modules, and the models built with them.
    ModelManager::destroyInstance();
    FormularHolder::destroyInstance();
    ModelManager* registry = ModelManager::sharedInstance();
    world.setSilver(250);
    // The registry's models, as its getters hand them to scripts (the same
    // boxes: TheSharedRegistryIsOneAndANewOneIsItsOwn).
    setGlobal("skills", registry->getSkillModel(), "SkillModel");
    setGlobal("equips", registry->getEquipModel(), "EquipModel");
    setGlobal("heros", registry->getHeroModel(), "HeroModel");
    setGlobal("souls", registry->getSoulModel(), "SoulModel");
    EXPECT_EQ("", run("dc = DataCenter:sharedDataCenter()"
                      " function at(r, c) local p = TBattlePos() p.nRow = r p.nCol = c return p end"));
  }
  ~ModelBindings() override {
    EXPECT_EQ("", run("skills, equips, heros, souls, dc = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  void setGlobal(const char* name, void* object, const char* type) {
    zeltest::setGlobalObject(L, name, object, type);
  }
  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }

  zeltest::HeroWorld world;
  lua_State* L;
};

std::string noMatch(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

// A script's call of the main model's execute with a message of `id`.
std::string executes(int id, const char* message) {
  return "main:execute(" + std::to_string(id) + ", " + message + ")";
}

// A notice a model passes on keeps its id; the others become full refreshes.
TEST_F(ModelBindings, NoticeIdsThatModelsPassOn) {
  ModelManager* registry = ModelManager::sharedInstance();
  const struct {
    const char* global;
    Model* model;
    int sent;
    int received;
  } cases[] = {
      {"skills", registry->getSkillModel(), SkillModel::kNotifyEvolved, SkillModel::kNotifyEvolved},
      {"skills", registry->getSkillModel(), 7, 0},
      {"equips", registry->getEquipModel(), EquipModel::kNotifyLordLevel, EquipModel::kNotifyLordLevel},
      {"equips", registry->getEquipModel(), EquipModel::kNotifyUpgraded, EquipModel::kNotifyUpgraded},
      {"equips", registry->getEquipModel(), EquipModel::kNotifyEvolved, EquipModel::kNotifyEvolved},
      {"equips", registry->getEquipModel(), 7, 0}};
  for (const auto& c : cases) {
    ModelNoticeLog log;
    c.model->addObserver(&log);
    const std::string call = std::string("local p = ObserverParam() p.id = ") + std::to_string(c.sent) + " " +
                             c.global + ":updateSelf(p)";
    EXPECT_EQ("", run(call)) << call;
    ASSERT_EQ(1u, log.seen.size()) << call;
    EXPECT_EQ(c.received, log.seen[0].id) << call;
    c.model->removeObserver(&log);
  }
}

// Each snippet either runs (its asserts hold) or raises exactly its text.
TEST_F(ModelBindings, MembersAnswerOrRaiseTheirErrors) {
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      // The slot constants are the hero model's own.
      {"assert(HeroModel.CHANGE_HERO == 4 and LordModel.CHANGE_HERO == nil and CHANGE_HERO == nil)", ""},
      {"assert(HeroModel.CHANGE_SKILL == 3 and HeroModel.CHANGE_SPECIAL == 2 and CHANGE_WEAPON == nil)", ""},
      // Skills: the lord wears 72; 73 stands at a place that carries no skill.
      {"assert(skills:searchSkillParaById(999) == nil)", ""},
      {"local s = skills:searchSkillParaById(72) assert(s.skillUser == '\\214\\247\\185\\171' and "
       "s.iSkillHeroID == 9)",
       ""},
      {"local s = skills:searchSkillParaById(73) assert(s.skillUser == '' and s.iSkillHeroID == -1)", ""},
      {"local s = skills:searchSkillParaById(71) assert(s.skillUser == 'guan' and s.fSword == 142)", ""},
      {"local s = skills:searchSkillParaById(73) local name = s.skillName s:clear()"
       " assert(s.skillName == name and s.iId == -1 and s.skillId == -1 and s.isInclude and s.skillUser == "
       "'')",
       ""},
      {"local l = skills:getSkillParaInfoList() assert(l[0]:getSwordPreview() == l[1]:getSwordPreview())",
       ""},
      {"skills:setDstSkillID(72) assert(skills:getDstSkillID() == 72)", ""},
      {"skills:searchSkillOwnerInfo(nil)", noMatch("searchSkillOwnerInfo", 2, "nil", "value")},
      {"assert(skills:translateWyzData(nil) == nil)", ""},
      // Equipment: two pieces of equipment 500, one of 501.
      {"assert(equips:checkEquipCanBeEvolved(500) and not equips:checkEquipCanBeEvolved(501))", ""},
      {"assert(equips:getEquipUpgradeBonus(-3) == 7 and equips:getEquipUpgradeBonus(25) == 9)", ""},
      {"assert(equips:getEquipUpgradeBonus(5) == 0)", ""},
      // Upgrade costs at 100 a level with 250 silver.
      {"local r, c, l = equips:getEquipUpgradeToTopCostMoney(1, 10, false, 0, 0)"
       " assert(r == E_UPGRADE_SUCCESS and c == 100 and l == 2, r .. ' ' .. c .. ' ' .. l)",
       ""},
      {"local r, c, l = equips:getEquipUpgradeToTopCostMoney(3, 10, false, 0, 0)"
       " assert(r == E_UPGRADE_FAIL_FOR_MONEY and c == 300 and l == 4, r .. ' ' .. c .. ' ' .. l)",
       ""},
      {"local r, c, l = equips:getEquipUpgradeToTopCostMoney(3, 2, true, 0, 0)"
       " assert(r == E_UPGRADE_FAIL_FOR_LEVEL and l == 4, r .. ' ' .. c .. ' ' .. l)",
       ""},
      {"local r, c, l = equips:getEquipUpgradeToTopCostMoney(1, 10, true, 0, 0)"
       " assert(r == 0 and c == 100 and l == 2, r .. ' ' .. c .. ' ' .. l)",
       ""},
      {"assert(equips:calculateEquipSellPrice(nil) == 0)", ""},
      {"local p = equips:calculateEquipSellPrice(equips:searchEquipParaById(61))"
       " assert(math.abs(p - 12.9) < 1e-4, p)",
       ""},
      // The wearer's name comes by address; the icon is a number.
      {"assert(type(equips:searchEquipOwnerHeroName(at(0, 1))) == 'userdata')", ""},
      {"assert(equips:searchEquipOwnerHeroName(at(2, 2)) == nil)", ""},
      {"assert(equips:searchEquipOwnerIconId(at(1, 0)) == 9 and equips:searchEquipOwnerIconId(at(2, 2)) == "
       "-1)",
       ""},
      {"equips:searchEquipOwnerHeroName(nil)", noMatch("searchEquipOwnerHeroName", 2, "nil", "value")},
      {"local e = equips:searchEquipParaById(61) assert(e.equipUser == 'guan' and e:getAttack() == 12)", ""},
      {"assert(equips:getPlayerSilver() == 250)", ""},
      // A lord-level notice keeps the records.
      {"local r = equips:searchEquipParaById(61) local p = ObserverParam() p.id = 6001 equips:updateSelf(p)"
       " assert(r.iID == 61 and r == equips:searchEquipParaById(61))",
       ""},
      // A new hero record.
      {"local h = THeroParam() assert(h:getAttack() == -1 and h:getHP() == -1 and h:getLevel() == 1)"
       " assert(not h:hasExp() and not h:hasRank() and h:getEquip() == nil and h:hasBattlePos())",
       ""},
      {"local h = THeroParam() h:setAttack(12.9) assert(h:getAttack() == 12) h:setAttack(-0.5)"
       " assert(h:getAttack() == 0)",
       ""},
      {"local h = THeroParam() h.experience = 1 assert(h:hasExp()) h.experience = 0 h.level = 2 "
       "assert(h:hasExp())",
       ""},
      {"local h = THeroParam() h:updateBaseInfo(nil, nil)", noMatch("updateBaseInfo", 2, "nil", "value")},
      {"local h = THeroParam() h:updateCarriage(nil)", noMatch("updateCarriage", 2, "nil", "value")},
      {"local s = TSoulParam() s:updateBaseInfo(TUserHeroSoul(), s.tSoul)",
       noMatch("updateBaseInfo", 4, "[no object]", "TGeneral")},
      {"local s = TSoulParam() s:updateBaseInfo(TUserHeroSoul(), s.tSoul, nil)",
       noMatch("updateBaseInfo", 4, "nil", "value")},
      {"THeroHeadCardParam():setValueWithHeroParam(nil)",
       noMatch("setValueWithHeroParam", 2, "nil", "value")},
      // The registry's records.
      {"local h = heros:getHeroParam(11) local p = h:getBattlePos() assert(p.ix == 0 and p.iy == 1)", ""},
      {"local h = heros:getHeroParam(11) assert(h:getEquip().iID == 61 and h:getSkill().iId == 71)"
       " assert(h:getArmor() == nil and h:getAttack() == 379)",
       ""},
      {"assert(type(heros:getHeroParam(11):getHeroBrief()) == 'userdata')", ""},
      {"assert(type(THeroParam():getHeroBrief()) == 'userdata')", ""},
      {"local h = heros:getHeroParam(12) local v = vector_HeroDestiny_() h:getInfinityForGroup(v)"
       " h:getInfinityForGroup(nil) assert(v:size() == 1 and v[0].name == 'd4' and not v[0].active)",
       ""},
      {"assert(heros:getHeroParam(15):getInfinityInfo() == '')", ""},
      // A fate line read out of a script's list is a copy of its own: a
      // write changes the list only when assigned back, and the copy
      // outlives the list's clear.
      {"local v = vector_HeroDestiny_() heros:getHeroParam(12):getInfinityForGroup(v) local d = v[0]"
       " d.name = 'x' assert(v[0].name == 'd4') v[0] = d assert(v[0].name == 'x') v:clear()"
       " assert(d.name == 'x')",
       ""},
      {"assert(heros:getHeroParam(13):canEvolution() and not heros:getHeroParam(15):canEvolution())", ""},
      // A head from a soul alone; a head from a hero alone keeps its count.
      {"local s = souls:getSoulParam(801) local head = THeroHeadParam() head:setValue(nil, s)"
       " assert(head.iconID == 7 and head.soulCount == 4 and head.level == -1)"
       " head:setValue(heros:getHeroParam(11), nil) assert(head.soulCount == 4 and head.iconID == 5)",
       ""},
      {"assert(not THeroHeadParam():hasRank())", ""},
      {"local c = THeroHeadCardParam() c.bloodPreview = 3 c:setValueWithHeroParam(heros:getHeroParam(11))"
       " assert(c.attack == 379 and c.bloodPreview == 3 and c.evolutionLevelPreview == -1)",
       ""},
      // The hero model: the registry's answer wherever asked.
      {"local m = HeroModel() assert(m:getHeroParam(11) == heros:getHeroParam(11))"
       " assert(m:searchHeroById(11) ~= heros:getHeroParam(11))",
       ""},
      {"assert(heros:findUserBattle(11, 5) == nil and heros:findUserBattle(11, HeroModel.CHANGE_HERO) ~= "
       "nil)",
       ""},
      {"assert(HeroModel:hasDestiny(101, 500, 1) and not HeroModel:hasDestiny(103, 102, 0))", ""},
      {"assert(not HeroModel:hasDestiny(999, 1, 0))", ""},
      // A sword tied to class 0 stays off a class-1 hero.
      {"assert(heros:changeWeaponEquip(12, 61) == false)", ""},
      {"heros:setDataChanged(false) assert(not heros:isDataChanged())", ""},
      {"assert(souls:getSoulParamList():size() == 1 and souls:getSoulParam(802) == nil)", ""},
      // Upgrade flags and previews of the equipment model.
      {"local v = vector_TEquipmentInfo_() local e = TEquipmentInfo() e.iID = 61 v:push_back(e)"
       " equips:setEquipUpgradeCritFlag(v, 1) assert(equips:searchEquipParaById(61).iIsCrit == 1)",
       ""},
      {"equips:setEquipUpgradeCritFlag(nil, 1)", noMatch("setEquipUpgradeCritFlag", 2, "nil", "value")},
      {"equips:initPreviewLua(61, nil) equips:initUpgradeLvlPreview(61, 2, 1)"
       " local r, c, l = equips:getCostMoneyByLevel(1, false, 0, 0) assert(type(r) == 'number' and l == 2)",
       ""},
      // The formation's generals are a handle a script only passes back.
      {"local g = heros:getGroupHeros() assert(type(g) == 'userdata') THeroParam():initPreviewLua(g)", ""},
      {"THeroParam():initPreviewLua(nil)", noMatch("initPreviewLua", 2, "nil", "value")},
      // Formation changes, last: they change the world of the cases above.
      {"heros:changeHero(opoint(2, 2), -1, 15) local b = heros:findUserBattle(15, HeroModel.CHANGE_HERO)"
       " assert(b.stPos.nRow == 2 and b.stPos.nCol == 2 and b.iUserArmyID == 0)",
       ""},
      {"local v = vector_TUserBattle_() local e = TUserBattle() e.iUserHeroID = 12 e.stPos.nRow = 2"
       " e.stPos.nCol = 0 e.iUserSkillID = 73 v:push_back(e) heros:changeBattlePos(v)"
       " local b = heros:findUserBattle(12, HeroModel.CHANGE_HERO) assert(b.stPos.nRow == 2 and "
       "b.iUserSkillID == 73)",
       ""},
      {"heros:changeHero(nil, -1, 15)", noMatch("changeHero", 2, "nil", "value")},
      // A model's notice is an ObserverParam or nil.
      {"skills:updateSelf(at(0, 0))", noMatch("updateSelf", 2, "TBattlePos", "ObserverParam")},
      {"local p = ObserverParam() p.id = 6002 p.updateData = at(0, 0) equips:updateSelf(p)",
       "an upgrade notice from a script carries no upgrade list (updateData must be nil)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// Upgrade costs at 100 a level (levels 0 to 5 in the table): one step, or
// step by step while the silver and the cap allow.
TEST_F(ModelBindings, UpgradeCostsStopAtTheSilverOrTheCap) {
  const struct {
    int silver;
    const char* call;
    const char* results;  // code, cost, reached level
  } cases[] = {
      {600, "getEquipUpgradeToTopCostMoney(1, 10, true, 0, 0)", "0 600 4"},
      {600, "getEquipUpgradeToTopCostMoney(1, 10, false, 0, 0)", "0 100 2"},
      {50, "getEquipUpgradeToTopCostMoney(1, 10, true, 0, 0)", "2 100 2"},
      {600, "getEquipUpgradeToTopCostMoney(3, 2, true, 0, 0)", "1 300 4"},
      {600, "getEquipUpgradeToTopCostMoney(5, 10, true, 0, 7)", "0 0 7"},
      // The running cost counts against the silver: 50 + 100 + 200, not + 300.
      {600, "getEquipUpgradeToTopCostMoney(1, 10, true, 50, 0)", "0 350 3"},
  };
  for (const auto& c : cases) {
    world.setSilver(c.silver);
    const std::string call =
        std::string("local r, c, l = equips:") + c.call + " result = r .. ' ' .. c .. ' ' .. l";
    ASSERT_EQ("", run(call)) << call;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.results, std::string(lua_tostring(L, -1))) << call;
    lua_pop(L, 1);
  }
}

// A record read from a model's pointer list is the live one: a script's
// write is seen by the model. Once the model frees it at a rebuild, the
// script's box raises an error instead of reaching freed memory.
TEST_F(ModelBindings, ARecordFromAModelsListGoesInvalidWhenTheModelFreesIt) {
  struct Case {
    const char* take;     // sets r to a record of a model's list
    const char* rebuild;  // makes the model free it
    const char* member;   // a call on r
    const char* field;    // a field of r
  };
  const Case cases[] = {
      {"r = skills:getSkillParaInfoList()[0]", "skills:convertWyz2UiData(nil)", "getLevel", "skillName"},
      {"r = skills:searchSkillParaById(71)", "dc.skillDataSource:notifyObservers(nil)", "getSword", "iId"},
      {"r = equips:getEquipParaInfoList()[0]", "local p = ObserverParam() p.id = 6003 equips:updateSelf(p)",
       "getAttack", "equipName"},
      {"r = equips:searchEquipParaById(61)", "equips:clearEquipData()", "hasRank", "iID"},
      // The hero and soul models keep the records of the rebuild before.
      {"r = heros:getHeroParamList()[0]", "heros:convertWyz2UiData(nil) heros:convertWyz2UiData(nil)",
       "getLevel", "heroName"},
      {"r = souls:getSoulParamList()[0]",
       "dc.soulDataSource:notifyObservers(nil) souls:convertWyz2UiData(nil)", "getLevel", "count"},
  };
  for (const Case& c : cases) {
    const std::string take = c.take;
    ASSERT_EQ("", run(take)) << take;
    // Live: the list's own record.
    EXPECT_EQ("",
              run(std::string("r.") + c.field + " = r." + c.field + " local again = r:" + c.member + "()"))
        << take;
    EXPECT_EQ("", run(c.rebuild)) << take;
    EXPECT_EQ(std::string("invalid 'self' in function '") + c.member + "'",
              run(std::string("r:") + c.member + "()"))
        << take;
    EXPECT_EQ(std::string("invalid 'self' in accessing variable '") + c.field + "'",
              run(std::string("local x = r.") + c.field))
        << take;
    EXPECT_EQ("", run("r = nil"));
  }
  // A write through the live box is the model's.
  EXPECT_EQ(
      "",
      run("skills:searchSkillParaById(72).skillUser = 'x' assert(skills:searchSkillParaById(72).skillUser "
          "== 'x')"));
  // The hero model's records of the last rebuild stay readable, unchanged.
  EXPECT_EQ("", run("local before = heros:getHeroParam(11) local level = before.level"
                    " dc.heroDataSource:notifyObservers(nil)"
                    " local after = heros:getHeroParam(11)"
                    " assert(before ~= after and before.level == level and after.level == level)"));
}

// The model registry's models are the game's; a script's own models and
// records are its to delete, a soul record through the hero record's
// delete.
TEST_F(ModelBindings, DeleteTakesScriptModelsAndRecordsOnly) {
  const char* registry[] = {"skills", "equips", "heros", "souls"};
  for (const char* g : registry) {
    EXPECT_EQ("a model of the model registry belongs to the game and cannot be deleted",
              run(std::string(g) + ":delete()"))
        << g;
    EXPECT_EQ("", run(std::string(g) + ":convertWyz2UiData(nil)")) << g;
  }
  EXPECT_EQ("", run("local s = TSoulParam:new() s.tSoul.sName = string.rep('s', 40)"
                    " s.heroName = string.rep('h', 40) s:delete()"));
  // A script's model leaves its sources when deleted, and what it made
  // for the script goes with it.
  EXPECT_EQ("",
            run("local g = TGameSkill() g.iID = 71 g.iSkillID = 40001 g.iLevel = 1"
                " local m = SkillModel:new() made = m:translateWyzData(g) assert(made.iId == 71) m:delete()"
                " dc.skillDataSource:notifyObservers(nil)"));
  EXPECT_EQ("invalid 'self' in accessing variable 'iId'", run("local x = made.iId"));
  EXPECT_EQ("", run("local m = EquipModel() local n = HeroModel() local o = SoulModel() m, n, o = nil"
                    " collectgarbage() dc.equipDataSource:notifyObservers(nil)"
                    " dc.heroDataSource:notifyObservers(nil) dc.soulDataSource:notifyObservers(nil)"));
}

// The formation model on the hero world (hero 11 at (0, 1) with weapon 61,
// hero 12 at (1, 2), the lord at (1, 0) with weapon 62): what its members
// answer at an empty place, at the lord's and for a kind that is none, and
// when it tells its observers.
TEST_F(ModelBindings, TheFormationModelAnswersAtEmptyAndTakenPlaces) {
  auto* group = static_cast<GroupModel*>(ModelManager::sharedInstance()->getGroupModel());
  ASSERT_NE(group, nullptr);
  group->convertWyz2UiData(nullptr);
  ModelNoticeLog log;
  group->addObserver(&log);
  setGlobal("group", group, "GroupModel");
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"group:getCurGroupItemModel()", "nil"},
      {"group:upgradeCheck() == UPGRADE_CHECK_NO_EQUIP", "true"},
      {"group:setWeaponInfo(63)", "false"},
      {"group:searchInCurGroup(11, EQUIP_TYPE_HERO)", "false"},
      {"group:searchInGroup(61, 5)", "nil"},
      {"group:searchInCurGroup(61, 5)", "false"},
      {"group:hasDestiny(61, 5)", "false"},
      {"group:searchInGroup(61, EQUIP_TYPE_WEAPON).gHeroId", "11"},
      {"group:searchInGroup(61, EQUIP_TYPE_WEAPON).weaponInfo.iID", "61"},
      {"group:findGroupItemModel(1, 2).heroId", "102"},
      {"group:findUserBattle(12).stPos.nCol", "2"},
      {"group:findUserBattle(99)", "nil"},
      {"group:getSlotUnlockLevel(9, 9)", "-1"},
      {"group:searchLordPos().ix .. ',' .. group:searchLordPos().iy", "1,0"},
      {"group:convertToWyzData():size()", "3"},
      {"group:isChanged()", "false"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(std::string("result = tostring(") + c.expression + ")")) << c.expression;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.expected, std::string(lua_tostring(L, -1))) << c.expression;
    lua_pop(L, 1);
  }
  EXPECT_TRUE(log.seen.empty());
  // Focusing the lord moves the current place once; at the lord's place
  // a hero does not replace it and the worn weapon is no change.
  ASSERT_EQ("", run("group:focusLord() group:focusLord()"
                    " assert(group:getCurGroupItemModel().gHeroId == 1)"
                    " assert(group:getCurGroupItemPos().ix == 1)"
                    " assert(not group:setHeroInfo(13)) assert(not group:setWeaponInfo(62))"
                    " assert(group:getCurGroupItemModel().gHeroId == 1)"));
  // (setHeroInfo passes the formation to the lord model in any case: its
  // rebuild is told as a full redraw.)
  ASSERT_EQ(2u, log.seen.size());
  EXPECT_EQ(UI_UPDATE_CARD_AND_EQUIP, log.seen[0].id);
  EXPECT_EQ(UI_UPDATE_ALL, log.seen[1].id);
  // At an empty place a hero is placed.
  EXPECT_EQ("", run("group:setCurGroupItemPos(opoint(0, 0)) assert(group:setHeroInfo(13))"));
  // A slot kept across a rebuild is gone; the one fetched again is live.
  ASSERT_EQ("", run("kept = group:findGroupItemModel(0, 1) group:convertWyz2UiData(nil)"));
  EXPECT_NE(std::string::npos, run("return kept.gHeroId").find("invalid 'self'"));
  EXPECT_EQ("", run("assert(group:findGroupItemModel(0, 1).gHeroId == 11) kept = nil"));
  // A model of the script's own is empty and wired to nothing.
  EXPECT_EQ("", run("local g = GroupModel() g:updateSelf(nil)"
                    " assert(g:getCurGroupItemModel() == nil and g:searchLordPos().ix == 0)"
                    " assert(g:getLordLevel() == 0 and g:isChanged())"
                    " local d = DestinyParam() assert(d.infinityName == '' and not d.isActive)"
                    " local slot = GroupItemModel() assert(slot.gHeroId == -1 and slot.weaponInfo == nil)"
                    " slot.destinyInfo:push_back(d) assert(slot.destinyInfo:size() == 1)"
                    " g:delete()"
                    " assert(not pcall(function() group:delete() end)) group = nil"));
  group->removeObserver(&log);
}

// The lord model on the hero world (the lord at (1, 0) with weapon 62;
// piece 63 is a class-0 sword, 62 a robe of class -1): a change of another
// class or of a hero without an entry is refused and changes nothing, a
// change that fits is written and told, a new formation without the lord
// leaves the lord record, and the fates answer by kind.
TEST_F(ModelBindings, TheLordModelChangesOnlyWhatFits) {
  LordModel* lord = ModelManager::sharedInstance()->getLordModel();
  ASSERT_NE(lord, nullptr);
  GameSvrClientProto::TCustomHeroInfo& hero =
      DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo;
  hero.iProfession = 2;
  hero.sFateId = "1|5|2";
  lord->updateSelf(nullptr);
  ModelNoticeLog log;
  lord->addObserver(&log);
  setGlobal("lord", lord, "LordModel");
  EXPECT_EQ("",
            run("local p = lord:getLordParam() assert(p == lord:getLordParam())"
                " assert(p.iProfession == 2 and p:isInitialized(), p.iProfession)"
                " assert(p:hasBattlePos() and p.battlePos.nRow == 1 and p.battlePos.nCol == 0)"
                " assert(p:getEquip().iID == 62 and p.weaponInfo.iID == 62)"
                " assert(not lord:changeWeaponEquip(1, 63), 'a sword of another class')"
                " assert(lord:findUserBattle(1).iUserArmyID == 62)"
                " assert(not lord:changeSkill(99, 72), 'no entry') assert(lord:findUserBattle(99) == nil)"));
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ("", run("assert(lord:changeArmorEquip(1, 62)) assert(lord:findUserBattle(1).iUserDefenceID == 62)"
                    " assert(lord:getLordParam():getArmor().iID == 62)"));
  ASSERT_EQ(1u, log.seen.size());
  EXPECT_TRUE(log.seen[0].updateAll);
  struct Case {
    const char* call;
    const char* expected;
  } fates[] = {
      {"LordModel:hasDestiny(105, 0)", "true"},  {"LordModel:hasDestiny(102, 0)", "true"},
      {"LordModel:hasDestiny(104, 0)", "false"}, {"LordModel:hasDestiny(500, 1)", "true"},
      {"LordModel:hasDestiny(500, 3)", "false"}, {"LordModel:hasDestiny(40001, 2)", "false"},
  };
  for (const Case& c : fates) {
    ASSERT_EQ("", run(std::string("result = tostring(") + c.call + ")")) << c.call;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.expected, std::string(lua_tostring(L, -1))) << c.call;
    lua_pop(L, 1);
  }
  // A script's value stays until the record is next recomputed; a
  // formation without the lord replaces the list and is not recomputed
  // (only the lord's place goes: it stands nowhere now).
  EXPECT_EQ(
      "",
      run("local p = lord:getLordParam() p.iAttackValue = 12345"
          " assert(lord:getLordParam().iAttackValue == 12345)"
          " local v = vector_TUserBattle_() local b = TUserBattle() b.iUserHeroID = 11 v:push_back(b)"
          " lord:changeBattlePos(v) assert(lord:getGroupInf():size() == 1)"
          " assert(p.iAttackValue == 12345, 'kept ' .. p.iAttackValue) assert(not p:hasBattlePos(), 'placed')"
          " lord:convertWyz2UiData(nil) assert(p.iAttackValue ~= 12345, 'recomputed')"));
  EXPECT_EQ(2u, log.seen.size());
  EXPECT_EQ("", run("local t = TLordParam() assert(not t:isInitialized() and not t:hasBattlePos())"
                    " assert(t:getEquip() == nil and t.iIconID == -1)"
                    " local f = FateInfo() assert(f.fateName == '' and not f.fateFixed)"
                    " assert(not pcall(function() lord:delete() end)) lord = nil"));
  lord->removeObserver(&log);
}

// The shared registry through its binding: the same object on each call,
// its getters the models the game uses (the boxes the fixture was handed),
// a registry made with new one of its own (its models refused to delete as
// well), the shared one refused to delete and a fresh one after
// destroyInstance.
TEST_F(ModelBindings, TheSharedRegistryIsOneAndANewOneIsItsOwn) {
  ModelManager* shared = ModelManager::sharedInstance();
  ASSERT_EQ("",
            run("shared = ModelManager:sharedInstance() assert(shared == ModelManager:sharedInstance())"
                " assert(shared:getHeroModel() == heros and shared:getSkillModel() == skills)"
                " assert(shared:getEquipModel() == equips and shared:getSoulModel() == souls)"
                " for _, g in ipairs({'getEquipModel', 'getEquipSellModel', 'getSkillModel', 'getHeroModel',"
                "   'getGroupModel', 'getLordModel', 'getSoulModel', 'getMainModel', 'getItemsModel',"
                "   'getShopModel', 'getHireModel', 'getPvpModel', 'getPvpGiftModel', 'getInboxModel',"
                "   'getActivityModel', 'getDefendDragonModel', 'getFriendModel'}) do"
                "   assert(shared[g](shared) ~= nil, g)"
                " end"
                " assert(not pcall(function() shared:getEquipSellModel():updateSelf(nil) end))"
                " own = ModelManager:new() assert(own ~= shared and ModelManager:sharedInstance() == shared)"
                " assert(own:getHeroModel() ~= heros and own:getMainModel() ~= shared:getMainModel())"
                " ownHero = own:getHeroModel()"));
  EXPECT_EQ(ModelManager::existingInstance(), shared);
  EXPECT_NE(run("ownHero:delete()").find("belongs to the game"), std::string::npos);
  EXPECT_NE(run("shared:delete()").find("ModelManager:destroyInstance()"), std::string::npos);
  EXPECT_EQ(ModelManager::existingInstance(), shared);
  // The registry's own main model holds a script's flag; the one after
  // destroyInstance starts without it.
  ASSERT_EQ("", run("own:delete() own, ownHero = nil"
                    " shared:getMainModel():setSkeyIneffectOperation(true)"
                    " skills, equips, heros, souls, shared = nil ModelManager:destroyInstance()"));
  EXPECT_EQ(ModelManager::existingInstance(), nullptr);
  EXPECT_EQ("", run("local again = ModelManager:sharedInstance() assert(again ~= nil)"
                    " assert(not again:getMainModel():isSkeyIneffectOperation())"
                    " ModelManager:destroyInstance() ModelManager:destroyInstance()"));
  EXPECT_EQ(ModelManager::existingInstance(), nullptr);
}

// timeCheckSchedule(0) from a script runs the main, hire and honour checks
// at once, in that order, whatever the scheduler does (on a registry of the
// script's own: this program has no honour model of its own, a stand-in
// takes its slot).
std::vector<std::string>* g_registryChecks = nullptr;

struct StandInHonour final : Model {
  void updateSelf(void*) override {}
  void* convertWyz2UiData(void* data) override { return data; }
};

TEST_F(ModelBindings, ARegistryCheckFromAScriptRunsTheThreeChecks) {
  std::vector<std::string> checks;
  g_registryChecks = &checks;
  const ModelSlot slots[] = {kModelMain, kModelHire, kModelHonor};
  ModelFactory saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = ModelManager::modelFactory(slots[i]);
    ModelFactory f = saved[i];
    f.check = i == 0   ? [](Model*, float dt) { g_registryChecks->push_back("main " + std::to_string(dt)); }
              : i == 1 ? [](Model*, float dt) { g_registryChecks->push_back("hire " + std::to_string(dt)); }
                       : [](Model*, float dt) { g_registryChecks->push_back("honor " + std::to_string(dt)); };
    if (!f.create) {
      f.create = []() -> Model* { return new StandInHonour(); };
      f.destroy = [](Model* m) { delete static_cast<StandInHonour*>(m); };
    }
    ModelManager::setModelFactory(slots[i], f);
  }
  EXPECT_EQ("", run("local r = ModelManager:new() r:timeCheckSchedule(0) r:delete()"));
  EXPECT_EQ(checks, (std::vector<std::string>{"main 0.000000", "hire 0.000000", "honor 0.000000"}));
  for (int i = 0; i < 3; ++i) ModelManager::setModelFactory(slots[i], saved[i]);
  g_registryChecks = nullptr;
}

// A registry a script makes is the script's to end: its own time check
// does not hold it, so its delete ends it with its models (they observe
// the data centre's sources, which die with this test's world).
TEST_F(ModelBindings, ARegistryAScriptDeletesIsGoneWithItsModels) {
  EXPECT_EQ("", run("own = ModelManager:new() ownMain = own:getMainModel()"));
  lua_getglobal(L, "ownMain");
  auto* main = static_cast<MainModel*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(main, nullptr);
  const Model* asModel = main;
  EXPECT_TRUE(ModelManager::anyHolds(asModel));
  EXPECT_EQ("", run("own:delete() own = nil ownMain = nil"));
  EXPECT_FALSE(ModelManager::anyHolds(asModel));
}

// The friends model: updateSelf(nil) changes no list and still tells its
// observers; a friend-list notice copies the source's list; anything but a
// notice is refused; the deleted friends' list is a handle without members.
TEST_F(ModelBindings, TheFriendModelNotifiesOnNilAndCopiesByNotice) {
  FriendModel* friends = ModelManager::sharedInstance()->getFriendModel();
  ASSERT_NE(friends, nullptr);
  VKFriendBean::TFriendInfo pal;
  pal.iUin = 77;
  pal.sName = "pal";
  DataCenter::sharedDataCenter()->friendDataSource.getData().friendList = {pal};
  ModelNoticeLog log;
  friends->addObserver(&log);
  EXPECT_EQ("", run("fm = ModelManager:sharedInstance():getFriendModel()"
                    " fm:updateSelf(nil) assert(fm:getFriendList():size() == 0)"));
  ASSERT_EQ(1u, log.seen.size());
  EXPECT_TRUE(log.seen[0].updateAll);
  EXPECT_EQ("", run("local p = ObserverParam() p.id = 20301 fm:convertWyz2UiData(p)"
                    " assert(fm:getFriendList():size() == 1 and fm:getFriendList()[0].iUin == 77)"
                    " assert(fm:getAddFriendList():size() == 0)"
                    " assert(fm:getDeleteFriendList() ~= nil)"
                    " assert(not pcall(function() return fm:getDeleteFriendList():size() end))"));
  EXPECT_EQ(1u, log.seen.size());
  EXPECT_EQ(noMatch("convertWyz2UiData", 2, "TFriendInfo", "ObserverParam"),
            run("fm:convertWyz2UiData(TFriendInfo())"));
  EXPECT_NE(run("fm:delete()").find("belongs to the game"), std::string::npos);
  EXPECT_EQ("", run("local own = FriendModel() own:updateSelf(nil) assert(own:getFriendList():size() == 0)"
                    " own:delete() fm = nil"));
  friends->removeObserver(&log);
}

// The main model and its record as scripts meet them: the counters of the
// data centre's goods, the messages a script hands it (nil changes
// nothing, another class's box is refused), the session-key flags, the
// tickets listener part, and a record of the script's own.
TEST_F(ModelBindings, TheMainModelAnswersAndIgnoresANilMessage) {
  MainModel* main = ModelManager::sharedInstance()->getMainModel();
  ASSERT_NE(main, nullptr);
  GameSvrClientProto::TAutoIncreaseGoods& goods =
      DataCenter::sharedDataCenter()->mainCityDataSource.getData().tAutoIncreaseGoods;
  goods.iForage = 3;
  goods.iMilitaryOrders = 5;
  main->getMainParam()->maxOrders = 6;
  ModelNoticeLog log;
  main->addObserver(&log);
  ASSERT_EQ("", run("main = ModelManager:sharedInstance():getMainModel() p = main:getMainParam()"));
  struct Case {
    std::string expression;
    const char* expected;
  } cases[] = {
      {"p == main:getMainParam()", "true"},
      {"p.tAutoIncreaseGoods.iForage", "3"},
      {"main:consumeForage(4)", "false"},
      {"p.tAutoIncreaseGoods.iForage", "3"},
      {"main:consumeForage(3)", "true"},
      {"p.tAutoIncreaseGoods.iForage", "0"},
      {"main:hasEnoughForage(0)", "true"},
      {"main:hasEnoughMilitaryOrder(6)", "false"},
      {"main:addMilitaryOrder(2)", "true"},
      {"p:isMilitaryOrdersFull()", "true"},
      {"main:execute(18000, nil)", "false"},
      {executes(msg::FriendFight::kId, "nil"), "true"},
      {executes(msg::GoodsAutoIncrease::kId, "nil"), "true"},
      {executes(msg::QueryUserCoin::kId, "nil"), "true"},
      {executes(msg::UserNewSkey::kId, "nil"), "true"},
      {executes(msg::PvpRank::kId, "TFriendInfo()"), "false"},
      {"(main:parseQueryUserCoinAccount(nil))", "nil"},
      {"(main:parseUserNewSkey(nil))", "nil"},
      {"main:notifyFailInfo(3, 'kept')", "kept"},
      {"main:hasSkeyTestFlag()", "false"},
      {"main.__TicketsListener__ ~= nil and main.__Model__ ~= nil", "true"},
      {"main.__CommunicationListener__ ~= nil", "true"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(std::string("result = tostring(") + c.expression + ")")) << c.expression;
    lua_getglobal(L, "result");
    EXPECT_EQ(c.expected, std::string(lua_tostring(L, -1))) << c.expression;
    lua_pop(L, 1);
  }
  // consumeForage(3) and addMilitaryOrder(2) told the observers.
  EXPECT_EQ(2u, log.seen.size());
  EXPECT_EQ(goods.iMilitaryOrders, 7);
  // Each message the model takes wants the reply class its description names.
  const struct {
    int id;
    const char* reply;
  } replies[] = {
      {msg::GoodsAutoIncrease::kId, "TGoodsAutoIncreaseRsp"},
      {msg::FriendFight::kId, "TFriendFightNotify"},
      {msg::QueryUserCoin::kId, "TQueryeUserCoinAcountRsp"},
      {msg::UserNewSkey::kId, "TUserNewSkeyInfoRsp"},
  };
  for (const auto& r : replies)
    EXPECT_EQ(noMatch("execute", 3, "TFriendInfo", r.reply), run(executes(r.id, "TFriendInfo()"))) << r.id;
  EXPECT_EQ(noMatch("parseQueryUserCoinAccount", 2, "TFriendInfo", "TQueryeUserCoinAcountRsp"),
            run("main:parseQueryUserCoinAccount(TFriendInfo())"));
  EXPECT_EQ(goods.iMilitaryOrders, 7);
  // A set test flag makes the next key reply only clear it.
  EXPECT_EQ("",
            run("main:setSkeyTestFlag(true) main:parseUserNewSkey(nil) assert(not main:hasSkeyTestFlag())"));
  // The record's goods are the data centre's: an assignment copies into it.
  EXPECT_EQ("",
            run("local g = TAutoIncreaseGoods() g.iForage = 9 p.tAutoIncreaseGoods = g"
                " assert(p.tAutoIncreaseGoods.iForage == 9)"
                " local own = TMainParam() assert(own.level == 0 and own.vipLevel == -1)"
                " assert(own.ingotLeftAmount == -1 and own.skeyStartTime == 0)"
                " assert(own.tAutoIncreaseGoods.iForage == 9)"
                " own.startTime = -5 assert(own.startTime == 0)"
                " assert(not pcall(function() p.tAutoIncreaseGoods = nil end))"
                " assert(not pcall(function() main:delete() end))"
                " local mine = MainModel() assert(mine ~= main and mine:getMainParam() ~= p) mine:delete()"
                " main, p = nil"));
  EXPECT_EQ(goods.iForage, 9);
  main->removeObserver(&log);
  // (notifyFailInfo's toast.)
  Toast::destroyInstance();
}

}  // namespace
