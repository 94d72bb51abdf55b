// The game-class binding module against scripts: the table searcher's
// look-ups over tables written by the table writer, and the maps of the
// protocol structures' members.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "support/table/TableWriter.h"
#include "tests/client/Script/BindingTest.h"

namespace {

using namespace GameDBConfigProto;
using namespace ClientDataTable;
using GameSvrClientProto::TCustomHeroInfo;
using GameSvrClientProto::TRewardBag;
using zelframe::DBSearcher;
using zeltest::TableRows;

class GameBindingTest : public zeltest::BindingTest {
 protected:
  GameBindingTest() {
    DBSearcher::destroyInstance();
    tolua_VarnokProtocol_open(L);
    EXPECT_EQ(1, tolua_Varnok_open(L));
    EXPECT_EQ("", run("db = DBSearcher:sharedInstance()"));
  }
  ~GameBindingTest() override { DBSearcher::destroyInstance(); }

  // What the chunk returns, as Lua's tostring gives it.
  std::string returned(const std::string& chunk) {
    return text("tostring((function() " + chunk + " end)())");
  }

  zeltest::TableRoot tables;
};

// One row of each table the searcher loads, found by its look-up from a
// script and read back member by member.
TEST_F(GameBindingTest, EveryTableRowIsReadThroughTheSearcher) {
  struct Case {
    std::function<bool(const zeltest::TableRoot&)> write;
    const char* chunk;
    const char* expected;
  };
  const Case cases[] = {
      {[](const zeltest::TableRoot& t) {
         TGeneral r;
         r.iID = 1007;
         r.sName = "Guan";
         r.fHP = 2.5f;
         r.sDestiny = "3|4";
         return t.writeRangeFile<TDGeneral>("general/", 1000, 1999, {{1007, r}});
       },
       "local r = db:searchHeroGeneral(1007) return r.iID..' '..r.sName..' '..r.fHP..' '..r.sDestiny",
       "1007 Guan 2.5 3|4"},
      {[](const zeltest::TableRoot& t) {
         TGeneralLvl r;
         r.iLvl = 12;
         r.iExp = 340;
         r.sCurrency2 = "c2";
         return t.writeFile<TDGeneralLevel>("general/general_level.d", {{12, r}});
       },
       "local r = db:searchHeroGeneralLvl(12) return r.iLvl..' '..r.iExp..' '..r.sCurrency2", "12 340 c2"},
      {[](const zeltest::TableRoot& t) {
         TEquip r;
         r.iID = 2003;
         r.sName = "Blade";
         r.fAttack = 0.25f;
         return t.writeRangeFile<TDEquip>("equip/", 2000, 2999, {{2003, r}});
       },
       "local r = db:searchEquip(2003) return r.iID..' '..r.sName..' '..r.fAttack", "2003 Blade 0.25"},
      {[](const zeltest::TableRoot& t) {
         TEquipLvl r;
         r.iLvl = 4;
         r.iSucRate = 80;
         return t.writeFile<TDEquipLevel>("equip/equip_level.d", {{4, r}});
       },
       "local r = db:searchEquipLvl(4) return r.iLvl..' '..r.iSucRate", "4 80"},
      {[](const zeltest::TableRoot& t) {
         TSkill r;
         r.iID = 40001;
         r.iLevel = 2;
         r.sName = "Fire";
         r.fSword = -1.5f;
         return t.writeIdFile<TDSkill>("skilllvl/", 40001, {{2, r}});
       },
       "local r = db:searchSkill(40001, 2) return r.iID..' '..r.iLevel..' '..r.sName..' '..r.fSword",
       "40001 2 Fire -1.5"},
      {[](const zeltest::TableRoot& t) {
         TSkillItem r;
         r.iID = 40001;
         r.iSkillExp = 60;
         r.iDropMax = 3;
         return t.writeRangeFile<TDSkillItem>("skillitem/", 40000, 40999, {{40001, r}});
       },
       "local r = db:searchSkillItem(40001) return r.iID..' '..r.iSkillExp..' '..r.iDropMax", "40001 60 3"},
      {[](const zeltest::TableRoot& t) {
         TSoul r;
         r.iID = 5005;
         r.sName = "Spirit";
         r.iGeneral = 1007;
         return t.writeRangeFile<TDSoul>("soul/", 5000, 5999, {{5005, r}});
       },
       "local r = db:searchSoul(5005) return r.iID..' '..r.sName..' '..r.iGeneral", "5005 Spirit 1007"},
      {[](const zeltest::TableRoot& t) {
         TQuality r;
         r.iID = 3;
         r.fPropertyBonus = 1.25f;
         r.iQual4Wght = 9;
         return t.writeFile<TDQuality>("quality.d", {{3, r}});
       },
       "local r = db:searchQuality(3) return r.iID..' '..r.fPropertyBonus..' '..r.iQual4Wght", "3 1.25 9"},
      {[](const zeltest::TableRoot& t) {
         TLevel r;
         r.iLvl = 30;
         r.sOpenLocation = "city";
         r.fHPMax = 99.5f;
         return t.writeFile<TDLevel>("level.d", {{30, r}});
       },
       "local r = db:searchLevel(30) return r.iLvl..' '..r.sOpenLocation..' '..r.fHPMax", "30 city 99.5"},
      {[](const zeltest::TableRoot& t) {
         TNPC r;
         r.iID = 7001;
         r.sWords = "Halt";
         r.iSkill = 40001;
         return t.writeRangeFile<TDNPC>("npc/", 7000, 7999, {{7001, r}});
       },
       "local r = db:searchNPC(7001) return r.iID..' '..r.sWords..' '..r.iSkill", "7001 Halt 40001"},
      {[](const zeltest::TableRoot& t) {
         TQuest r;
         r.iID = 5;
         r.iChapterid = 2;
         r.sName = "Ford";
         r.iRepeat = 1;
         return t.writeIdFile<TDQuest>("quest/", 2, {{5, r}});
       },
       "local r = db:searchQuest(2, 5) return r.iID..' '..r.iChapterid..' '..r.sName..' '..r.iRepeat",
       "5 2 Ford 1"},
      {[](const zeltest::TableRoot& t) {
         TRank r;
         r.iID = 6;
         r.fSellBonus = 0.5f;
         r.iEquipExp = 70;
         return t.writeFile<TDRank>("rank.d", {{6, r}});
       },
       "local r = db:searchRank(6) return r.iID..' '..r.fSellBonus..' '..r.iEquipExp", "6 0.5 70"},
      {[](const zeltest::TableRoot& t) {
         TDropBox r;
         r.iID = 901;
         r.iItem10 = -1;
         return t.writeRangeFile<TDDropBox>("dropbox/", 900, 999, {{901, r}});
       },
       "local r = db:searchDropBox(901) return r.iID..' '..r.iItem10", "901 -1"},
      {[](const zeltest::TableRoot& t) {
         TVIP r;
         r.iID = 8;
         r.fVIP20 = 3.75f;
         return t.writeFile<TDVIP>("vip.d", {{8, r}});
       },
       "local r = db:searchVip(8) return r.iID..' '..r.fVIP20", "8 3.75"},
      {[](const zeltest::TableRoot& t) {
         TItem r;
         r.iID = 61000;
         r.sDesc = "Wine";
         r.iDropBoxID = 901;
         return t.writeFile<TDItem>("item.d", {{61000, r}});
       },
       "local r = db:searcheItem(61000) return r.iID..' '..r.sDesc..' '..r.iDropBoxID", "61000 Wine 901"},
      {[](const zeltest::TableRoot& t) {
         TBossSkill r;
         r.iID = 1;
         r.iSkillID = 50001;
         r.iLvlValue = 4;
         return t.writeFile<TDBossSkill>("boss/skill.d", {{1, r}});
       },
       "local r = db:searchBossSkill(1) return r.iID..' '..r.iSkillID..' '..r.iLvlValue", "1 50001 4"},
      {[](const zeltest::TableRoot& t) {
         TBossSkillLvl r;
         r.iID = 50001;
         r.iLevel = 3;
         r.iSoulValue = 25;
         return t.writeIdFile<TDBossSkillLvl>("boss/", 50001, {{3, r}});
       },
       "local r = db:searcheBossSkill(50001, 3) return r.iID..' '..r.iLevel..' '..r.iSoulValue",
       "50001 3 25"},
      {[](const zeltest::TableRoot& t) {
         TDestiny r;
         r.iID = 301;
         r.sGeneral = "1007|1008";
         r.iWeight = 5;
         return t.writeRangeFile<TDDestiny>("destiny/", 300, 399, {{301, r}});
       },
       "local r = db:searcheDestiny(301) return r.iID..' '..r.sGeneral..' '..r.iWeight", "301 1007|1008 5"},
      {[](const zeltest::TableRoot& t) {
         TBuff r;
         r.iID = 8;
         r.iProperty = 2;
         r.fValue = 0.125f;
         return t.writeIdFile<TDBuff>("buff/", 8, {{8, r}});
       },
       "local r = db:searchBuf(8) return r.iID..' '..r.iProperty..' '..r.fValue", "8 2 0.125"},
      {[](const zeltest::TableRoot& t) {
         TCurrency r;
         r.iID = 2;
         r.sName = "Silver";
         r.sDesc = "coins";
         return t.writeFile<TDCurrency>("currency.d", {{2, r}});
       },
       "local r = db:searchCurrency(2) return r.iID..' '..r.sName..' '..r.sDesc", "2 Silver coins"},
      {[](const zeltest::TableRoot& t) {
         TDevelop r;
         r.iID = 1;
         r.iHPMax = 40;
         return t.writeFile<TDDevelop>("develop.d", {{1, r}});
       },
       "local r = db:searchDevelop(1) return r.iID..' '..r.iHPMax", "1 40"},
      {[](const zeltest::TableRoot& t) {
         TErrorInfo r;
         r.iID = 24;
         r.sErrorDesc = "busy";
         return t.writeRangeFile<TDErrorInfo>("errorinfo/", 20, 29, {{24, r}});
       },
       "local r = db:searchError(24) return r.iID..' '..r.sErrorDesc", "24 busy"},
      {[](const zeltest::TableRoot& t) {
         TGlobalVariable r;
         r.iID = 2;
         r.sParam = "15";
         return t.writeFile<TDGlobalVariable>("globalvariable.d", {{2, r}});
       },
       "local r = db:searchGlobalVariable(2) return r.iID..' '..r.sParam..' '..db:searchMaxVip()", "2 15 15"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.write(tables)) << c.chunk;
    EXPECT_EQ(c.expected, returned(c.chunk)) << c.chunk;
  }
}

TEST_F(GameBindingTest, KeysWithoutARowGiveNil) {
  TRank r;
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{0, r}}));
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, {{0, TSkill()}}));
  for (const char* chunk :
       {"return db:searchRank(1)", "return db:searchSkill(40001, 1)", "return db:searchSkill(40002, 0)",
        "return db:searchHeroGeneral(1)", "return db:searchPvpPeriodReward(1)"})
    EXPECT_EQ("nil", returned(chunk)) << chunk;
  EXPECT_EQ("-1", returned("return db:searchMaxVip()"));
}

