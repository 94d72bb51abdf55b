// The data sources' records and update operations as scripts reach them:
// what each operation changes in the live record, and whether and with
// what it tells a script handler.
#include <gtest/gtest.h>

#include <string>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

// A native observer that counts notices and keeps the last one's id.
struct SourceNoticeCount : Observer {
  void updateSelf(void* param) override {
    auto* p = static_cast<ObserverParam*>(param);
    ++count;
    lastId = p->id;
    lastAll = p->bUpdateAll;
  }
  int count = 0;
  int lastId = -1;
  bool lastAll = false;
};

// Every test starts with an empty data centre and a script function `note`
// that appends "all:ID" or "part:ID" to `told` for each notice it gets.
class SourceMembers : public ::testing::Test {
 protected:
  SourceMembers() : L(engines.engine()->getLuaState()) {
    DataCenter::destroy();
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    EXPECT_EQ("",
              run("dc = DataCenter:sharedDataCenter() told = ''"
                  " function note(p) told = told .. (p.bUpdateAll and 'all:' or 'part:') .. p.id .. ' ' end"
                  " function ids(...) local v = vector_int_() for _, x in ipairs({...}) do v:push_back(x) end"
                  "   keep = v return tolua.cast(v, 'vector<os_int>') end"
                  " function readInts(list) local v = tolua.cast(list, 'vector<int>') local s = ''"
                  "   for i = 0, v:size() - 1 do s = s .. v[i] .. ' ' end return s end"));
  }
  ~SourceMembers() override { DataCenter::destroy(); }

  DataCenter& dc() { return *DataCenter::sharedDataCenter(); }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error.empty() ? "(empty error)" : error;
  }
  std::string text(const std::string& expression) {
    std::string error = run("result = tostring(" + expression + ")");
    if (!error.empty()) return "error: " + error;
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
    lua_pop(L, 1);
    return out;
  }

  zeltest::GameEngineFixture engines;
  lua_State* L;
};

gs::TGameHeroInfo heroOf(int id, int level) {
  gs::TGameHeroInfo h;
  h.iID = id;
  h.iLevel = level;
  return h;
}

// A lookup gives the first held entry of the id, live, and nil for an id
// not held.
TEST_F(SourceMembers, LookupsGiveTheFirstLiveEntryOrNil) {
  gs::TEquipmentInfo e1, e2;
  e1.iID = 7;
  e1.iEquipLevel = 1;
  e2.iID = 7;
  e2.iEquipLevel = 2;
  dc().equipDataSource.getData().vecEquipSimpleInfo = {e1, e2};
  dc().heroDataSource.getData().vecGameHerosInfo = {heroOf(7, 1), heroOf(7, 2)};
  gs::TGameSkill s1, s2;
  s1.iID = 7;
  s1.iLevel = 1;
  s2.iID = 7;
  s2.iLevel = 2;
  dc().skillDataSource.getData().vecSkillSimpleInfo = {s1, s2};
  struct Case {
    const char* lookup;
    const char* level;
    int* firstLevel;
  } cases[] = {
      {"dc.equipDataSource:getEquipInfoById", "iEquipLevel",
       &dc().equipDataSource.getData().vecEquipSimpleInfo[0].iEquipLevel},
      {"dc.heroDataSource:getGameHeroInfo", "iLevel",
       &dc().heroDataSource.getData().vecGameHerosInfo[0].iLevel},
      {"dc.skillDataSource:getSkillInfoById", "iLevel",
       &dc().skillDataSource.getData().vecSkillSimpleInfo[0].iLevel},
  };
  for (const Case& c : cases) {
    const std::string call = std::string(c.lookup);
    EXPECT_EQ("nil", text(call + "(8)")) << c.lookup;
    EXPECT_EQ("1", text(call + "(7)." + c.level)) << c.lookup;
    ASSERT_EQ("", run(call + "(7)." + c.level + " = 40")) << c.lookup;
    EXPECT_EQ(40, *c.firstLevel) << c.lookup;
  }
}

