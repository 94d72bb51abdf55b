// Scripts of the started client that once crashed it or reached freed or
// mistyped memory: the main screen's pages freed from the page pool, a field
// accessor given an object of another class, a cast of a copied map entry,
// forged notices to the shop screens, engine values deleted and then used,
// a destruction handler that deletes its component again, a move-end
// handler that deletes its widget, texts too long for a texture, and
// numbers beyond the int range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ZEL_Platform/platform/zelLogout.h"
#include "base/util/zelLog.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/ShopScene/ShopControler.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/ComponentPool.h"
#include "support/process/InChild.h"
#include "support/script/LuaGlobals.h"
#include "tests/client/Bindings/AfterStart.h"
#include "tools/screens/registry/RootStage.h"

namespace {

using namespace zelframe;

class ScriptCrashes : public zeltest::AfterStartTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    L = startedState();
    ASSERT_NE(L, nullptr);
  }
  void TearDown() override {
    if (L) run("collectgarbage() collectgarbage()");
    zeltest::AfterStartTest::TearDown();
  }
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  // The code run in a child of the started client, then the collection:
  // whether the child lived, and the code's error.
  zeltest::ChildOutcome runApart(const std::string& code) {
    return zeltest::runInChild([&] {
      std::string error = run(code);
      lua_gc(L, LUA_GCCOLLECT, 0);
      lua_gc(L, LUA_GCCOLLECT, 0);
      return error;
    });
  }
  lua_State* L = nullptr;
};

// The pool lets go of the page the main screen shows: the screen keeps
// showing it, and frees it once another page replaces it.
TEST_F(ScriptCrashes, APoolReleaseLeavesTheShownPageUntilItIsReplaced) {
  const char* const releases[] = {"pool:releaseComponent('ENTRY_MAINSCENE')", "pool:releaseAllComponent()"};
  RootScene* root = screens::showRootScene(stage);
  stage.frames(2);
  for (const char* release : releases) {
    SCOPED_TRACE(release);
    ASSERT_TRUE(root->gotoMainScene() || root->getMainUI());
    stage.frames(2);
    Component* shown = root->getMainUI();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ("", run("pool = ComponentPool:sharedInstance() shown = pool:getComponent('ENTRY_MAINSCENE')"
                      " assert(shown) " +
                      std::string(release)));
    stage.frames(30);
    EXPECT_EQ(root->getMainUI(), shown);
    EXPECT_EQ("", run("assert(shown:getWidth() > 0)"));
    // Replaced, it goes: its box is cleared.
    ASSERT_TRUE(root->gotoHero());
    stage.frames(3);
    EXPECT_NE(root->getMainUI(), shown);
    EXPECT_NE("", run("return shown:getWidth()"));
    run("shown = nil");
  }
}

// A field accessor reached through a class's own tables with an object of
// another class refuses it; the usual reads and writes, also of a derived
// record and a borrowed list element, are unchanged.
TEST_F(ScriptCrashes, AFieldAccessorRefusesAnObjectOfAnotherClass) {
  struct Case {
    const char* code;
    bool refused;
  } cases[] = {
      {"rawget(THeroParam, '.set').heroName(DataCenter:sharedDataCenter(), 'x')", true},
      {"return rawget(THeroParam, '.get').heroName(DataCenter:sharedDataCenter())", true},
      {"return rawget(THeroParam, '.get').heroName(TShopPara())", true},
      {"rawget(TShopParaDetail, '.set').iconID(ObserverParam(), 5)", true},
      {"local h = THeroParam() rawget(THeroParam, '.set').heroName(h, 'x')"
       " assert(rawget(THeroParam, '.get').heroName(h) == 'x')",
       false},
      {"local h = THeroParam() h.heroName = 'y' assert(h.heroName == 'y')", false},
      {"local s = TSoulParam() rawget(THeroParam, '.set').heroName(s, 'z') assert(s.heroName == 'z')", false},
      {"local v = vector_TShopParaDetail_() v:push_back(TShopParaDetail()) v[0].iconID = 9"
       " assert(rawget(TShopParaDetail, '.get').iconID(v[0]) == v[0].iconID)",
       false},
      {"local heroes = DataCenter:sharedDataCenter().heroDataSource:getData().vecGameHerosInfo"
       " local first = heroes[0] assert(rawget(TGameHeroInfo, '.get').iID(first) == first.iID)",
       false},
  };
  for (const Case& c : cases) {
    const std::string error = run(c.code);
    if (c.refused)
      EXPECT_NE(error.find("invalid 'self'"), std::string::npos) << c.code << ": " << error;
    else
      EXPECT_EQ(error, "") << c.code;
  }
}

