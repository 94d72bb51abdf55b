// The protocol binding module against scripts: classes and their entries,
// the number, string and structure accessors, views of members and their
// owners, and the list classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Protocol/BloodyBattleComm.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ShopSvrClientProto.h"
#include "client/Protocol/VKFriendBean.h"
#include "client/Scene/DBSearcher/GameDBConfigProto.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lualib.h"
#include "tests/client/Script/BindingTest.h"
#include "tolua++.h"

namespace {

using GameSvrClientProto::TBattlePos;
using GameSvrClientProto::TFightHurt;
using GameSvrClientProto::TFightSequence;

class ProtocolBindingTest : public zeltest::BindingTest {
 protected:
  ProtocolBindingTest() { EXPECT_EQ(1, tolua_VarnokProtocol_open(L)); }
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
  const Faulty cases[] = {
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
  expectErrors(cases);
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

// Under ASan: a view never reads freed memory; it keeps its owner alive,
// also when the owner is a passing copy read out of a list.
TEST_F(ProtocolBindingTest, AViewKeepsItsOwnerAlive) {
  ASSERT_EQ(
      "",
      run("local t = TFightTurn() t.stPos.nRow = 3 local h = TFightHurt() h.iDamage = 8"
          " t.vecFightHurt:push_back(h) pos = t.stPos hurts = t.vecFightHurt t = nil"
          " local f = TFightSequence() local r = TRound() r.vecFightTurns:push_back(TFightTurn()) "
          "f.vecRounds:push_back(r)"
          " turns = f.vecRounds[0].vecFightTurns deep = f.vecRounds[0].vecFightTurns[0].stMainPos f = nil"));
  collect();
  EXPECT_EQ(3, number("pos.nRow"));
  EXPECT_EQ(8, number("hurts[0].iDamage"));
  EXPECT_EQ(1, number("turns:size()"));
  EXPECT_EQ("", run("deep.nCol = 4"));
  EXPECT_EQ(4, number("deep.nCol"));
  EXPECT_EQ(3, number("(function() local o = TFightHurt() o.stPos = pos return o.stPos.nRow end)()"));
  // Once the views go, so do their owners (LSan sees no leak).
  EXPECT_EQ("", run("pos, hurts, turns, deep = nil, nil, nil, nil"));
  collect();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(0, number("TFightTurn().stPos.nRow"));
}

TEST_F(ProtocolBindingTest, ListsCopyTheirElementsInAndLendThemOut) {
  ASSERT_EQ("", run("v = vector_TRound_() r = TRound() r.bRoundID = 2 v:push_back(r) r.bRoundID = 3"));
  EXPECT_EQ(1, number("v:size()"));
  EXPECT_EQ("false", text("tostring(v:empty())"));
  EXPECT_EQ(2, number("v[0].bRoundID"));
  EXPECT_EQ("true", text("tostring(rawequal(v[0], v[0]))"));  // one element, one box
  EXPECT_EQ("", run("local e = v[0] e.bRoundID = 5"));
  EXPECT_EQ(5, number("v[0].bRoundID"));
  EXPECT_EQ("", run("local e = TRound() e.bRoundID = 7 v[0] = e e.bRoundID = 1"));
  EXPECT_EQ(7, number("v[0].bRoundID"));
  ASSERT_EQ("", run("r.bRoundID = 8 v:push_back(r)"));
  EXPECT_EQ(8, number("v[1.9].bRoundID"));
  EXPECT_EQ(7, number("v[-1].bRoundID"));
  EXPECT_EQ(7, number("v[-0.5].bRoundID"));
  const Faulty cases[] = {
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
  expectErrors(cases);
  EXPECT_EQ(2, number("v:size()"));
  EXPECT_EQ("", run("v:clear()"));
  EXPECT_EQ(0, number("v:size()"));
  EXPECT_EQ("", run("local m = vector_TRound_:new() m:push_back(TRound()) m:delete()"));
}

// A borrowed element belongs to its list: the collector never frees it,
// and a script can neither own nor delete it (ASan and LSan watch).
TEST_F(ProtocolBindingTest, BorrowedElementsAreNeverFreedByTheScript) {
  ASSERT_EQ("", run("v = vector_TRound_() local r = TRound() local t = TFightTurn() "
                    "t.vecFightHurt:push_back(TFightHurt())"
                    " r.vecFightTurns:push_back(t) v:push_back(r)"));
  EXPECT_EQ("TRound", text("tolua.type(v[0])"));
  EXPECT_EQ(
      1, number("(function() local n = 0 for i = 1, 500 do n = v[0].vecFightTurns[0].vecFightHurt:size() end"
                " return n end)()"));
  const Faulty cases[] = {
      {"e = v[0] tolua.takeownership(e)", "cannot be taken into the script's ownership"},
      {"tolua.takeownership(v[0].vecFightTurns)", "cannot be taken into the script's ownership"},
      {"tolua.setpeer(v[0], {})", "cannot change its peer"},
  };
  expectErrors(cases);
  EXPECT_EQ("nil", text("tostring(tolua.getpeer(v[0]))"));
  EXPECT_EQ("", run("e = nil"));
  collect();
  // Nothing is registered for collection at the null address word every
  // borrowed box has.
  lua_getfield(L, LUA_REGISTRYINDEX, "tolua_gc");
  lua_pushlightuserdata(L, nullptr);
  lua_rawget(L, -2);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 2);
  EXPECT_EQ(0, number("v[0].bRoundID"));
  EXPECT_EQ(1, number("v[0].vecFightTurns[0].vecFightHurt:size()"));
  // A plain object still goes to the script, and its delete clears its
  // box: the collector does not delete it again.
  EXPECT_EQ("",
            run("own = vector_TRound_:new() tolua.takeownership(own) own:push_back(TRound()) own:delete()"));
  EXPECT_NE(std::string::npos, run("return own:size()").find("invalid 'self' in function 'size'"));
  EXPECT_EQ("", run("own = nil"));
  collect();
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

TEST_F(ProtocolBindingTest, ConstantsAreGlobalNumbers) {
  struct Case {
    const char* name;
    double value;
  } cases[] = {
      {"E_SVR_RET_SUCC", 0},
      {"E_PROF_NONE", -1},
      {"E_GOODS_TYPE_ITEM_MAX", 79999},
      {"E_GM_SPECIAL_ITEM_VIP_ID", 90000},
      {"E_PROP_DEFENSE_BROKEN_BASE", 1050002},
      {"E_SHOP_LABLE_VIP", 2},
      {"E_SHOP_LABLE_PVP", 4},
      {"E_BLOODY_BATTLE_TDREWARD_TYPE_HP", 2},
      {"E_BLOODY_BATTLE_TDREWARD_TYPE_GOODS", 10},
      {"E_REWARD_POS_1", 0},
      {"E_GLOBAL_INDEX_TERRITORY_FRIEND_GUARD_LVL", 63},
      {"E_GLOBAL_INDEX_GENERAL_THRESHOLD", 90},
      {"C2S_MSG_ID_GAME_LOGIN", msg::GameLogin::kId},
      {"C2S_MSG_ID_GAME_PVE", msg::PveFight::kId},
      {"C2S_MSG_ID_GAME_GET_ACCUMULATE_RECEIVE", msg::AccumulateReceive::kId},
      {"C2S_MSG_ID_GAME_GET_GOV_AFFAIR_INFO", msg::GovAffairInfo::kId},
      {"E_SVR_NOTIFY_MULTILOGIN", 1},
      {"E_SVR_NOTIFY_ACTION_LOGIN", 1},
      {"E_NEWUSER_INIT", 10},
      {"E_TORVEN_ENVIRONMENT_STATUS_TEST", 1},
      {"E_WASH_INGOT", 1},
      {"E_S_G_CHART_NOT_OPEN", 3},
      {"E_F_OPP_SIDE", 1},
      {"E_SKIP_TIME_THIRD_ROUND", 3},
      {"VK_FRIEND_MSG_ID_DELETE_FRIEND", msg::DeleteFriend::kId},
      {"VK_FRIEND_RET_USER_NOT_IN_FRIEND", 10055},
      {"VK_FRIEND_RET_GET_LUMO_FRIEND_FAILED", 10101},
      {"E_FRIEND_TYPE_LUMO", 1},
  };
  for (const Case& c : cases) {
    lua_getglobal(L, c.name);
    EXPECT_TRUE(lua_type(L, -1) == LUA_TNUMBER) << c.name;
    EXPECT_EQ(c.value, lua_tonumber(L, -1)) << c.name;
    lua_pop(L, 1);
  }
  for (const char* absent : {"C2S_MSG_ID_GAME_18042", "E_SHOP_LABLE_3"}) {
    lua_getglobal(L, absent);
    EXPECT_TRUE(lua_isnil(L, -1)) << absent;
    lua_pop(L, 1);
  }
  // Only E_PROF_NONE is negative, and every value is whole.
  EXPECT_EQ("E_PROF_NONE",
            text("(function() local n = {} for k, v in pairs(_G) do"
                 " if type(v) == 'number' and k:match('^[A-Z][A-Z0-9_]*$') and k ~= '_VERSION' then"
                 " assert(v == math.floor(v), k) if v < 0 then n[#n + 1] = k end end end"
                 " return table.concat(n, ' ') end)()"));
}

// A login reply as the server sends it after 18001: a lord, three heroes
// on the formation, items and souls.
GameSvrClientProto::TGameLoginUserInfo demoLoginReply() {
  GameSvrClientProto::TGameLoginUserInfo u;
  u.iUin = 3000000001u;
  u.iZoneId = 7;
  u.sName = "\xD5\xC5\xC8\xFD";  // GBK name
  u.iLevel = 12;
  u.iVIPLevel = 2;
  u.stAutoIncreaseGoods.iForage = 300;
  for (int i = 0; i < 3; ++i) {
    GameSvrClientProto::TGameHeroInfo hero;
    hero.iID = 100 + i;
    hero.iHeroID = 5000 + i;
    hero.iLevel = 10 + i;
    hero.stBattlePos.nRow = static_cast<short>(i);
    hero.stBattlePos.nCol = static_cast<short>(2 - i);
    u.vecGameHerosInfo.push_back(hero);
    GameSvrClientProto::TUserBattle cell;
    cell.stPos = hero.stBattlePos;
    cell.iUserHeroID = hero.iID;
    u.vecUserBattle.push_back(cell);
  }
  for (int i = 0; i < 4; ++i) {
    GameSvrClientProto::TUserItemInfo item;
    item.iItemID = 900 + i;
    item.iCount = i * 5;
    u.vecItemInfo.push_back(item);
  }
  GameSvrClientProto::TUserHeroSoul soul;
  soul.iSoulID = 61;
  soul.iCount = 9;
  u.vecSoul.push_back(soul);
  u.stCustomHeroInfo.sFateId = "1,2";
  u.stCustomHeroInfo.mapCustSkill[3].iCustSkillLevel = 4;
  u.vecMChoosedName = {"a", "b"};
  u.stLoginReward.nSecondDayFlag = -1;
  u.iPrestigeCount = 4000000000u;
  return u;
}

TEST_F(ProtocolBindingTest, AScriptReadsTheLoginReplyWhole) {
  GameSvrClientProto::TGameLoginUserInfo user = demoLoginReply();
  give("user", &user, "TGameLoginUserInfo");
  ASSERT_EQ("",
            run("local t = {}\n"
                "local function add(x) t[#t + 1] = tostring(x) end\n"
                "add(user.iUin) add(user.iZoneId) add(user.sName) add(user.iLevel) add(user.iVIPLevel)\n"
                "add(user.stAutoIncreaseGoods.iForage) add(user.iPrestigeCount) "
                "add(user.stLoginReward.nSecondDayFlag)\n"
                "local heroes = user.vecGameHerosInfo\n"
                "for i = 0, heroes:size() - 1 do local h = heroes[i]\n"
                "  add(h.iID .. ':' .. h.iHeroID .. ':' .. h.iLevel .. '@' .. h.stBattlePos.nRow .. ',' .. "
                "h.stBattlePos.nCol) end\n"
                "local cells = user.vecUserBattle\n"
                "for i = 0, cells:size() - 1 do add(cells[i].iUserHeroID .. '@' .. cells[i].stPos.nRow) end\n"
                "for i = 0, user.vecItemInfo:size() - 1 do local it = user.vecItemInfo[i] add(it.iItemID .. "
                "'x' .. it.iCount) end\n"
                "add(user.vecSoul[0].iSoulID .. 'x' .. user.vecSoul[0].iCount)\n"
                "add(user.stCustomHeroInfo.sFateId) add(tolua.type(user.stCustomHeroInfo.mapCustSkill))\n"
                "add(user.vecMChoosedName:size() .. user.vecMChoosedName[1]) "
                "add(tolua.type(user.vecLuaStatusInfo))\n"
                "result = table.concat(t, ' ')"));
  EXPECT_EQ(
      "3000000001 7 \xD5\xC5\xC8\xFD 12 2 300 4000000000 -1 100:5000:10@0,2 101:5001:11@1,1 102:5002:12@2,0 "
      "100@0 101@1 102@2 900x0 901x5 902x10 903x15 61x9 1,2 map<int,TCustSkill> 2b vector<TLuaStatusInfo>",
      text("result"));
}

TEST_F(ProtocolBindingTest, GameMessagesStartAtTheirDefaults) {
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"TBattlePos().nRow .. TBattlePos().nCol", "00"},
      {"(function() local m = TActivityMsg() return '[' .. m.sImage .. m.sTitle .. m.sDesc .. m.sExpand .. "
       "']' .. m.iWeight end)()",
       "[]0"},
      {"(function() local b = TRewardBag() return b.vecItem:size() + b.vecEquip:size() + "
       "b.vecGeneral:size() + b.vecSkill:size() + b.vecSoul:size() end)()",
       "0"},
      {"(function() local g = TShopGoodsInfo() local c = g.stMallItemCfgInfo return g.iPrice .. g.iNum .. "
       "'[' .. "
       "g.sName .. g.sDesc .. c.sName .. c.sDesc .. ']' .. c.iQuality .. c.iMaxNum end)()",
       "00[]00"},
      {"tolua.type(TRewardBag().mapCurrency)", "map<int,int>"},
      {"tolua.type(TGainShowedHeroInfo().vecGoldGainedHeroIds)", "vector<int>"},
      {"tolua.type(TBigGapPVEInfo().mapPVEMonsterInfo)", "map<int,TPVEMonsterInfo>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
}

TEST_F(ProtocolBindingTest, GameMessageMembersRefuseWhatIsNotTheirType) {
  GameSvrClientProto::TGovAffairDispatchGainRsp gain;
  GameSvrClientProto::TGetGovAffairDispatchRsp get;
  GameSvrClientProto::TSendGeneralToGovAffairDispatchRsp send;
  GameSvrClientProto::TGovAffairDispatchUnlockRsp unlock;
  for (auto* list :
       {&gain.vecAffairSlotInfo, &get.vecAffairSlotInfo, &send.vecAffairSlotInfo, &unlock.vecAffairSlotInfo})
    list->resize(2);
  give("gain", &gain, "TGovAffairDispatchGainRsp");
  give("get", &get, "TGetGovAffairDispatchRsp");
  give("send", &send, "TSendGeneralToGovAffairDispatchRsp");
  give("unlock", &unlock, "TGovAffairDispatchUnlockRsp");
  ASSERT_EQ("", run("bag = TRewardBag() bag.vecItem:push_back(TUserItemInfo())"));
  const char* faulty[] = {
      "bag.vecItem = nil",
      "bag.vecItem = bag.vecSoul",
      "TShopGoodsInfo().stMallItemCfgInfo = TItemBriefCfgInfo()",
      "gain.vecAffairSlotInfo = nil",
      "get.vecAffairSlotInfo = nil",
      "send.vecAffairSlotInfo = nil",
      "unlock.vecAffairSlotInfo = nil",
  };
  for (const char* code : faulty)
    EXPECT_NE(std::string::npos, run(code).find("invalid type in variable assignment.")) << code;
  EXPECT_EQ(1, number("bag.vecItem:size()"));
  for (auto* list :
       {&gain.vecAffairSlotInfo, &get.vecAffairSlotInfo, &send.vecAffairSlotInfo, &unlock.vecAffairSlotInfo})
    EXPECT_EQ(2u, list->size());
  for (const char* cls : {"TGameLoginUserInfo", "TSendGeneralToGovAffairDispatchReq",
                          "TGovAffairDispatchGainReq", "TGovAffairDispatchUnlockReq", "TPVPRankInfoClient"})
    EXPECT_NE(std::string::npos, run(std::string(cls) + ":new()").find("attempt to call method 'new'"))
        << cls;
  EXPECT_NE(std::string::npos, run("TBattlePos:new(1)").find("error in function 'new'."));
}

TEST_F(ProtocolBindingTest, AssigningAMemberStructureCopiesAllOfItAndKeepsViews) {
  GameSvrClientProto::TGameConfig from, to;
  from.stNewerGuideData.iKeyNodeId = 4;
  from.stNewerGuideData.vecExtraGuideNode = {7, 8};
  give("from", &from, "TGameConfig");
  give("to", &to, "TGameConfig");
  EXPECT_EQ("", run("to.stNewerGuideData = from.stNewerGuideData"));
  EXPECT_EQ(4, to.stNewerGuideData.iKeyNodeId);
  EXPECT_EQ((std::vector<int>{7, 8}), to.stNewerGuideData.vecExtraGuideNode);  // unseen by scripts, copied

  ASSERT_EQ(
      "", run("local a, b = TGameSkill(), TGameSkill() a.stBattlePos.nRow = 2 b.stBattlePos = a.stBattlePos"
              " a.stBattlePos.nRow = 5 copied = b.stBattlePos.nRow"
              " hero = TGameHeroInfo() kept = hero.stBattlePos kept.nCol = 3 hero_col = hero.stBattlePos.nCol"
              " local other = TBattlePos() other.nRow = 6 hero.stBattlePos = other kept_row = kept.nRow"));
  EXPECT_EQ(2, number("copied"));
  EXPECT_EQ(3, number("hero_col"));
  EXPECT_EQ(6, number("kept_row"));

  GameSvrClientProto::TGovAffairDispatchGainRsp gain;
  give("gain", &gain, "TGovAffairDispatchGainRsp");
  EXPECT_EQ("", run("gain.stGeneral.iLevel = 30"));
  EXPECT_EQ(30, gain.stGeneral.iLevel);

  GameSvrClientProto::TPVPRankInfo rankA, rankB;
  rankA.vecEnemy = {1u, 4000000000u};
  give("ra", &rankA, "TPVPRankInfo");
  give("rb", &rankB, "TPVPRankInfo");
  EXPECT_EQ("", run("rb.vecEnemy = ra.vecEnemy"));
  EXPECT_EQ(rankA.vecEnemy, rankB.vecEnemy);
  EXPECT_NE("", run("return ra.vecEnemy:size()"));  // no operations on this list

  EXPECT_EQ(
      4294967295.0,
      number(
          "(function() local n = TFriendFightNotify() n.iFriendUin = 4294967295 return n.iFriendUin end)()"));
}

// A fight as the server computes it: two rounds, each turn with its hurts.
TFightSequence fixtureFight() {
  TFightSequence fight;
  fight.iWeather = 2;
  fight.iWin = 1;
  for (int side = 0; side < 2; ++side) {
    GameSvrClientProto::TFightPlayerBase player;
    player.iHeroID = 70 + side;
    player.iSoliderNum = 1000 * (side + 1);
    player.iBeautyID = 5;  // not shown to scripts, still copied
    (side ? fight.vecEnemyFightPlayers : fight.vecMeFightPlayers).push_back(player);
  }
  for (int r = 0; r < 2; ++r) {
    GameSvrClientProto::TRound round;
    round.bRoundID = static_cast<char>(r + 1);
    for (int t = 0; t < 2; ++t) {
      GameSvrClientProto::TFightTurn turn;
      turn.iAttackSide = t;
      turn.iSkillID = 10 * r + t;
      turn.stMainPos.nRow = static_cast<short>(t);
      for (int h = 0; h <= t; ++h) {
        GameSvrClientProto::TFightHurt hurt;
        hurt.iHeroID = 70 + (1 - t);
        hurt.iDamage = 100 * r + 10 * t + h;
        hurt.bFlag = static_cast<short>(h ? -1 : 1);
        turn.vecFightHurt.push_back(hurt);
      }
      round.vecFightTurns.push_back(turn);
    }
    fight.vecRounds.push_back(round);
  }
  return fight;
}

TEST_F(ProtocolBindingTest, AScriptWalksAFightsRoundsTurnsAndHurts) {
  TFightSequence fight = fixtureFight();
  give("fight", &fight, "TFightSequence");
  ASSERT_EQ(
      "",
      run("local t = {}\n"
          "t[#t + 1] = fight.iWeather .. '/' .. fight.iWin .. '/' .. fight.vecMeFightPlayers[0].iSoliderNum "
          ".. '/'"
          "  .. fight.vecEnemyFightPlayers[0].iHeroID\n"
          "local rounds = fight.vecRounds\n"
          "for r = 0, rounds:size() - 1 do local round = rounds[r]\n"
          "  t[#t + 1] = 'R' .. round.bRoundID\n"
          "  for i = 0, round.vecFightTurns:size() - 1 do local turn = round.vecFightTurns[i]\n"
          "    t[#t + 1] = 'T' .. turn.iAttackSide .. ':' .. turn.iSkillID .. '@' .. turn.stMainPos.nRow\n"
          "    for h = 0, turn.vecFightHurt:size() - 1 do local hurt = turn.vecFightHurt[h]\n"
          "      t[#t + 1] = hurt.iHeroID .. '-' .. hurt.iDamage .. '(' .. hurt.bFlag .. ')' end end end\n"
          "result = table.concat(t, ' ')"));
  EXPECT_EQ(
      "2/1/1000/71 R1 T0:0@0 71-0(1) T1:1@1 70-10(1) 70-11(-1) R2 T0:10@0 71-100(1) T1:11@1 70-110(1) "
      "70-111(-1)",
      text("result"));
  // Copies of players carry what scripts cannot see.
  EXPECT_EQ("", run("fight.vecMeFightPlayers[0] = fight.vecEnemyFightPlayers[0]"));
  EXPECT_EQ(5, fight.vecMeFightPlayers[0].iBeautyID);
  EXPECT_EQ(71, fight.vecMeFightPlayers[0].iHeroID);
}

TEST_F(ProtocolBindingTest, FightPartsCopyOutAndStoreBack) {
  ASSERT_EQ(
      "",
      run("f = TFightSequence() r = TRound() r.vecFightTurns:push_back(TFightTurn()) f.vecRounds:push_back(r)"
          " r.bRoundID = 9"));
  EXPECT_EQ(0, number("f.vecRounds[0].bRoundID"));
  EXPECT_EQ(1, number("f.vecRounds[0].vecFightTurns:size()"));
  EXPECT_EQ("", run("local c = f.vecRounds[0] c.bRoundID = 5"));
  EXPECT_EQ(5, number("f.vecRounds[0].bRoundID"));
  EXPECT_EQ("", run("local c = TRound() c.bRoundID = 6 f.vecRounds[0] = c"));
  EXPECT_EQ(6, number("f.vecRounds[0].bRoundID"));
  EXPECT_EQ(0, number("f.vecRounds[0].vecFightTurns:size()"));
  EXPECT_EQ("", run("f.vecMeFightPlayers = vector_TFightPlayerBase_()"));
  EXPECT_EQ(0, number("f.vecEnemyFightPlayers:size() + f.vecMeFightPlayers:size()"));
  EXPECT_EQ(-25536, number("(function() local h = TFightHurt() h.bFlag = 40000 return h.bFlag end)()"));
  EXPECT_EQ(4,
            number("(function() local t = TFightTurn() t.stMainPos.nRow = 4 return t.stMainPos.nRow end)()"));
  EXPECT_EQ(7, number("(function() local p = TRoundPlayerHP() p.iSoliderNum = 7 return p.iSoliderNum + "
                      "p.stPos.nRow end)()"));
  EXPECT_NE(std::string::npos,
            run("TFightHurt().stPos = TFightTurn()").find("invalid type in variable assignment."));
  EXPECT_NE(std::string::npos, run("f.vecRounds = nil").find("invalid type in variable assignment."));
  EXPECT_NE(std::string::npos, run("return f.vecRounds.size()").find("error in function 'size'."));
  EXPECT_EQ(0, number("TGoodsReward().vecItem:size() + TGoodsReward().vecSoul:size()"));
}

// A borrowed element or member finds its object again on every use: it
// follows its list when the list grows (under ASan: no read of the freed
// buffer), raises a clear error once its element is gone, and keeps the
// list it came from alive.
TEST_F(ProtocolBindingTest, BorrowedElementsFollowTheirListAndFailCleanlyOnceGone) {
  TFightSequence fight;
  fight.vecRounds.resize(1);
  fight.vecRounds[0].vecFightTurns.resize(1);
  give("fight", &fight, "TFightSequence");
  ASSERT_EQ("", run("round = fight.vecRounds[0] turns = round.vecFightTurns turn = turns[0]"
                    " pos = turn.stMainPos hurts = turn.vecFightHurt"
                    " for i = 1, 200 do fight.vecRounds:push_back(TRound()) turns:push_back(TFightTurn()) end"
                    " round.bRoundID = 4 turn.iSkillID = 8 pos.nRow = 3 hurts:push_back(TFightHurt())"
                    " hurts[0].iDamage = 12"));
  ASSERT_EQ(201u, fight.vecRounds.size());
  ASSERT_EQ(201u, fight.vecRounds[0].vecFightTurns.size());
  EXPECT_EQ(4, fight.vecRounds[0].bRoundID);
  EXPECT_EQ(8, fight.vecRounds[0].vecFightTurns[0].iSkillID);
  EXPECT_EQ(3, fight.vecRounds[0].vecFightTurns[0].stMainPos.nRow);
  ASSERT_EQ(1u, fight.vecRounds[0].vecFightTurns[0].vecFightHurt.size());
  EXPECT_EQ(12, fight.vecRounds[0].vecFightTurns[0].vecFightHurt[0].iDamage);
  // An element pushed onto its own list is copied before the list grows.
  EXPECT_EQ("", run("fight.vecRounds:push_back(fight.vecRounds[0])"));
  EXPECT_EQ(4, fight.vecRounds.back().bRoundID);
  EXPECT_EQ(201u, fight.vecRounds.back().vecFightTurns.size());
  EXPECT_EQ("", run("fight.vecRounds[0].vecFightTurns:clear() last = fight.vecRounds[201]"));
  const Faulty gone[] = {
      {"return turn.iSkillID", "list element 0 is gone (its list holds 0 now)"},
      {"pos.nRow = 1", "list element 0 is gone (its list holds 0 now)"},
      {"return hurts:size()", "list element 0 is gone (its list holds 0 now)"},
      {"return turn.vecFightHurt", "list element 0 is gone (its list holds 0 now)"},
      {"fight.vecRounds:pop_back() return last.bRoundID",
       "list element 201 is gone (its list holds 201 now)"},
      {"fight.vecRounds:push_back(last)", "list element 201 is gone"},
      {"round.note = 1", "takes no fields of its own (field 'note')"},
      // Boxes that lent nothing yet share the table that holds them.
      {"fight.vecRounds[1].note = 1", "takes no fields of its own (field 'note')"},
      {"fight.vecRounds[2].vecFightTurns.note = 1", "takes no fields of its own (field 'note')"},
  };
  expectErrors(gone);
  EXPECT_EQ("nilnil", text("tostring(fight.vecRounds[1].note) .. tostring(fight.vecRounds[2].note)"));
  EXPECT_EQ(0, number("turns:size()"));
  EXPECT_EQ(4, number("round.bRoundID"));
  EXPECT_EQ("nil", text("tostring(round.note)"));
  EXPECT_EQ("", run("round, turns, turn, pos, hurts, last = nil"));

  // The script's own list lives while an element of it does; once the
  // script deletes it, what was borrowed from it says so.
  ASSERT_EQ(
      "", run("local v = vector_TRound_() local r = TRound() r.bRoundID = 6 v:push_back(r)"
              " kept = v[0].vecFightTurns owned = vector_TRound_:new() owned:push_back(r)"
              " early = owned[0] early.vecFightTurns:push_back(TFightTurn()) deep = early.vecFightTurns[0]"));
  collect();
  EXPECT_EQ(0, number("kept:size()"));
  EXPECT_EQ("", run("kept:push_back(TFightTurn())"));
  EXPECT_EQ(1, number("kept:size()"));
  EXPECT_EQ(6, number("early.bRoundID"));
  EXPECT_EQ("", run("owned:delete()"));
  const Faulty deleted[] = {
      {"return early.bRoundID", "the object this list element was read from is gone"},
      {"deep.iSkillID = 2", "the object this list element was read from is gone"},
      {"return owned:size()", "invalid 'self' in function 'size'"},
  };
  expectErrors(deleted);
  EXPECT_EQ("", run("kept, owned, early, deep = nil"));
  collect();
}

// Borrowed boxes and plain ones of the protocol classes index through the
// fast metamethod, which gives what tolua's own (its first upvalue) gives.
TEST_F(ProtocolBindingTest, TheFastIndexOfRecordsFindsWhatToluasOwnFinds) {
  TFightSequence fight = fixtureFight();
  give("fight", &fight, "TFightSequence");
  lua_pushcfunction(L, [](lua_State* state) {
    if (!lua_getupvalue(state, 1, 1)) lua_pushnil(state);
    return 1;
  });
  lua_setglobal(L, "ownIndex");
  ASSERT_EQ(
      "",
      run("function same(o, k)\n"
          "  local f = getmetatable(o).__index\n"
          "  local own = ownIndex(f)\n"
          "  if type(own) ~= 'function' or own == f then return 'no own index' end\n"
          "  local a, b = f(o, k), own(o, k)\n"
          "  if type(a) == 'userdata' and type(b) == 'userdata' then\n"
          "    return tolua.type(a) == tolua.type(b) end\n"
          "  return rawequal(a, b)\n"
          "end\n"
          "local round = fight.vecRounds[1]\n"
          "cases = {{fight, 'iWeather'}, {fight, 'vecRounds'}, {fight, 'nothing'}, {fight.vecRounds, 0},\n"
          "  {fight.vecRounds, 'size'}, {round, 'bRoundID'}, {round, 'vecFightTurns'}, {round, 7},\n"
          "  {round.vecFightTurns, 1}, {round.vecFightTurns[1], 'stMainPos'}, {round, 'new_local'}}\n"
          "failed = {}\n"
          "for i, c in ipairs(cases) do\n"
          "  local ok, res = pcall(same, c[1], c[2])\n"
          "  if res ~= true then failed[#failed + 1] = i .. ':' .. tostring(c[2]) .. '=' .. tostring(res) "
          "end\n"
          "end\n"
          "failed = table.concat(failed, ' ')"));
  EXPECT_EQ("", text("failed"));
}

// What the fast index could get wrong: a peer value over a field, a method
// found on a base class, a number on a class without element access, an
// accessor or element access reached with a box of another class (also
// right after an access of the right class raised) or an argument that is
// no box at all, and a kept element
// box once the list it came from is rebuilt.
TEST_F(ProtocolBindingTest, TheFastIndexKeepsToluasOrderAndItsSelfTests) {
  TFightSequence fight = fixtureFight();
  give("fight", &fight, "TFightSequence");
  ASSERT_EQ("", run("plain = TFightHurt() plain.iDamage = 5 tolua.setpeer(plain, {iDamage = 'peer'})"
                    " array = ZCArray:create()"
                    " hurts = fight.vecRounds[1].vecFightTurns[1].vecFightHurt kept = hurts[1]"));
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case found[] = {
      {"tostring(plain.iDamage)", "peer"},
      {"tostring(fight.iWeather)", "2"},
      {"type(array:retainCount())", "number"},
      {"tostring(array.retainCount == ZelObject.retainCount)", "true"},
      {"tostring(fight[0])", "nil"},
      {"tostring(kept[0])", "nil"},
      {"tostring(fight['1'])", "nil"},
      {"tostring(hurts[1] == kept)", "true"},
      // A member read the fast way stays that member, also after its
      // class's getter of another member was called directly.
      {"tolua.type(fight.vecRounds[1].vecFightTurns[1].vecFightHurt)", "vector<TFightHurt>"},
      {"tolua.type(TFightTurn['.get'].stMainPos(fight.vecRounds[1].vecFightTurns[1]))", "TBattlePos"},
      {"tolua.type(fight.vecRounds[1].vecFightTurns[1].vecFightHurt)", "vector<TFightHurt>"},
      {"tolua.type(fight.vecRounds[1].vecFightTurns[1].stMainPos)", "TBattlePos"},
      {"tostring(fight.vecRounds[1].vecFightTurns[1].vecFightHurt == hurts)", "true"},
  };
  for (const Case& c : found) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
  const Faulty wrongSelf[] = {
      {"return TFightHurt['.get'].iDamage(fight.vecRounds[1])", "invalid 'self'"},
      {"return TRound['.get'].bRoundID(kept)", "invalid 'self'"},
      {"pcall(function() return hurts[99] end) return TRound['.get'].bRoundID(hurts)", "invalid 'self'"},
      {"pcall(function() return hurts[99] end) return TRound['.get'].bRoundID(kept)", "invalid 'self'"},
      {"return vector_TFightHurt_['.geti'](fight.vecRounds, 0)", "'.geti'"},
      {"return vector_TRound_['.geti'](hurts, 0)", "'.geti'"},
      // A table with a class's metatable is no object of that class.
      {"return array:containsObject(ZCArray)", "'ZelObject' expected"},
      {"return array:containsObject(setmetatable({}, getmetatable(array)))", "'ZelObject' expected"},
      // A record element takes nothing by position: a box that lent nothing
      // shares its list's table of lent boxes, which holds its siblings.
      {"first = hurts[0] kept[0] = 1", "takes no fields of its own (field '0')"},
      {"kept[0] = TFightHurt()", "takes no fields of its own (field '0')"},
      {"local turn = fight.vecRounds[1].vecFightTurns[1] local l = turn.vecFightHurt turn[-1] = 1",
       "takes no fields of its own (field '-1')"},
  };
  expectErrors(wrongSelf);
  EXPECT_EQ("true true", text("tostring(rawequal(hurts[0], first)) .. ' ' .. tostring(hurts[1] == kept)"));
  // The native side rebuilds the list: the kept box reads what now stands
  // at its place, and fails cleanly once there is none.
  auto& list = fight.vecRounds[1].vecFightTurns[1].vecFightHurt;
  std::vector<TFightHurt> rebuilt(list.size());
  for (std::size_t i = 0; i < rebuilt.size(); ++i) rebuilt[i].iDamage = 1000 + static_cast<int>(i);
  list = rebuilt;
  EXPECT_EQ(1001, number("kept.iDamage"));
  EXPECT_EQ(1001, number("hurts[1].iDamage"));
  list.resize(1);
  const Faulty gone[] = {{"return kept.iDamage", "list element 1 is gone (its list holds 1 now)"}};
  expectErrors(gone);
  EXPECT_EQ(1000, number("hurts[0].iDamage"));
  EXPECT_EQ("", run("plain, array, hurts, kept, first = nil"));
  collect();
}

// The fast index reads no peer until a script has put a field of its own in
// one: each way a script can (in a state of its own, after the class was
// read the fast way) is seen at the next read.
TEST(FastIndexPeers, AScriptsOwnPeerFieldIsReadOverTheClassOnceItIsSet) {
  struct Case {
    const char* how;
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"assignment", "h.note = 'mine' return tostring(h.note)", "mine"},
      {"element assignment", "h[3] = 'three' return tostring(h[3])", "three"},
      {"tolua.setpeer", "tolua.setpeer(h, {iDamage = 'peer'}) return tostring(h.iDamage)", "peer"},
      {"debug.setfenv", "debug.setfenv(h, {iDamage = 'env'}) return tostring(h.iDamage)", "env"},
      // The engine's own peer of a box (its members' boxes), reached by a script.
      {"tolua.getpeer", "tolua.getpeer(fight).iWeather = 'mine' return tostring(fight.iWeather)", "mine"},
      {"debug.getfenv", "debug.getfenv(fight).iWeather = 'mine' return tostring(fight.iWeather)", "mine"},
      {"none", "return tostring(fight.iWeather) .. tostring(h.iDamage)", "27"},
  };
  for (const Case& c : cases) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_ZEL_open(L);
    tolua_VarnokProtocol_open(L);
    TFightSequence fight;
    fight.iWeather = 2;
    fight.vecRounds.resize(1);
    tolua_pushusertype(L, &fight, "TFightSequence");
    lua_setglobal(L, "fight");
    const std::string code = std::string(
                                 "h = TFightHurt() h.iDamage = 7 local read = h.iDamage + fight.iWeather\n"
                                 "local round = fight.vecRounds[0]\n") +
                             c.code;
    std::string result;
    if (luaL_dostring(L, code.c_str()) != 0 || !lua_isstring(L, -1))
      result = std::string("error: ") + (lua_isstring(L, -1) ? lua_tostring(L, -1) : "no text");
    else
      result = lua_tostring(L, -1);
    EXPECT_EQ(c.expected, result) << c.how;
    lua_close(L);
  }
}

// What the field tables and the element boxes kept by their parents could
// get wrong: a class changed by a script after its first reads (a method
// or a value added, a base's method overridden by rawset, as tolua refuses
// to assign to a class with a base), an element access taken the learned way (its checks, a
// number given as a string or with a fraction), and a kept box whose root
// is deleted or whose parents are collected.
TEST_F(ProtocolBindingTest, TheFastIndexFollowsClassesChangedLaterAndKeptBoxes) {
  TFightSequence fight = fixtureFight();
  give("fight", &fight, "TFightSequence");
  ASSERT_EQ("", run("array = ZCArray:create() hurts = fight.vecRounds[1].vecFightTurns[1].vecFightHurt"
                    " plain = TFightHurt() plain.iDamage = 7"
                    " local warm = plain.iDamage + array:retainCount() + hurts[0].iDamage"
                    " function TFightHurt:twice() return 2 * self.iDamage end"
                    " rawset(ZCArray, 'retainCount', function() return 'overridden' end)"));
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case found[] = {
      {"tostring(plain:twice())", "14"},
      {"tostring(hurts[1]:twice())", "222"},
      {"tostring(array:retainCount())", "overridden"},
      {"tostring(ZCArray:create():retainCount())", "overridden"},
      {"tostring(hurts['1'].iDamage)", "111"},
      {"tostring(hurts['1'] == hurts[1])", "true"},
      {"tostring(hurts[1.9] == hurts[1])", "true"},
      {"tolua.type(hurts[1])", "TFightHurt"},
      {"(function() TFightHurt.note = 'entry' return plain.note .. '/' .. hurts[1].note end)()",
       "entry/entry"},
      // The first element access of a class raises; the next ones learn.
      {"(function() local ok = pcall(function() return fight.vecMeFightPlayers[5] end)"
       " local other = vector_TFightPlayerBase_['.geti'](fight.vecEnemyFightPlayers, 0)"
       " return tostring(ok) .. '/' .. other.iHeroID .. '/' .. fight.vecMeFightPlayers[0].iHeroID .. '/' .."
       " fight.vecEnemyFightPlayers[0].iHeroID end)()",
       "false/71/70/71"},
  };
  for (const Case& c : found) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
  const Faulty refused[] = {
      {"return hurts[2]", "out of range"},
      {"return hurts[1e10]", "out of range"},
      {"return vector_TFightHurt_['.geti'](fight.vecRounds, 0)", "'.geti'"},
      {"return TFightHurt['.get'].iDamage(array)", "invalid 'self'"},
  };
  expectErrors(refused);

  // A box kept past its root's delete fails cleanly; one kept past the
  // collection of every box between it and its root still reads its place.
  ASSERT_EQ("", run("owned = vector_TRound_:new() owned:push_back(TRound())"
                    " owned[0].vecFightTurns:push_back(TFightTurn())"
                    " deep = owned[0].vecFightTurns[0] deep.iSkillID = 9"
                    " kept = fight.vecRounds[1].vecFightTurns[1].vecFightHurt[1] hurts = nil"));
  collect();
  EXPECT_EQ(9, number("deep.iSkillID"));
  EXPECT_EQ(111, number("kept.iDamage"));
  EXPECT_EQ("", run("owned:delete()"));
  collect();
  const Faulty gone[] = {{"return deep.iSkillID", "is gone"}, {"deep.iSkillID = 1", "is gone"}};
  expectErrors(gone);
  EXPECT_EQ("", run("plain, array, owned, deep, kept = nil"));
  collect();
}

// Every box keeps the boxes borrowed from it and the views of its members
// (a walk read again makes none anew): the same box comes back after a
// collection, and a root the script lets go is still collected with all
// it kept, the list as well as a view's owner (each holds its parent: a
// cycle the collector takes whole).
TEST_F(ProtocolBindingTest, BoxesKeptByTheirParentsGoWithTheirRoot) {
  TFightSequence fight = fixtureFight();
  give("fight", &fight, "TFightSequence");
  ASSERT_EQ(
      "", run("gone = setmetatable({}, {__mode = 'v'})"
              " gone.view = fight.vecRounds gone.round = fight.vecRounds[1]"
              " gone.hurt = gone.round.vecFightTurns[1].vecFightHurt[1]"
              " seen = {view = tostring(gone.view), round = tostring(gone.round), hurt = tostring(gone.hurt)}"
              " owned = vector_TRound_:new_local() owned:push_back(TRound())"
              " owned[0].vecFightTurns:push_back(TFightTurn())"
              " gone.owned = owned gone.deep = owned[0].vecFightTurns[0]"));
  collect();
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case kept[] = {
      {"tostring(fight.vecRounds == gone.view and tostring(fight.vecRounds) == seen.view)", "true"},
      {"tostring(fight.vecRounds[1] == gone.round and tostring(gone.round) == seen.round)", "true"},
      {"tostring(fight.vecRounds[1].vecFightTurns[1].vecFightHurt[1] == gone.hurt)", "true"},
      {"tostring(owned[0].vecFightTurns[0] == gone.deep)", "true"},
  };
  for (const Case& c : kept) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
  ASSERT_EQ("", run("owned = nil fight = nil"));
  collect();
  const Case collected[] = {
      {"tostring(gone.owned)", "nil"}, {"tostring(gone.deep)", "nil"}, {"tostring(gone.view)", "nil"},
      {"tostring(gone.round)", "nil"}, {"tostring(gone.hurt)", "nil"},
  };
  for (const Case& c : collected) EXPECT_EQ(c.expected, text(c.expression)) << c.expression;
  EXPECT_EQ("", run("gone, seen = nil"));
}

TEST_F(ProtocolBindingTest, ConfigurationRowsAreReadAndWrittenInPlace) {
  GameDBConfigProto::TLevel level;
  level.iTroops = 6;
  give("level", &level, "TLevel");
  give("same", &level, "TLevel");
  EXPECT_EQ("", run("level.fAttackMax = 0.1 level.iExp = 7.9 level.sOpenLocation = nil level.iWage = -2"));
  EXPECT_EQ(0.100000001490116119384765625, number("same.fAttackMax"));
  EXPECT_EQ(7, number("same.iExp"));
  EXPECT_EQ(-2, number("same.iWage"));
  EXPECT_EQ("", text("same.sOpenLocation"));
  EXPECT_EQ(0.1f, level.fAttackMax);
  // The member after fHPMax has no field: reading finds nothing, writing
  // never reaches the row.
  EXPECT_EQ("nil", text("tostring(level.iTroops)"));
  EXPECT_EQ("", run("level.iTroops = 9"));
  EXPECT_EQ(6, level.iTroops);
  EXPECT_NE(std::string::npos, run("level.iExp = {}").find("invalid type in variable assignment."));
  EXPECT_EQ(7, level.iExp);
  EXPECT_NE(std::string::npos, run("return TLevel.iLvl").find("invalid 'self' in accessing variable 'iLvl'"));

  GameDBConfigProto::TDropBox box;
  GameDBConfigProto::TDropGroup group;
  GameDBConfigProto::TRank rank;
  box.iGroupRate5 = 55;
  group.iModify4 = 44;
  rank.fPriceBenus = 1.5f;
  give("box", &box, "TDropBox");
  give("group", &group, "TDropGroup");
  give("rank", &rank, "TRank");
  EXPECT_EQ(55 + 44 + 1.5, number("box.iGroupRate5 + group.iModify4 + rank.fPriceBenus"));
}

TEST_F(ProtocolBindingTest, RowMembersKeepTheirKindsWhateverTheirNames) {
  GameDBConfigProto::TActivity activity;
  activity.sServerID = 7;
  give("activity", &activity, "TActivity");
  EXPECT_EQ("number 7", text("type(activity.sServerID) .. ' ' .. activity.sServerID"));
  EXPECT_EQ("", run("activity.sServerID = '12' activity.sWeight = 3.7 activity.sTitle = 12"));
  EXPECT_EQ(12, activity.sServerID);
  EXPECT_EQ(3, activity.sWeight);
  EXPECT_EQ("12", activity.sTitle);
  EXPECT_NE(std::string::npos,
            run("activity.sServerID = 'twelve'").find("invalid type in variable assignment."));
  EXPECT_EQ(12, activity.sServerID);

  GameDBConfigProto::TQuest quest;
  quest.iRepeat = 30;
  quest.iReserved30 = 31;
  give("quest", &quest, "TQuest");
  EXPECT_EQ("30 nil", text("quest.iRepeat .. ' ' .. tostring(quest.iReserved30)"));

  GameDBConfigProto::TLongMaiStage stage;
  stage.iStar9Money = 9;
  give("stage", &stage, "TLongMaiStage");
  EXPECT_EQ("iStar1Money iStar2Money iStar3Money iStar4Money iStar6Money iStar9Money",
            text("(function() local t = {} for i = 1, 9 do local k = 'iStar' .. i .. 'Money'"
                 " if rawget(TLongMaiStage, '.get')[k] then t[#t + 1] = k end end return table.concat(t, ' "
                 "') end)()"));
  EXPECT_EQ(9, number("stage.iStar9Money"));
}

// The classes, their entries and their field counts, as scripts rely on them.
TEST_F(ProtocolBindingTest, RegisteredClassesHaveTheirFieldsAndEntries) {
  enum class Kind { kPlain, kNew, kCollected };
  struct Case {
    const char* name;
    int fields;
    Kind kind;
  } cases[] = {
      // Configuration rows
      {"TLevel", 21, Kind::kPlain},
      {"TGeneral", 38, Kind::kPlain},
      {"TSoul", 14, Kind::kPlain},
      {"TItem", 26, Kind::kPlain},
      {"TEquip", 31, Kind::kPlain},
      {"TSkillItem", 13, Kind::kPlain},
      {"TGeneralLvl", 19, Kind::kPlain},
      {"TEquipLvl", 6, Kind::kPlain},
      {"TQuality", 18, Kind::kPlain},
      {"TRank", 7, Kind::kPlain},
      {"TDropBox", 95, Kind::kPlain},
      {"TDropGroup", 12, Kind::kPlain},
      {"TSkill", 18, Kind::kPlain},
      {"TBossSkillLvl", 18, Kind::kPlain},
      {"TBossSkill", 3, Kind::kPlain},
      {"TBuff", 4, Kind::kPlain},
      {"TDestiny", 14, Kind::kPlain},
      {"TCurrency", 4, Kind::kPlain},
      {"TIBMall", 16, Kind::kPlain},
      {"TPropertyName", 6, Kind::kPlain},
      {"TVIP", 27, Kind::kPlain},
      {"TErrorInfo", 2, Kind::kPlain},
      {"TRefrQuality", 27, Kind::kPlain},
      {"TDevelop", 14, Kind::kPlain},
      {"TGlobalVariable", 2, Kind::kPlain},
      {"TPVPPeriodReward", 6, Kind::kPlain},
      {"TPVPReward", 11, Kind::kPlain},
      {"TPVPInterval", 6, Kind::kPlain},
      {"TCommonCondition", 2, Kind::kPlain},
      {"TSpecialDrop", 5, Kind::kPlain},
      {"TGeneralChart", 4, Kind::kPlain},
      {"TAffair", 11, Kind::kPlain},
      {"TNPC", 16, Kind::kPlain},
      {"TQuest", 30, Kind::kPlain},
      {"TEvent", 7, Kind::kPlain},
      {"TName", 6, Kind::kPlain},
      {"TLongMaiTeam", 14, Kind::kPlain},
      {"TLongMaiStage", 18, Kind::kPlain},
      {"TLongMaiStar", 2, Kind::kPlain},
      {"TPVPRobots", 14, Kind::kPlain},
      {"TActivity", 10, Kind::kPlain},
      // Game-server messages and records
      {"TBattlePos", 2, Kind::kNew},
      {"TGameSkill", 6, Kind::kNew},
      {"TEquipmentInfo", 8, Kind::kNew},
      {"TInfuriatingInfo", 3, Kind::kNew},
      {"TGameHeroInfo", 11, Kind::kNew},
      {"TCustSkill", 4, Kind::kNew},
      {"TCustomHeroInfo", 16, Kind::kNew},
      {"TUserItemInfo", 2, Kind::kNew},
      {"TUserHeroSoul", 2, Kind::kNew},
      {"TUserBattle", 6, Kind::kNew},
      {"TPVEMonsterInfo", 7, Kind::kNew},
      {"TBigGapPVEInfo", 4, Kind::kNew},
      {"TAutoIncreaseGoods", 7, Kind::kNew},
      {"TLoginReward", 6, Kind::kNew},
      {"TLoginOthersReward", 3, Kind::kNew},
      {"TExInfo", 9, Kind::kNew},
      {"TActivityMsg", 5, Kind::kNew},
      {"TLuaStatusInfo", 2, Kind::kPlain},
      {"TNewerGuideData", 2, Kind::kPlain},
      {"TPVEStoryData", 2, Kind::kPlain},
      {"TGameConfig", 2, Kind::kPlain},
      {"TGameLoginUserInfo", 30, Kind::kPlain},
      {"TNotifySvrMsg", 3, Kind::kPlain},
      {"TRewardBag", 6, Kind::kNew},
      {"TMsgPushSpeedTest", 2, Kind::kPlain},
      {"TMsgPushSpeedTestAck", 2, Kind::kPlain},
      {"TPVPRankInfo", 10, Kind::kPlain},
      {"TPVPRankInfoClient", 10, Kind::kCollected},
      {"TFateInfo", 2, Kind::kNew},
      {"TPVPGameSkillInfo", 3, Kind::kNew},
      {"TPVPEquipmentInfo", 4, Kind::kNew},
      {"TPVPCustomHeroInfo", 12, Kind::kNew},
      {"TPVPGameHeroInfo", 8, Kind::kNew},
      {"TMiniPVPPeriodReward", 5, Kind::kNew},
      {"TMallItemBriefCfgInfo", 14, Kind::kNew},
      {"TShopGoodsInfo", 12, Kind::kNew},
      {"TNotifyBroadCast", 1, Kind::kNew},
      {"TGeneralChartState", 2, Kind::kNew},
      {"TItemBriefCfgInfo", 15, Kind::kNew},
      {"TGainShowedHeroInfo", 3, Kind::kNew},
      {"TAccumulateInfo", 5, Kind::kNew},
      {"TFriendFightNotify", 3, Kind::kNew},
      {"TGovAffairDispatchInfo", 4, Kind::kNew},
      {"TGovAffairDispatchSlotInfo", 6, Kind::kNew},
      {"TGetGovAffairDispatchRsp", 4, Kind::kPlain},
      {"TSendGeneralToGovAffairDispatchReq", 5, Kind::kPlain},
      {"TSendGeneralToGovAffairDispatchRsp", 2, Kind::kPlain},
      {"TGovAffairDispatchGainReq", 5, Kind::kPlain},
      {"TGovAffairDispatchGainRsp", 4, Kind::kPlain},
      {"TGovAffairDispatchUnlockReq", 3, Kind::kPlain},
      {"TGovAffairDispatchUnlockRsp", 3, Kind::kPlain},
      // Fight replay and fight rewards
      {"TGoodsReward", 5, Kind::kNew},
      {"TFightHurt", 5, Kind::kNew},
      {"TFightTurn", 8, Kind::kNew},
      {"TRound", 2, Kind::kNew},
      {"TFightPlayerBase", 10, Kind::kCollected},
      {"TRoundPlayerHP", 3, Kind::kNew},
      {"TFightSequence", 13, Kind::kNew},
      // Bloody battle
      {"TAttrAdd", 3, Kind::kCollected},
      {"TGoodsInfo", 4, Kind::kCollected},
      {"TBloodyBattleSpecialReward", 2, Kind::kPlain},
      {"TBattleReportInfo", 4, Kind::kPlain},
      {"TIndexPageInfo", 2, Kind::kPlain},
      {"TGeneralBrief", 3, Kind::kCollected},
      {"TBoodyBattleChildChapterInfo", 4, Kind::kCollected},
      {"TBloodyBattleChapterInfo", 2, Kind::kPlain},
      {"TBloodyBattleChapterPage", 3, Kind::kPlain},
      {"TYDSpecialRewardPageInfo", 2, Kind::kPlain},
      {"TTDSpecialRewardPageInfo", 3, Kind::kPlain},
      // Shop
      {"TVipDynamicInfo", 8, Kind::kNew},
      {"TGoodsBriefInfo", 5, Kind::kNew},
      {"TShopGainSageInfo", 8, Kind::kNew},
      {"TUserCurrencyInfo", 3, Kind::kNew},
      {"TGiftInboxInfo", 2, Kind::kNew},
      // Friends
      {"TFriendInfo", 12, Kind::kNew},
  };
  for (const Case& c : cases) {
    std::string t = c.name;
    EXPECT_EQ(c.fields, number("(function() local n = 0 for _ in pairs(rawget(" + t +
                               ", '.get')) do n = n + 1 end"
                               " for _ in pairs(rawget(" +
                               t + ", '.set')) do n = n + 1 end return n / 2 end)()"))
        << t;
    bool made = c.kind == Kind::kNew;
    EXPECT_EQ(made ? "function function function" : "nil nil nil",
              text("type(rawget(" + t + ", 'new')) .. ' ' .. type(rawget(" + t +
                   ", 'new_local')) .. ' ' .. type(rawget(" + t + ", '.call'))"))
        << t;
    EXPECT_EQ(c.kind == Kind::kPlain ? "nil" : "function", text("type(rawget(" + t + ", '.collector'))"))
        << t;
    EXPECT_EQ("nil", text("type(rawget(" + t + ", 'delete'))")) << t;
  }
  const char* lists[] = {"TUserBattle",
                         "TGameHeroInfo",
                         "TGameSkill",
                         "TEquipmentInfo",
                         "TUserItemInfo",
                         "TUserHeroSoul",
                         "TActivityMsg",
                         "TPVPRankInfoClient",
                         "TFateInfo",
                         "TPVPGameHeroInfo",
                         "TPVPGameSkillInfo",
                         "TPVPEquipmentInfo",
                         "TShopGoodsInfo",
                         "TMiniPVPPeriodReward",
                         "TGeneralChartState",
                         "TItemBriefCfgInfo",
                         "TGovAffairDispatchInfo",
                         "TGovAffairDispatchSlotInfo",
                         "TRewardBag",
                         "TAttrAdd",
                         "TGoodsInfo",
                         "TGeneralBrief",
                         "TBoodyBattleChildChapterInfo",
                         "TFightHurt",
                         "TFightTurn",
                         "TFightPlayerBase",
                         "TRound",
                         "TGoodsBriefInfo",
                         "TShopGainSageInfo",
                         "TUserCurrencyInfo",
                         "TGiftInboxInfo",
                         "TVipDynamicInfo",
                         "TFriendInfo"};
  for (const char* element : lists) {
    std::string t = std::string("vector_") + element + "_";
    EXPECT_EQ(
        "clear size .geti .seti push_back pop_back empty new new_local .call delete .collector",
        text("(function() local t = {} for _, k in ipairs({'clear', 'size', '.geti', '.seti', 'push_back',"
             " 'pop_back', 'empty', 'new', 'new_local', '.call', 'delete', '.collector'}) do"
             " if type(rawget(" +
             t + ", k)) == 'function' then t[#t + 1] = k end end return table.concat(t, ' ') end)()"))
        << t;
    EXPECT_EQ(std::string("vector<") + element + ">", text("tolua.type(" + t + "())")) << t;
  }
}

TEST_F(ProtocolBindingTest, ShopRecordsAndTheirLists) {
  EXPECT_EQ(
      0,
      number("(function() local c = TUserCurrencyInfo:new_local() return c.iCurryType + c.iGainedCurryCount"
             " + c.iLeftCurryCount end)()"));
  EXPECT_EQ("[]",
            text("(function() local g = TGoodsBriefInfo() return '[' .. g.sName .. g.sDesc .. ']' end)()"));
  EXPECT_EQ(2147483647,
            number("(function() local s = TShopGainSageInfo() s.iPrice = 2147483647 return s.iPrice end)()"));
  ASSERT_EQ("", run("gift = TGiftInboxInfo() gift.stShopGoodsInfo.iMallID = 12"));
  EXPECT_EQ(12, number("gift.stShopGoodsInfo.iMallID"));
  EXPECT_NE(std::string::npos,
            run("gift.stShopGoodsInfo = nil").find("invalid type in variable assignment."));
  EXPECT_EQ(12, number("gift.stShopGoodsInfo.iMallID"));

  std::vector<ShopSvrClientProto::TVipDynamicInfo> vips(1), out;
  vips[0].iNowLeftIngotBuyOtherTimes = 3;  // shown to no script
  vips[0].iNowIngotOtherAmount = 4;
  give("vips", &vips, "vector<TVipDynamicInfo>");
  give("out", &out, "vector<TVipDynamicInfo>");
  EXPECT_EQ("", run("out:push_back(vips[0]) vips[0].iNowIngotWashAmount = 9"));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(3, out[0].iNowLeftIngotBuyOtherTimes);
  EXPECT_EQ(4, out[0].iNowIngotOtherAmount);
  EXPECT_EQ(9, vips[0].iNowIngotWashAmount);  // read in place
  EXPECT_EQ(0, out[0].iNowIngotWashAmount);   // pushed as a copy
}

TEST_F(ProtocolBindingTest, BloodyBattlePagesAndChapters) {
  BloodyBattleComm::TIndexPageInfo page;
  BloodyBattleComm::TBloodyBattleChapterInfo chapter;
  chapter.vecChildChapterInfo.resize(1);
  give("page", &page, "TIndexPageInfo");
  give("chapter", &chapter, "TBloodyBattleChapterInfo");
  EXPECT_EQ("", run("page.stBattleReportInfo.iTotalStars = 7 page.stBattleReportInfo.iLeftStars = -2"));
  EXPECT_EQ(7, page.stBattleReportInfo.iTotalStars);
  EXPECT_EQ(-2, page.stBattleReportInfo.iLeftStars);  // signed members keep their sign
  std::vector<BloodyBattleComm::TAttrAdd> attrs(1);
  std::vector<BloodyBattleComm::TGeneralBrief> briefs(1);
  briefs[0].iIcon = 33;
  give("attrs", &attrs, "vector<TAttrAdd>");
  give("briefs", &briefs, "vector<TGeneralBrief>");
  EXPECT_EQ("", run("local a = attrs[0] a.fAttrValue = 0.1 attrs[0] = a"));
  EXPECT_EQ(0.100000001490116119384765625, number("attrs[0].fAttrValue"));
  // A child chapter is read in place: the chapter changes at once, and
  // storing it back onto itself changes nothing.
  EXPECT_EQ("", run("child = chapter.vecChildChapterInfo[0] child.vecGeneralBrief:push_back(briefs[0])"));
  ASSERT_EQ(1u, chapter.vecChildChapterInfo[0].vecGeneralBrief.size());
  EXPECT_EQ("", run("chapter.vecChildChapterInfo[0] = child"));
  ASSERT_EQ(1u, chapter.vecChildChapterInfo[0].vecGeneralBrief.size());
  EXPECT_EQ(33, chapter.vecChildChapterInfo[0].vecGeneralBrief[0].iIcon);
  BloodyBattleComm::TYDSpecialRewardPageInfo yesterday;
  BloodyBattleComm::TTDSpecialRewardPageInfo today;
  give("yd", &yesterday, "TYDSpecialRewardPageInfo");
  give("td", &today, "TTDSpecialRewardPageInfo");
  EXPECT_EQ("vector<TAttrAdd> vector<TAttrAdd> vector<TGoodsInfo>",
            text("tolua.type(yd.vecYDAttrAdd) .. ' ' .. tolua.type(td.vecTotalAttrAdd) .. ' ' .. "
                 "tolua.type(td.stReward.vecGoodsInfo)"));
  EXPECT_EQ("", run("td.stReward.vecAttrAdd:push_back(attrs[0])"));
  EXPECT_EQ(1u, today.stReward.vecAttrAdd.size());
  EXPECT_TRUE(today.stReward.vecGoodsInfo.empty());
}

TEST_F(ProtocolBindingTest, FriendRecords) {
  EXPECT_EQ("0[]0", text("(function() local f = TFriendInfo() return f.iUin .. '[' .. f.sName .. ']' .. "
                         "f.iLastLoginDiffTime end)()"));
  struct Case {
    const char* field;
    const char* value;
    double expected;
  } cases[] = {
      {"iUin", "4294967295", 4294967295.0},  {"iUin", "-5", 0},     {"iUin", "4294967296", 4294967295.0},
      {"iZoneID", "4294967295", 2147483647}, {"iZoneID", "-5", -5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, number(std::string("(function() local f = TFriendInfo() f.") + c.field + " = " +
                                 c.value + " return f." + c.field + " end)()"))
        << c.field << " = " << c.value;
  std::vector<VKFriendBean::TFriendInfo> friends;
  give("friends", &friends, "vector<TFriendInfo>");
  ASSERT_EQ("", run("local f = TFriendInfo() f.iUin = 3000000000 f.sName = '\\213\\197' f.iFriendType = "
                    "E_FRIEND_TYPE_LUMO"
                    " friends:push_back(f) back = friends[0]"));
  ASSERT_EQ(1u, friends.size());
  EXPECT_EQ(3000000000u, friends[0].iUin);
  EXPECT_EQ("\xD5\xC5", friends[0].sName);
  EXPECT_EQ(1, friends[0].iFriendType);
  EXPECT_EQ("3000000000 1", text("back.iUin .. ' ' .. back.iFriendType"));
}

TEST_F(ProtocolBindingTest, ListCopiesOfCollectorOnlyClassesAreFreed) {
  // Under LSan: every copy read out is freed by the element's collector.
  std::vector<GameSvrClientProto::TPVPRankInfoClient> ranks(3);
  ranks[2].sName = std::string(64, 'n');
  give("ranks", &ranks, "vector<TPVPRankInfoClient>");
  EXPECT_EQ(64 * 200,
            number("(function() local n = 0 for i = 1, 200 do n = n + #ranks[2].sName end return n end)()"));
  collect();
}

}  // namespace
