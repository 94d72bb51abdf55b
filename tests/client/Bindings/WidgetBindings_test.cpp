// The sound engine, the main screen and the shared widgets as scripts meet
// them after the client's own start on the demo set: what their members
// answer, the effects a player turned off, and what a script is refused
// before anything changes (a page without its page size, a pool key that
// is none, a main UI that is no studio window).
#include <gtest/gtest.h>

#include <string>

#include "ZEL_Framework/framework/item/core/ComponentLife.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/ZCLuaEngine.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Fight/Actions/NumberAction.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentPool.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/Util/ScrollBar.h"
#include "client/Scene/goods/GiftSceneResult.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"
#include "client/Sound/SoundPlayer.h"
#include "lauxlib.h"
#include "lua.h"
#include "tolua++.h"
#include "tools/screens/Stage.h"
#include "support/script/LuaGlobals.h"

namespace {

using namespace zelframe;

class WidgetBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage.ok()) << stage.error();
    auto* engine = dynamic_cast<ZCLuaEngine*>(ZCScriptEngineManager::sharedManager()->getScriptEngine());
    ASSERT_NE(engine, nullptr);
    L = engine->getLuaState();
    SoundEngine::destroyInstance();
  }
  void TearDown() override {
    if (L) {
      run("collectgarbage() collectgarbage()");
      // The main screen goes before the pages the pool keeps for it.
      delete root_;
      SystemManager::gc();
      ComponentPool::sharedInstance()->releaseAllComponent();
      SystemManager::gc();
    }
    Setting::sharedInstance()->setCanPlayEffectSound(true);
    SoundEngine::destroyInstance();
    FormularHolder::destroyInstance();
    ZCScriptEngineManager::sharedManager()->removeScriptEngine();
    DBSearcher::destroyInstance();
  }
  // "" when the chunk runs, else its error without the chunk's position.
  std::string run(const std::string& code) { return zeltest::chunkError(L, code); }
  template <class T>
  T* global(const char* name) {
    lua_getglobal(L, name);
    T* object = static_cast<T*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    return object;
  }
  RootScene* makeRoot() {
    root_ = new RootScene();
    return root_;
  }

  screens::Stage stage;
  lua_State* L = nullptr;
  RootScene* root_ = nullptr;
};

std::string argumentError(const char* function, int argument, const char* found, const char* expected) {
  return std::string("error in function '") + function + "'.\n     argument #" + std::to_string(argument) +
         " is '" + found + "'; '" + expected + "' expected.\n";
}

// With effects off PLAY_EFFECT makes no player and plays nothing; with them
// on it plays the effect; it returns nothing either way.
TEST_F(WidgetBindings, PlayEffectIsSilentWithEffectsOff) {
  const unsigned id = SoundEngine::getIDfromStr("Effect/kaizhan.ogg");
  Setting::sharedInstance()->setCanPlayEffectSound(false);
  EXPECT_EQ("", run("assert(select('#', PLAY_EFFECT(Kaizhan_EFFECT)) == 0)"));
  EXPECT_EQ(nullptr, SoundEngine::effectPlayer(id));
  Setting::sharedInstance()->setCanPlayEffectSound(true);
  EXPECT_EQ("", run("assert(select('#', PLAY_EFFECT(Kaizhan_EFFECT)) == 0)"));
  ASSERT_NE(nullptr, SoundEngine::effectPlayer(id));
  EXPECT_TRUE(SoundEngine::effectPlayer(id)->isPlaying());
}

