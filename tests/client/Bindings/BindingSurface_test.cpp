// The script surface of the data-centre, data-model and game-class modules
// after the client's own start, against the golden description beside this
// file: each class's type name, registered base and collector, its members
// (functions, fields with their access, constants with their values), and
// the modules' global constants. And the protocol module's classes that
// the three name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/client/Bindings/AfterStart.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Script/ToluaGameHooks.h"
#include "lauxlib.h"
#include "lua.h"
#include "tools/screens/Stage.h"

namespace {

using namespace zelframe;

// The registry's name of a metatable ("" for none).
std::string typeNameOf(lua_State* L, int index) {
  lua_pushvalue(L, index);
  lua_rawget(L, LUA_REGISTRYINDEX);
  std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return name;
}

// The keys of the class's accessor table; a setter that only refuses
// counts as none.
std::vector<std::string> keysOf(lua_State* L, int table, const char* field) {
  std::vector<std::string> keys;
  lua_pushstring(L, field);
  lua_rawget(L, table);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    while (lua_next(L, -2)) {
      bool refusing = lua_tocfunction(L, -1) == zelgamebind::refuseAssignment;
      lua_pop(L, 1);
      if (lua_type(L, -1) == LUA_TSTRING && !refusing) keys.push_back(lua_tostring(L, -1));
    }
  }
  lua_pop(L, 1);
  return keys;
}

std::string describeClass(lua_State* L, const std::string& luaName) {
  std::ostringstream out;
  lua_getglobal(L, luaName.c_str());
  // The formula scripts stand a table of their own under their formula
  // class's name; the class is still the metatable its objects carry.
  if (lua_istable(L, -1) && typeNameOf(L, -1).empty()) {
    lua_pop(L, 1);
    luaL_getmetatable(L, luaName.c_str());
  }
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return "class " + luaName + " missing\n";
  }
  int cls = lua_gettop(L);
  std::string base = "-";
  if (lua_getmetatable(L, cls)) {
    std::string b = typeNameOf(L, lua_gettop(L));
    if (!b.empty() && b != "tolua_commonclass") base = b;
    lua_pop(L, 1);
  }
  lua_pushliteral(L, ".collector");
  lua_rawget(L, cls);
  bool collect = !lua_isnil(L, -1);
  lua_pop(L, 1);
  out << "class " << luaName << " type=" << typeNameOf(L, cls) << " base=" << base
      << " collect=" << (collect ? "yes" : "no") << "\n";

  std::vector<std::string> lines;
  lua_pushnil(L);
  while (lua_next(L, cls)) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      std::string key = lua_tostring(L, -2);
      bool hidden = key.rfind("__", 0) == 0 || key == ".get" || key == ".set" || key == ".collector" ||
                    key == "tolua_ubox";
      if (!hidden) {
        if (lua_type(L, -1) == LUA_TNUMBER) {
          std::ostringstream v;
          v << lua_tonumber(L, -1);
          lines.push_back("  const " + key + " = " + v.str());
        } else if (lua_isfunction(L, -1)) {
          lines.push_back("  function " + key);
        }
      }
    }
    lua_pop(L, 1);
  }
  std::vector<std::string> writable = keysOf(L, cls, ".set");
  for (const std::string& field : keysOf(L, cls, ".get")) {
    bool rw = std::find(writable.begin(), writable.end(), field) != writable.end();
    lines.push_back("  field " + field + (rw ? " rw" : " r"));
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) out << l << "\n";
  lua_pop(L, 1);
  return out.str();
}

std::string describeGlobal(lua_State* L, const std::string& name) {
  lua_getglobal(L, name.c_str());
  std::ostringstream out;
  out << "const " << name << " = ";
  if (lua_type(L, -1) == LUA_TNUMBER)
    out << lua_tonumber(L, -1);
  else
    out << "missing";
  lua_pop(L, 1);
  return out.str() + "\n";
}

// A global function of the modules.
std::string describeGlobalFunction(lua_State* L, const std::string& name) {
  lua_getglobal(L, name.c_str());
  std::string line = "function " + name + (lua_iscfunction(L, -1) ? "" : " missing");
  lua_pop(L, 1);
  return line + "\n";
}