// The searcher's computations take their keys in the declared order.
TEST_F(GameBindingTest, ComputationsTakeTheirKeysInOrder) {
  TableRows<TDRank> ranks;
  for (int k = 0; k < 4; ++k) {
    ranks[k].iID = k;
    ranks[k].iGenExp = 100;
    ranks[k].iEquipExp = 10;
  }
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", ranks));
  TableRows<TDSkill> levels;
  for (int l = 0; l < 3; ++l) {
    levels[l].iGroup = 40001;
    levels[l].iLevel = l;
    levels[l].iSkillExp = 5;
    levels[l].iFinalSkill = l == 2 ? -1 : 0;
  }
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, levels));
  TSkillItem item;
  item.iID = 40001;
  item.iSkillExp = 1;
  ASSERT_TRUE(tables.writeRangeFile<TDSkillItem>("skillitem/", 40000, 40999, {{40001, item}}));
  ASSERT_TRUE(tables.writeIdFile<TDQuest>("quest/", 1, {{0, TQuest()}, {1, TQuest()}}));
  ASSERT_TRUE(tables.writeIdFile<TDQuest>("quest/", 2, {{0, TQuest()}}));
  struct Case {
    const char* chunk;
    const char* expected;
  } cases[] = {
      {"return db:searchRank(0) and db:getHeroTotalExpWithRank(3)", "300"},
      {"return db:getEquipTotalExpWithRank(2)", "20"},
      {"return db:getHeroRankWithExp(1, 250).iID", "2"},
      {"return db:getEquipPreviewRankWithTotalExp(0, 25).iID", "2"},
      {"return db:searchMaxRank().iID", "3"},
      // 1 from the skill item, 5 for each level below.
      {"return db:getSkillTotalExpWithLevel(40001, 2)", "11"},
      {"return db:getSkillPreviewLevelWithTotalExp(40001, 0, 6).iLevel", "1"},
      {"return db:searchSkillNextLvl(40001, 1)", "2"},
      {"return db:searchSkillNextLvl(40001, 2)", "-1"},
      {"return db:getChapterSize()", "2"},
      {"return db:getQuestsOfChapter(1)", "2"},
      {"return db:getQuestsOfChapter(9)", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, returned(c.chunk)) << c.chunk;
}

