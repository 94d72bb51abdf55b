// The tutorial as scripts drive it: the guide centre's answers on a small
// guide package and stored progress, guide steps a script builds and
// follows through its handlers, and the refused delete of the centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Bindings/LuaVarnok.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/GameConfig.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Script/LuaVarnokProtocol.h"
#include "lauxlib.h"
#include "support/clock/FakeClock.h"
#include "support/package/GuidePackage.h"
#include "tests/client/Script/GameEngineFixture.h"
#include "tolua++.h"

namespace {

using namespace zelframe;
using namespace guidetest;
namespace gs = GameSvrClientProto;

zeltest::Column tutorialIntColumn(const char* name, const std::vector<int>& v) {
  zeltest::Column c{name, "int", {}};
  for (int x : v) c.cells.push_back(zeltest::Cell{"", x});
  return c;
}

class TutorialBindings : public ::testing::Test {
 protected:
  TutorialBindings() : L(scripts.engine()->getLuaState()) {
    sys.setPhysicalWidth(kPageW);
    sys.setPhysicalHeight(kPageH);
    sys.setSize(kPageW, kPageH);
    sys.setResPath(kResPath);
    sys.handle(0);
    studiohost::setTouchIndexForTest(0);
    // Steps 0 -> 1 -> 2 (the last), the rest each the last of its own.
    GuidePackage tutorial;
    tutorial.pages = 12;
    tutorial.rows = lastPages(0, 11);
    tutorial.rows[0].next = 1;
    tutorial.rows[1].next = 2;
    writeGuidePackage(dir, kNewerGuidePackage, tutorial);
    // Level guide rows by key: after the result, on a campaign result, on a
    // territory result.
    zeltest::TableRec levels;
    levels.name = "levels";
    levels.rows = 1;
    levels.columns = {tutorialIntColumn("level", {7}), tutorialIntColumn("after", {3}),
                      tutorialIntColumn("campaign", {4}), tutorialIntColumn("territory", {5})};
    GuidePackage level;
    level.pages = 6;
    level.rows = lastPages(0, 5);
    level.moreTables = {levels};
    writeGuidePackage(dir, kLevelGuidePackage, level);
    GameConfig::shareInstance()->onLogout();
    GameConfig::setSaveSender([this](const gs::TGameConfig& c) { saved.push_back(c.stNewerGuideData); });
    GuideCenter::destroyInstance();
    DBSearcher::destroyInstance();
    tolua_VarnokProtocol_open(L);
    tolua_Varnok_open(L);
    tolua_pushusertype(L, &sys, "SystemManager");
    lua_setglobal(L, "root");
  }
  ~TutorialBindings() override {
    for (GuideScene* g : pagesUp()) g->destroySelf();
    SystemManager::gc();
    GuideCenter::destroyInstance();
    // The centre read its unlock levels through a searcher over this
    // test's empty tables: none is left for the next test.
    DBSearcher::destroyInstance();
    GameConfig::setSaveSender(nullptr);
    GameConfig::shareInstance()->onLogout();
    studiohost::setTouchIndexForTest(-1);
  }
  // The player's stored progress arrives, as at login.
  void login(int node, int bits = 0) {
    gs::TGameConfig config;
    config.stNewerGuideData.iKeyNodeId = node;
    config.stNewerGuideData.iGuidedBits = bits;
    GuideCenter::shareInstance();
    GameConfig::shareInstance()->initGameConfig(config);
    saved.clear();
  }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
    lua_pop(L, 1);
    return error;
  }
  // What the chunk returns, through tostring.
  std::string returned(const std::string& chunk) {
    std::string error = run("result = tostring((function() " + chunk + " end)())");
    if (!error.empty()) return error;
    lua_getglobal(L, "result");
    std::string out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
  }
  std::vector<GuideScene*> pagesUp() {
    std::vector<GuideScene*> v;
    for (Component* c : sys.getChildren())
      if (GuideScene* g = dynamic_cast<GuideScene*>(c)) v.push_back(g);
    return v;
  }
  std::vector<std::string> shown() {
    std::vector<std::string> v;
    for (GuideScene* g : pagesUp())
      v.push_back(g->getPackageName() + ":" + std::to_string(g->getPageIndex()));
    return v;
  }
  void tapHole() {
    sys.touchEventDown(kHoleX + 10, kHoleY + 10);
    sys.touchEventUp(kHoleX + 10, kHoleY + 10);
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  SystemManager sys;
  zeltest::GameEngineFixture scripts;
  lua_State* L;
  std::vector<gs::TNewerGuideData> saved;
};

// The centre's answers to a script, each from stored progress of its own:
// what the call returns, the node it leaves, how often it saved and the
// steps it put up.
TEST_F(TutorialBindings, TheGuideCentreAnswersFromTheStoredProgress) {
  struct Case {
    int node, bits;
    const char* chunk;
    const char* expected;
    int nodeAfter;
    size_t saves;
    std::vector<std::string> steps;
  };
  const std::string none;
  const Case cases[] = {
      // A node is taken only from the nodes before it.
      {3, 0, "return g:enterNewerGuideNode(5)", "false", 3, 0, {}},
      {4, 0, "return g:enterNewerGuideNode(5)", "true", 5, 1, {}},
      {5, 0, "return g:enterNewerGuideNode(5)", "true", 5, 0, {}},
      {6, 0, "return g:enterNewerGuideNode(8)", "false", 6, 0, {}},
      // Node 11 ends the guide: nothing is taken afterwards.
      {11,
       0,
       "local first = g:enterNewerGuideNode(11) local later = false"
       " for n = 1, 11 do later = later or g:enterNewerGuideNode(n) end"
       " return tostring(first) .. ' ' .. tostring(later)",
       "true false",
       -1,
       1,
       {}},
      // A step index shows that step of the tutorial's package; none by default.
      {4, 0, "return g:enterNewerGuideNode(4, 2)", "true", 4, 0, {"NewerGuide.pakx:2"}},
      {4, 0, "return g:enterNewerGuideNode(4, -1)", "true", 4, 0, {}},
      // With the switch off nothing is taken and no activity is due.
      {4,
       0,
       "g:setGuideEnabled(false) return tostring(g:isGuideEnabled()) .. ' ' .."
       " tostring(g:enterNewerGuideNode(4, 1)) .. ' ' .. tostring(g:shouldShowActivity())",
       "false false false",
       4,
       0,
       {}},
      {4, 0, "return g:shouldShowActivity()", "false", 4, 0, {}},
      {5, 0, "return g:shouldShowActivity()", "true", 5, 0, {}},
      // A bit already set keeps the others of the mask from being set.
      {4,
       TRIGGER_GUIDE_LORD,
       "g:setGuidedAndSave(TRIGGER_GUIDE_LORD + TRIGGER_GUIDE_TERRITORY)"
       " return tostring(g:hasGuided(TRIGGER_GUIDE_TERRITORY)) .. ' ' .. "
       "tostring(g:hasGuided(TRIGGER_GUIDE_LORD))",
       "false true",
       4,
       0,
       {}},
      {4,
       0,
       "g:setGuidedAndSave(TRIGGER_GUIDE_TERRITORY) return g:hasGuided(TRIGGER_GUIDE_TERRITORY + 1)",
       "true",
       4,
       1,
       {}},
      // A simple guide shows once per player.
      {4,
       0,
       "g:startSimpleGuide(TRIGGER_GUIDE_HORSE_RACE, 6, nil)"
       " g:startSimpleGuide(TRIGGER_GUIDE_HORSE_RACE, 7, nil) return g:isShowingGuide()",
       "true",
       4,
       1,
       {"NewerGuide.pakx:6"}},
      {4,
       0,
       "g:startSimpleGuide(TRIGGER_GUIDE_LORD, 1, 'LevelGuide.pakx') return g:hasGuided(TRIGGER_GUIDE_LORD)",
       "true",
       4,
       1,
       {"LevelGuide.pakx:1"}},
      // Node values: 0 for a fresh player, the list grows with zeros and is
      // saved only when asked.
      {4,
       0,
       "local fresh = g:getNodeValue(NODE_INDEX_TERRITORY) g:setNodeValue(3, 1)"
       " return fresh .. ' ' .. g:getNodeValue(0) .. g:getNodeValue(2) .. g:getNodeValue(3) .. "
       "g:getNodeValue(9)",
       "0 0010",
       4,
       0,
       {}},
      // The level guides: only campaign and territory results show one.
      {4,
       0,
       "g:startLevelGuideOnResult(7, PVP_FIGHT_TYPE) g:startLevelGuideOnResult(7, DRAGON_FIGHT_TYPE) return "
       "nil",
       "nil",
       4,
       0,
       {}},
      {4, 0, "g:startLevelGuideOnResult(7, PVE_FIGHT_TYPE) return nil", "nil", 4, 0, {"LevelGuide.pakx:4"}},
      {4,
       0,
       "g:startLevelGuideOnResult(7, TERRITORY_FIGHT_TYPE) return nil",
       "nil",
       4,
       0,
       {"LevelGuide.pakx:5"}},
      {4,
       0,
       "g:startLevelGuideAfterResult(7) g:startLevelGuideAfterResult(8) return nil",
       "nil",
       4,
       0,
       {"LevelGuide.pakx:3"}},
      {4,
       0,
       "return tostring(g:isShopEnabled()) .. tostring(g:isPVPEnabled()) .. tostring(g:isAdventureEnabled())",
       "truetruetrue",
       4,
       0,
       {}},
  };
  for (const Case& c : cases) {
    login(c.node, c.bits);
    EXPECT_EQ(c.expected, returned(std::string("local g = GuideCenter:shareInstance() ") + c.chunk))
        << c.chunk;
    GuideCenter* g = GuideCenter::shareInstance();
    EXPECT_EQ(c.nodeAfter, g->getKeyNodeId()) << c.chunk;
    EXPECT_EQ(c.saves, saved.size()) << c.chunk;
    EXPECT_EQ(c.steps, shown()) << c.chunk;
    for (GuideScene* s : pagesUp()) s->destroySelf();
    SystemManager::gc();
    GuideCenter::destroyInstance();
    GameConfig::shareInstance()->onLogout();
  }
}

// Node values a script sets reach the server with the next save; before
// the configuration arrived a save sends nothing.
TEST_F(TutorialBindings, NodeValuesAreSavedWhenTheScriptSaves) {
  EXPECT_EQ("", run("GuideCenter:shareInstance():saveNewerGuideData()"));
  EXPECT_TRUE(saved.empty());
  login(4);
  EXPECT_EQ("", run("local g = GuideCenter:shareInstance() g:setNodeValue(3, 1) g:saveNewerGuideData()"));
  ASSERT_EQ(1u, saved.size());
  EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), saved[0].vecExtraGuideNode);
}