// Adding differs by source: souls and items add counts to a held entry,
// equipment and skills skip held ids, heroes are appended as they come.
TEST_F(SourceMembers, AddingFollowsEachSourcesRule) {
  gs::TUserHeroSoul soul;
  soul.iSoulID = 5;
  soul.iCount = 3;
  dc().soulDataSource.getData().vecSoul = {soul};
  ASSERT_EQ("", run("dc.soulDataSource:addScriptObserver(function(p) note(p)"
                    "   local added = tolua.cast(p.addData, 'vector<TUserHeroSoul>')"
                    "   told = told .. added:size() .. ' ' end)"
                    " local v = vector_TUserHeroSoul_() local s = TUserHeroSoul() s.iSoulID = 5 s.iCount = 2"
                    " v:push_back(s) dc.soulDataSource:addData(v)"));
  ASSERT_EQ(1u, dc().soulDataSource.getData().vecSoul.size());
  EXPECT_EQ(5, dc().soulDataSource.getData().vecSoul[0].iCount);
  EXPECT_EQ("part:0 1 ", text("told"));

  gs::TUserItemInfo item;
  item.iItemID = 9;
  item.iCount = 1;
  dc().itemsDataSource.getData().vecItems = {item};
  ASSERT_EQ("", run("told = '' dc.itemsDataSource:addScriptObserver(note)"
                    " local v = vector_TUserItemInfo_() local i = TUserItemInfo() i.iItemID = 9 i.iCount = 4"
                    " v:push_back(i) i.iItemID = 10 v:push_back(i) dc.itemsDataSource:addData(v, false)"));
  ASSERT_EQ(2u, dc().itemsDataSource.getData().vecItems.size());
  EXPECT_EQ(5, dc().itemsDataSource.getData().vecItems[0].iCount);
  EXPECT_EQ("", text("told"));

  dc().equipDataSource.getData().vecEquipSimpleInfo.resize(1);
  dc().equipDataSource.getData().vecEquipSimpleInfo[0].iID = 3;
  dc().equipDataSource.getData().vecEquipSimpleInfo[0].iEquipLevel = 1;
  ASSERT_EQ("",
            run("told = '' dc.equipDataSource:addScriptObserver(note)"
                " local v = vector_TEquipmentInfo_() local e = TEquipmentInfo() e.iID = 3 e.iEquipLevel = 9"
                " v:push_back(e) e.iID = 4 v:push_back(e) dc.equipDataSource:addData(v, true)"));
  ASSERT_EQ(2u, dc().equipDataSource.getData().vecEquipSimpleInfo.size());
  EXPECT_EQ(1, dc().equipDataSource.getData().vecEquipSimpleInfo[0].iEquipLevel);
  EXPECT_EQ("all:0 ", text("told"));

  dc().heroDataSource.getData().vecGameHerosInfo = {heroOf(2, 1)};
  ASSERT_EQ("", run("told = '' dc.heroDataSource:addScriptObserver(note)"
                    " local v = vector_TGameHeroInfo_() local h = TGameHeroInfo() h.iID = 2 v:push_back(h)"
                    " dc.heroDataSource:addData(v, HERODATASOURCE_NOTIFY_SOUL_RECRUIT)"));
  EXPECT_EQ(2u, dc().heroDataSource.getData().vecGameHerosInfo.size());
  EXPECT_EQ("part:1 ", text("told"));
}

// Removals by id take the first held entry per listed id; updates
// overwrite held entries and ignore the others.
TEST_F(SourceMembers, RemovalsAndUpdatesMatchByIdInListOrder) {
  gs::TGameSkill s;
  dc().skillDataSource.getData().vecSkillSimpleInfo.clear();
  for (int id : {1, 2, 2, 3}) {
    s.iID = id;
    dc().skillDataSource.getData().vecSkillSimpleInfo.push_back(s);
  }
  ASSERT_EQ(
      "",
      run("dc.skillDataSource:addScriptObserver(note) dc.skillDataSource:removeData(ids(2, 2, 9), true)"));
  ASSERT_EQ(2u, dc().skillDataSource.getData().vecSkillSimpleInfo.size());
  EXPECT_EQ(3, dc().skillDataSource.getData().vecSkillSimpleInfo[1].iID);
  ASSERT_EQ("",
            run("local v = vector_TGameSkill_() local k = TGameSkill() k.iID = 3 k.iLevel = 8 v:push_back(k)"
                " k.iID = 77 v:push_back(k) dc.skillDataSource:updateData(v, false)"));
  EXPECT_EQ(8, dc().skillDataSource.getData().vecSkillSimpleInfo[1].iLevel);
  EXPECT_EQ(2u, dc().skillDataSource.getData().vecSkillSimpleInfo.size());
  EXPECT_EQ("all:0 ", text("told"));

  // The equipment sale from a script: both lists, and a full refresh.
  ASSERT_EQ("",
            run("told = '' dc.equipSellDataSource:addScriptObserver(note)"
                " local c = vector_TUserCurrencyInfo_() c:push_back(TUserCurrencyInfo())"
                " dc.equipSellDataSource:updateData(tolua.cast(ids(4, 5), 'vector<oyb::Int32>'), c, true)"));
  EXPECT_EQ((std::vector<int>{4, 5}), dc().equipSellDataSource.getData().vecIDs);
  EXPECT_EQ(1u, dc().equipSellDataSource.getData().vecUserCurrencyInfo.size());
  EXPECT_EQ("all:0 ", text("told"));
  EXPECT_EQ("4 5 ", text("readInts(dc.equipSellDataSource:getData().vecIDs)"));
}