// A cast of a map entry's copy holds the copy's box, which holds the copy.
TEST_F(ScriptCrashes, ACastOfACopiedEntryKeepsTheCopy) {
  ASSERT_EQ("", run("local m = map_int_TCustSkill_() local t = TCustSkill() t.iCustSkillLevel = 7 m[1] = t"
                    " local copy = m[1] weak = setmetatable({copy}, {__mode = 'v'})"
                    " cast = tolua.cast(copy, 'TCustSkill')"));
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ("", run("assert(weak[1] ~= nil, 'the copy was collected') assert(cast.iCustSkillLevel == 7)"));
  EXPECT_EQ("", run("cast = nil collectgarbage() collectgarbage() assert(weak[1] == nil)"));
}

// A script's notice to the shop screens carries what they read of it, or
// nothing.
TEST_F(ScriptCrashes, AForgedShopNoticeIsRefused) {
  const std::string ingots = std::to_string(ShopControler::kNotifyIngotsShort);
  const std::string contents = std::to_string(ShopControler::kNotifyVipContents);
  const std::string bought = std::to_string(ShopControler::kNotifyVipBought);
  struct Case {
    std::string code;
    const char* refusal;  // "" for a notice that goes out
  } cases[] = {
      {"p.id = " + ingots + " p.updateData = dc dc.shopDataSource:notifyObservers(p)",
       "no mall id and price"},
      {"p.id = " + ingots + " p.updateData = TShopPara() dc.shopDataSource:notifyObservers(p)",
       "no mall id and price"},
      {"p.id = " + contents + " p.updateData = dc dc.shopDataSource:notifyObservers(p)",
       "must be a TShopPara"},
      {"p.id = " + bought + " p.updateData = TShopParaDetail() dc.shopDataSource:notifyObservers(p)",
       "must be a TShopPara"},
      {"p.id = 3 p.updateData = dc dc.hireDataSource:notifyObservers(p)", "must be a TShopGainSageInfo"},
      {"p.id = " + contents + " keep = TShopPara() p.updateData = keep dc.shopDataSource:notifyObservers(p)",
       ""},
      {"p.id = " + ingots + " dc.shopDataSource:notifyObservers(p)", ""},
  };
  for (const Case& c : cases) {
    const std::string error = run("dc = DataCenter:sharedDataCenter() local p = ObserverParam() " + c.code);
    if (*c.refusal)
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.code << ": " << error;
    else
      EXPECT_EQ(error, "") << c.code;
  }
}

// An engine value a script deleted is refused by the game's bindings as
// their own objects are; a copy that a game binding handed out is
// destroyed in place by its delete or its class's collector, and marked.
// Each runs in a child: before, some of them freed what was never the
// heap's.
TEST_F(ScriptCrashes, ADeletedEngineValueIsRefusedByTheGameBindings) {
  const std::string page = "Page(LEFTORRIGHT, orect(0, 0, 200, 100))";
  const std::string copy = "local p = GroupModel:new():getCurGroupItemPos() ";
  struct Case {
    std::string code;
    const char* error;  // "" for none
  } cases[] = {
      {"local p = opoint:new(1, 2) p:delete() " + page + ":setStartPointAndItemSize(p, osize(40, 40))",
       "argument #2 is a null object"},
      {"local s = osize:new(40, 40) s:delete() " + page + ":setStartPointAndItemSize(opoint(0, 0), s)",
       "argument #3 is a null object"},
      {"local r = orect:new_local(0, 0, 200, 100) r:delete() Page(LEFTORRIGHT, r)",
       "argument #3 is a null object"},
      {"local ids = vector_int_:new() ids:delete()"
       " FormularHolder:shareInstance():getSkillFormular():getSelSkillIDList().vecGID = ids",
       "argument #2 is a null object"},
      {"local names = vector_string_:new() names:delete() TNotifyBroadCast().vecBroadCastMsg = names",
       "argument #2 is a null object"},
      {copy + "p:delete() p:delete()", "invalid 'self' in function 'delete'"},
      {copy + "p:delete() return p.ix", "invalid 'self' in accessing variable 'ix'"},
      {copy + "p:delete() p = nil collectgarbage() collectgarbage()", ""},
      {copy + "opoint['.collector'](p) opoint['.collector'](p)", "invalid 'self' in function 'collector'"},
      {copy + "opoint['.collector'](p) " + page + ":setStartPointAndItemSize(p, osize(40, 40))",
       "argument #2 is a null object"},
  };
  for (const Case& c : cases) {
    const zeltest::ChildOutcome out = runApart(c.code);
    EXPECT_TRUE(out.exited) << c.code << ": the client died";
    EXPECT_EQ(c.error, out.said) << c.code;
  }
}

