// A small campaign of tables written for the case, shared by the model and
// controller tests. Worked by hand: chapter 0 holds stages 101 (next
// "102|103"), 102 (next "999|103|x", of which only 103 names a stage), the
// reward stage 103 and the special boss stage 104; chapter 1 holds 201 (next
// "") and, at index 1, a stage whose row is missing (the file's second row
// is keyed 5). Every stage's chief is npc 900 and its drops box 1.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace pve {
namespace campaignworld {

namespace gs = GameSvrClientProto;
namespace db = GameDBConfigProto;
using namespace ClientDataTable;

inline db::TQuest quest(int id, const std::string& next, int type = 0, int difficulty = 0) {
  db::TQuest q;
  q.iID = id;
  q.sName = "Q" + std::to_string(id);
  q.sNextQuest = next;
  q.iType = type;
  q.iDifficulty = difficulty;
  q.iTimes = 5;
  q.iCost = 6;
  q.iStartStory = -1;
  q.iOverStory = -1;
  q.iChief = 900;
  q.iDropBox = 1;
  return q;
}

// Items in column order: a hero, two souls (the second's hero has no row),
// a piece, a skill, an item, an id outside every range, a fragment; and
// coins (currency 1). Unused slots are -1.
inline db::TDropBox dropBox() {
  db::TDropBox d;
  int* items[] = {&d.iItem1, &d.iItem2, &d.iItem3, &d.iItem4, &d.iItem5,
                  &d.iItem6, &d.iItem7, &d.iItem8, &d.iItem9, &d.iItem10};
  int* maxes[] = {&d.iMax1, &d.iMax2, &d.iMax3, &d.iMax4, &d.iMax5,
                  &d.iMax6, &d.iMax7, &d.iMax8, &d.iMax9, &d.iMax10};
  const int ids[] = {5, 10001, 10002, 20001, 40001, 60001, 85000, 90001, -1, -1};
  for (int i = 0; i < 10; ++i) {
    *items[i] = ids[i];
    *maxes[i] = i + 1;
  }
  d.iCury1 = 1;
  d.iCury1Cot = 50;
  d.iCury2 = d.iCury3 = d.iCury4 = -1;
  return d;
}

}  // namespace campaignworld

struct CampaignWorld {
  CampaignWorld() {
    DBSearcher::destroyInstance();
    DataCenter::destroy();
  }
  ~CampaignWorld() {
    DBSearcher::destroyInstance();
    DataCenter::destroy();
  }
  void write() {
    using namespace campaignworld;
    ASSERT_TRUE(tables.writeIdFile<TDQuest>("quest/", 0,
                                            {{0, quest(101, "102|103")},
                                             {1, quest(102, "999|103|x")},
                                             {2, quest(103, "", 1, 3)},
                                             {3, quest(104, "", 0, 3)}}));
    ASSERT_TRUE(tables.writeIdFile<TDQuest>("quest/", 1, {{0, quest(201, "")}, {5, quest(205, "")}}));
    db::TNPC chief;
    chief.iImages = 77;
    chief.sName = "chief";
    chief.iQuality = 4;
    ASSERT_TRUE(tables.writeIdFile<TDNPC>("npc/", 900, {{900, chief}}));
    ASSERT_TRUE(tables.writeIdFile<TDDropBox>("dropbox/", 1, {{1, dropBox()}}));
    db::TGeneral hero;
    hero.iIcon = 15;
    hero.sName = "hero";
    hero.iQuality = 3;
    ASSERT_TRUE(tables.writeIdFile<TDGeneral>("general/", 5, {{5, hero}}));
    db::TSoul soul;
    soul.sName = "soul";
    soul.iGeneral = 5;
    db::TSoul orphan;
    orphan.sName = "orphan";
    orphan.iGeneral = 6;
    ASSERT_TRUE(tables.writeRangeFile<TDSoul>("soul/", 10001, 10002, {{10001, soul}, {10002, orphan}}));
    db::TEquip piece;
    piece.iIcon = 25;
    piece.sName = "piece";
    piece.iQuality = 2;
    ASSERT_TRUE(tables.writeIdFile<TDEquip>("equip/", 20001, {{20001, piece}}));
    db::TSkillItem skillItem;
    skillItem.iQuality = 5;
    ASSERT_TRUE(tables.writeIdFile<TDSkillItem>("skillitem/", 40001, {{40001, skillItem}}));
    db::TSkill skill;
    skill.iIcon = 45;
    skill.sName = "skill";
    ASSERT_TRUE(tables.writeIdFile<TDSkill>("skilllvl/", 40001, {{1, skill}}));
    db::TItem item;
    item.iIcon = 65;
    item.sName = "item";
    item.iQuality = 1;
    ASSERT_TRUE(tables.writeFile<TDItem>("item.d", {{60001, item}}));
    db::TEquipDebris debris;
    debris.sName = "debris";
    debris.iQuality = 2;
    ASSERT_TRUE(tables.writeFile<TDEquipDebris>("equipdebris.d", {{90001, debris}}));
    db::TCurrency coins;
    coins.iIcon = 5;
    coins.sName = "coins";
    ASSERT_TRUE(tables.writeFile<TDCurrency>("currency.d", {{1, coins}}));
  }
  zeltest::TableRoot tables;
};

}  // namespace pve
}  // namespace zelframe