// Buff lists: a copy comes out; a hero id below 1 or a hero not held
// changes and tells nothing; removing a key the hero lacks still tells.
TEST_F(SourceMembers, BuffListsChangeOnlyHeldHeroes) {
  dc().heroDataSource.getData().vecGameHerosInfo = {heroOf(6, 1)};
  SourceNoticeCount count;
  dc().heroDataSource.addObserver(&count);
  struct Case {
    const char* code;
    int notices;
  } cases[] = {
      {"dc.heroDataSource:addBuffIds(0, 1, ids(5))", 0},
      {"dc.heroDataSource:addBuffIds(-3, 1, ids(5))", 0},
      {"dc.heroDataSource:addBuffIds(99, 1, ids(5))", 0},
      {"dc.heroDataSource:removeBuffIds(0, 1)", 0},
      {"dc.heroDataSource:removeBuffIds(6, 4)", 1},
      {"dc.heroDataSource:addBuffIds(6, 1, ids(11, 12))", 1},
  };
  for (const Case& c : cases) {
    count.count = 0;
    ASSERT_EQ("", run(c.code)) << c.code;
    EXPECT_EQ(c.notices, count.count) << c.code;
  }
  EXPECT_EQ((std::vector<int>{11, 12}), dc().heroDataSource.getData().vecGameHerosInfo[0].mapBuff[1]);
  ASSERT_EQ("", run("copy = dc.heroDataSource:getBuffIds(6, 1) dc.heroDataSource:removeBuffIds(6, 1)"));
  EXPECT_EQ("11 12 ", text("readInts(copy)"));
  EXPECT_EQ("", text("readInts(dc.heroDataSource:getBuffIds(0, 1))"));
  EXPECT_TRUE(dc().heroDataSource.getData().vecGameHerosInfo[0].mapBuff.empty());
  dc().heroDataSource.removeObserver(&count);
}

// The equipment source's own notices: the lord's level only when asked,
// and an upgrade notice from a script carries no list the model would read
// as the upgrade reply.
TEST_F(SourceMembers, EquipmentNoticesCarryTheirIds) {
  ASSERT_EQ("", run("dc.equipDataSource:addScriptObserver(note)"
                    " dc.equipDataSource:notifyLordLvlUpgrade(false)"
                    " dc.equipDataSource:notifyLordLvlUpgrade(true)"
                    " local p = ObserverParam() p.id = UPDATE_EVOLVE"
                    " dc.equipDataSource:updateData(vector_TEquipmentInfo_(), true, p)"
                    " dc.equipDataSource:updateData(vector_TEquipmentInfo_(), true, nil)"
                    " dc.equipDataSource:removeData(ids(1), false)"));
  EXPECT_EQ("part:6001 part:6003 all:0 ", text("told"));
  std::string error =
      run("local p = ObserverParam() p.id = UPDATE_UPGRADE_LEVEL p.updateData = dc"
          " dc.equipDataSource:updateData(vector_TEquipmentInfo_(), true, p)");
  EXPECT_NE(std::string::npos, error.find("carries no upgrade list")) << error;
  error =
      run("local p = ObserverParam() p.id = UPDATE_UPGRADE_LEVEL p.updateData = dc"
          " dc.equipDataSource:notifyObservers(p)");
  EXPECT_NE(std::string::npos, error.find("carries no upgrade list")) << error;
  EXPECT_EQ("part:6001 part:6003 all:0 ", text("told"));
  // Elsewhere such a notice is the script's own business.
  EXPECT_EQ("", run("local p = ObserverParam() p.id = UPDATE_UPGRADE_LEVEL p.updateData = dc"
                    " dc.skillDataSource:notifyObservers(p)"));
}