// A game class's collector marks the box it freed, as its delete does;
// called by a script on what the collection does not own it is a delete,
// refused where a delete is.
TEST_F(ScriptCrashes, AGameCollectorCalledByAScriptIsADelete) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"local m = map_int_int_() map_int_int_['.collector'](m) map_int_int_['.collector'](m)",
       "invalid 'self' in function 'collector'"},
      {"local m = map_int_int_() map_int_int_['.collector'](m) m = nil collectgarbage() collectgarbage()",
       ""},
      {"local v = vector_TSkillBaseInfo_:new() vector_TSkillBaseInfo_['.collector'](v) return v:size()",
       "invalid 'self' in function 'size'"},
      {"ModelManager['.collector'](ModelManager:sharedInstance())",
       "the shared model registry belongs to the game: ModelManager:destroyInstance() ends it"},
  };
  for (const Case& c : cases) {
    const zeltest::ChildOutcome out = runApart(c.code);
    EXPECT_TRUE(out.exited) << c.code << ": the client died";
    EXPECT_EQ(c.error, out.said) << c.code;
  }
}

// A member read from another object (a list field of a record, a cast of
// a copy held in its box) goes with that object: a script's delete of it
// is refused, and the collection frees nothing of it even when a script
// gave it the member.
TEST_F(ScriptCrashes, AMemberOfAnotherObjectIsNotDeleted) {
  const std::string sel = "local s = FormularHolder:shareInstance():getSkillFormular():getSelSkillIDList() ";
  const std::string refused = "a member read from another object goes with that object and cannot be deleted";
  struct Case {
    std::string code;
    std::string error;
  } cases[] = {
      {sel + "s.vecGID:delete()", refused},
      {sel + "s.vecBaseInfo:delete()", refused},
      {sel + "vector_int_['.collector'](s.vecGID)", refused},
      {sel + "s.vecGID:push_back(3) local v = s.vecGID tolua.takeownership(v) v = nil collectgarbage()"
             " collectgarbage() assert(s.vecGID:size() == 1 and s.vecGID[0] == 3)",
       ""},
      {"local p = GroupModel:new():getCurGroupItemPos() tolua.cast(p, 'opoint'):delete()", refused},
  };
  for (const Case& c : cases) {
    const zeltest::ChildOutcome out = runApart(c.code);
    EXPECT_TRUE(out.exited) << c.code << ": the client died";
    EXPECT_EQ(c.error, out.said) << c.code;
  }
}

// A component's destruction handler is told once, with a box that reads as
// ended: its delete of the component (the script, from the script's
// own delete, the page's and the collection's) is refused instead of
// destroying the component a second time, and nothing recurses.
TEST_F(ScriptCrashes, ADestructionHandlerCannotDeleteItsComponentAgain) {
  // The handler counts its calls and keeps what its delete said.
  const std::string handler =
      "calls = 0 said = nil local function h(o, event) calls = calls + 1"
      " local ok, err = pcall(function() o:delete() end) said = tostring(err) end ";
  const std::string page =
      "local p = Page(LEFTORRIGHT, orect(0, 0, 200, 100)) p:setLineNumAndPageMaxSHowNum(1, 4) ";
  const std::string check =
      " if calls ~= 1 then error('told ' .. calls .. ' times', 0) end"
      " if not said:find(\"invalid 'self' in function 'delete'\", 1, true) then error(said, 0) end"
      " return c:getX()";
  const std::string ended = "invalid 'self' in function 'getX'";
  struct Case {
    std::string code;
    std::string error;
  } cases[] = {
      // The script: the error inside the handler stays there.
      {"local c = HeroItem:new() c:setScriptHandlerComponentEvent(function(o) o:delete() end) c:delete()"
       " return c:getX()",
       ended},
      {handler + "c = HeroItem:new() c:setScriptHandlerComponentEvent(h) c:delete()" + check, ended},
      {handler + "c = StringItem:new('x', 20) c:setScriptHandlerComponentEvent(h) c:delete()" + check, ended},
      {handler + page +
           "c = HeroItem:new() c:setScriptHandlerComponentEvent(h) p:addComponent(c)"
           " p:deletePageItem(c)" +
           check,
       ended},
      {handler + page +
           "c = HeroItem:new() c:setScriptHandlerComponentEvent(h) p:addComponent(c)"
           " p:deleteAllPageItem()" +
           check,
       ended},
      {handler + page +
           "c = HeroItem:new() c:setScriptHandlerComponentEvent(function(o) o:delete() end)"
           " p:addComponent(c) p:deletePageItem(c) calls = 1 said = \"invalid 'self' in function 'delete'\"" +
           check,
       ended},
      // Made by the call form, freed by the collection.
      {handler +
           "do local d = HeroItem() d:setScriptHandlerComponentEvent(h) end collectgarbage() "
           "collectgarbage()" +
           check.substr(0, check.find(" return")),
       ""},
      // A box kept from the handler reads as ended later too, and is
      // refused as an argument.
      {"local c = HeroItem:new() c:setScriptHandlerComponentEvent(function(o) kept = o end) c:delete()"
       " assert(rawequal(kept, c)) StringItem():append(kept)",
       "argument #2 is a null object"},
  };
  for (const Case& c : cases) {
    const zeltest::ChildOutcome out = runApart(c.code);
    EXPECT_TRUE(out.exited) << c.code << ": the client died";
    if (c.error.empty()) {
      EXPECT_EQ(out.said, "") << c.code;
    } else {
      EXPECT_NE(out.said.find(c.error), std::string::npos) << c.code << ": " << out.said;
    }
  }
}