// The guide centre is the game's: a script's delete raises an error and
// leaves it working; the program's own end still destroys it.
TEST_F(TutorialBindings, DeleteOfTheGuideCentreIsRefused) {
  login(4);
  GuideCenter* g = GuideCenter::shareInstance();
  std::string error = run("GuideCenter:shareInstance():delete()");
  EXPECT_NE(std::string::npos, error.find("GuideCenter is the game's single instance and cannot be deleted"))
      << error;
  EXPECT_EQ(g, GuideCenter::existingInstance());
  EXPECT_EQ("true", returned("local g = GuideCenter:shareInstance() return g:enterNewerGuideNode(5)"));
  EXPECT_EQ(5, g->getKeyNodeId());
  EXPECT_EQ("", run("assert(GuideCenter:shareInstance() == GuideCenter:shareInstance())"));
  GuideCenter::destroyInstance();
  EXPECT_EQ(nullptr, GuideCenter::existingInstance());
  EXPECT_EQ("true", returned("return GuideCenter:shareInstance() ~= nil"));
}

// A step a script builds and follows: a handler that returns nothing keeps
// the step and is asked again with a newly built next step; yes moves on
// with the handlers; the end handler hears the last step once.
TEST_F(TutorialBindings, AScriptsStepsFollowItsHandlers) {
  ASSERT_EQ("", run("asked = {} ended = {} answer = nil"
                    " step = GuideScene:new(root, 0)"
                    " step:setShouldShowNextGuideSceneScriptHandler(function(s, i, n, ni)"
                    "   asked[#asked + 1] = i .. '>' .. tostring(ni) .. (n and '+' or '-')"
                    "   assert(s == step or i > 0) return answer end)"
                    " step:setOnGuideSceneEndScriptHandler(function(s, i) ended[#ended + 1] = i end)"
                    " assert(step:getShouldShowNextGuideSceneScriptHandler() > 0)"
                    " assert(step:getMotherWindow() == root)"
                    " root:append(step) root:setFocusItem(step)"));
  std::vector<GuideScene*> up = pagesUp();
  ASSERT_EQ(1u, up.size());
  GuideScene* first = up[0];
  tapHole();
  tapHole();
  EXPECT_EQ((std::vector<std::string>{"NewerGuide.pakx:0"}), shown());
  EXPECT_EQ("0>1+ 0>1+", returned("return table.concat(asked, ' ')"));
  SystemManager::gc();  // the next steps built and thrown away go
  ASSERT_EQ("", run("answer = true"));
  tapHole();
  ASSERT_EQ((std::vector<std::string>{"NewerGuide.pakx:1"}), shown());
  EXPECT_FALSE(first->ownsScriptHandlers());
  SystemManager::gc();
  ASSERT_EQ("", run("answer = 1"));
  tapHole();
  tapHole();
  EXPECT_EQ("0>1+ 0>1+ 0>1+ 1>2+ 2>-1-", returned("return table.concat(asked, ' ')"));
  EXPECT_EQ("2", returned("return table.concat(ended, ' ')"));
  EXPECT_TRUE(shown().empty());
  SystemManager::gc();
}