// The main screen's setters: the silver, the level and the ladder reward
// tell a full refresh; the others change the record silently.
TEST_F(SourceMembers, MainScreenSettersNotifyOnlyWhereTheyShould) {
  ASSERT_EQ("", run("dc.mainCityDataSource:addScriptObserver(note)"));
  MainData& d = dc().mainCityDataSource.getData();
  struct Case {
    const char* code;
    const int* field;
    int value;
    bool notifies;
  } cases[] = {
      {"updateIngotLeftAmount(11)", &d.iIngotLeftAmount, 11, false},
      {"updateVip(3, 40)", &d.iVIPProgress, 40, false},
      {"updateMilitaryCount(12)", &d.tAutoIncreaseGoods.iMilitaryOrders, 12, false},
      {"updateForageCount(13)", &d.tAutoIncreaseGoods.iForage, 13, false},
      {"updateMilitaryBuyLimit(14)", &d.iNowLeftIngotBuyMOrdersTimes, 14, false},
      {"updatePvpChallengeBuyLimit(15)", &d.iNowLeftIngotBuyPvpTimes, 15, false},
      {"updateForageBuyLimit(16)", &d.iNowLeftIngotBuyForageTimes, 16, false},
      {"updateMilitaryBuyAmount(17)", &d.iNowIngotMOrdersAmount, 17, false},
      {"updatePvpChallengeBuyAmount(18)", &d.iNowIngotPvpTimesAmount, 18, false},
      {"updateForageBuyAmount(19)", &d.iNowIngotForageAmount, 19, false},
      {"updateIngotRechargeState(2)", &d.iIngotRechargeState, 2, false},
      {"updateSilverBalance(500)", &d.iSilverBalance, 500, true},
      {"updatePVPRewardData(600, 7)", &d.iSilverBalance, 600, true},
      {"updateData(9, 900, 700, TAutoIncreaseGoods())", &d.iExperienceValue, 900, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(std::string("told = '' dc.mainCityDataSource:") + c.code)) << c.code;
    EXPECT_EQ(c.value, *c.field) << c.code;
    EXPECT_EQ(c.notifies ? "all:0 " : "", text("told")) << c.code;
  }
  EXPECT_EQ(3, d.iVIPLevel);
  EXPECT_EQ(7u, d.iPrestigeCount);
  EXPECT_EQ(9, d.iLevel);
  // The VIP record copies its counters and leaves the level and currencies.
  ASSERT_EQ("", run("told = '' local v = TVipDynamicInfo() v.iNowLeftIngotBuyPvpTimes = 21"
                    " v.iNowIngotForageAmount = 22 dc.mainCityDataSource:updateVipDynamicInfo(v)"));
  EXPECT_EQ(21, d.iNowLeftIngotBuyPvpTimes);
  EXPECT_EQ(22, d.iNowIngotForageAmount);
  EXPECT_EQ(3, d.iVIPLevel);
  EXPECT_EQ(700, d.iSilverBalance);
  EXPECT_EQ("", text("told"));
  // A script that wants the screen redrawn asks for it.
  ASSERT_EQ("", run("dc.mainCityDataSource:notifyObservers(nil)"));
  EXPECT_EQ("all:0 ", text("told"));
  EXPECT_EQ("700 7", text("dc.mainCityDataSource:getData().iSilverBalance .. ' ' .."
                          " dc.mainCityDataSource:getData().iPrestigeCount"));
}

