// The activity model and the campaign's records as scripts meet them: the
// activities' order and their live records, a stage's drops (a small stage
// of two), a chapter's stages, and the campaign model over the small tables
// of the campaign tests (CampaignWorld.h). A stage owns its drop entries
// and a chapter its stages: what a script may put into those lists, and
// what it may delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Bindings/LuaVarnok.h"
#include "client/Bindings/LuaVarnokDataCenter.h"
#include "client/Bindings/LuaVarnokDataModel.h"
#include "client/Scene/Activity/ActivityModel.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/PVEScene/PVEModel.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "tests/client/Scene/PVEScene/CampaignWorld.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;
namespace gs = GameSvrClientProto;

gs::TActivityMsg activityMessage(int weight, const std::string& title, const std::string& expand) {
  gs::TActivityMsg m;
  m.iWeight = weight;
  m.sTitle = title;
  m.sExpand = expand;
  return m;
}

class CampaignBindings : public ::testing::Test {
 protected:
  CampaignBindings() : L(engines.engine()->getLuaState()) {
    tolua_VarnokProtocol_open(L);
    tolua_VarnokDataCenter_open(L);
    tolua_VarnokDataModel_open(L);
    tolua_Varnok_open(L);
    // Three activities, weights 5, 9 and 7 in message order.
    DataCenter::sharedDataCenter()->activityDataSource.getData().vecActivityMsg = {
        activityMessage(5, "five", "2"), activityMessage(9, "nine", "0[http://nine.example/]"),
        activityMessage(7, "seven", "")};
    // The stage with two drops; a chapter of its own stages (made with new:
    // the chapter owns them) holding a normal, a reward and a special boss
    // stage.
    EXPECT_EQ("", run("function twoDrops() local s = StageModel() s:addDropProp(7, 4, 'x', 2)"
                      "   s:addDropProp(10001, 1, 'soul', 3, 2) return s end"
                      " function chapterOf(...) local c = ChapterModel()"
                      "   for _, t in ipairs({...}) do local s = StageModel:new() s.type = t[1]"
                      "     s.commonType = t[2] s.evaluation = t[3] c.stageList:push_back(s) end"
                      "   return c end"));
  }
  ~CampaignBindings() override {
    lua_gc(L, LUA_GCCOLLECT, 0);
    ModelManager::destroyInstance();
  }

  void setGlobal(const char* name, void* object, const char* type) {
    zeltest::setGlobalObject(L, name, object, type);
  }
  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }

  struct Case {
    const char* snippet;
    std::string error;
  };
  void runAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
      lua_gc(L, LUA_GCCOLLECT, 0);
    }
  }

  pve::CampaignWorld world;
  zeltest::GameEngineFixture engines;
  lua_State* L;
};