// The sound engine's edge cases: one player per name whatever its case,
// the effect volume of later and earlier players, the overloads, the
// read-only names, a fresh start after destroyInstance.
TEST_F(WidgetBindings, SoundEngineAnswersScripts) {
  struct Case {
    std::string snippet;
    std::string error;  // "" when the snippet runs through
  };
  const Case cases[] = {
      {"se = SoundEngine:sharedInstance() assert(se == SoundEngine:sharedInstance())", ""},
      {"local a = se:playEffect(Press_EFFECT) local b = se:playEffect('EFFECT/PRESS.OGG')"
       " assert(a == b and a == " +
           std::to_string(SoundEngine::getIDfromStr("Effect/press.ogg")) + ", a .. ' ' .. b)",
       ""},
      {"assert(Press_EFFECT == 'Effect/press.ogg' and haojiao_EFFECT == 'Effect/haojiao.ogg')"
       " assert(SNAP_SCREEN_EFFECT == 'Effect/fenxiang.ogg')",
       ""},
      {"Press_EFFECT = 'x'", "a read-only variable cannot be assigned"},
      {"assert(Press_EFFECT == 'Effect/press.ogg')", ""},
      {"assert(select('#', NAME_EFFECT('x')) == 0 and select('#', NAME_MUSIC('y')) == 0)"
       " assert(select('#', NAME_VOICE('z')) == 0)",
       ""},
      {"NAME_EFFECT()", argumentError("NAME_EFFECT", 1, "[no object]", "string")},
      {"NAME_EFFECT({})", argumentError("NAME_EFFECT", 1, "table", "string")},
      // The last declaration is tried first; the first names the failure.
      {"se:playBackgroundMusic({})", argumentError("playBackgroundMusic", 2, "table", "string")},
      {"se:playEffect(Press_EFFECT, 1)", argumentError("playEffect", 3, "number", "boolean")},
      {"se:playBackgroundMusic(nil) se:playEffect(nil) se:preloadEffectMusic(nil, false)", ""},
      {"se:setEffectMusicVolume(0.5) assert(se:getEffectMusicVolume() == 0.5)", ""},
      {"se.playEffect(nil, 'x')", "invalid 'self' in function 'playEffect'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
  // A player in the list took the new volume; the next play is at it too.
  SoundPlayer* press = SoundEngine::effectPlayer(SoundEngine::getIDfromStr("Effect/press.ogg"));
  ASSERT_NE(nullptr, press);
  EXPECT_FLOAT_EQ(0.5f, press->getSoundVolume());
  EXPECT_EQ("", run("se:setEffectMusicVolume(0) se:playEffect(Hunzhan_EFFECT)"));
  EXPECT_FLOAT_EQ(0.0f,
                  SoundEngine::effectPlayer(SoundEngine::getIDfromStr(Hunzhan_EFFECT))->getSoundVolume());
  EXPECT_EQ("", run("se:setEffectMusicVolume(1) se:playEffect(Hunzhan_EFFECT)"));
  EXPECT_FLOAT_EQ(1.0f,
                  SoundEngine::effectPlayer(SoundEngine::getIDfromStr(Hunzhan_EFFECT))->getSoundVolume());
  // After destroyInstance a play makes a fresh player, and the music plays
  // nothing until a track is opened again.
  EXPECT_EQ("", run("se:playBackgroundMusic('Music/menu.mp3') assert(se:isBackgroundMusicPlaying())"
                    " SoundEngine:destroyInstance() se:playBackgroundMusic(true)"
                    " assert(not se:isBackgroundMusicPlaying()) assert(se:getEffectMusicVolume() == 1)"));
  EXPECT_EQ(nullptr, SoundEngine::effectPlayer(SoundEngine::getIDfromStr(Hunzhan_EFFECT)));
  EXPECT_EQ("", run("se:playEffect(Hunzhan_EFFECT)"));
  EXPECT_NE(nullptr, SoundEngine::effectPlayer(SoundEngine::getIDfromStr(Hunzhan_EFFECT)));
}

// Each refusal is a Lua error, and the pool, the page and the main screen
// are as they were: the check after it holds.
TEST_F(WidgetBindings, RefusedWidgetCallsChangeNothing) {
  RootScene* root = makeRoot();
  Component* mainUI = root->getMainUI();
  ASSERT_NE(nullptr, mainUI);
  ASSERT_EQ("", run("pool = ComponentPool:sharedInstance() root = RootScene:shareRootScene()"
                    " page = Page(LEFTORRIGHT, orect(0, 0, 200, 100)) kept = StudioWindow()"
                    " before = root:getPlayerInfo()"));
  const int pooled = ComponentPool::sharedInstance()->count();
  struct Case {
    const char* snippet;
    std::string error;
    const char* unchanged;  // a chunk that holds after the refusal
  };
  const Case cases[] = {
      {"page:addComponent(nil)", "addComponent: the item is nil", "assert(page:getItemCount() == 0)"},
      {"page:addComponent(kept)",
       "addComponent: the items per page are not set (setLineNumAndPageMaxSHowNum first)",
       "assert(page:getItemCount() == 0 and page:getPageCount() == -1)"},
      {"page:setLineNumAndPageMaxSHowNum(2, 0) page:addComponent(kept, 0)",
       "addComponent: the items per page are not set (setLineNumAndPageMaxSHowNum first)",
       "assert(page:getItemCount() == 0)"},
      {"page:setLineNumAndPageMaxSHowNum(2, 4) page:addComponent(kept) page:addComponent(kept)",
       "addComponent: the item is already on the page",
       "assert(page:getItemCount() == 1 and page:getPageCount() == 1)"},
      {"pool:pushComponent(StudioWindow(), nil)", "pushComponent: the key is nil or empty",
       "assert(pool:getComponent('') == nil)"},
      {"pool:pushComponent(StudioWindow(), '')", "pushComponent: the key is nil or empty",
       "assert(pool:getComponent('') == nil)"},
      {"pool:pushComponent(nil, 'nothing')", "pushComponent: the component is nil",
       "assert(pool:getComponent('nothing') == nil)"},
      {"root:replaceMainUI(nil)", "replaceMainUI: the window must be a StudioWindow",
       "assert(root:getPlayerInfo() == before)"},
      {"root:replaceMainUI(Page(NOSLIDER, orect(0, 0, 10, 10)))",
       "replaceMainUI: the window must be a StudioWindow", ""},
      {"root:replaceMainUI(nil, POS_SELF_MAKE, opoint(3, 4), true, true)",
       "replaceMainUI: the window must be a StudioWindow", ""},
      {"root:replaceMainUI(root)", "replaceMainUI: the window is the main screen or its main UI already", ""},
      {"root:replaceMainUI(pool:getComponent('ENTRY_MAINSCENE'))",
       "replaceMainUI: the window is the main screen or its main UI already", ""},
      {"root:gotoShop(1)", argumentError("gotoShop", 2, "number", "[no object]"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error, run(c.snippet)) << c.snippet;
    EXPECT_EQ("", run(c.unchanged)) << c.snippet;
    EXPECT_EQ(mainUI, root->getMainUI()) << c.snippet;
    EXPECT_EQ(pooled, ComponentPool::sharedInstance()->count()) << c.snippet;
  }
  EXPECT_EQ("", run("page:delete() page = nil kept = nil"));
}

// The component pool's order, the page's counts and indexes, the placed
// main UI and the toast's timing, as a script sees them.
TEST_F(WidgetBindings, MainScreenAndWidgetEdgeCases) {
  ASSERT_EQ("", run("pool = ComponentPool:sharedInstance() pool:releaseAllComponent()"));
  SystemManager::gc();
  // Twelve keys, the first read again; the thirteenth evicts the second.
  EXPECT_EQ("", run("local made = {}"
                    " for i = 1, 12 do made[i] = StudioWindow() assert(pool:pushComponent(made[i], 'k' .. i) "
                    "== made[i]) end"
                    " assert(pool:getComponent('k1') == made[1])"
                    " local other = StudioWindow() assert(pool:pushComponent(other, 'k3') == made[3])"
                    " pool:pushComponent(StudioWindow(), 'k13')"
                    " assert(pool:getComponent('k2') == nil and pool:getComponent('k1') == made[1])"
                    " assert(pool:releaseComponent('k1') and not pool:releaseComponent('k1'))"
                    " made = nil other = nil collectgarbage() collectgarbage()"));
  // What the pool keeps is no longer the script's: the collection above
  // left it alone, the deferred deletion frees it once.
  EXPECT_EQ(11, ComponentPool::sharedInstance()->count());
  EXPECT_EQ("", run("assert(pool:getComponent('k12') ~= nil) pool:releaseAllComponent()"));
  SystemManager::gc();

  EXPECT_EQ(
      "", run("local p = Page(LEFTORRIGHT, orect(0, 0, 200, 100))"
              " assert(p:getPageCount() == -1 and p:getCurPageIndex() == -1 and p:getItemByIndex(0) == nil)"
              " p:setLineNumAndPageMaxSHowNum(2, 4) p:setStartPointAndItemSize(opoint(0, 0), osize(40, 40))"
              " for i = 1, 4 do p:addComponent(StudioWindow()) end assert(p:getPageCount() == 1)"
              " local fifth = StudioWindow() p:addComponent(fifth) assert(p:getPageCount() == 2)"
              " p:setCurPageIndex(1) assert(p:getCurPageIndex() == 1 and p:isCanPagePrev() and not "
              "p:isCanPageNext())"
              " p:setCurPageIndex(2) p:setCurPageIndex(-1) assert(p:getCurPageIndex() == 1)"
              " local first = StudioWindow() p:addComponent(first, 0) assert(p:getItemByIndex(0) == first)"
              " p:deletePageItem(first) assert(p:getItemByIndex(4) == fifth)"
              " first = nil fifth = nil collectgarbage() collectgarbage()"
              " p:deletePageItemtByIndex(4) assert(p:getPageCount() == 1 and p:getCurPageIndex() == 0)"
              " p:deletePageItemtByIndex(9) assert(p:getItemCount() == 4)"
              " local id = 0 p:setScriptHandlerMoveEnd(function(page) end)"
              " assert(p:getScriptHandlerMoveEnd() > 0) p:removeScriptHandlerMoveEnd()"
              " assert(p:getScriptHandlerMoveEnd() == 0)"
              " p:deleteAllPageItem() assert(p:getItemCount() == 0 and p:getPageCount() == -1) p:delete()"));

  RootScene* root = makeRoot();
  EXPECT_EQ("", run("local w = StudioWindow() root = RootScene:shareRootScene()"
                    " root:replaceMainUI(w, POS_SELF_MAKE, opoint(12, 34), true, true)"
                    " assert(w:getX() == 12 and w:getY() == 34, w:getX() .. ' ' .. w:getY())"
                    " root:returnMainUI() w = nil collectgarbage()"));
  SystemManager::gc();
  EXPECT_EQ(ComponentPool::sharedInstance()->getComponent("ENTRY_MAINSCENE"), root->getMainUI());

  // The static show: duration 1 s, delay 0, over the whole screen.
  EXPECT_EQ(
      "", run("Toast:show('Saved') local t = Toast() local text = 'x'"
              " assert(select(1, t:init(2, 0.5, text, orect(0, 0, 100, 100))) == 'x') t:show() t:delete()"));
  Toast* toast = Toast::getInstance();
  EXPECT_FLOAT_EQ(1.0f, toast->getDuration());
  EXPECT_FLOAT_EQ(0.0f, toast->getDelay());
  // Fading in until 0.4 s, whole until 1.4 s, gone by 1.8 s (frames of 33 ms).
  const float opaque = 1.0f;
  EXPECT_EQ("", run("Toast:show('Saved again')"));
  stage.frames(6);
  EXPECT_GT(toast->getAlpha(), 0.0f);
  EXPECT_LT(toast->getAlpha(), opaque);
  stage.frames(15);
  EXPECT_FLOAT_EQ(opaque, toast->getAlpha());
  stage.frames(20);
  EXPECT_FLOAT_EQ(opaque, toast->getAlpha());
  stage.frames(20);
  EXPECT_FLOAT_EQ(0.0f, toast->getAlpha());
}

// The scroll bar's moves as a script starts them: to an item within reach,
// not past the last one in view, not while a move runs; the handler once
// per arrival with the bar; what it holds and deletes.
TEST_F(WidgetBindings, ScrollBarMovesAndHoldsItsItems) {
  ASSERT_EQ("",
            run("bar = ScrollBar(ScrollBar.LEFTRIGHT, orect(0, 0, 100, 40)) arrivals = {}"
                " bar:setStartPointAndItemSize(opoint(0, 0), osize(40, 40)) bar:setLineNum(2)"
                " bar:setLRAndTBDis(2, 2)"
                " for i = 1, 5 do bar:addComponent(StudioWindow()) end collectgarbage() collectgarbage()"
                " bar:setScriptHandlerMoveEnd(function(b) arrivals[#arrivals + 1] = b:getCurrentItemIndex()"
                "   assert(b == bar) end)"));
  auto* bar = global<ScrollBar>("bar");
  ASSERT_NE(nullptr, bar);
  auto settle = [&] {
    for (int i = 0; i < 20; i++) bar->handle(0.033f);
  };
  struct Case {
    const char* snippet;
    const char* expected;  // the arrivals and the current index after the move
  };
  const Case cases[] = {
      {"bar:tableListTo(5)", "0"},
      {"bar:tableListTo(-1)", "0"},
      {"bar:tableListTo(4)", "3 3"},
      {"bar:tableListNext(true)", "3 3"},
      {"bar:tableListPre(false)", "3 2 2"},
      {"bar:tableListTo(0) bar:tableListNext(true)", "3 2 0 0"},
      {"bar:tableListTo(2, false)", "3 2 0 2 2"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", run(c.snippet)) << c.snippet;
    settle();
    lua_getglobal(L, "arrivals");
    EXPECT_EQ("", run("local t = {} for _, a in ipairs(arrivals) do t[#t + 1] = a end"
                      " t[#t + 1] = bar:getCurrentItemIndex() result = table.concat(t, ' ')"));
    lua_pop(L, 1);
    lua_getglobal(L, "result");
    EXPECT_EQ(c.expected, std::string(lua_tostring(L, -1))) << c.snippet;
    lua_pop(L, 1);
  }
  EXPECT_EQ("addComponent: the item is nil", run("bar:addComponent(nil)"));
  EXPECT_EQ("addComponent: the item is already in the bar", run("bar:addComponent(bar:getItemByIndex(0))"));
  EXPECT_EQ(
      "",
      run("assert(bar:getItemCount() == 5 and bar:getItemByIndex(5) == nil)"
          " bar:deleteScrollBarItemtByIndex(0) assert(bar:getCurrentItemIndex() == 1)"
          " bar:deleteScrollBarItem(bar:getItemByIndex(3)) bar:deleteScrollBarItemtByIndex(7)"
          " assert(bar:getItemCount() == 3)"
          " bar:deleteAllScrollBarItem() assert(bar:getItemCount() == 0 and bar:getCurrentItemIndex() == 0)"
          " bar:removeScriptHandlerMoveEnd() assert(bar:getScriptHandlerMoveEnd() == 0)"
          " bar = nil collectgarbage() collectgarbage()"));
}

// A number in the fight package's glyphs: the sign first, the units last;
// without a sign only the digits; nothing without a package.
TEST_F(WidgetBindings, ImageNumberShowsTheSignThenTheDigits) {
  ASSERT_EQ("", run("fight = ResManager:sharedInstance():loadRes('FightRes.pakx') assert(fight)"
                    " n = ImageNumber() n:setNumberComp(-305, fight, 7)"));
  auto* number = global<ImageNumber>("n");
  ASSERT_NE(nullptr, number);
  ASSERT_EQ(4, number->getDigitCount());
  const std::vector<Component*>& glyphs = number->getChildren();
  ASSERT_EQ(4u, glyphs.size());
  // Appended units first, the sign last; drawn from the sign on.
  EXPECT_EQ(0, glyphs[3]->getX());
  EXPECT_LT(glyphs[3]->getX(), glyphs[2]->getX());
  EXPECT_LT(glyphs[2]->getX(), glyphs[1]->getX());
  EXPECT_LT(glyphs[1]->getX(), glyphs[0]->getX());
  EXPECT_EQ(number->getWidth(), glyphs[0]->getX() + glyphs[0]->getWidth());
  EXPECT_EQ("", run("n:setNumberComp(-305, fight, 7, false)"));
  EXPECT_EQ(3, number->getDigitCount());
  EXPECT_EQ("", run("n:setNumberComp(0, fight, 7, false)"));
  EXPECT_EQ(1, number->getDigitCount());
  EXPECT_EQ("", run("n:setNumberComp(88, nil, 7)"));
  EXPECT_EQ(1, number->getDigitCount());
  EXPECT_EQ(0, number->getNumber());
  EXPECT_EQ("", run("n:delete() n = nil ResManager:sharedInstance():releaseRes('FightRes.pakx')"));
}

// The gift result's scenes and slots, and an item's minimum shown count.
TEST_F(WidgetBindings, GiftResultShowsEightGoodsAndCountsFromTheMinimum) {
  std::vector<TShopParaDetail> goods(9);
  for (size_t i = 0; i < goods.size(); i++) {
    goods[i].tGoodsBriefInfo.iGoodsType = 4;
    goods[i].tGoodsBriefInfo.iCount = static_cast<int>(i) + 1;
    goods[i].tGoodsBriefInfo.sName = "Wine";
    goods[i].quality = 2;
  }
  tolua_pushusertype(L, &goods, "vector<TShopParaDetail>");
  lua_setglobal(L, "goods");
  ASSERT_EQ("", run("many = GiftSceneResult(goods, 3) few = GiftSceneResult(vector_TShopParaDetail_())"
                    " item = GiftSceneResultItem() assert(item:getMinShowCount() == 0)"));
  auto* many = global<GiftSceneResult>("many");
  auto* few = global<GiftSceneResult>("few");
  ASSERT_TRUE(many && few);
  EXPECT_EQ(GiftSceneResult::kManyScene, many->getSceneIndex());
  EXPECT_EQ(GiftSceneResult::kFewScene, few->getSceneIndex());
  for (unsigned i = 0; i < 8; i++) {
    ASSERT_NE(nullptr, many->getSlot(i)) << i;
    EXPECT_EQ(i >= 2, many->getSlot(i)->getCount() != nullptr) << i;
    EXPECT_EQ(3, many->getSlot(i)->getMinShowCount()) << i;
  }
  auto* item = global<GiftSceneResultItem>("item");
  EXPECT_EQ("", run("item:setMinShowCount(2) item:setIconCount(2, 1) assert(item:getMinShowCount() == 2)"));
  EXPECT_EQ(nullptr, item->getCount());
  EXPECT_EQ("", run("item:setIconCount(2, 2) item:setGoodName('Wine') item:setGoodName(nil)"
                    " item:setIconById(99, 1) item:setIconBorder(-1)"));
  EXPECT_NE(nullptr, item->getCount());
  EXPECT_EQ(nullptr, item->getIcon());
  EXPECT_EQ(nullptr, item->getBorder());
  EXPECT_EQ("", run("many = nil few = nil item = nil goods = nil collectgarbage() collectgarbage()"));
}

// create and initWithDuration hand the number back as a second result; a
// second initialisation replaces the first number on the layer.
TEST_F(WidgetBindings, NumberActionPopsOneNumberOverItsLayer) {
  ASSERT_EQ("",
            run("layer = StudioWindow()"
                " local a, n = NumberAction:create(0.5, layer, 12, opoint(0, 0), osize(50, 50), true, false)"
                " assert(a ~= nil and n == 12, tostring(n)) action = a"
                " assert(action.m_pNumberComp == nil) action.m_pNumberComp = layer"
                " assert(action.m_pNumberComp == layer)"));
  auto* layer = global<Component>("layer");
  auto* action = global<NumberAction>("action");
  ASSERT_TRUE(layer && action);
  ASSERT_EQ(1u, layer->getChildren().size());
  EXPECT_EQ(3, action->getNumber()->getDigitCount());
  EXPECT_EQ(
      "", run("local ok, n = action:initWithDuration(1, layer, -7, opoint(0, 0), osize(50, 50), false, true)"
              " assert(ok == true and n == -7)"
              " action:startWithTarget(nil) action:update(0.5)"));
  ASSERT_EQ(1u, layer->getChildren().size());
  EXPECT_EQ(action->getNumber(), layer->getChildren()[0]);
  EXPECT_EQ(2, action->getNumber()->getDigitCount());
  // Collected once the script lets go: its number leaves the layer.
  EXPECT_EQ("", run("action = nil collectgarbage() collectgarbage()"));
  EXPECT_TRUE(layer->getChildren().empty());
  EXPECT_EQ("", run("layer = nil collectgarbage()"));
}

// What a script made and handed to the pool, a page or a bar is theirs: a
// collection of the script's last reference leaves it alive, also an item
// the page shows no part of (beyond the pages around the current one) and a
// pooled window that nothing shows; a page or bar deleted takes its items
// with it.
TEST_F(WidgetBindings, WhatTheWidgetsKeepOutlivesTheScriptsCollection) {
  ASSERT_EQ("",
            run("page = Page(LEFTORRIGHT, orect(0, 0, 200, 100)) page:setLineNumAndPageMaxSHowNum(2, 4)"
                " page:setStartPointAndItemSize(opoint(0, 0), osize(40, 40))"
                " for i = 1, 13 do page:addComponent(StudioWindow()) end"
                " bar = ScrollBar(ScrollBar.UPDOWN, orect(0, 0, 40, 100)) bar:addComponent(StudioWindow())"
                " ComponentPool:sharedInstance():pushComponent(StudioWindow(), 'kept by the pool')"));
  auto* page = global<Page>("page");
  auto* bar = global<ScrollBar>("bar");
  ASSERT_TRUE(page && bar);
  Component* last = page->getItemByIndex(12);
  Component* barItem = bar->getItemByIndex(0);
  Component* pooled = ComponentPool::sharedInstance()->getComponent("kept by the pool");
  ASSERT_TRUE(last && barItem && pooled);
  ASSERT_EQ(0, Component::holdCount(last));  // no parent holds it
  const unsigned lastId = last->getObjectID(), barId = barItem->getObjectID(), poolId = pooled->getObjectID();
  EXPECT_EQ("", run("collectgarbage() collectgarbage()"));
  EXPECT_TRUE(zcComponentIsLive(last, lastId));
  EXPECT_TRUE(zcComponentIsLive(barItem, barId));
  EXPECT_TRUE(zcComponentIsLive(pooled, poolId));
  EXPECT_EQ("", run("page:setCurPageIndex(3) assert(page:getItemByIndex(12):getWidth() == 40)"
                    " page:delete() bar:delete() page = nil bar = nil"));
  EXPECT_FALSE(zcComponentIsLive(last, lastId));
  EXPECT_FALSE(zcComponentIsLive(barItem, barId));
}

// A slide a script starts ends in its handler, called with the page once
// it arrives; a slide past the last page or during another is not started.
TEST_F(WidgetBindings, APagesSlideEndsInTheScriptsHandler) {
  ASSERT_EQ("", run("page = Page(LEFTORRIGHT, orect(0, 0, 100, 50)) page:setLineNumAndPageMaxSHowNum(1, 1)"
                    " page:setStartPointAndItemSize(opoint(0, 0), osize(100, 50)) page:setItemMoveSpeed(40)"
                    " for i = 1, 2 do page:addComponent(StudioWindow()) end ends = {}"
                    " page:setScriptHandlerMoveEnd(function(p) ends[#ends + 1] = (p == page) and "
                    "p:getCurPageIndex() end)"
                    " page:pageNext() page:pageNext() assert(page:getCurPageIndex() == 1)"));
  auto* page = global<Page>("page");
  ASSERT_NE(nullptr, page);
  for (int i = 0; i < 5; i++) page->handle(0.033f);
  EXPECT_EQ("", run("assert(#ends == 1 and ends[1] == 1, #ends) page:pageNext() page:pagePre()"));
  for (int i = 0; i < 5; i++) page->handle(0.033f);
  EXPECT_EQ("", run("assert(#ends == 2 and ends[2] == 0, #ends) page:delete() page = nil"));
}

}  // namespace