// A game widget's move-end handler that takes its widget off the screen and
// deletes it, told from the frame once the widget settled: the frame's
// handling goes on with the widget after the handler, so the delete ends
// the widget's box at once and leaves its destruction to the frame's end.
// (In the test program: frames do not run in a child.)
TEST_F(ScriptCrashes, AMoveEndHandlerDeletingItsWidgetLeavesItToTheFrame) {
  const char* const widgets[] = {
      "it = Page(LEFTORRIGHT, orect(0, 0, 200, 100)) it:setLineNumAndPageMaxSHowNum(1, 1)"
      " for i = 1, 3 do it:addComponent(StringItem('x', 20)) end it:setItemMoveSpeed(1000) move = "
      "it.pageNext",
      "it = ScrollBar(ScrollBar.LEFTRIGHT, orect(0, 0, 200, 100)) it:setStartPointAndItemSize(opoint(0, 0), "
      "osize(200, 100))"
      " for i = 1, 3 do it:addComponent(StringItem('x', 20)) end"
      " move = function(o) o:tableListNext(true) end",
  };
  for (const char* widget : widgets) {
    SCOPED_TRACE(widget);
    ASSERT_EQ("", run(std::string("freed, told, ended, freedInCall = 0, 0, nil, nil ") + widget +
                      " local sys = SystemManager:getSystemInstance()"
                      " it:setScriptHandlerComponentEvent(function(_, e)"
                      "   if e == COMPONENT_DESTRUCTED then freed = freed + 1 end end)"
                      " it:setScriptHandlerMoveEnd(function(o) told = told + 1 sys:remove(o) o:delete()"
                      "   ended = not pcall(function() return o:getX() end) freedInCall = freed end)"
                      " sys:append(it) move(it)"));
    stage.frames(60);
    EXPECT_EQ("", run("assert(told == 1, 'told ' .. told) assert(ended, 'the box still reads as the widget')"
                      " assert(freedInCall == 0, 'destroyed inside its call') assert(freed == 1)"
                      " it = nil move = nil"));
  }
}

