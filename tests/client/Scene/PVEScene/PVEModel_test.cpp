// The campaign model over tables written for the case: what the build from
// the tables makes of stages, chiefs and drops, and how the progress of the
// data centre's campaign source (a whole progress reply, or a fight's one
// stage record) opens stages and chapters and reports to the listener.
// (The world: CampaignWorld.h.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "base/system/zelSettings.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "support/table/TableWriter.h"
#include "tools/demores/DemoRes.h"
#include "tests/client/Scene/PVEScene/CampaignWorld.h"
#include "tests/server/LocalWire.h"
#include "client/Protocol/Messages.h"
#include "server/GameTestServer.h"
#include "server/PVEService.h"
#include "server/PlayerWorld.h"
#include "server/RunServices.h"

namespace zelframe {
namespace pve {
namespace modeltest {
namespace {

namespace gs = GameSvrClientProto;
using World = CampaignWorld;

// What the listener is told, in order.
struct Log : StageEventTrigger {
  void notifyStageUnlock(StageModel* s) override { lines.push_back("stage " + std::to_string(s->id)); }
  void notifyRewardStageUnlock(StageModel* s) override { lines.push_back("reward " + std::to_string(s->id)); }
  void notifySpecialBossStageUnlock(StageModel* s) override {
    lines.push_back("special " + std::to_string(s->id));
  }
  void notifyChapterClearance(ChapterModel* c) override {
    lines.push_back("clear " + std::to_string(c->number));
  }
  std::vector<std::string> lines;
};

gs::TPVEMonsterInfo record(int chapter, int stage, int stars, int passes = 1, int flag = 0) {
  gs::TPVEMonsterInfo m;
  m.iChapterID = chapter;
  m.iStageID = stage;
  m.iWinResultValue = stars;
  m.iPassTimes = passes;
  m.nFlag = static_cast<int16_t>(flag);
  return m;
}

// The whole progress: these records, by chapter.
void fullUpdate(const std::vector<gs::TPVEMonsterInfo>& records, int extra = 1) {
  gs::TPVEProgressRsp rsp;
  rsp.iReturn = 0;
  for (const gs::TPVEMonsterInfo& m : records) {
    rsp.mapBigGapPVEInfo[m.iChapterID].iChapterID = m.iChapterID;
    rsp.mapBigGapPVEInfo[m.iChapterID].mapPVEMonsterInfo[m.iStageID] = m;
  }
  rsp.iProgressExtra = extra;
  // Through the wire, so that the optional tag 3 counts as received.
  oyb::WyzWriter os;
  rsp.writeTo(os);
  gs::TPVEProgressRsp read;
  const std::vector<uint8_t> bytes = os.bytes();
  oyb::WyzReader is(bytes.data(), bytes.size());
  read.readFrom(is);
  ASSERT_TRUE(read.received(3));
  ASSERT_TRUE(DataCenter::sharedDataCenter()->pveDataSource.updateProgress(read));
}

// A fight's one stage record.
void fight(const gs::TPVEMonsterInfo& m, int extra = 1) {
  DataCenter::sharedDataCenter()->pveDataSource.updateData(m, extra);
}

TEST(PVEModelBuild, AnEmptyQuestTableGivesNoChapters) {
  World w;
  PVEModel model;
  EXPECT_EQ(model.getChapterSize(), 0);
  EXPECT_EQ(model.getCurrentChapterId(), -1);
  EXPECT_EQ(model.getChapter(0), nullptr);
  EXPECT_EQ(model.searchStageById(-1), nullptr);
}

TEST(PVEModelBuild, StagesChiefsAndDropsComeFromTheTables) {
  World w;
  w.write();
  PVEModel model;
  ASSERT_EQ(model.getChapterSize(), 2);
  ChapterModel* first = model.getChapter(0);
  ASSERT_EQ(first->getStageSize(), 4);
  EXPECT_EQ(first->chapterSceneId, 6);
  EXPECT_EQ(model.getChapter(1)->chapterSceneId, 7);
  EXPECT_FALSE(first->isLock);
  EXPECT_TRUE(model.getChapter(1)->isLock);
  StageModel* s = first->getStage(0);
  EXPECT_FALSE(s->isLock);
  EXPECT_TRUE(first->getStage(1)->isLock);
  EXPECT_EQ(s->id, 101);
  EXPECT_EQ(s->number, 0);
  EXPECT_EQ(s->chapter_ptr, first);
  EXPECT_EQ(s->name, "Q101");
  EXPECT_EQ(s->changedLimit, 5);
  EXPECT_EQ(s->powerConsume, 6);
  EXPECT_EQ(s->chiefIconId, 77);
  EXPECT_EQ(s->chiefName, "chief");
  EXPECT_EQ(s->chiefQuility, 4);
  EXPECT_TRUE(first->getStage(2)->isRewardStage());
  EXPECT_FALSE(first->getStage(2)->isSpecialBossStage());
  EXPECT_TRUE(first->getStage(3)->isSpecialBossStage());
  EXPECT_EQ(first->getSpecialBossStage(), first->getStage(3));
  EXPECT_EQ(first->getStage(4), nullptr);
  // The drops, items in column order and the coins last; 85000 and the
  // soul without a hero add nothing.
  struct Drop {
    int id, type;
    const char* name;
    int quality, count, debris;
  };
  const Drop drops[] = {
      {15, PROP_HERO, "hero", 3, -1, -1},       {15, PROP_SOUL, "soul", 3, 2, -1},
      {25, PROP_EQUIPMENT, "piece", 2, -1, -1}, {45, PROP_SKILL, "skill", 5, -1, -1},
      {65, PROP_ITEM, "item", 1, 6, -1},        {-1, PROP_EQUIP_DEBRIS, "debris", 2, -1, 90001},
      {5, PROP_CURRENCY, "coins", 0, 50, -1},
  };
  ASSERT_EQ(s->getDropPropSize(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const PropInfo* p = s->getDropPropInfo(i);
    EXPECT_EQ(p->id, drops[i].id);
    EXPECT_EQ(p->type, drops[i].type);
    EXPECT_EQ(p->name, drops[i].name);
    EXPECT_EQ(p->quality, drops[i].quality);
    EXPECT_EQ(p->count, drops[i].count);
    EXPECT_EQ(p->debrisId, drops[i].debris);
  }
  EXPECT_EQ(s->getDropPropInfo(7), nullptr);
  EXPECT_EQ(s->getDropPropInfo(-1), nullptr);
  // A row missing within the chapter's count: the stage keeps its defaults.
  StageModel* missing = model.getChapter(1)->getStage(1);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->id, -1);
  EXPECT_EQ(missing->number, 1);
  EXPECT_TRUE(missing->name.empty());
  EXPECT_EQ(missing->chiefIconId, -1);
  EXPECT_EQ(missing->iStartStory, -1);
  EXPECT_TRUE(missing->isCD);
}

// The follow-up stages a win opens, by the stage's next list.
TEST(PVEModelUnlock, NextStagesByTheirList) {
  struct Case {
    const char* name;
    int stage;  // quest id whose list is followed
    std::vector<std::string> told;
    std::vector<int> open;  // stages of chapter 0 open afterwards
  };
  const Case cases[] = {
      {"two ids open both, the reward stage told as one", 101, {"stage 102", "reward 103"}, {101, 102, 103}},
      {"ids naming no stage and no number are skipped", 102, {"reward 103"}, {101, 103}},
      {"an empty list opens nothing", 103, {}, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.write();
    PVEModel model;
    Log log;
    model.setStageUnlockListener(&log);
    model.unLockNextStages(model.searchStageById(c.stage), true);
    EXPECT_EQ(log.lines, c.told);
    std::vector<int> open;
    for (StageModel* s : model.getChapter(0)->stageList)
      if (!s->isLock) open.push_back(s->id);
    EXPECT_EQ(open, c.open);
    // Told once: an open stage is not told again.
    log.lines.clear();
    model.unLockNextStages(model.searchStageById(c.stage), true);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Progress applied through the campaign source, step by step.
TEST(PVEModelProgress, EdgeCases) {
  struct Step {
    bool whole;  // a progress reply, else a fight's record
    std::vector<gs::TPVEMonsterInfo> records;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int chapter, stage, stars;  // the stage looked at afterwards and its stars
    std::vector<std::string> told;
    bool specialOpen;
  };
  const Case cases[] = {
      {"a fight's 2 stars after 3 keep 3",
       {{true, {record(0, 0, 3)}}, {false, {record(0, 0, 2)}}},
       0,
       0,
       3,
       {},
       false},
      {"a progress reply's 2 after 3 sets 2",
       {{true, {record(0, 0, 3)}}, {true, {record(0, 0, 2)}}},
       0,
       0,
       2,
       {},
       false},
      {"the first win on the last unstarred stage clears the chapter once",
       {{true, {record(0, 0, 1)}}, {false, {record(0, 1, 1)}}, {false, {record(0, 1, 2)}}},
       0,
       1,
       2,
       {"clear 0"},
       false},
      {"three stars on every normal stage open the special boss stage",
       {{true, {record(0, 0, 3), record(0, 1, 2)}}, {false, {record(0, 1, 3)}}},
       0,
       1,
       3,
       {"stage 104"},
       true},
      {"a reward stage clears nothing and opens no boss, whatever its stars",
       {{true, {record(0, 0, 3), record(0, 1, 0)}}, {false, {record(0, 2, 3, 1, 1)}}},
       0,
       2,
       3,
       {},
       false},
      {"a progress reply with every normal stage at 3 opens the boss untold",
       {{true, {record(0, 0, 3), record(0, 1, 3)}}},
       0,
       3,
       0,
       {},
       true},
      {"records naming no chapter or stage are skipped",
       {{true, {record(5, 0, 3), record(0, 9, 3)}}, {false, {record(1, 7, 3)}}, {false, {record(-1, 0, 3)}}},
       0,
       0,
       0,
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.write();
    PVEModel model;
    Log log;
    model.setStageUnlockListener(&log);
    for (const Step& s : c.steps) {
      if (s.whole)
        fullUpdate(s.records);
      else
        for (const auto& m : s.records) fight(m);
    }
    StageModel* looked = model.getChapter(c.chapter)->getStage(c.stage);
    ASSERT_NE(looked, nullptr);
    EXPECT_EQ(looked->evaluation, c.stars);
    EXPECT_EQ(log.lines, c.told);
    EXPECT_EQ(!model.searchStageById(104)->isLock, c.specialOpen);
  }
}

TEST(PVEModelProgress, AFightRecordCopiesPassesAndRewardAndOpensItsChapter) {
  World w;
  w.write();
  PVEModel model;
  fight(record(1, 0, 1, 4, 1));
  StageModel* s = model.searchStageById(201);
  EXPECT_EQ(s->changedCount, 4);
  EXPECT_EQ(s->reward, 1);
  EXPECT_FALSE(s->isLock);
  EXPECT_FALSE(model.getChapter(1)->isLock);
  // Opening a stage by its own record reaches no chapter; a win's list does.
  EXPECT_EQ(model.getCurrentChapterId(), -1);
  fight(record(0, 0, 1));
  EXPECT_EQ(model.getCurrentChapterId(), 0);
  fullUpdate({record(1, 0, 1)});
  EXPECT_EQ(model.getCurrentChapterId(), 1);
}

// The source's value: 0 cools every special boss stage, anything else not.
TEST(PVEModelProgress, TheSourceValueSetsTheSpecialStagesCoolDown) {
  struct Case {
    bool whole;
    int value;
    bool cd;
  };
  const Case cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, true}, {false, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.whole) + " " + std::to_string(c.value));
    World w;
    w.write();
    PVEModel model;
    if (c.whole)
      fullUpdate({record(0, 0, 1)}, c.value);
    else
      fight(record(0, 0, 1), c.value);
    EXPECT_EQ(model.searchStageById(104)->isCD, c.cd);
    EXPECT_TRUE(model.searchStageById(101)->isCD);  // only special boss stages
  }
}

// The demo set's campaign, as the running client builds it: three chapters,
// the first stage's drops worked out from its rows (drop box 1: piece 20001,
// soul 10101 of hero 101, item 60001, then 500 coins and 100 experience).
TEST(PVEModelDemo, TheDemoQuestRowsMakeThreeChapters) {
  Settings::set("zel.flash_root", demores::flashRoot());
  reloadStorageRoots();
  std::unique_ptr<SystemManager> system;
  if (!SystemManager::getSystemInstance()) {
    system.reset(new SystemManager());
    system->setResPath(zeltest::TableRoot::kResPath);
  }
  DBSearcher::destroyInstance();
  DataCenter::destroy();
  {
    PVEModel model;
    ASSERT_EQ(model.getChapterSize(), 3);
    EXPECT_EQ(model.getChapter(0)->getStageSize(), 5);
    EXPECT_EQ(model.getChapter(1)->getStageSize(), 3);
    EXPECT_EQ(model.getChapter(2)->getStageSize(), 2);
    StageModel* first = model.getChapter(0)->getStage(0);
    EXPECT_EQ(first->id, 1);
    EXPECT_FALSE(first->isLock);
    EXPECT_EQ(first->powerConsume, 1);
    EXPECT_NE(first->iStartStory, -1);
    EXPECT_FALSE(first->chiefName.empty());
    const int types[] = {PROP_EQUIPMENT, PROP_SOUL, PROP_ITEM, PROP_CURRENCY, PROP_CURRENCY};
    const int counts[] = {-1, 3, 2, 500, 100};
    ASSERT_EQ(first->getDropPropSize(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(first->getDropPropInfo(i)->type, types[i]) << i;
      EXPECT_EQ(first->getDropPropInfo(i)->count, counts[i]) << i;
    }
    EXPECT_TRUE(model.searchStageById(4)->isRewardStage());
    EXPECT_TRUE(model.searchStageById(5)->isSpecialBossStage());
    EXPECT_EQ(model.getChapter(0)->getSpecialBossStage(), model.searchStageById(5));
    // The first win opens the next stage; the boss stage opens the next chapter.
    model.unLockNextStages(first, false);
    EXPECT_FALSE(model.searchStageById(2)->isLock);
    model.unLockNextStages(model.searchStageById(3), false);
    EXPECT_FALSE(model.getChapter(1)->isLock);
    EXPECT_EQ(model.getCurrentChapterId(), 1);
  }
  DBSearcher::destroyInstance();
  DataCenter::destroy();
  if (system) system->removeAll();
  system.reset();
  Settings::unset("zel.flash_root");
  reloadStorageRoots();
}

// What a demo stage's dialog lists is what its win gives: the row's
// experience and silver and the first three drop records, each by its own
// id and count (a countless one once), nothing besides; a fight fought on
// the local server's demo campaign as a run fights it.
TEST(PVEModelDemo, AWinGivesWhatTheStagesDialogLists) {
  Settings::set("zel.flash_root", demores::flashRoot());
  reloadStorageRoots();
  std::unique_ptr<SystemManager> system;
  if (!SystemManager::getSystemInstance()) {
    system.reset(new SystemManager());
    system->setResPath(zeltest::TableRoot::kResPath);
  }
  DBSearcher::destroyInstance();
  DataCenter::destroy();
  {
    constexpr uint32_t kUin = 20002;
    gs::TGameLoginUserInfo u;
    u.iUin = kUin;
    u.stAutoIncreaseGoods.iForage = 100;
    zeltest::RunServices run(u, zeltest::RunPart().add<zeltest::PVEService>());
    zeltest::GameTestServer server;
    std::string why;
    ASSERT_TRUE(run.install(server, "basic", &why)) << why;
    ASSERT_TRUE(server.start());
    zeltest::LocalWire wire(server, kUin);
    PVEModel model;
    for (int id : {1, 2}) {
      SCOPED_TRACE(id);
      StageModel* s = model.searchStageById(id);
      ASSERT_NE(s, nullptr);
      ASSERT_GT(s->getDropPropSize(), 0);
      // The listed: currencies by kind, the rest by kind and id.
      std::map<int, int> currencies{{1, s->money}, {5, s->exp}};
      std::map<std::pair<int, int>, int> drops;
      for (int i = 0; i < 3 && i < s->getDropPropSize(); ++i) {
        const PropInfo* p = s->getDropPropInfo(i);
        ASSERT_GE(p->goodsId, 0);
        if (p->type == PROP_CURRENCY)
          currencies[p->goodsId] += p->count;
        else
          drops[{p->type, p->goodsId}] += p->count > 0 ? p->count : 1;
      }
      gs::TPVEReq req;
      req.iUin = kUin;
      req.iStageID = id;
      gs::TPVERsp rsp;
      ASSERT_TRUE(wire.ask(msg::PveFight::kId, req, rsp));
      ASSERT_EQ(rsp.iReturn, 0);
      const gs::TRewardBag& bag = rsp.stRewardBag;
      std::map<int, int> gotCurrencies(bag.mapCurrency.begin(), bag.mapCurrency.end());
      EXPECT_EQ(gotCurrencies, currencies);
      std::map<std::pair<int, int>, int> got;
      for (const auto& e : bag.vecEquip) got[{PROP_EQUIPMENT, e.iEquipId}] += 1;
      for (const auto& x : bag.vecSoul) got[{PROP_SOUL, x.iSoulID}] += x.iCount;
      for (const auto& g : bag.vecGeneral) got[{PROP_HERO, g.iHeroID}] += 1;
      for (const auto& k : bag.vecSkill) got[{PROP_SKILL, k.iSkillID}] += 1;
      for (const auto& i : bag.vecItem) got[{PROP_ITEM, i.iItemID}] += i.iCount;
      for (const auto& d : bag.vecEquipDebris) got[{PROP_EQUIP_DEBRIS, d.iDebrisID}] += d.iCount;
      EXPECT_EQ(got, drops);
      // The grain its dialog names before the fight is what it took.
      EXPECT_EQ(rsp.stAutoIncreaseGoods.iForage, u.stAutoIncreaseGoods.iForage - s->powerConsume);
      u.stAutoIncreaseGoods.iForage = rsp.stAutoIncreaseGoods.iForage;
    }
    server.stop();
  }
  DBSearcher::destroyInstance();
  DataCenter::destroy();
  if (system) system->removeAll();
  system.reset();
  Settings::unset("zel.flash_root");
  reloadStorageRoots();
}

}  // namespace
}  // namespace modeltest
}  // namespace pve
}  // namespace zelframe