// The inbox keeps the low 32 bits of a stamp, and a receipt takes out one
// gift of the mall id and tells id 1 whether or not one was held.
TEST_F(SourceMembers, TheInboxKeepsTheStampsLowBitsAndRemovesOneGift) {
  ASSERT_EQ("", run("dc.inboxDataSource:addScriptObserver(note)"
                    " local v = vector_TGiftInboxInfo_() local g = TGiftInboxInfo()"
                    " g.stShopGoodsInfo.iMallID = 30 v:push_back(g) v:push_back(g)"
                    " g.stShopGoodsInfo.iMallID = 31 v:push_back(g)"
                    " dc.inboxDataSource:updateData(v, 4294967296 + 77)"));
  EXPECT_EQ(77u, dc().inboxDataSource.getData().svrTimeStamp);
  EXPECT_EQ(3u, dc().inboxDataSource.getData().vecInboxInfo.size());
  ASSERT_EQ("", run("dc.inboxDataSource:removeData(30) dc.inboxDataSource:removeData(99)"));
  const auto& gifts = dc().inboxDataSource.getData().vecInboxInfo;
  ASSERT_EQ(2u, gifts.size());
  EXPECT_EQ(30, gifts[0].stShopGoodsInfo.iMallID);
  EXPECT_EQ(31, gifts[1].stShopGoodsInfo.iMallID);
  EXPECT_EQ("part:0 part:1 part:1 ", text("told"));
  EXPECT_EQ("77", text("dc.inboxDataSource:getData().svrTimeStamp"));
}

// A hire changes the offer of its mall id and tells it; a mall id no offer
// has stores the result and tells nobody.
TEST_F(SourceMembers, AHireTellsTheOfferItChanged) {
  ShopSvrClientProto::TShopGainSageInfo offer;
  offer.iMallID = 300;
  dc().hireDataSource.getData().vecShopGainSageInfo = {offer};
  ASSERT_EQ(
      "",
      run("dc.hireDataSource:addScriptObserver(function(p) note(p)"
          "   told = told .. tolua.cast(p.updateData, 'TShopGainSageInfo').iLeftFreeDoSageSecs .. ' ' end)"
          " dc.hireDataSource:updateData(301, 1, 50, 4, TGainShowedHeroInfo())"
          " dc.hireDataSource:updateData(300, 2, 60, 5, TGainShowedHeroInfo())"));
  EXPECT_EQ("part:300 60 ", text("told"));
  EXPECT_EQ(2, dc().hireDataSource.getData().vecShopGainSageInfo[0].iNowUsedFreeTimes);
  EXPECT_EQ(5, dc().hireDataSource.getData().iHireValue);
}

// The lord's hero record is one object under both ways to it; the shop's
// lists change with or without a notice as asked.
TEST_F(SourceMembers, TheLordAndTheShopHandOutTheirLiveRecords) {
  ASSERT_EQ("", run("dc.lordDataSource:getCustomHeroInfo().iRank = 33"));
  EXPECT_EQ(33, dc().lordDataSource.getData().customHeroInfo.iRank);
  EXPECT_EQ("33", text("dc.lordDataSource:getData().customHeroInfo.iRank"));
  EXPECT_EQ("0", text("LordData().customHeroInfo.iRank"));
  ASSERT_EQ("", run("dc.shopDataSource:addScriptObserver(note)"
                    " local g = vector_TShopGoodsInfo_() g:push_back(TShopGoodsInfo())"
                    " dc.shopDataSource:updateShopInfo(g, vector_TShopGoodsInfo_(), false)"
                    " g:push_back(TShopGoodsInfo()) "
                    "dc.shopDataSource:updateShopInfo(vector_TShopGoodsInfo_(), g, true)"));
  EXPECT_TRUE(dc().shopDataSource.getData().vecShopGoodsInfo.empty());
  EXPECT_EQ(2u, dc().shopDataSource.getData().vecShopVipGiftsInfo.size());
  EXPECT_EQ("all:0 ", text("told"));
}

// Each dragon-defence form stores its part and tells its own id; with
// notify false nobody hears of it; the opening reply leaves the goods
// reward; an argument of none of the five types is the first form's error.
TEST_F(SourceMembers, DragonDefenceFormsTellTheirOwnIds) {
  BloodyBattle::TBloodyBattleInitRsp opening;
  opening.iClientPageStatus = 4;
  tolua_pushusertype(L, &opening, "TBloodyBattleInitRsp");
  lua_setglobal(L, "opening");
  ASSERT_EQ("", run("dc.defendDragonDataSource:addScriptObserver(note)"
                    " local s = dc.defendDragonDataSource"
                    " local r = TGoodsReward() r.vecGeneral:push_back(TGameHeroInfo())"
                    " s:updateData(r, false) s:updateData(r, true)"
                    " s:updateData(s:getData().stYDSpecialRewardPageInfo, true)"
                    " s:updateData(s:getData().stChapterPageInfo, true)"
                    " s:updateData(s:getData().stBloodBattleFightInfo, true)"
                    " s:updateData(opening, true)"));
  EXPECT_EQ("part:80453 part:80451 part:80452 part:80454 part:80450 ", text("told"));
  EXPECT_EQ(1u, dc().defendDragonDataSource.getData().stGoodsReward.vecGeneral.size());
  EXPECT_EQ(4, dc().defendDragonDataSource.getData().iClientPageStatus);
  for (const char* bad : {"dc.defendDragonDataSource:updateData(nil, true)",
                          "dc.defendDragonDataSource:updateData(TGameHeroInfo(), true)"}) {
    std::string error = run(bad);
    EXPECT_NE(std::string::npos, error.find("error in function 'updateData'.")) << error;
  }
}

