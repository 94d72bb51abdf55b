// The ladder (PVP), its gift, fight-result and dragon-defence models as scripts
// meet them, on the small hero world of the model tests (HeroWorld.h) with
// a currency, an item and a quest row of their own: what the members
// answer, when a model tells its observers, which records go invalid
// with their owner, and what a script is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/Bindings/AfterStart.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/DefendDragon/model/DefendDragonResultModel.h"
#include "client/Scene/FightResult/FightResultModel.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVP/model/PVPGiftModel.h"
#include "client/Scene/PVP/model/PVPModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/heros/HeroWorld.h"
#include "tolua++.h"
#include "tools/screens/Stage.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;
namespace gdb = GameDBConfigProto;

// A reply with another player's formation: the lord at (1, 0) with the
// given evolution and category, hero 101 at (0, 1) wearing sword 500 and
// skill 40001, and a hero of a general without a row.
gs::TGetPlayerBattlesRsp otherFormation(int lordEvolution, int lordCategory) {
  gs::TGetPlayerBattlesRsp r;
  r.stCustomHeroInfo.sName = "rival";
  r.stCustomHeroInfo.iLevel = 30;
  r.stCustomHeroInfo.iCategory = lordCategory;
  r.stCustomHeroInfo.iMasterRank = lordEvolution;
  r.stCustomHeroInfo.stBattlePos = zeltest::heroworld::pos(1, 0);
  r.iParam5 = 4321;
  r.iParam6 = 17;
  gs::TPVPGameHeroInfo h;
  h.iHeroID = 101;
  h.iLevel = 8;
  h.stBattlePos = zeltest::heroworld::pos(0, 1);
  gs::TPVPGameHeroInfo lost = h;
  lost.iHeroID = 999;
  lost.stBattlePos = zeltest::heroworld::pos(2, 2);
  r.vecGameHeroInfo = {h, lost};
  gs::TPVPEquipmentInfo e;
  e.iEquipId = 500;
  e.iEquipLevel = 3;
  e.stBattlePos = zeltest::heroworld::pos(0, 1);
  r.vecEquipmentInfo = {e};
  gs::TPVPGameSkillInfo s;
  s.iSkillID = 40001;
  s.iLevel = 1;
  s.stBattlePos = zeltest::heroworld::pos(0, 1);
  r.vecGameSkillInfo = {s};
  return r;
}