// Key numbers saturate at 32 bits in every argument, as the members' do.
TEST_F(GameBindingTest, KeysBeyondThirtyTwoBitsSaturate) {
  TRank top;
  top.iID = 77;
  ASSERT_TRUE(tables.writeFile<TDRank>("rank.d", {{INT_MAX, top}}));
  TSkill low, high;
  low.iLevel = INT_MIN;
  high.iLevel = INT_MAX;
  ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, {{INT_MIN, low}, {INT_MAX, high}}));
  EXPECT_EQ("77", returned("return db:searchRank(1e12).iID"));
  EXPECT_EQ("-2147483648", returned("return db:searchSkill(40001, -1e12).iLevel"));
  EXPECT_EQ("2147483647", returned("return db:searchSkill(40001, 1e12).iLevel"));
}

// A row is the cache's own: the same object every time, and what a script
// assigns is what every later reader gets.
TEST_F(GameBindingTest, RowsAreBorrowedFromTheCache) {
  TCurrency silver;
  silver.iID = 2;
  silver.sName = "Silver";
  ASSERT_TRUE(tables.writeFile<TDCurrency>("currency.d", {{2, silver}}));
  EXPECT_EQ("true", returned("return db:searchCurrency(2) == db:searchCurrency(2)"));
  EXPECT_EQ("", run("db:searchCurrency(2).sName = 'Gold'"));
  ASSERT_NE(nullptr, DBSearcher::sharedInstance()->searchCurrency(2));
  EXPECT_EQ("Gold", DBSearcher::sharedInstance()->searchCurrency(2)->sName);
  // No collector: dropping the script's boxes leaves the rows.
  collect();
  EXPECT_EQ("Gold", returned("return db:searchCurrency(2).sName"));
}

