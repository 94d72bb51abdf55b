// The screens scripts make and show themselves, after the client's own
// start on the demo set: one of each class made, shown and taken down with
// its packages given back; the gallery's, the function bar's, the
// network-wait dialog's and the activity screens' answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "lauxlib.h"
#include "lua.h"
#include "tolua++.h"
#include "tools/screens/Stage.h"

namespace {

using namespace zelframe;

class SceneBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    auto* engine = dynamic_cast<ZCLuaEngine*>(ZCScriptEngineManager::sharedManager()->getScriptEngine());
    ASSERT_NE(engine, nullptr);
    L = engine->getLuaState();
  }
  void TearDown() override {
    if (L) {
      lua_gc(L, LUA_GCCOLLECT, 0);
      lua_gc(L, LUA_GCCOLLECT, 0);
    }
    WaitingAnimation::notifyDispose();
    WaitingAnimation::setReconnectionStarter(nullptr);
    FormularHolder::destroyInstance();
    ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    DBSearcher::destroyInstance();
  }
  std::string run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
    lua_pop(L, 1);
    return error;
  }
  template <class T>
  T* global(const char* name) {
    lua_getglobal(L, name);
    T* object = static_cast<T*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    return object;
  }
  int uses(const char* package) { return ResManager::sharedInstance()->countOf(package); }

  screens::Stage stage;
  lua_State* L = nullptr;
};

// One screen of each class a script makes, shows over the system object
// for a few frames and takes down again: each takes a use of its package
// and gives it back, whether the script deletes what it made with new or
// drops what the call form made to the collector.
TEST_F(SceneBindings, AScriptMakesAndShowsOneOfEachAndGivesTheirPackagesBack) {
  const struct {
    const char* cls;
    const char* args;
    const char* package;
    bool dialog;
  } cases[] = {
      {"FuncSelScene", "", "Mainscene.pakx", false},
      {"PlayerInfo", "", "Mainscene.pakx", false},
      {"HeavenScene", "", "Adventure.pakx", false},
      {"DefendDragonScene", "", "Adventure.pakx", false},
      {"ActivityConsumeScene", "7, nil", "ActivityConsum.pakx", false},
      {"ActivityLoginScene", "8, nil", "ActivityLogin.pakx", false},
      {"ActivityConsumeScene", "7, 'ActivityLogin.pakx'", "ActivityLogin.pakx", false},
      {"WaitingAnimation", "", "CommonScene.pakx", true},
  };
  ASSERT_EQ("", run("sys = LumoGameSystem:getSystemInstance()"));
  for (const auto& c : cases) {
    const std::string cls = c.cls, args = c.args;
    const std::string show = c.dialog ? " s:show(sys)" : " sys:append(s)";
    const std::string hide = c.dialog ? " s:dispose()" : " sys:remove(s)";
    const int before = uses(c.package);
    // Made with new: the script deletes it.
    ASSERT_EQ("", run("s = " + cls + ":new(" + args + ") assert(s ~= nil)" + show)) << cls;
    EXPECT_GT(uses(c.package), before) << cls;
    stage.frames(3);
    ASSERT_EQ("", run(c.dialog ? hide + " s = nil" : hide + " s:delete() s = nil")) << cls;
    stage.frames(1);
    EXPECT_EQ(before, uses(c.package)) << cls << " deleted";
    // The call form: the collector takes it once nothing holds it.
    ASSERT_EQ("", run("s = " + cls + "(" + args + ")" + show)) << cls;
    ASSERT_EQ("", run("collectgarbage() collectgarbage()"));
    stage.frames(3);
    EXPECT_GT(uses(c.package), before) << cls << " shown";
    ASSERT_EQ("", run(hide + " s = nil collectgarbage() collectgarbage()")) << cls;
    stage.frames(1);
    EXPECT_EQ(before, uses(c.package)) << cls << " collected";
  }
}