// A global variable of the modules: an accessor the runtime keeps in the
// global table itself, r or rw as for fields.
std::string describeGlobalVariable(lua_State* L, const std::string& name) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  int globals = lua_gettop(L);
  std::vector<std::string> readable = keysOf(L, globals, ".get");
  std::vector<std::string> writable = keysOf(L, globals, ".set");
  lua_pop(L, 1);
  if (std::find(readable.begin(), readable.end(), name) == readable.end())
    return "variable " + name + " missing\n";
  bool rw = std::find(writable.begin(), writable.end(), name) != writable.end();
  return "variable " + name + (rw ? " rw" : " r") + "\n";
}

class BindingSurface : public zeltest::AfterStartTest {};

TEST_F(BindingSurface, TheThreeModulesMatchTheirGoldenDescription) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);

  std::ifstream in(std::string(ZEL_TEST_SOURCE_DIR) + "/tests/client/Bindings/golden/surface.txt");
  ASSERT_TRUE(in) << "no golden description";
  std::stringstream golden;
  golden << in.rdbuf();
  // The golden description names what it describes: every class line and
  // every global constant line is looked up again in the running state. A
  // class's members, listed in their registration order, are compared in
  // name order, as the running state describes them.
  std::string expected, actual, line;
  std::vector<std::string> members;
  auto closeClass = [&] {
    std::sort(members.begin(), members.end());
    for (const std::string& m : members) expected += m + "\n";
    members.clear();
  };
  std::istringstream lines(golden.str());
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("  ", 0) == 0) {
      members.push_back(line);
      continue;
    }
    closeClass();
    expected += line + "\n";
    if (line.rfind("class ", 0) == 0) {
      std::string name = line.substr(6, line.find(' ', 6) - 6);
      actual += describeClass(L, name);
    } else if (line.rfind("const ", 0) == 0) {
      actual += describeGlobal(L, line.substr(6, line.find(' ', 6) - 6));
    } else if (line.rfind("function ", 0) == 0) {
      actual += describeGlobalFunction(L, line.substr(9, line.find(' ', 9) - 9));
    } else if (line.rfind("variable ", 0) == 0) {
      actual += describeGlobalVariable(L, line.substr(9, line.find(' ', 9) - 9));
    }
  }
  closeClass();
  EXPECT_EQ(expected, actual);
  if (expected != actual) {
    const std::string written = ::testing::TempDir() + "binding-surface.actual";
    std::ofstream(written) << actual;
    ADD_FAILURE() << "the running surface is in " << written;
  }
}