// The campaign sources: a stage of a chapter not yet held adds both and
// tells the stored stage; the fight record's arrays are bounded and its
// level-up list comes out as a copy.
TEST_F(SourceMembers, CampaignSourcesStoreStagesAndBoundTheirArrays) {
  ASSERT_EQ("", run("dc.pveDataSource:addScriptObserver(function(p) note(p)"
                    "   told = told .. tolua.cast(p.updateData, 'TPVEMonsterInfo').iStageID .. ' ' end)"
                    " local m = TPVEMonsterInfo() m.iChapterID = 12 m.iStageID = 120"
                    " dc.pveDataSource:updateData(m, 3)"));
  EXPECT_EQ("part:0 120 ", text("told"));
  EXPECT_EQ(120, dc().pveDataSource.getData().pveProgress[12].mapPVEMonsterInfo[120].iStageID);
  EXPECT_EQ(3, dc().pveDataSource.getData().iLastUpdateValue);

  ASSERT_EQ("", run("f = dc.pveFightDataSource:getData() f.lordAttributeArr[BLOOD_ATTRIBUTE] = 250"));
  EXPECT_EQ(250, dc().pveFightDataSource.getData().lordAttributeArr[BLOOD_ATTRIBUTE]);
  for (const char* bad : {"local x = f.lordAttributeArr[3]", "f.lordUpgradeAttributeArr[-1] = 1"}) {
    std::string error = run(bad);
    EXPECT_NE(std::string::npos, error.find("array indexing out of range.")) << bad << " gave " << error;
  }
  ASSERT_EQ("", run("local s = dc.pveFightDataSource s:addLevelUpHero(1) copy = s:getLevelUpHeroList()"
                    " s:addLevelUpHero(2)"));
  EXPECT_EQ("1 ", text("readInts(copy)"));
  EXPECT_EQ("1 2 ", text("readInts(dc.pveFightDataSource:getData().levelUpHero)"));
  ASSERT_EQ("", run("dc.pveFightDataSource:clearLevelUpHero()"));
  EXPECT_TRUE(dc().pveFightDataSource.getData().levelUpHero.empty());
}

// The ladder's source: the reward changes silently, a ranking reply
// notifies, and the source offers scripts no handlers.
TEST_F(SourceMembers, TheLadderSourceTellsOnlyNativeObservers) {
  SourceNoticeCount count;
  dc().pvpDataSource.addObserver(&count);
  ASSERT_EQ("", run("dc.pvpDataSource:updateReawardData(true, 120, 8)"));
  EXPECT_EQ(0, count.count);
  EXPECT_TRUE(dc().pvpDataSource.getData().isWin);
  EXPECT_EQ(8, dc().pvpDataSource.getData().rewardPrestige);
  ASSERT_EQ("", run("dc.pvpDataSource:updateData(dc.pvpDataSource:getData().pvpRankRsp)"));
  EXPECT_EQ(1, count.count);
  EXPECT_TRUE(count.lastAll);
  std::string error = run("dc.pvpDataSource:addScriptObserver(note)");
  EXPECT_NE(std::string::npos, error.find("addScriptObserver")) << error;
  dc().pvpDataSource.removeObserver(&count);

  ASSERT_EQ("", run("told = '' dc.pvpRewardDataSource:addScriptObserver(note)"
                    " local g = vector_TShopGoodsInfo_() g:push_back(TShopGoodsInfo())"
                    " dc.pvpRewardDataSource:updateData(g, vector_TMiniPVPPeriodReward_())"));
  EXPECT_EQ(1u, dc().pvpRewardDataSource.getData().vecShopGoodsInfo.size());
  EXPECT_EQ("all:0 ", text("told"));
}

}  // namespace