class PVPModelBindings : public ::testing::Test {
 protected:
  PVPModelBindings() : L(world.lua.L()) {
    using namespace ClientDataTable;
    gdb::TCurrency silver;
    silver.iID = 1;
    silver.sName = "silver";
    silver.iIcon = 11;
    world.tables.writeFile<TDCurrency>("currency.d", {{1, silver}});
    gdb::TItem scroll;
    scroll.iID = 61001;
    scroll.sName = "scroll";
    scroll.iIcon = 12;
    scroll.iQuality = 2;
    world.tables.writeFile<TDItem>("item.d", {{61001, scroll}});
    gdb::TQuest quest;
    quest.iID = 2005;
    world.tables.writeIdFile<TDQuest>("quest/", 2, {{5, quest}});
    DBSearcher::destroyInstance();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    ModelManager* registry = ModelManager::sharedInstance();
    setGlobal("rankTemplate", &rankTemplate, "vector<TPVPRankInfoClient>");
    // The registry's getters come with the registry's own binding.
    setGlobal("pvp", registry->getPvpModel(), "PVPModel");
    setGlobal("gifts", registry->getPvpGiftModel(), "PVPGiftModel");
    setGlobal("dragon", registry->getDefendDragonModel(), "DefendDragonModel");
    EXPECT_EQ("",
              run("dc = DataCenter:sharedDataCenter()"
                  // Rows as {uin, rank, match type, combat}, made from the
                  // one default row a script can reach.
                  " function ladder(...) local v = vector_TPVPRankInfoClient_()"
                  "  for _, spec in ipairs({...}) do v:push_back(rankTemplate[0]) local n = v:size() - 1"
                  "   local r = v[n] r.iUin = spec[1] r.iRank = spec[2] r.iMatchType = spec[3]"
                  "   r.iCombatIndex = spec[4] or 0 r.sName = 'p' .. spec[2] v[n] = r end"
                  "  return v end"
                  " function goods(mall, kind, id) local g = TShopGoodsInfo() g.iMallID = mall"
                  "  g.iGoodsType = kind g.iGoods = id g.sName = 'g' .. mall g.iCurryType = 1 return g end"
                  " function goodsList(...) local v = vector_TShopGoodsInfo_()"
                  "  for _, g in ipairs({...}) do v:push_back(g) end return v end"
                  " function reward(kind, id, stamp) local r = TMiniPVPPeriodReward() r.iGoodsType = kind"
                  "  r.iGoodsID = id r.iTimeStamp = stamp return r end"
                  " function rewardList(...) local v = vector_TMiniPVPPeriodReward_()"
                  "  for _, r in ipairs({...}) do v:push_back(r) end return v end"));
  }
  ~PVPModelBindings() override {
    EXPECT_EQ("", run("pvp, gifts, dragon, dc, rankTemplate = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  void setGlobal(const char* name, void* object, const char* type) {
    zeltest::setGlobalObject(L, name, object, type);
  }
  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }

  // The campaign's last fight: won at stage 5 of chapter 2 with 30
  // experience, 40 coins, sword 500, skill 40001, general 101, soul 801,
  // scroll 61001 and a drop without a row; the lord and hero 11 levelled.
  void fillCampaignFight() {
    PVEFightData& f = DataCenter::sharedDataCenter()->pveFightDataSource.getData();
    gs::TPVERsp& rsp = f.pveFightData;
    rsp.stFightSequence.iWin = 0;
    rsp.stPVEMonsterInfo.iChapterID = 2;
    rsp.stPVEMonsterInfo.iStageID = 5;
    rsp.stPVEMonsterInfo.iWinResultValue = 3;
    rsp.stRewardBag.mapCurrency = {{5, 30}, {1, 40}};
    gs::TEquipmentInfo sword, lost;
    sword.iEquipId = 500;
    lost.iEquipId = 4999;
    rsp.stRewardBag.vecEquip = {sword, lost};
    gs::TGameSkill skill;
    skill.iID = 6;
    skill.iSkillID = 40001;
    rsp.stRewardBag.vecSkill = {skill};
    gs::TGameHeroInfo general;
    general.iID = 7;
    general.iHeroID = 101;
    rsp.stRewardBag.vecGeneral = {general};
    gs::TUserHeroSoul soul;
    soul.iSoulID = 801;
    soul.iCount = 2;
    rsp.stRewardBag.vecSoul = {soul};
    gs::TUserItemInfo item;
    item.iItemID = 61001;
    item.iCount = 5;
    rsp.stRewardBag.vecItem = {item};
    f.levelUpHero = {1, 11};
  }

  // The dragon defence's last fight: won with 50 silver and sword 500, or
  // lost with a typed reward list of the scroll and a kind without drops.
  void fillDragonFight(bool won) {
    gs::TBloodyBattleFightRsp& rsp =
        DataCenter::sharedDataCenter()->defendDragonDataSource.getData().stBloodBattleFightInfo;
    rsp = gs::TBloodyBattleFightRsp();
    rsp.stFightSequence.iWin = won ? 0 : 1;
    rsp.iStars = 3;
    rsp.iStarMutiple = 2;
    if (won) {
      rsp.stRewardBag.mapCurrency = {{1, 50}};
      gs::TEquipmentInfo sword;
      sword.iEquipId = 500;
      rsp.stRewardBag.vecEquip = {sword};
    } else {
      BloodyBattleComm::TGoodsInfo scroll, odd;
      scroll.iGoodsType = 4;
      scroll.iGoodsID = 61001;
      scroll.iCount = 3;
      odd.iGoodsType = 9;
      rsp.vecGoodsInfo = {scroll, odd};
    }
  }

  zeltest::HeroWorld world;
  std::vector<gs::TPVPRankInfoClient> rankTemplate{gs::TPVPRankInfoClient()};
  lua_State* L;
};

std::string pvpNoMatch(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

std::string pvpBadAssignment(const char* found, const char* expected) {
  return std::string("invalid type in variable assignment.\n     value is '") + found + "'; '" + expected +
         "' expected.\n";
}

// The ladder model's members and records, and what a script is refused.
TEST_F(PVPModelBindings, LadderMembersAnswerOrRaiseTheirErrors) {
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"assert(PVP_RANK_LIST == 50001 and PVP_STATE_FIXED == 0 and PVP_UPDATE_RECEIVE_REWARD == 50009)", ""},
      // The own entry's rank is the current one; the next list moves it.
      {"pvp:updatePvpRankList(ladder({7, 10, 2}, {8, 12, 0}))"
       " assert(pvp:getCurRank() == 12 and pvp:getMePVPPara().iRank == 12)"
       " pvp:updatePvpRankList(ladder({8, 9, 0})) assert(pvp:getLastRank() == 12 and pvp:getCurRank() == 9)",
       ""},
      // Without the own entry the current rank stays, and the last equals it.
      {"pvp:updatePvpRankList(ladder({8, 9, 0})) pvp:updatePvpRankList(ladder({7, 10, 2}))"
       " assert(pvp:getCurRank() == 9 and pvp:getLastRank() == 9)",
       ""},
      {"pvp:setChallengeTime(3) assert(pvp:getChallengeTime() == 3 and pvp:getMeLeftChallengeTime() == 3)",
       ""},
      {"pvp:updateMeChallengeTime(2) pvp:setPrestigeCount(40)"
       " assert(pvp:getChallengeTime() == 2 and pvp:getPrestigeCount() == 40)",
       ""},
      // An uin above 2^31 is found by its number.
      {"pvp:updatePvpRankList(ladder({3000000005, 4, 3}, {8, 12, 0}))"
       " local r = pvp:searchPVPParaByUin(3000000005) assert(r.iRank == 4 and r.sName == 'p4')"
       " assert(pvp:searchPVPParaByUin(99) == nil and r == pvp:getPVPParaList()[0])",
       ""},
      // The side and the match type are values without members.
      {"assert(pvp:getMePVPPara().eWhichSide.x == nil and type(pvp:getMePVPPara().pvpState) == 'userdata')",
       ""},
      {"pvp:getMePVPPara().eWhichSide = 1", pvpBadAssignment("number", "E_Fight_Side")},
      {"pvp:getMePVPPara().pvpState = nil", pvpBadAssignment("nil", "value")},
      // clear keeps the side and the match type.
      {"pvp:updatePvpRankList(ladder({7, 10, 2})) local r = pvp:getPVPParaList()[0] r:clear()"
       " assert(r.iUin == 0 and r.sName == '' and r.iRank == 0 and r.iLordRank == 0)",
       ""},
      // setMePVPRank copies the entry; the current rank stays.
      {"pvp:updatePvpRankList(ladder({8, 12, 0})) local r = ladder({5, 3, 1, 77})[0]"
       " pvp:setMePVPRank(r) local me = pvp:getMePVPPara()"
       " assert(me.iUin == 5 and me.iRank == 3 and me.iFightPower == 77 and pvp:getCurRank() == 12)",
       ""},
      {"pvp:setMePVPRank(nil)", pvpNoMatch("setMePVPRank", 2, "nil", "value")},
      {"pvp:setPVPFightSequence(nil)", pvpNoMatch("setPVPFightSequence", 2, "nil", "value")},
      {"local s = TFightSequence() s.iWin = 1 s.iWeather = 4 pvp:setPVPFightSequence(s)"
       " local f = pvp:getPVPFightSequence() assert(f.iWin == 1 and f.iWeather == 4 and f ~= s)",
       ""},
      {"pvp:updatePvpRankList(nil)", pvpNoMatch("updatePvpRankList", 2, "nil", "value")},
      {"PVPGroupModel(nil)", pvpNoMatch("new", 2, "nil", "value")},
      {"PVPGroupModel:new(nil)", pvpNoMatch("new", 2, "nil", "value")},
      // A script's own ladder model sees the same source.
      {"local m = PVPModel() m:updatePvpRankList(ladder({8, 6, 0})) assert(m:getCurRank() == 6)"
       " assert(pvp:getCurRank() ~= 6) m:delete()",
       ""},
      {"pvp:delete()", "a model of the model registry belongs to the game and cannot be deleted"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
  // A side copied from a ladder row into the own record is the row's.
  EXPECT_EQ("", run("pvp:updatePvpRankList(ladder({7, 10, 2})) pvp:initMeLordInfo()"
                    " pvp:getMePVPPara().eWhichSide = pvp:getPVPParaList()[0].eWhichSide"));
  EXPECT_EQ(E_F_OPP_SIDE, PVPModel::sharedModel()->getMePVPPara().eWhichSide);
}

// The ladder list is the model's: a row goes invalid with the next list,
// and whatever a script puts in the list, the model frees only the rows
// it made (the own record put there survives the next list).
TEST_F(PVPModelBindings, LadderRowsGoInvalidAndOnlyTheModelsOwnAreFreed) {
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"pvp:updatePvpRankList(ladder({7, 10, 2})) local r = pvp:getPVPParaList()[0]"
       " pvp:updatePvpRankList(ladder({7, 10, 2})) local n = r.iRank",
       "invalid 'self' in accessing variable 'iRank'"},
      {"pvp:updatePvpRankList(ladder({7, 10, 2})) local r = pvp:searchPVPParaByUin(7) pvp:clearPvpList()"
       " assert(pvp:getPVPParaList():size() == 0) r:clear()",
       "invalid 'self' in function 'clear'"},
      {"pvp:updatePvpRankList(ladder({7, 10, 2}, {8, 12, 0})) local l = pvp:getPVPParaList()"
       " local kept = l[0] l:pop_back() l:push_back(pvp:getMePVPPara()) l:push_back(nil)"
       " assert(pvp:searchPVPParaByUin(8).iRank == 12 and pvp:searchPVPParaByUin(99) == nil)"
       " pvp:updatePvpRankList(ladder({9, 3, 2})) assert(pvp:getMePVPPara().iRank == 12)"
       " local n = kept.iRank",
       "invalid 'self' in accessing variable 'iRank'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// The other player's formation: the lord's category one less once
// evolved, rows without a table row left out.
TEST_F(PVPModelBindings, AnotherPlayersFormationFromItsReply) {
  const struct {
    int evolution;
    int category;
    int shown;
  } lords[] = {{2, 5, 4}, {0, 5, 5}};
  for (const auto& c : lords) {
    const gs::TGetPlayerBattlesRsp reply = otherFormation(c.evolution, c.category);
    PVPGroupModel rival(&reply);
    setGlobal("rival", &rival, "PVPGroupModel");
    EXPECT_EQ("", run("assert(rival:findGroupItemModel(1, 0).category == " + std::to_string(c.shown) +
                      ") assert(rival:getLordName() == 'rival' and rival:getPVPRank() == 17)"
                      " assert(rival:getCombat() == 4321 and rival:getLordLevel() == 30)"
                      " local h = rival:findGroupItemModel(0, 1)"
                      " assert(h.weaponInfo.equipId == 500 and h.weaponInfo.equipLevel == 3)"
                      " assert(h.skillInfo.skillId == 40001 and h.skillInfo.quality == 3)"
                      " assert(rival:findGroupItemModel(2, 2) == nil)"
                      " rival = nil collectgarbage()"))
        << c.evolution;
  }
}

// The gift model's two lists: which reply replaces which, what an entry
// carries and what a look-up finds.
TEST_F(PVPModelBindings, GiftListsAnswerOrRaiseTheirErrors) {
  PVPRewardData& data = DataCenter::sharedDataCenter()->pvpRewardDataSource.getData();
  gs::TShopGoodsInfo g;
  g.iMallID = 31;
  g.iGoodsType = 2;
  g.iGoods = 500;
  g.iPrice = 90;
  g.sName = "dc";
  data.vecShopGoodsInfo = {g};
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"gifts:updatePVPReward(goodsList(goods(1, 2, 500)), rewardList(reward(4, 61001, 7)))"
       " gifts:updatePVPReward(goodsList(goods(2, 2, 500), goods(3, 2, 500)), nil)"
       " assert(gifts:getPVPGiftParaList():size() == 2 and gifts:getPVPPeriodRewardParaList():size() == 1)"
       " gifts:updatePVPReward(goodsList(), rewardList(reward(4, 61001, 8), reward(1, 801, 9)))"
       " assert(gifts:getPVPGiftParaList():size() == 2 and gifts:getPVPPeriodRewardParaList():size() == 2)",
       ""},
      // A reply's entry keeps a default goods record; a conversion's the whole.
      {"gifts:updatePVPReward(goodsList(goods(4, 2, 500)), nil) local e = gifts:getGoodParaByMallID(4)"
       " assert(e.shopItemsInfo.iMallID == 0 and e.iMallID == 4 and e.iconID == 50 and e.quality == 2)"
       " gifts:convertWyz2UiData(nil) local d = gifts:getGoodParaByMallID(31)"
       " assert(d.shopItemsInfo.iMallID == 31 and d.shopItemsInfo.iPrice == 90 and d.sName == 'dc')",
       ""},
      {"gifts:updatePVPReward(nil, rewardList(reward(4, 61001, 7)))"
       " local r = gifts:getPVPPeriodRewardParaList()[0]"
       " assert(r.sName == 'scroll' and r.iconID == 12 and r.iTimeStamp == 7)",
       ""},
      // A currency look-up takes the icon only; kind 6 takes nothing.
      {"local e = PVPGiftPara() e.quality = 3 e.sName = 'keep' gifts:searchGiftDataByPara(e, 5, 1, false)"
       " assert(e.iconID == 11 and e.quality == 3 and e.sName == 'keep')"
       " gifts:searchGiftDataByPara(e, 6, 500, true) assert(e.iconID == 11 and e.sName == 'keep')"
       " gifts:searchGiftDataByPara(nil, 2, 500, true)",
       ""},
      {"local e = PVPGiftPara() gifts:searchRewardByPara(e, TShopGoodsInfo()) assert(e.iconID == 0)", ""},
      // The first of two entries of a mall id; the rewards are not searched.
      {"gifts:updatePVPReward(goodsList(goods(5, 2, 500), goods(5, 1, 801)), rewardList(reward(4, 61001, 7)))"
       " assert(gifts:getGoodParaByMallID(5).iGoods == 500 and gifts:getGoodParaByMallID(0) == nil)",
       ""},
      // An entry of the model goes invalid with the reply that replaces it.
      {"gifts:updatePVPReward(goodsList(goods(6, 2, 500)), nil) local e = gifts:getGoodParaByMallID(6)"
       " gifts:updatePVPReward(goodsList(goods(6, 2, 500)), nil) local n = e.iMallID",
       "invalid 'self' in accessing variable 'iMallID'"},
      // A script's entry.
      {"local e = PVPGiftPara() e:updateData(goods(8, 2, 500)) assert(e.shopItemsInfo.iMallID == 8 and"
       " e.iMallID == 0 and e.sName == '')",
       ""},
      {"PVPGiftPara():updateData(nil)", pvpNoMatch("updateData", 2, "nil", "value")},
      {"local e = PVPGiftPara() e.shopItemsInfo = goods(9, 2, 500) assert(e.shopItemsInfo.sName == 'g9')",
       ""},
      // push_back and v[i] = e copy into the model's list.
      {"gifts:updatePVPReward(goodsList(goods(1, 2, 500)), nil) local l = gifts:getPVPGiftParaList()"
       " local e = PVPGiftPara() e.iMallID = 12 l:push_back(e) e.iMallID = 13"
       " assert(gifts:getGoodParaByMallID(12) ~= nil and gifts:getGoodParaByMallID(13) == nil)"
       " e.iMallID = 14 l[0] = e assert(gifts:getGoodParaByMallID(14).iMallID == 14 and l:size() == 2)",
       ""},
      {"gifts:delete()", "a model of the model registry belongs to the game and cannot be deleted"},
      {"local m = PVPGiftModel() assert(m:getPVPGiftParaList():size() == 0) m:delete()", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// Under the vectors' rule for records by value, an entry read through the
// list is the script's copy: changing it leaves the model's entry.
TEST_F(PVPModelBindings, AGiftEntryReadThroughItsListIsACopy) {
  EXPECT_EQ("", run("gifts:updatePVPReward(goodsList(goods(1, 2, 500)), nil)"
                    " named = gifts:getGoodParaByMallID(1).sName"
                    " probe = gifts:getPVPGiftParaList()[0] probe.sName = 'copy'"));
  EXPECT_NE("copy", PVPGiftModel::sharedModel()->getPVPGiftParaList()[0].sName);
  EXPECT_EQ("", run("assert(named ~= 'copy' and gifts:getGoodParaByMallID(1).sName == named)"
                    " assert(probe.sName == 'copy') probe = nil named = nil"));
}

// The ladder result reads the last ladder fight when made.
TEST_F(PVPModelBindings, ALadderResultReadsTheLastFightWhenMade) {
  PVPRankData& r = DataCenter::sharedDataCenter()->pvpDataSource.getData();
  r.isWin = true;
  r.rewardSilver = 120;
  r.rewardPrestige = 6;
  r.lastRank = 30;
  r.currentRank = 21;
  EXPECT_EQ("",
            run("local m = PVPFightResultModel:new() assert(m.isWin and m.rewardSilver == 120)"
                " assert(m.rewardPrestige == 6 and m.lastRank == 30 and m.rank == 21 and m.lordIconId == 9)"
                " dc.pvpDataSource:getData().rewardSilver = 5 m:updateSelf(nil) assert(m.rewardSilver == 120)"
                " m:convertWyz2UiData(nil) assert(m.rewardSilver == 5) m.rank = 2 assert(m.rank == 2)"
                " m:delete()"));
}

// The campaign result: what a new one holds, what the last fight brings,
// its members' answers and refusals.
TEST_F(PVPModelBindings, CampaignResultMembersAnswerOrRaiseTheirErrors) {
  fillCampaignFight();
  PVEFightData& f = DataCenter::sharedDataCenter()->pveFightDataSource.getData();
  f.lordLevel = 4;
  f.lordUpgradeLevel = 5;
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"local m = FightResultModel:new() assert(m.stageId == -1 and m.evolution == 1 and not m.isWin)"
       " assert(m.exp == 0 and m.money == 0 and not m.lordLevelUp and m.dropProps:size() == 0)"
       " assert(m:getDropProp(0) == nil) m:delete()",
       ""},
      // Drops in the order pieces, skills, generals, souls, items.
      {"local m = FightResultModel() m:convertWyz2UiData(nil)"
       " assert(m.isWin and m.exp == 30 and m.money == 40 and m.evolution == 3 and m.stageId == 2005, 'sums')"
       " assert(m.lordLevelUp and m.lordIconId == 9, 'lord')"
       " local kinds = '' for i = 0, m.dropProps:size() - 1 do kinds = kinds .. m:getDropProp(i).type end"
       " assert(kinds == '03214', kinds) local s = m:getDropProp(3)"
       " assert(s.id == 801 and s.count == 2 and s.name == '', 'soul') assert(m:getDropProp(0).count == -1, "
       "'piece')"
       " assert(m:getDropProp(-1) == nil, '-1') assert(m:getDropProp(5) == nil, '5')",
       ""},
      {"local m = FightResultModel() assert(m:getLordPreUpgradeLvl() == 4 and m:getLordUpgradeLvl() == 5)"
       " m.lordLevel = 8 m.lordUpgradeLevel = 9 assert(m.lordLevel == 8 and m:getLordUpgradeLvl() == 5)",
       ""},
      {"local m = FightResultModel() m:addDropProp(1, 2, 3, 'x', 4, 5) local d = m.dropProps[0]"
       " assert(d.id == 1 and d.iconId == 2 and d.type == 3 and d.name == 'x' and d.quality == 4 and d.count "
       "== 5)",
       ""},
      {"FightResultModel():addDropProp(1, 2, 3, 'x', 4)",
       pvpNoMatch("addDropProp", 7, "[no object]", "number")},
      // A copy of the list each call; deleting it frees no record.
      {"local m = FightResultModel() m:addDropProp(1, 2, 3, 'x', 4, 5) local v = m:getDropProps()"
       " assert(v ~= m:getDropProps() and v:size() == 1 and v[0] == m:getDropProp(0)) v:delete()"
       " assert(m:getDropProp(0).name == 'x')",
       ""},
      // The levelled heroes are a handle without members.
      {"local m = FightResultModel() m:convertWyz2UiData(nil) local n = m.leveUpHeros:size()",
       "attempt to call method 'size' (a nil value)"},
      {"local m = FightResultModel() m.leveUpHeros = FightResultModel().leveUpHeros", ""},
      {"FightResultModel().dropProps = nil", pvpBadAssignment("nil", "value")},
      {"FightResultModel().dropProps = 3", pvpBadAssignment("number", "vector<DropPropInfo*>")},
      {"FightResultModel():updateSelf(3)", pvpNoMatch("updateSelf", 2, "number", "userdata")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// Each dropped item has one owner. Assigning a list copies its records
// and frees those the model held; putting another model's record, or a
// record twice, into a model's list is refused, since both owners would
// free it. Under ASan the runs below would report the double free.
TEST_F(PVPModelBindings, DroppedItemsKeepOneOwner) {
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"local a, b = FightResultModel(), FightResultModel() a:addDropProp(1, 0, 0, 'a', 0, 1)"
       " b:addDropProp(2, 0, 0, 'b', 0, 1) local old = a:getDropProp(0) a.dropProps = b.dropProps"
       " assert(a:getDropProp(0) ~= b:getDropProp(0) and a:getDropProp(0).name == 'b')"
       " b:delete() assert(a:getDropProp(0).id == 2) a:delete() local n = old.name",
       "invalid 'self' in accessing variable 'name'"},
      {"local a = DefendDragonResultModel() a.dropProps = FightResultModel().dropProps"
       " assert(a.dropProps:size() == 0)",
       ""},
      {"local a = FightResultModel() a:addDropProp(1, 0, 0, 'a', 0, 1) a.dropProps = a.dropProps"
       " assert(a:getDropProp(0).name == 'a')",
       ""},
      {"local a, b = FightResultModel(), DefendDragonResultModel() b:addDropItem(2, 0, 0, 'b', 0, 1)"
       " a.dropProps:push_back(b:getDropProp(0))",
       "a dropped item belongs to one result model's list: assign dropProps to copy it"},
      {"local a = FightResultModel() a:addDropProp(1, 0, 0, 'a', 0, 1) "
       "a.dropProps:push_back(a:getDropProp(0))",
       "a dropped item belongs to one result model's list: assign dropProps to copy it"},
      {"local a, b = FightResultModel(), FightResultModel() a:addDropProp(1, 0, 0, 'a', 0, 1)"
       " b:addDropProp(2, 0, 0, 'b', 0, 1) a.dropProps[0] = b:getDropProp(0)",
       "a dropped item belongs to one result model's list: assign dropProps to copy it"},
      {"local a = FightResultModel() a:addDropProp(1, 0, 0, 'a', 0, 1) local r = a:getDropProp(0)"
       " a.dropProps[0] = r a.dropProps[0] = nil assert(a:getDropProp(0) == nil) a.dropProps[0] = r"
       " assert(a:getDropProp(0) == r)",
       ""},
      // A script's own list takes any record; assigning it copies them.
      {"local a, b = FightResultModel(), FightResultModel() b:addDropProp(2, 0, 0, 'b', 0, 1)"
       " local v = vector_DropPropInfo__() v:push_back(b:getDropProp(0)) v:push_back(nil) a.dropProps = v"
       " assert(a.dropProps:size() == 2 and a:getDropProp(0) ~= b:getDropProp(0) and a:getDropProp(1) == nil)"
       " b = nil collectgarbage() assert(a:getDropProp(0).name == 'b')",
       ""},
      {"DefendDragonResultModel().dropProps:delete()",
       "a result model's list of dropped items belongs to the model and cannot be deleted"},
      {"local v = vector_DropPropInfo__:new() v:delete() local w = vector_DropPropInfo__() w:delete()", ""},
      // A record a list let go may join another list.
      {"local a, b = FightResultModel(), FightResultModel() b:addDropProp(2, 0, 0, 'b', 0, 1)"
       " local r = b:getDropProp(0) b.dropProps:pop_back() a.dropProps:push_back(r) b:delete()"
       " assert(a:getDropProp(0).name == 'b')",
       ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
  EXPECT_EQ("", run("collectgarbage()"));
}

// The dragon result after a won and a lost fight.
TEST_F(PVPModelBindings, DragonResultsOfAWonAndALostFight) {
  fillDragonFight(true);
  EXPECT_EQ(
      "",
      run("local m = DefendDragonResultModel() assert(m.isIWin and m.money == 50 and m.iStars == 3)"
          " assert(m.iStarMutiple == 2 and m.dropProps:size() == 2)"
          " local c = m:getDropProp(0) assert(c.type == 5 and c.count == 50 and c.name == 'silver')"
          " assert(m:getDropProp(1).type == 0 and m:getDropProp(1).count == -1 and m:getDropProp(2) == nil)"
          " assert(m:getDropProp(-1) == nil)"
          " m:addDropItem(9, 1, 4, 'z', 0, 2) assert(m:getDropProp(2).id == 9) m:delete()"));
  fillDragonFight(false);
  EXPECT_EQ(
      "",
      run("local m = DefendDragonResultModel:new() assert(not m.isIWin and m.iStars == 1 and m.money == 0)"
          " assert(m.dropProps:size() == 1 and m:getDropProp(0).count == 3 and m:getDropProp(0).type == 4)"
          " m:delete()"));
}

// The dragon model copies the page its notice names.
TEST_F(PVPModelBindings, TheDragonModelCopiesThePageItsNoticeNames) {
  BloodBattleInitData& d = DataCenter::sharedDataCenter()->defendDragonDataSource.getData();
  d.iClientPageStatus = 2;
  d.stIndexPageInfo.iLeftBattleCount = 6;
  d.stYDSpecialRewardPageInfo.vecYDAttrAdd.resize(2);
  d.stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID = 8;
  struct Case {
    const char* snippet;
    std::string error;
  };
  const Case cases[] = {
      {"local m = DefendDragonModel() local p = ObserverParam() p.id = Blood_YD_Special_Reward_Page_Update"
       " m:convertWyz2UiData(p) assert(m.stYDSpecialRewardPageInfo.vecYDAttrAdd:size() == 2)"
       " assert(m.iClientPageStatus == 0 and m.stIndexPageInfo.iLeftBattleCount == 0)"
       " assert(m.stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID == 0) m:delete()",
       ""},
      {"local m = DefendDragonModel() local p = ObserverParam() p.id = Blood_Battle_Init_Update"
       " m:convertWyz2UiData(p) assert(m.iClientPageStatus == 2 and m.stIndexPageInfo.iLeftBattleCount == 6)"
       " assert(m.stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID == 8) m:delete()",
       ""},
      {"local m = DefendDragonModel() local p = ObserverParam() p.id = 7 m:convertWyz2UiData(p)"
       " assert(m.iClientPageStatus == 0) m:delete()",
       ""},
      // The notice is read: nothing else passes for one.
      {"dragon:convertWyz2UiData(TShopGoodsInfo())",
       pvpNoMatch("convertWyz2UiData", 2, "TShopGoodsInfo", "ObserverParam")},
      {"dragon:updateSelf(TShopGoodsInfo())", pvpNoMatch("updateSelf", 2, "TShopGoodsInfo", "ObserverParam")},
      {"local m = DefendDragonModel() m.stIndexPageInfo.iLeftBattleCount = 4"
       " dragon.stIndexPageInfo = m.stIndexPageInfo m.stIndexPageInfo.iLeftBattleCount = 5 m:delete()"
       " assert(dragon.stIndexPageInfo.iLeftBattleCount == 4)",
       ""},
      {"local f = dragon.stBloodBattleFightInfo dragon.stBloodBattleFightInfo = f assert(f.iStars == nil)",
       ""},
      {"dragon:delete()", "a model of the model registry belongs to the game and cannot be deleted"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
}

// After the client's start on the demo login a script makes each of
// these models of its own: they read what the login filled in, and go
// with their delete.
class PVPAfterStart : public zeltest::AfterStartTest {};

TEST_F(PVPAfterStart, AScriptsOwnLadderAndResultModelsReadTheLogin) {
  ASSERT_TRUE(stage.ok()) << stage.error();
  lua_State* L = startedState();
  ASSERT_NE(L, nullptr);
  const char* script =
      "local dc = DataCenter:sharedDataCenter() local icon = "
      "dc.lordDataSource:getData().customHeroInfo.iIconID"
      " local pvp = PVPModel() pvp:initMeLordInfo() local me = pvp:getMePVPPara()"
      " assert(me.sName ~= '' and me.iLevel > 0, 'no lord') assert(pvp:getPVPParaList():size() == 0)"
      " local gifts = PVPGiftModel() gifts:convertWyz2UiData(nil)"
      " assert(gifts:getPVPGiftParaList():size() == dc.pvpRewardDataSource:getData().vecShopGoodsInfo:size())"
      " local fight = FightResultModel() fight:convertWyz2UiData(nil) assert(fight.lordIconId == icon)"
      " local ladder = PVPFightResultModel() assert(ladder.lordIconId == icon)"
      " local dragon = DefendDragonModel() local p = ObserverParam() p.id = Blood_Battle_Init_Update"
      " dragon:convertWyz2UiData(p)"
      " assert(dragon.iClientPageStatus == dc.defendDragonDataSource:getData().iClientPageStatus)"
      " local result = DefendDragonResultModel() assert(result:getDropProp(result.dropProps:size()) == nil)"
      " pvp:delete() gifts:delete() fight:delete() ladder:delete() dragon:delete() result:delete()";
  if (luaL_dostring(L, script) != 0) {
    ADD_FAILURE() << lua_tostring(L, -1);
    lua_pop(L, 1);
  }
}

}  // namespace