// The gallery of three items: the moves it refuses, the ones it makes, and
// a slide that brings the last item into view.
TEST_F(SceneBindings, TheGallerySelectsWithinItsItems) {
  ASSERT_EQ(
      "",
      run("g = HorizontalGallery() g:setSize(200, 100)"
          " items = vector_Component__()"
          " keep = {} for i = 1, 3 do local w = Window() w:setSize(150, 100) items:push_back(w) keep[i] = w "
          "end"
          " g:setGallery(items) g:setGallery(nil)"
          " LumoGameSystem:getSystemInstance():append(g)"
          " answers = g:selectNextItem(2) .. ' ' .. g:selectPreviousItem(0) .. ' ' .. g:selectNextItem(0)"
          "   .. ' ' .. g:selectPreviousItem(2) .. ' ' .. g:selectNextItem(-1) .. ' ' .. g:selectNextItem(5)"
          " g:selectItem(7) g:selectItem(-1)"));
  ASSERT_EQ("", run("assert(answers == '-1 -1 1 1 0 -1', answers)"));
  stage.frames(20);
  ASSERT_EQ("", run("start = g:getViewPortX() g:selectItem(2)"));
  stage.frames(20);
  EXPECT_EQ("", run("assert(g:getViewPortX() > start, g:getViewPortX() .. ' ' .. start)"
                    " LumoGameSystem:getSystemInstance():remove(g) g, items, keep = nil collectgarbage() "
                    "collectgarbage()"));
}

// The function bar marks the chosen item only; -1 marks none, and an index
// without an item changes nothing.
TEST_F(SceneBindings, TheFunctionBarMarksTheChosenItemOnly) {
  ASSERT_EQ("", run("bar = FuncSelScene:new() bar:updateScrollBar(2)"));
  FuncSelScene* bar = global<FuncSelScene>("bar");
  ASSERT_NE(nullptr, bar);
  auto chosen = [&] {
    std::string marks;
    for (int i = 0; i < bar->getScrollBar()->getItemCount(); ++i)
      marks += bar->getScrollBar()->getItemByIndex(i)->isFocusable() ? '-' : '+';
    return marks;
  };
  EXPECT_EQ("--+---", chosen());
  ASSERT_EQ("", run("bar:updateScrollBar(-1) bar:setFunctionItemEnabled(9, false) "
                    "bar:setFunctionItemEnabled(1, false)"));
  EXPECT_EQ("------", chosen());
  ASSERT_EQ("", run("bar:delete() bar = nil"));
}

// Two shows in a row leave one network-wait dialog up, its time-out
// counted from the second; a dialog of the script's own is another one.
TEST_F(SceneBindings, TwoShowsOfTheNetworkWaitLeaveOneTimeOutFromTheSecond) {
  std::vector<std::string> started;
  WaitingAnimation::setReconnectionStarter([&](const std::string& text, bool) { started.push_back(text); });
  ASSERT_EQ("", run("WaitingAnimation:notifyShow() own = WaitingAnimation:new()"));
  // The scheduler runs on the frames: 33 ms each.
  stage.frames(300);
  ASSERT_EQ("", run("WaitingAnimation:notifyShow()"));
  EXPECT_TRUE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_NE(global<WaitingAnimation>("own"), WaitingAnimation::shareInstance());
  stage.frames(800);
  EXPECT_TRUE(started.empty());
  stage.frames(120);
  EXPECT_EQ(1u, started.size());
  ASSERT_EQ("", run("WaitingAnimation:notifyDispose() own:delete() own = nil"));
  EXPECT_FALSE(WaitingAnimation::hasWaitingAnimation());
  EXPECT_FALSE(stage.system().hasPopComponent(WaitingAnimation::shareInstance()));
}

// The heaven screen forgets its chosen heroes; the refusals of a wrong
// call.
TEST_F(SceneBindings, AScreensMembersAndRefusals) {
  EXPECT_EQ("", run("local h = HeavenScene() h:initDisplay() h:clearIcons() h = nil collectgarbage()"));
  const struct {
    const char* code;
    const char* error;
  } faulty[] = {
      {"ActivityConsumeScene:new(7)",
       "error in function 'new'.\n     argument #3 is '[no object]'; 'string' expected."},
      {"ActivityLoginScene:new('x', nil)", "argument #2 is 'string'; 'number' expected."},
      {"HorizontalGallery():setGallery(Window())", "error in function 'setGallery'."},
      {"FuncSelScene.updateScrollBar(nil, 1)", "in function 'updateScrollBar'"},
      {"PlayerInfo:new(1)", "argument #2 is 'number'; '[no object]' expected."},
      {"WaitingAnimation.notifyShow(1)", "error in function 'notifyShow'."},
  };
  for (const auto& f : faulty) {
    std::string error = run(f.code);
    EXPECT_NE(std::string::npos, error.find(f.error)) << f.code << " gave " << error;
  }
}

}  // namespace
