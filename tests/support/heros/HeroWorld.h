// A small world of heroes for the hero, skill and equipment tests: tables
// written for the case, formula scripts of our own run by the real Lua
// engine, the data centre filled with the player's heroes, souls, pieces,
// skills and formation, and the model registry built over them.
//
// Worked by hand (see the tests): hero 11 (general 101) stands at (0, 1)
// with weapon 61 (equipment 500) and skill 71 (skill 40001); hero 12
// (general 102) at (1, 2); the lord at (1, 0) with weapon 62 and skill 72;
// heroes 13 (general 102) and 15 (general 103) stand nowhere; hero 14's
// general has no row.
#pragma once
#include <filesystem>
#include <string>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "support/script/LuaEngineFixture.h"
#include "support/table/LordTables.h"
#include "support/table/TableWriter.h"

namespace zeltest {

namespace heroworld {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;

inline const char* heroScript() {
  return "HeroFormular = {}\n"
         "local stats = { [11] = {99.9, 50.5, 300.25}, [12] = {20, 10, 80}, [13] = {20, 10, 0},\n"
         "                [15] = {1, 1, 1} }\n"
         "local hero, preview = 0, false\n"
         "function HeroFormular.init(id) hero = id; preview = false; return stats[id] ~= nil end\n"
         "function HeroFormular.initPreview() preview = true; return true end\n"
         "function HeroFormular.clear() preview = false; return true end\n"
         "function HeroFormular.getHeroAttack() return stats[hero][1] end\n"
         "function HeroFormular.getHeroDefence() return stats[hero][2] end\n"
         // Hero 13's HP divides by zero.
         "function HeroFormular.getHeroHP() local s = stats[hero]; return s[3] / (s[3] == 0 and 0 or 1) end\n"
         "function HeroFormular.getHeroAttackForPreview() return 120.5 end\n"
         "function HeroFormular.getHeroDefenceForPreview() return 0 / 0 end\n"
         "function HeroFormular.getHeroHPForPreview() return 310.9 end\n"
         "function HeroFormular.getHeroRankPreview() return 2 end\n";
}

inline const char* equipScript() {
  return "EquipFormular = {}\n"
         "local stats = { [61] = {12.9, 0, 30.5}, [62] = {5, 5, 5}, [63] = {1, 1, 1} }\n"
         "local piece = 0\n"
         "function EquipFormular.init(id) piece = id; return stats[id] ~= nil end\n"
         "function EquipFormular.getEquipAttack() return stats[piece][1] end\n"
         "function EquipFormular.getEquipDefense() return stats[piece][2] end\n"
         "function EquipFormular.getEquipHP() return stats[piece][3] end\n"
         "function EquipFormular.getCostMoneyByUpgrade(level) return level * 100 end\n";
}

inline const char* skillScript() {
  return "SkillFormular = {}\n"
         "local skill = 0\n"
         "function SkillFormular.init(id) skill = id; return true end\n"
         "function SkillFormular.getSkillSword() return skill * 2 + 0.9 end\n";
}

inline db::TGeneral general(int id, const char* name, int quality, int cls, int icon, const char* destiny) {
  db::TGeneral g;
  g.iID = id;
  g.sName = name;
  g.sDesc = std::string(name) + " brief";
  g.iQuality = quality;
  g.iClass = cls;
  g.iIcon = icon;
  g.sDestiny = destiny;
  g.fAttack = 1000;
  g.fDefense = 2000;
  g.fHP = 3000;
  return g;
}

inline db::TDestiny destiny(int id, int type, const char* partners, int needed, int equip, int skill,
                            int buff) {
  db::TDestiny d;
  d.iID = id;
  d.iType = type;
  d.sName = "d" + std::to_string(id);
  d.sDesc = "desc" + std::to_string(id);
  d.sGeneral = partners;
  d.iGeneralNum = needed;
  d.iEquip = equip;
  d.iSkill = skill;
  d.iBuffID = buff;
  return d;
}

inline db::TBuff buff(int id, int property, float value) {
  db::TBuff b;
  b.iID = id;
  b.iProperty = property;
  b.fValue = value;
  return b;
}

inline gs::TGameHeroInfo hero(int id, int general, int level, int rank, int a, int d, int h) {
  gs::TGameHeroInfo x;
  x.iID = id;
  x.iHeroID = general;
  x.iLevel = level;
  x.iEvolutionLevel = rank;
  x.iAttackValue = a;
  x.iDefenseValue = d;
  x.iLeadTroopsValue = h;
  x.stBattlePos.nRow = -1;
  x.stBattlePos.nCol = -1;
  return x;
}

inline gs::TUserBattle entry(int row, int col, int heroId, int weapon, int skill) {
  gs::TUserBattle b;
  b.stPos.nRow = int16_t(row);
  b.stPos.nCol = int16_t(col);
  b.iUserHeroID = heroId;
  b.iUserArmyID = weapon;
  b.iUserDefenceID = 0;
  b.iUserSpecialID = 0;
  b.iUserSkillID = skill;
  return b;
}

inline gs::TBattlePos pos(int row, int col) {
  gs::TBattlePos p;
  p.nRow = int16_t(row);
  p.nCol = int16_t(col);
  return p;
}

}  // namespace heroworld

class HeroWorld {
 public:
  HeroWorld() {
    using namespace heroworld;
    using namespace ClientDataTable;
    zelframe::DBSearcher::destroyInstance();
    const std::string scripts = tables.root() + "../Script/";
    std::filesystem::create_directories(scripts);
    writeScript(scripts + "HeroFormular.lua", heroScript(), ScriptForm::kPlain);
    writeScript(scripts + "EquipFormular.lua", equipScript(), ScriptForm::kPlain);
    writeScript(scripts + "SkillFormular.lua", skillScript(), ScriptForm::kPlain);

    tables.writeRangeFile<TDGeneral>("general/", 1, 999,
                                     {{101, general(101, "guan", 2, 0, 5, "1|2|3")},
                                      {102, general(102, "zhang", 1, 1, 6, "4")},
                                      {103, general(103, "zhao", 3, 2, 7, "")},
                                      {104, general(104, "liu", 3, 0, 8, "5|6")}});
    tables.writeRangeFile<TDDestiny>("destiny/", 1, 999,
                                     {{1, destiny(1, 0, "102", 1, -1, -1, 201)},
                                      {2, destiny(2, 1, "", 0, 500, -1, 202)},
                                      {3, destiny(3, 2, "", 0, -1, 40001, 203)},
                                      {4, destiny(4, 0, "103", 1, -1, -1, 201)},
                                      {5, destiny(5, 0, "103|105", 1, -1, -1, 201)},
                                      {6, destiny(6, 0, "102", 1, -1, -1, 201)}});
    tables.writeRangeFile<TDBuff>("buff/", 1, 999,
                                  {{201, buff(201, 1040001, 0.1f)},
                                   {202, buff(202, 1040002, 0.2f)},
                                   {203, buff(203, 1040003, 0.5f)},
                                   {301, buff(301, 1000001, 5.0f)},
                                   {302, buff(302, 1040001, 0.5f)},
                                   {303, buff(303, 1000011, 7.0f)},
                                   {304, buff(304, 1040101, 1.0f)}});
    db::TEquip sword;
    sword.iID = 500;
    sword.sName = "sword";
    sword.iIcon = 50;
    sword.iQuality = 2;
    sword.iType = 0;
    sword.iClass = 0;
    sword.iBaseSellPrice = 10;
    sword.fAttack = 10;
    sword.fAttackGrowth = 2;
    sword.fAttackRank = 4;
    db::TEquip robe = sword;
    robe.iID = 501;
    robe.iClass = -1;
    robe.iType = 1;
    tables.writeRangeFile<TDEquip>("equip/", 1, 999, {{500, sword}, {501, robe}});
    TableRows<TDEquipLevel> levels;
    for (int l = 0; l <= 5; ++l) {  // the searcher scans keys from 0
      db::TEquipLvl v;
      v.iLvl = l;
      v.fPropertyBonus = 0.5f;
      v.fSellBonus = 1.5f;
      levels[l] = v;
    }
    tables.writeFile<TDEquipLevel>("equip/equip_level.d", levels);
    db::TRank r0, r1;
    r0.iID = 0;
    r0.fSellBonus = 0.86f;
    r0.fEquipBenous = 1;
    r1.iID = 1;
    r1.fEquipBenous = 2;
    r1.fSellBonus = 1;
    tables.writeFile<TDRank>("rank.d", {{0, r0}, {1, r1}});
    db::TEquipDebris shard;
    shard.iID = 700;
    shard.iQuality = 1;
    shard.iEquipID = 500;
    tables.writeFile<TDEquipDebris>("equipdebris.d", {{700, shard}});
    db::TGlobalVariable v220, v240;
    v220.iID = 220;
    v220.sParam = "7";
    v240.iID = 240;
    v240.sParam = "9";
    tables.writeFile<TDGlobalVariable>("globalvariable.d", {{220, v220}, {240, v240}});
    for (int id : {40001, 40002, 40003}) {
      db::TSkill s;
      s.iID = id;
      s.sName = "skill" + std::to_string(id);
      s.iIcon = id - 40000;
      s.fSword = 33.7f;
      db::TSkill s2 = s;
      s2.iLevel = 2;
      tables.writeIdFile<TDSkill>("skilllvl/", id, {{1, s}, {2, s2}});
    }
    db::TSkillItem item;
    item.iID = 40001;
    item.iQuality = 3;
    item.iClass = 0;
    tables.writeRangeFile<TDSkillItem>("skillitem/", 40001, 40999, {{40001, item}});
    db::TSoul soul;
    soul.iID = 801;
    soul.iGeneral = 103;
    db::TSoul lost = soul;
    lost.iID = 802;
    lost.iGeneral = 999;
    tables.writeRangeFile<TDSoul>("soul/", 1, 999, {{801, soul}, {802, lost}});

    zelframe::DataCenter* dc = zelframe::DataCenter::sharedDataCenter();
    gs::TGameHeroInfo a = hero(11, 101, 10, 1, 3, 4, 5);
    a.mapBuff[0] = {301, 302};
    a.mapBuff[3] = {303, 304, 999};
    dc->heroDataSource.getData().vecGameHerosInfo = {
        a, hero(12, 102, 3, 0, 0, 0, 0), hero(13, 102, 1, 0, 1, 2, 7), hero(14, 999, 1, 0, 0, 0, 0),
        hero(15, 103, 1, 0, 0, 0, 0)};
    dc->groupDataSource.getData().vecGroupInfo = {entry(0, 1, 11, 61, 71), entry(1, 2, 12, 0, 0),
                                                  entry(1, 0, 1, 62, 72)};
    gs::TEquipmentInfo e61, e62, e63;
    e61.iID = 61;
    e61.iEquipId = 500;
    e61.iEquipLevel = 1;
    e61.stBattlePos = pos(0, 1);
    e62 = e61;
    e62.iID = 62;
    e62.iEquipId = 501;
    e62.stBattlePos = pos(1, 0);
    e63 = e61;
    e63.iID = 63;
    e63.stBattlePos = pos(-1, -1);
    dc->equipDataSource.getData().vecEquipSimpleInfo = {e61, e62, e63};
    gs::TGameSkill s71, s72, s73;
    s71.iID = 71;
    s71.iSkillID = 40001;
    s71.iLevel = 2;
    s71.stBattlePos = pos(0, 1);
    s72 = s71;
    s72.iID = 72;
    s72.iSkillID = 40002;
    s72.iLevel = 1;
    s72.stBattlePos = pos(1, 0);
    s73 = s72;
    s73.iID = 73;
    s73.stBattlePos = pos(1, 2);  // hero 12's place, which carries no skill 73
    dc->skillDataSource.getData().vecSkillSimpleInfo = {s71, s72, s73};
    gs::TUserHeroSoul h801, h802, h803;
    h801.iSoulID = 801;
    h801.iCount = 4;
    h802.iSoulID = 802;
    h802.iCount = 1;
    h803.iSoulID = 803;
    h803.iCount = 1;
    dc->soulDataSource.getData().vecSoul = {h801, h802, h803};
    dc->lordDataSource.getData().customHeroInfo.iIconID = 9;
    writeLordTables(tables);
    giveLordCustomSkill(dc->lordDataSource.getData().customHeroInfo);
    zelframe::MainData main = dc->mainCityDataSource.getData();
    main.iSilverBalance = 250;
    dc->mainCityDataSource.setData(main);
    zelframe::ModelManager::sharedInstance();
  }
  ~HeroWorld() {
    zelframe::ModelManager::destroyInstance();
    zelframe::FormularHolder::destroyInstance();
    zelframe::DataCenter::destroy();
    zelframe::DBSearcher::destroyInstance();
  }
  HeroWorld(const HeroWorld&) = delete;
  HeroWorld& operator=(const HeroWorld&) = delete;

  void setSilver(int silver) {
    zelframe::DataCenter* dc = zelframe::DataCenter::sharedDataCenter();
    zelframe::MainData main = dc->mainCityDataSource.getData();
    main.iSilverBalance = silver;
    dc->mainCityDataSource.setData(main);
  }

  LuaEngineFixture lua;
  TableRoot tables;
};

}  // namespace zeltest