TEST_F(GameBindingTest, FaultyLookUpsRaiseTheirErrors) {
  const Faulty cases[] = {
      {"db:searchSkill(40001)", "error in function 'searchSkill'."},
      {"db:searchSkill(40001, 1, 2)", "error in function 'searchSkill'."},
      {"db:searchRank({})", "error in function 'searchRank'."},
      {"DBSearcher.searchRank(TRank, 1)", "error in function 'searchRank'."},
      {"DBSearcher:new()", "attempt to call method 'new'"},
  };
  expectErrors(cases);
}

// The integer map: entries by key, a missing key read in with 0, and the
// member view changing its owner.
TEST_F(GameBindingTest, IntegerMapsAreReadAndWrittenByKey) {
  TRewardBag bag;
  bag.mapCurrency[2] = 50;
  give("bag", &bag, "TRewardBag");
  EXPECT_EQ("50 1", returned("local m = bag.mapCurrency return m[2]..' '..m:size()"));
  EXPECT_EQ("0 2 false",
            returned("local m = bag.mapCurrency return m[7]..' '..m:size()..' '..tostring(m:empty())"));
  EXPECT_EQ("", run("bag.mapCurrency[-1] = -5 bag.mapCurrency[2] = 4294967296"));
  EXPECT_EQ(-5, bag.mapCurrency[-1]);
  EXPECT_EQ(INT_MAX, bag.mapCurrency[2]);
  EXPECT_EQ(0, bag.mapCurrency.at(7));
  EXPECT_EQ("true", returned("bag.mapCurrency:clear() return bag.mapCurrency:empty()"));
  EXPECT_TRUE(bag.mapCurrency.empty());
  // A map of the script's own, assigned whole into the member.
  EXPECT_EQ("", run("local m = map_int_int_() m[3] = 30 bag.mapCurrency = m m[3] = 31"));
  EXPECT_EQ(30, bag.mapCurrency.at(3));
  EXPECT_EQ(1u, bag.mapCurrency.size());
}