std::string noMatch(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

const char* const kOwnedDrop =
    "a PropInfo the script owns cannot go into a stage's drop list (make it with new)";
const char* const kHeldDrop = "this PropInfo already belongs to a stage's drop list";
const char* const kNilDrop = "a stage's drop list takes no nil entry";
const char* const kOwnedStage =
    "a StageModel the script owns cannot go into a chapter's stage list (make it with new)";
const char* const kHeldStage = "this StageModel already belongs to a chapter's stage list";

TEST_F(CampaignBindings, ActivitiesAreSortedByWeightAndTheirRecordsAreLive) {
  runAll({
      {"m = ActivityModel() m:convertWyz2UiData(nil) local l = m:getActivityInfo()"
       " assert(l:size() == 3 and l[0].weight == 9 and l[1].weight == 7 and l[2].weight == 5)",
       ""},
      // By message position, wherever the sort put it.
      {"assert(m:getActivityInfo(5) == nil and m:getActivityInfo(0).title == 'five')", ""},
      {"local r = m:getActivityInfo(1) assert(r.activityType == 8 and r.url == 'http://nine.example/')"
       " assert(m:getActivityInfo(0).activityType == 2 and m:getActivityInfo(2).activityType == 0)",
       ""},
      {"m:getActivityInfo(1).title = 'changed' assert(m:getActivityInfo(1).title == 'changed')", ""},
      // A rebuild makes new records: one held from before is gone.
      {"kept = m:getActivityInfo(2) m:convertWyz2UiData(nil) local t = kept.title",
       "invalid 'self' in accessing variable 'title'"},
      {"assert(m:getActivityInfo(1).title == 'nine') kept = nil", ""},
      {"local a, b = ActivityInfo(), ActivityInfo() a.weight = 4 b.weight = 4"
       " assert(not ActivityModel:compare(a, b) and not ActivityModel:compare(b, a))"
       " b.weight = 3 assert(ActivityModel:compare(a, b))",
       ""},
      {"ActivityModel:compare(nil, ActivityInfo())", noMatch("compare", 2, "nil", "value")},
      {"local a = ActivityInfo() assert(a.activityType == 0 and a.activityId == 0 and a.weight == 0)"
       " assert(a.pictureFilePath == '' and a.url == '' and a.title == '' and a.description == '')",
       ""},
      {"local a = ActivityInfo() a.activityId = 4 local msg = TActivityMsg() msg.sTitle = 't' msg.iWeight = 3"
       " msg.sExpand = '6' a:updateData(msg)"
       " assert(a.title == 't' and a.weight == 3 and a.activityType == 6 and a.activityId == 4)",
       ""},
      {"a = ActivityInfo() a.title = 'kept' a:updateData(nil)", noMatch("updateData", 2, "nil", "value")},
      {"assert(a.title == 'kept') a = nil", ""},
      // Pushing copies the record into the list.
      {"local v = vector_ActivityInfo_() local a = ActivityInfo() a.title = 'x' v:push_back(a) a.title = 'y'"
       " assert(v:size() == 1 and v[0].title == 'x')",
       ""},
      {"m:updateSelf(TBattlePos())", noMatch("updateSelf", 2, "TBattlePos", "ObserverParam")},
      {"m:delete() m = nil", ""},
  });
}

// The model registry's activity model is the game's, and no Observable.
TEST_F(CampaignBindings, TheRegistrysActivityModelIsNoObservableAndNotTheScriptsToDelete) {
  ModelManager* registry = ModelManager::sharedInstance();
  ASSERT_NE(registry->getActivityModel(), nullptr);
  setGlobal("am", registry->getActivityModel(), "ActivityModel");
  runAll({
      {"Observable.addScriptObserver(am, function() end)",
       noMatch("addScriptObserver", 1, "ActivityModel", "Observable")},
      {"assert(not pcall(function() am:addScriptObserver(function() end) end))", ""},
      {"assert(am.getTag == nil and am.removeFromParent == nil)", ""},
      {"am:delete()", "a model of the model registry belongs to the game and cannot be deleted"},
      {"assert(am:getActivityInfo():size() == 3) am = nil", ""},
  });
}

TEST_F(CampaignBindings, AStagesDropsAndKinds) {
  runAll({
      {"local s = twoDrops() assert(s:getDropPropInfo(-1) == nil and s:getDropPropInfo(2) == nil)"
       " assert(s:getDropPropSize() == 2 and s:getDropPropInfo(1).name == 'soul' and "
       "s:getDropPropInfo(1).count == 2)",
       ""},
      {"local s = twoDrops() s:addDropProp(7, 4, 'y', 2) local p = s:getDropPropInfo(2)"
       " assert(s:getDropPropSize() == 3 and p.name == 'y' and p.count == -1 and p.quality == 2)",
       ""},
      {"local p = PropInfo:new_local(1, 4, 'x', 2) assert(p.count == -1 and p.id == 1 and p.type == 4)", ""},
      {"local s = twoDrops() s:getDropPropInfo(0).count = 9 assert(s.dropPropList[0].count == 9)", ""},
      {"local s = StageModel() s.type = 1 s.commonType = 3 assert(s:isRewardStage() and not "
       "s:isSpecialBossStage())",
       ""},
      {"local s = StageModel() s.commonType = 3 assert(s:isSpecialBossStage() and not s:isRewardStage())",
       ""},
      {"local s = StageModel:new() assert(s.chapter == nil and s.isLock and s.isCD and s.number == -1)"
       " assert(s.id == -1 and s.chiefIconId == -1 and s.chiefQuility == -1 and s:getDropPropSize() == 0)"
       " assert(s.dropPropList:empty() and s.evaluation == 0 and s.name == '' and s.iStartStory == -1)"
       " s:delete()",
       ""},
      {"twoDrops():addDropProp(7, 4, 'x', 2, 1, 1)", noMatch("addDropProp", 7, "number", "[no object]")},
      {"twoDrops().dropPropList = nil",
       "invalid type in variable assignment.\n     value is 'nil'; 'value' "
       "expected.\n"},
  });
}

// Assigning a drop list copies its entries: two stages given one list
// never hold (and free) the same entries, which the sanitized run would
// report as a double free at their collection. The entries a stage held
// before are freed, and a script's box of one goes invalid.
TEST_F(CampaignBindings, AnAssignedDropListIsCopiedAndTheOldEntriesFreed) {
  runAll({
      {"local a, b = twoDrops(), StageModel() b.dropPropList = a.dropPropList"
       " assert(b:getDropPropSize() == 2 and b:getDropPropInfo(0) ~= a:getDropPropInfo(0))"
       " assert(b:getDropPropInfo(1).name == 'soul' and b:getDropPropInfo(1).count == 2)"
       " b:getDropPropInfo(0).name = 'b' assert(a:getDropPropInfo(0).name == 'x')",
       ""},
      {"local a = twoDrops() local c = StageModel() c.dropPropList = a.dropPropList"
       " local d = StageModel() d.dropPropList = a.dropPropList a = nil collectgarbage()"
       " assert(c:getDropPropInfo(0).name == 'x' and d:getDropPropInfo(0).name == 'x')",
       ""},
      {"s = twoDrops() old = s:getDropPropInfo(0) s.dropPropList = vector_PropInfo__()"
       " assert(s:getDropPropSize() == 0) local n = old.name",
       "invalid 'self' in accessing variable 'name'"},
      {"s = twoDrops() old = s:getDropPropInfo(1) s.dropPropList = s.dropPropList"
       " assert(s:getDropPropSize() == 2 and s:getDropPropInfo(1).name == 'soul') local n = old.name",
       "invalid 'self' in accessing variable 'name'"},
      // A list of the script's own, its records too, is copied in.
      {"local v = vector_PropInfo__() local p = PropInfo(3, 5, 'coin', 0, 50) v:push_back(p)"
       " local s = twoDrops() s.dropPropList = v p.count = 1 assert(s:getDropPropInfo(0).count == 50)"
       " assert(s:getDropPropSize() == 1)",
       ""},
      {"local v = vector_PropInfo__() v:push_back(nil) twoDrops().dropPropList = v", kNilDrop},
      {"s, old = nil", ""},
  });
}

// What goes into a stage's live drop list must belong to nobody: the
// script's own records would be freed twice (by the collection and by the
// stage), another stage's entry by both stages. A free list takes anything.
TEST_F(CampaignBindings, AStagesDropListTakesOnlyRecordsOfNobody) {
  runAll({
      {"s = twoDrops() s.dropPropList:push_back(PropInfo(1, 4, 'x', 2))", kOwnedDrop},
      {"s.dropPropList[0] = PropInfo:new_local(1, 4, 'x', 2)", kOwnedDrop},
      {"s.dropPropList:push_back(twoDrops():getDropPropInfo(0))", kHeldDrop},
      {"s.dropPropList:push_back(s:getDropPropInfo(1))", kHeldDrop},
      {"s.dropPropList[0] = s:getDropPropInfo(1)", kHeldDrop},
      {"s.dropPropList:push_back(nil)", kNilDrop},
      {"s.dropPropList[1] = nil", kNilDrop},
      {"assert(s:getDropPropSize() == 2 and s:getDropPropInfo(0).name == 'x') s.dropPropList[0] = "
       "s:getDropPropInfo(0)",
       ""},
      // One made with new is the stage's from then on.
      {"p = PropInfo:new(1, 4, 'new', 2) s.dropPropList:push_back(p) assert(s:getDropPropSize() == 3)", ""},
      {"p:delete()", "a drop entry belongs to its stage and cannot be deleted"},
      {"s:getDropPropInfo(0):delete()", "a drop entry belongs to its stage and cannot be deleted"},
      {"s = nil collectgarbage() local n = p.name", "invalid 'self' in accessing variable 'name'"},
      {"local v = vector_PropInfo__() local t = twoDrops() v:push_back(PropInfo(1, 4, 'x', 2)) "
       "v:push_back(nil)"
       " v:push_back(t:getDropPropInfo(0)) v[1] = t:getDropPropInfo(0) assert(v:size() == 3)",
       ""},
      {"local p = PropInfo:new(1, 4, 'x', 2) p:delete() p = nil", ""},
      {"p = nil", ""},
  });
}

TEST_F(CampaignBindings, AChaptersStagesAndItsClearance) {
  runAll({
      {"local c = ChapterModel() assert(c.number == -1 and c.isLock and c.chapterSceneId == 0 and c.sName == "
       "'')"
       " assert(c.nextChapter == nil and c:getStageSize() == 0 and c:getStage(0) == nil)"
       " assert(c:isClearance() and c:isAllMaxEvolution() and c:getSpecialBossStage() == nil)",
       ""},
      // Reward and special boss stages do not count.
      {"local c = chapterOf({1, 0, 0}, {0, 3, 0}) assert(c:isClearance() and c:isAllMaxEvolution())"
       " assert(c:getSpecialBossStage() == c:getStage(1))",
       ""},
      {"local c = chapterOf({0, 0, 0}, {1, 0, 0}) assert(not c:isClearance() and not c:isAllMaxEvolution())",
       ""},
      {"local c = chapterOf({0, 0, 2}, {0, 3, 0}) assert(c:isClearance() and not c:isAllMaxEvolution())", ""},
      {"local c = chapterOf({0, 0, 3}, {0, 1, 3}) assert(c:isClearance() and c:isAllMaxEvolution())", ""},
      // A position, as a vector's: -1 reaches the member as the first.
      {"local c = chapterOf({0, 0, 1}, {0, 0, 2}) assert(c:getStage(c:getStageSize()) == nil)"
       " assert(c:getStage(-1) == c:getStage(0) and c.stageList[1] == c:getStage(1))",
       ""},
      // Collecting the chapter frees its stages: a box of one goes invalid.
      {"local c = chapterOf({0, 0, 1}) kept = c:getStage(0) c = nil collectgarbage() local n = kept.id",
       "invalid 'self' in accessing variable 'id'"},
      // A chapter or stage pointer to a chapter that is gone reads nil.
      {"kept = nil local s = StageModel() local c = ChapterModel() s.chapter = c c.nextChapter = c"
       " assert(s.chapter == c and c.nextChapter == c) local d = ChapterModel() d.nextChapter = c"
       " c = nil collectgarbage() assert(s.chapter == nil and d.nextChapter == nil)",
       ""},
  });
}

// A chapter's stage list takes stages of nobody, like a stage's drop list;
// its assignment takes the given stages (keeping its own).
TEST_F(CampaignBindings, AChaptersStageListTakesOnlyStagesOfNobody) {
  runAll({
      {"c = chapterOf({0, 0, 1}, {0, 0, 2}) c.stageList:push_back(StageModel())", kOwnedStage},
      {"c.stageList[0] = StageModel:new_local()", kOwnedStage},
      {"c.stageList:push_back(chapterOf({0, 0, 0}):getStage(0))", kHeldStage},
      {"c.stageList:push_back(c:getStage(0))", kHeldStage},
      {"c.stageList:push_back(nil)", "a chapter's stage list takes no nil entry"},
      {"c:getStage(0):delete()", "a stage belongs to its chapter and cannot be deleted"},
      {"local v = vector_StageModel__() v:push_back(c:getStage(1)) v:push_back(StageModel()) c.stageList = v",
       kOwnedStage},
      {"local v = vector_StageModel__() v:push_back(c:getStage(0)) v:push_back(c:getStage(0)) c.stageList = "
       "v",
       "a stage stands once in a chapter's stage list"},
      {"local o = chapterOf({0, 0, 0}) local v = vector_StageModel__() v:push_back(o:getStage(0))"
       " c.stageList = v",
       kHeldStage},
      {"assert(c:getStageSize() == 2)", ""},
      {"local v = vector_StageModel__() v:push_back(c:getStage(1)) v:push_back(c:getStage(0))"
       " local n = StageModel:new() n.id = 9 v:push_back(n) c.stageList = v"
       " assert(c:getStageSize() == 3 and c:getStage(2).id == 9 and c:getStage(0).evaluation == 2)",
       ""},
      {"c = nil", ""},
  });
}

// The campaign model over the tables: two chapters, the first with four
// stages (101, 102, the reward stage 103, the special boss stage 104).
TEST_F(CampaignBindings, ACampaignModelOfTheScriptsOwn) {
  world.write();
  DataCenter& dc = *DataCenter::sharedDataCenter();
  runAll({
      {"m = PVEModel() assert(m:getChapterSize() == 2 and m:getChapter(2) == nil)"
       " assert(not m:getChapter(0).isLock and m:getChapter(1).isLock and m:getCurrentChapterId() == -1)"
       " local first = m:getChapter(0) assert(first:getStageSize() == 4 and first:getStage(0).chapter == "
       "first)"
       " assert(first:getStage(0).id == 101 and not first:getStage(0).isLock and first:getStage(1).isLock)"
       " assert(first.chapterSceneId == 6 and first:getSpecialBossStage().id == 104)",
       ""},
      {"m:getChapter(0):delete()", "a chapter belongs to its campaign model and cannot be deleted"},
      {"m:getChapter(0):getStage(0):delete()", "a stage belongs to its chapter and cannot be deleted"},
      {"m:getChapter(0):getStage(0).dropPropList:push_back(PropInfo(1, 1, 'x', 1))", kOwnedDrop},
      {"m:convertWyz2UiData(TBattlePos())", noMatch("convertWyz2UiData", 2, "TBattlePos", "ObserverParam")},
  });
  // The player's progress in the source, told to nobody: chapter 1 reached,
  // stage 101 at two stars, the special stages out of their cool-down.
  gs::TPVEMonsterInfo first;
  first.iChapterID = 0;
  first.iStageID = 0;
  first.iWinResultValue = 2;
  first.iPassTimes = 1;
  dc.pveDataSource.getData().pveProgress[0].mapPVEMonsterInfo[0] = first;
  dc.pveDataSource.getData().pveProgress[1].iChapterID = 1;
  dc.pveDataSource.getData().iLastUpdateValue = 1;
  runAll({
      // Without a notice only the cool-down is refreshed.
      {"local boss = m:getChapter(0):getStage(3) assert(boss.isCD) m:convertWyz2UiData(nil)"
       " assert(not boss.isCD and m:getCurrentChapterId() == -1 and m:getChapter(0):getStage(0).evaluation "
       "== "
       "0)",
       ""},
      // A notice without a stage record applies the whole progress.
      {"m:convertWyz2UiData(ObserverParam()) assert(m:getCurrentChapterId() == 1)"
       " assert(m:getChapter(0):getStage(0).evaluation == 2 and not m:getChapter(0):getStage(1).isLock)",
       ""},
      // A fight's one record.
      {"local r = TPVEMonsterInfo() r.iChapterID = 0 r.iStageID = 1 r.iWinResultValue = 3"
       " local p = ObserverParam() p.updateData = r m:updateSelf(p)"
       " assert(m:getChapter(0):getStage(1).evaluation == 3)",
       ""},
      {"local p = ObserverParam() p.updateData = TBattlePos() m:updateSelf(p)",
       "a campaign notice's updateData is a TPVEMonsterInfo (or nil)"},
      {"local p = ObserverParam() p.updateData = TBattlePos() m:convertWyz2UiData(p)",
       "a campaign notice's updateData is a TPVEMonsterInfo (or nil)"},
      // Collected, it follows the source no more.
      {"kept = m:getChapter(0):getStage(0) m = nil collectgarbage() local n = kept.id",
       "invalid 'self' in accessing variable 'id'"},
      {"kept = nil", ""},
  });
  dc.pveDataSource.notifyObservers(nullptr);
}

}  // namespace