// Every text is drawn or refused with a log line, whatever its length: a
// toast of 16 MiB (a script's or a server's, both reach Toast::show) and a
// label of the same, drawn for a few frames, are cut to the widest text
// texture and say so. (In the test program, not a child: the renderer's
// threads do not come along into a child.)
TEST_F(ScriptCrashes, AHugeTextIsDrawnCutToTheWidestTexture) {
  std::vector<std::string> lines;
  zelframe::setLogHook(
      [&](int, const char* tag, const char* text) { lines.push_back(std::string(tag) + " : " + text); });
  struct Case {
    const char* show;
    const char* undo;
  } cases[] = {
      {"Toast:show(string.rep('A', 16 * 1024 * 1024), 1.0, 0.0)", ""},
      {"Toast:show(string.rep('\\214\\208', 8 * 1024 * 1024), 1.0, 0.0)", ""},
      {"label = StringItem:new(string.rep('A', 16 * 1024 * 1024), 24) label:setPosition(0, 100)"
       " SystemManager:getSystemInstance():append(label)",
       "SystemManager:getSystemInstance():remove(label) label:delete() label = nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    // A line like the one before is written, not counted.
    zelframe::flushLog();
    lines.clear();
    ASSERT_EQ("", run(c.show));
    EXPECT_NO_THROW(stage.frames(3));
    bool cut = false;
    for (const std::string& line : lines) cut = cut || line.find("is cut to the") != std::string::npos;
    EXPECT_TRUE(cut) << "no line says the text was cut";
    EXPECT_EQ("", run(c.undo));
  }
  zelframe::setLogHook(nullptr);
  Toast::clearToast();
}

// One rule for a number into an int, at every binding: truncated toward
// zero and saturated at the int range, NaN 0; an unsigned one clamps at 0.
// The value types' computed edges saturate too.
TEST_F(ScriptCrashes, NumbersOutOfRangeSaturate) {
  const std::string max = std::to_string(INT_MAX), min = std::to_string(INT_MIN);
  struct Case {
    const char* code;  // returns the numbers to compare
    std::vector<std::string> want;
  } cases[] = {
      {"local p = opoint(0/0, 1/0) return p.ix, p.iy", {"0", max}},
      {"local p = opoint:new(-1/0, 1e300) local x, y = p.ix, p.iy p:delete() return x, y", {min, max}},
      {"local s = osize(-1e300, 1e300) return s.iw, s.ih", {min, max}},
      {"local p = opointMake(1e20, -1e20) return p.ix, p.iy", {max, min}},
      {"local p = opointMake(0/0, 2.9) return p.ix, p.iy", {"0", "2"}},
      {"local p = opoint(0, 0) p.ix = 1e300 p.iy = 0/0 return p.ix, p.iy", {max, "0"}},
      {"local p = opoint(0, 0) p:setxy(-1e300, -7.9) return p.ix, p.iy", {min, "-7"}},
      {"local r = orect(1e300, -1e300, 0/0, 3.5) return r.iax, r.iay, r.ibx, r.iby", {max, min, "0", "3"}},
      {"local r = orect(opoint(2^31 - 1, 0), osize(10, 10)) return r.iax, r.ibx, r.iby", {max, max, "10"}},
      {"local r = orect(opoint(-2^31, 5), osize(-10, 2^31 - 1)) return r.iax, r.ibx, r.iby", {min, min, max}},
      {"local r = orect(0, 0, 10, 10) r:movexy(2^31 - 1, -2^31) return r.iax, r.ibx, r.iay, r.iby",
       {max, max, min, std::to_string(INT_MIN + 10)}},
      {"local r = orect(-5, 0, 5, 10) r:movetoxy(2^31 - 1, 0) return r.iax, r.ibx", {max, max}},
      {"local r = orect(-2^31, 0, 2^31 - 1, 0) return r:getw()", {max}},
      {"local c = StringItem() c:setPosition(1e300, 0/0) return c:getX(), c:getY()", {max, "0"}},
      {"local c = StringItem() c:setSize(-1e300, 1e10) return c:getWidth(), c:getHeight()", {min, max}},
      {"local c = StringItem() c:setIntValue(1, -1e300) return c:getIntValue(1)", {min}},
      {"return ZCArray(-5):capacity(), ZCArray(0/0):capacity()", {"1", "1"}},
      // A handler's result too: 2^32 is a handled touch, not 0.
      {"local w = Window() w:setScriptHandlerComponentEvent(function() return 2^32 end)"
       " return w:touchEventDown(1, 1) and 1 or 0",
       {"1"}},
      {"local v = vector_int_() v:push_back(1e300) v:push_back(0/0) v:push_back(-1e300) return v[0], v[1], "
       "v[2]",
       {max, "0", min}},
      {"local c = StringItem() c:setTexColor(4278190080) return c:getTexColor()", {max}},
  };
  for (const Case& c : cases) {
    const int top = lua_gettop(L);
    const std::string error = run(std::string("results = {(function() ") + c.code + " end)()}");
    ASSERT_EQ(error, "") << c.code;
    std::vector<std::string> got;
    lua_getglobal(L, "results");
    for (size_t i = 1; i <= lua_objlen(L, -1); ++i) {
      lua_rawgeti(L, -1, static_cast<int>(i));
      got.push_back(lua_isnumber(L, -1) ? std::to_string(static_cast<long long>(lua_tonumber(L, -1))) : "?");
      lua_pop(L, 1);
    }
    lua_settop(L, top);
    EXPECT_EQ(got, c.want) << c.code;
  }
}

}  // namespace