// The record map: entries come out as copies and go in copied.
TEST_F(GameBindingTest, RecordMapsHandOutCopies) {
  TCustomHeroInfo hero;
  hero.mapCustSkill[1].iCustSkillLevel = 3;
  give("hero", &hero, "TCustomHeroInfo");
  EXPECT_EQ("3", returned("return hero.mapCustSkill[1].iCustSkillLevel"));
  // A field of the copy changes the copy only.
  EXPECT_EQ("3", returned("local s = hero.mapCustSkill[1] s.iCustSkillLevel = 9 return "
                          "hero.mapCustSkill[1].iCustSkillLevel"));
  EXPECT_EQ("", run("local s = hero.mapCustSkill[1] s.iCustSkillLevel = 9 hero.mapCustSkill[4] = s "
                    "s.iCustSkillLevel = 10"));
  EXPECT_EQ(9, hero.mapCustSkill.at(4).iCustSkillLevel);
  EXPECT_EQ(3, hero.mapCustSkill.at(1).iCustSkillLevel);
  // A missing key is read in as a default record.
  EXPECT_EQ("0 3", returned("local m = hero.mapCustSkill return m[8].iCustSkillSlot..' '..m:size()"));
  const Faulty faulty[] = {
      {"hero.mapCustSkill[2] = nil", "error in function '.seti'."},
      {"hero.mapCustSkill[2] = TRank", "error in function '.seti'."},
      {"hero.mapCustSkill[2] = 5", "error in function '.seti'."},
      {"bag = map_int_int_() bag[1] = {}", "error in function '.seti'."},
  };
  expectErrors(faulty);
  EXPECT_EQ(3u, hero.mapCustSkill.size());
}

// What new_local and the call form make is collected with its entries;
// what new makes stays until delete.
TEST_F(GameBindingTest, MapsOfTheScriptAreCollectedOrDeleted) {
  EXPECT_EQ("", run("a = map_int_TCustSkill_() a[1] = TCustSkill() b = map_int_int_:new_local() b[1] = 1 "
                    "c = map_int_int_:new() c[5] = 6"));
  lua_getglobal(L, "c");
  auto* kept = static_cast<std::map<int, int>*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  EXPECT_EQ("", run("a = nil b = nil c = nil"));
  collect();
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(6, kept->at(5));  // still alive (ASan)
  give("c", kept, "map<int,int>");
  EXPECT_EQ("", run("c:delete() c = nil"));
}

// The formula objects hand the scripts the player's hero, piece and skill
// of an instance id (the data centre's records themselves) and their
// selection lists.
TEST_F(GameBindingTest, FormulaObjectsHandOutThePlayersRecords) {
  GameSvrClientProto::TGameLoginUserInfo login;
  login.vecGameHerosInfo.resize(1);
  login.vecGameHerosInfo[0].iID = 7;
  login.vecGameHerosInfo[0].iHeroID = 101;
  login.vecEquipmentInfo.resize(1);
  login.vecEquipmentInfo[0].iID = 8;
  login.vecEquipmentInfo[0].iEquipId = 500;
  login.vecGameSkill.resize(1);
  login.vecGameSkill[0].iID = 9;
  login.vecGameSkill[0].iSkillID = 40001;
  zelframe::DataCenter::sharedDataCenter()->initDataCenter(login);
  EXPECT_EQ("", run("h = FormularHolder:shareInstance()"));
  EXPECT_EQ("101 500 40001", returned("return h:getHeroFormular():getGameHeroInfo(7).iHeroID..' '.."
                                      "h:getEquipFormular():getEquipInfoByEquipId(8).iEquipId..' '.."
                                      "h:getSkillFormular():getSkillInfoById(9).iSkillID"));
  // By instance id only.
  EXPECT_EQ("nil nil nil", returned("return tostring(h:getHeroFormular():getGameHeroInfo(101))..' '.."
                                    "tostring(h:getEquipFormular():getEquipInfoByEquipId(500))..' '.."
                                    "tostring(h:getSkillFormular():getSkillInfoById(40001))"));
  // Borrowed: a field set by the script is the data centre's.
  EXPECT_EQ("", run("h:getHeroFormular():getGameHeroInfo(7).iLevel = 12"));
  EXPECT_EQ(12, zelframe::DataCenter::sharedDataCenter()->heroDataSource.findHero(7)->iLevel);
  EXPECT_EQ("0 0 0 0", returned("return h:getHeroFormular():getUseHeroList():size()..' '.."
                                "h:getEquipFormular():getSelEquipIDList():size()..' '.."
                                "h:getSkillFormular():getSelSkillIDList().vecGID:size()..' '.."
                                "h:getSkillFormular():getSelSkillIDList().vecBaseInfo:size()"));
  EXPECT_EQ("0", returned("return h:getSkillFormular():calcSelectSkillTotalExp()"));
  const Faulty faulty[] = {
      {"return h:getEquipFormular():getSelEquipIDList()[0]", "vector index 0 out of range"},
      {"return FormularHolder.getHeroFormular(nil)", "invalid 'self' in function 'getHeroFormular'"},
  };
  expectErrors(faulty);
  zelframe::FormularHolder::destroyInstance();
  zelframe::DataCenter::destroy();
}

}  // namespace