// The protocol module's classes that the other three modules name as
// arguments, results and fields: after the start each is a class (its Lua
// name the type name with the template's marks made underscores), with the
// collector where a module hands out copies, and with the fields that the
// look-ups and formulas read.
TEST_F(BindingSurface, TheProtocolClassesTheOtherModulesNameAreClasses) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  struct Case {
    const char* type;
    std::vector<const char*> fields;
    bool collects;
  };
  const Case cases[] = {
      {"TGeneral", {}, false},
      {"TGeneralLvl", {"iExp"}, false},
      {"TEquip", {}, false},
      {"TEquipLvl", {"iLvl"}, false},
      {"TSkill", {"iGroup", "iLevel", "iSkillExp", "iFinalSkill"}, false},
      {"TSkillItem", {"iSkillExp"}, false},
      {"TSoul", {}, false},
      {"TQuality", {}, false},
      {"TLevel", {}, false},
      {"TNPC", {}, false},
      {"TQuest", {}, false},
      {"TRank", {"iID", "iGenExp", "iEquipExp"}, false},
      {"TDropBox", {}, false},
      {"TVIP", {}, false},
      {"TItem", {}, false},
      {"TBossSkill", {}, false},
      {"TBossSkillLvl", {}, false},
      {"TDestiny", {}, false},
      {"TBuff", {}, false},
      {"TCurrency", {}, false},
      {"TDevelop", {}, false},
      {"TErrorInfo", {}, false},
      {"TGlobalVariable", {}, false},
      {"TPVPPeriodReward", {}, false},
      {"TGameHeroInfo", {"iID"}, true},
      {"TEquipmentInfo", {"iID"}, true},
      {"TGameSkill", {"iID"}, true},
      {"TCustSkill", {}, true},
      {"TBigGapPVEInfo", {}, true},
      {"TCustomHeroInfo", {"mapCustSkill"}, true},
      {"TRewardBag", {"mapCurrency"}, true},
      {"TUserItemInfo", {}, true},
      {"TUserHeroSoul", {}, true},
      {"TActivityMsg", {"sImage", "sTitle", "sDesc", "sExpand", "iWeight"}, true},
      {"TBattlePos", {"nRow", "nCol"}, true},
      {"TUserBattle",
       {"stPos", "iUserHeroID", "iUserArmyID", "iUserDefenceID", "iUserSkillID", "iUserSpecialID"},
       true},
      {"TPVEMonsterInfo", {"iChapterID", "iStageID"}, true},
      {"TShopGoodsInfo",
       {"iMallID", "iGoodsType", "iGoods", "sName", "iCurryType", "iPrice", "iDisPrice", "sDesc",
        "iLeftCanBuySecs", "iLimiteVipLev", "iNum", "stMallItemCfgInfo"},
       true},
      {"TMiniPVPPeriodReward", {"iGoodsType", "iGoodsID", "iNum", "sDesc", "iTimeStamp"}, true},
      {"TAutoIncreaseGoods",
       {"iMilitaryOrders", "iMilitaryOrdersUpdateTime", "iMilitaryOrderAddTime", "iForage",
        "iForageUpdateTime", "iForageAddTime", "iServerTimeStamp"},
       true},
      {"TLoginReward", {}, true},
      {"TVipDynamicInfo", {}, true},
      {"TExInfo", {}, true},
      {"TGoodsReward", {}, true},
      {"TGoodsBriefInfo", {}, true},
      {"TShopGainSageInfo", {}, true},
      {"TItemBriefCfgInfo", {}, true},
      {"TGainShowedHeroInfo", {}, true},
      {"TFightSequence", {}, true},
      {"TFriendInfo", {}, true},
      {"TPVPRankInfoClient", {}, true},
      {"TIndexPageInfo", {}, false},
      {"TTDSpecialRewardPageInfo", {}, false},
      {"TYDSpecialRewardPageInfo", {}, false},
      {"TBloodyBattleChapterPage", {}, false},
      {"TGetGovAffairDispatchRsp", {}, false},
      {"TSendGeneralToGovAffairDispatchRsp", {}, false},
      {"TGovAffairDispatchGainRsp", {}, false},
      {"TGovAffairDispatchUnlockRsp", {}, false},
      {"vector<TGameSkill>", {}, true},
      {"vector<TGameHeroInfo>", {}, true},
      {"vector<TEquipmentInfo>", {}, true},
      {"vector<TUserItemInfo>", {}, true},
      {"vector<TUserHeroSoul>", {}, true},
      {"vector<TUserBattle>", {}, true},
      {"vector<TShopGoodsInfo>", {}, true},
      {"vector<TMiniPVPPeriodReward>", {}, true},
      {"vector<TPVPRankInfoClient>", {}, true},
      {"vector<TFriendInfo>", {}, true},
      {"vector<TUserCurrencyInfo>", {}, true},
      {"vector<TGiftInboxInfo>", {}, true},
      {"vector<TActivityMsg>", {}, true},
      {"vector<TShopGainSageInfo>", {}, true},
      {"vector<TGoodsBriefInfo>", {}, true},
  };
  for (const Case& c : cases) {
    std::string luaName = c.type;
    for (char& ch : luaName)
      if (ch == '<' || ch == '>' || ch == ',' || ch == '*') ch = '_';
    SCOPED_TRACE(luaName);
    lua_getglobal(L, luaName.c_str());
    ASSERT_TRUE(lua_istable(L, -1));
    int cls = lua_gettop(L);
    EXPECT_EQ(c.type, typeNameOf(L, cls));
    lua_pushliteral(L, ".collector");
    lua_rawget(L, cls);
    // A class the modules only pass by pointer may collect or not.
    if (c.collects) {
      EXPECT_FALSE(lua_isnil(L, -1));
    }
    lua_pop(L, 1);
    std::vector<std::string> readable = keysOf(L, cls, ".get");
    for (const char* field : c.fields) {
      EXPECT_NE(std::find(readable.begin(), readable.end(), field), readable.end()) << field;
    }
    lua_pop(L, 1);
  }
  // The fate kinds that LordModel:hasDestiny takes.
  EXPECT_EQ("const E_DESTINY_TYPE_GENERAL = 0\n", describeGlobal(L, "E_DESTINY_TYPE_GENERAL"));
  EXPECT_EQ("const E_DESTINY_TYPE_EQUIP = 1\n", describeGlobal(L, "E_DESTINY_TYPE_EQUIP"));
  EXPECT_EQ("const E_DESTINY_TYPE_SKILL = 2\n", describeGlobal(L, "E_DESTINY_TYPE_SKILL"));
}

}  // namespace