// The members a script sets a step up with, and the errors of a wrong call.
TEST_F(TutorialBindings, AStepsMembersAndRefusals) {
  EXPECT_EQ("LevelGuide.pakx 2 true",
            returned("local s = GuideScene(root, 2, 'LevelGuide.pakx')"
                     " s:setShadowColor(0x80000000)"
                     " local id = s:getOnGuideSceneEndScriptHandler()"
                     " s:setOnGuideSceneEndScriptHandler(function() end)"
                     " local set = s:getOnGuideSceneEndScriptHandler()"
                     " s:removeOnGuideSceneEndScriptHandler()"
                     " s:setShouldShowNextGuideSceneScriptHandler(function() end)"
                     " s:removeShouldShowNextGuideSceneScriptHandler()"
                     " assert(id == 0 and set > 0 and s:getOnGuideSceneEndScriptHandler() == 0"
                     "   and s:getShouldShowNextGuideSceneScriptHandler() == 0)"
                     " root:append(s) s:initDisplay(2) s:setHideOnClick(true)"
                     " return 'LevelGuide.pakx 2 ' .. tostring(root:getLastComponent() == s)"));
  GuideScene* s = pagesUp().at(0);
  EXPECT_EQ("LevelGuide.pakx", s->getPackageName());
  EXPECT_TRUE(s->isHideOnClick());
  EXPECT_EQ("nil", returned("local s = tolua.cast(root:getLastComponent(), 'GuideScene') s:destroySelf()"
                            " return s:getMotherWindow()"));
  EXPECT_TRUE(pagesUp().empty());
  SystemManager::gc();
  const struct {
    const char* code;
    const char* error;
  } faulty[] = {
      {"GuideScene:new(root)",
       "error in function 'new'.\n     argument #3 is '[no object]'; 'number' expected."},
      {"GuideScene:new(root, 'x')", "argument #3 is 'string'; 'number' expected."},
      {"GuideScene:new(root, 0, 'a', 1)",
       "error in function 'new'.\n     argument #4 is 'string'; '[no object]'"},
      {"GuideScene(root, 0):setShouldShowNextGuideSceneScriptHandler(nil)",
       "error in function 'setShouldShowNextGuideSceneScriptHandler'.\n     argument #2 is 'nil'; 'value' "
       "expected."},
      {"GuideScene(root, 0):setOnGuideSceneEndScriptHandler(3)",
       "argument #2 is 'number'; '[not function]' expected."},
      {"GuideCenter:shareInstance():hasGuided()", "error in function 'hasGuided'."},
      {"GuideCenter:shareInstance():onHelpGuide(1, nil)", "argument #2 is 'number'; 'ZelNode' expected."},
      {"GuideCenter.isShowingGuide(nil)", "in function 'isShowingGuide'"},
  };
  for (const auto& f : faulty) {
    std::string error = run(f.code);
    EXPECT_NE(std::string::npos, error.find(f.error)) << f.code << " gave " << error;
  }
}

}  // namespace

// A script that deletes the steps its handlers are given: the steps stand
// in their mother window, which lets them go only when the guide has done
// with them.
TEST_F(TutorialBindings, StepsDeletedInTheirOwnHandlersGoWhenTheGuideLetsGo) {
  ASSERT_EQ("", run("ended = 0 step = GuideScene:new(root, 1)"
                    " step:setShouldShowNextGuideSceneScriptHandler(function(s, i, n, ni)"
                    "   if n then n:delete() end return true end)"
                    " step:setOnGuideSceneEndScriptHandler(function(s, i) ended = ended + 1 s:delete() end)"
                    " root:append(step) root:setFocusItem(step)"));
  tapHole();  // step 1 to step 2, deleted by the handler as it is offered
  SystemManager::gc();
  ASSERT_EQ((std::vector<std::string>{"NewerGuide.pakx:2"}), shown());
  tapHole();  // the last step: its end handler deletes it
  SystemManager::gc();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ("1", returned("return ended"));
  ASSERT_EQ("", run("step = nil collectgarbage() collectgarbage()"));
}
