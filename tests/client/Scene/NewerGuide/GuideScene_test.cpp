// Guide pages over a system object: built from their package's page row and
// layout, moved on by taps, passing taps through their holes, waiting for
// an expected window, and drawn as a dark mask with a clear hole.
#include "client/Scene/NewerGuide/GuideScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Framework/framework/script/toluaref.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/NewerGuide/MaskPanel.h"
#include "client/Scene/Util/Toast.h"
#include "client/Script/VarnokLuaEngine.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"
#include "support/script/LuaGlobals.h"
#include "support/package/CommonScenePackage.h"
#include "support/package/GuidePackage.h"
#include "tolua++.h"

using namespace zelframe;
using namespace guidetest;

namespace {

const int kBackKey = 4;

// The screen under the pages: records the touches and keys it is given.
struct Screen : Component {
  Screen() { setSize(kPageW, kPageH); }
  std::vector<std::pair<int, int>> downs, ups;
  std::vector<int> keys;
  bool touchEventDown(int x, int y) override {
    downs.push_back({x, y});
    return true;
  }
  bool touchEventUp(int x, int y) override {
    ups.push_back({x, y});
    return true;
  }
  bool keyPressed(int key) override {
    keys.push_back(key);
    return true;
  }
};

// The page callbacks' owner: records each call and answers as told.
struct Listener : ZelNode {
  bool answer = true;
  std::vector<std::vector<int>> asked;  // index, next index, next page made
  std::vector<int> ended;
  std::vector<bool> endedWhileUp;
  Component* mother = nullptr;
  bool shouldShowNext(GuideScene* page, int index, GuideScene* next, int nextIndex) {
    EXPECT_NE(page, nullptr);
    asked.push_back({index, nextIndex, next ? 1 : 0});
    return answer;
  }
  void onEnd(GuideScene* page, int index) {
    ended.push_back(index);
    endedWhileUp.push_back(mother && mother->getComponentIndexOf(page) >= 0);
  }
};
const SEL_ShouldShowNextGuideScene kShouldShowNext =
    static_cast<SEL_ShouldShowNextGuideScene>(&Listener::shouldShowNext);
const SEL_OnGuideSceneEnd kOnEnd = static_cast<SEL_OnGuideSceneEnd>(&Listener::onEnd);

class GuideSceneTest : public ::testing::Test {
 protected:
  GuideSceneTest() {
    sys.setPhysicalWidth(kPageW);
    sys.setPhysicalHeight(kPageH);
    sys.setSize(kPageW, kPageH);
    sys.setResPath(kResPath);
    sys.handle(0);
    SystemManager::show(&screen);
    studiohost::setTouchIndexForTest(0);
    listener.mother = &sys;
  }
  ~GuideSceneTest() override {
    for (GuideScene* g : pages()) g->destroySelf();
    SystemManager::gc();
    sys.remove(&screen);
    studiohost::setTouchIndexForTest(-1);
  }
  void write(const GuidePackage& g) { writeGuidePackage(dir, "NewerGuide.pakx", g); }
  GuideScene* open(int page) {
    GuideScene* g = new GuideScene(&sys, page);
    g->setShouldShowNextGuideSceneCallback(&listener, kShouldShowNext);
    g->setOnGuideSceneEndCallback(&listener, kOnEnd);
    sys.append(g);
    sys.setFocusItem(g);
    return g;
  }
  // The pages on the system object, bottom first.
  std::vector<GuideScene*> pages() {
    std::vector<GuideScene*> v;
    for (Component* c : sys.getChildren())
      if (GuideScene* g = dynamic_cast<GuideScene*>(c)) v.push_back(g);
    return v;
  }
  std::vector<int> pageIndices() {
    std::vector<int> v;
    for (GuideScene* g : pages()) v.push_back(g->getPageIndex());
    return v;
  }
  void tap(int x, int y) {
    sys.touchEventDown(x, y);
    sys.touchEventUp(x, y);
  }
  void tapHole() { tap(kHoleX + 10, kHoleY + 10); }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
    return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
  }
  void run(int ms, int stepMs = 10) {
    for (int t = 0; t < ms; t += stepMs) {
      clock.advance(stepMs);
      sys.handle(0);
    }
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  SystemManager sys;
  Screen screen;
  Listener listener;
};

TEST_F(GuideSceneTest, APageIsBuiltFromItsRowAndLayout) {
  GuidePackage p;
  PageRow r;
  r.page = 3;
  r.shadow = 0xC0102030u;
  r.hideOnClick = 1;
  r.next = 4;
  p.rows = {r};
  p.texts = {"", "hello there"};
  write(p);
  GuideScene* g = open(3);
  EXPECT_EQ(g->getShowPriority(), GuideScene::kShowPriority);
  EXPECT_EQ(g->getWidth(), kPageW);
  EXPECT_EQ(g->getHeight(), kPageH);
  EXPECT_EQ(g->getNextPageIndex(), 4);
  EXPECT_TRUE(g->isHideOnClick());
  EXPECT_TRUE(g->isReady());
  MaskPanel* m = g->getMaskPanel();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getShadowColor(), static_cast<int>(0xC0102030u));
  ASSERT_EQ(m->getMaskRects().size(), 1u);
  const MaskRect& hole = m->getMaskRects()[0];
  EXPECT_TRUE(hole.rect.equals(orect(kHoleX, kHoleY, kHoleX + kHoleW, kHoleY + kHoleH)));
  EXPECT_EQ(hole.target, g);
  EXPECT_NE(hole.callback, nullptr);
  // The shades cover the page outside the hole, in the shadow colour.
  int shaded = 0;
  for (Component* s : m->getShades()) {
    EXPECT_EQ(s->getBackColor(), static_cast<int>(0xC0102030u));
    EXPECT_FALSE(orect(s->getX(), s->getY(), s->getX() + s->getWidth(), s->getY() + s->getHeight())
                     .Contains(kHoleX + kHoleW / 2, kHoleY + kHoleH / 2));
    shaded += s->getWidth() * s->getHeight();
  }
  EXPECT_EQ(shaded, kPageW * kPageH - kHoleW * kHoleH);
  ASSERT_EQ(g->getTipItems().size(), 1u);
  StringItem* tip = g->getTipItems()[0];
  EXPECT_STREQ(tip->getString(), "hello there");
  EXPECT_EQ(tip->getX(), kTipX);
  EXPECT_EQ(tip->getY(), kTipY);
  EXPECT_EQ(tip->getFontHeight(), kTipFont);
  EXPECT_EQ(tip->getFrontColor(), static_cast<int>(kTipColour));
  EXPECT_EQ(tip->getStrokeBorder(), 2);
  EXPECT_FALSE(tip->isFocusable());
  // The page window and its texts are drawn above the mask.
  EXPECT_GT(g->getComponentIndexOf(g->getPageWindow()), g->getComponentIndexOf(m));
}

TEST_F(GuideSceneTest, AMissingRowGivesALastPageWithoutShadingReadyAtOnce) {
  write(GuidePackage());  // no rows at all
  GuideScene* g = open(5);
  EXPECT_EQ(g->getNextPageIndex(), GuideScene::kNoPage);
  EXPECT_FALSE(g->isHideOnClick());
  EXPECT_TRUE(g->isReady());
  EXPECT_EQ(g->getMaskPanel()->getShadowColor(), 0);
  // Its pass-through hole still ends the sequence.
  tapHole();
  EXPECT_EQ(listener.ended, std::vector<int>{5});
  EXPECT_TRUE(pages().empty());
}

TEST_F(GuideSceneTest, ATapOnThePassThroughHoleReachesTheScreenAndMovesOn) {
  GuidePackage p;
  p.rows = lastPages(0, 9);
  p.rows[1].next = 2;
  write(p);
  open(1);
  tapHole();
  // The screen got the tap at the same point, once down and once up.
  EXPECT_EQ(screen.downs, (std::vector<std::pair<int, int>>{{kHoleX + 10, kHoleY + 10}}));
  EXPECT_EQ(screen.ups, screen.downs);
  EXPECT_EQ(listener.asked, (std::vector<std::vector<int>>{{1, 2, 1}}));
  EXPECT_EQ(pageIndices(), std::vector<int>{2});
  EXPECT_EQ(sys.getFocusItem(), pages()[0]);
  EXPECT_TRUE(listener.ended.empty());
  // The next page carries the callbacks: its tap ends the sequence once.
  tapHole();
  EXPECT_EQ(listener.ended, std::vector<int>{2});
  EXPECT_EQ(listener.endedWhileUp, std::vector<bool>{true});
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(screen.ups.size(), 2u);
}

// A page that waits for its lit control says why a tap beside it does
// nothing; a page that waits for its creator says nothing.
TEST_F(GuideSceneTest, TapsThatDoNotQualifyLeaveThePage) {
  struct Case {
    const char* name;
    int holeRole;
    int hideOnClick;
    bool tapInHole;
    bool moves;
    const char* toast;
  };
  const Case cases[] = {
      {"plain hole, no hide on click", 2, 0, true, false, ""},
      {"outside the pass-through hole", 3, 0, false, false, "请点击亮处的按钮继续"},
      {"hide on click 2 is not 1", 2, 2, true, false, ""},
      {"hide on click: any tap", 2, 1, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuidePackage p;
    p.holeRole = c.holeRole;
    p.rows = lastPages(0, 1);
    p.rows[0].hideOnClick = c.hideOnClick;
    write(p);
    listener.ended.clear();
    screen.ups.clear();
    open(0);
    if (c.tapInHole)
      tapHole();
    else
      tap(10, 10);
    EXPECT_EQ(pages().size(), c.moves ? 0u : 1u);
    EXPECT_EQ(listener.ended.size(), c.moves ? 1u : 0u);
    EXPECT_TRUE(screen.ups.empty());
    EXPECT_EQ(toastText(), c.toast);
    Toast::destroyInstance();
    for (GuideScene* g : pages()) g->destroySelf();
    SystemManager::gc();
    ResManager::sharedInstance()->removeRes("NewerGuide.pakx");
  }
}

// A hide-on-click tip with a pass-through hole (the main city's idle tip
// over 战役): a tap beside the hole closes the tip, as its text says, and
// does not reach the screen; the same tap again reaches the control there.
TEST_F(GuideSceneTest, ATapBesideAHideOnClickTipClosesItAndTheNextReachesTheScreen) {
  GuidePackage p;
  p.holeRole = 3;
  p.rows = lastPages(0, 1);
  p.rows[0].hideOnClick = 1;
  write(p);
  open(0);
  tap(10, 10);
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(listener.ended, std::vector<int>{0});
  EXPECT_TRUE(screen.ups.empty());
  SystemManager::gc();
  tap(10, 10);
  EXPECT_EQ(screen.ups, (std::vector<std::pair<int, int>>{{10, 10}}));
}

TEST_F(GuideSceneTest, ANoFromTheCallbackKeepsThePageAndAsksAgain) {
  GuidePackage p;
  p.rows = lastPages(0, 9);
  p.rows[1].next = 2;
  write(p);
  GuideScene* g = open(1);
  listener.answer = false;
  tapHole();
  EXPECT_EQ(pageIndices(), std::vector<int>{1});
  EXPECT_FALSE(g->isDestroyed());
  listener.answer = true;
  tapHole();
  EXPECT_EQ(listener.asked.size(), 2u);
  EXPECT_EQ(pageIndices(), std::vector<int>{2});
}

TEST_F(GuideSceneTest, KeysNeverReachTheScreensUnderneath) {
  write(GuidePackage());
  GuideScene* g = open(0);
  for (int key : {kBackKey, 19, 23}) EXPECT_TRUE(sys.keyPressed(key));
  EXPECT_TRUE(screen.keys.empty());
  EXPECT_TRUE(g->keyPressed(kBackKey));
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(GuideSceneTest, DelayAndFadeInHoldTheTapsUntilThePageIsOpaque) {
  struct Case {
    const char* name;
    int delay, fadeIn;
    int readyAfterMs;
  };
  const Case cases[] = {
      {"delay and fade", 300, 200, 500},
      {"delay only", 400, 0, 400},
      {"fade only", 0, 250, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuidePackage p;
    p.rows = lastPages(0, 1);
    p.rows[0].delay = c.delay;
    p.rows[0].fadeIn = c.fadeIn;
    write(p);
    listener.ended.clear();
    GuideScene* g = open(0);
    EXPECT_FALSE(g->isReady());
    EXPECT_FLOAT_EQ(g->getAlpha(), 0.0f);
    tapHole();  // ignored
    EXPECT_EQ(pages().size(), 1u);
    run(c.readyAfterMs - 60);
    EXPECT_FALSE(g->isReady());
    run(120);
    EXPECT_TRUE(g->isReady());
    EXPECT_FLOAT_EQ(g->getAlpha(), 1.0f);
    tapHole();
    EXPECT_EQ(listener.ended, std::vector<int>{0});
    SystemManager::gc();
    ResManager::sharedInstance()->removeRes("NewerGuide.pakx");
  }
}

// A window of the package "Other.pakx" at its scene 1.
void writeOther(const zeltest::PackageDir& dir) {
  GuidePackage o;
  o.pages = 2;
  writeGuidePackage(dir, "Other.pakx", o);
}

TEST_F(GuideSceneTest, AnExpectedWindowIsWaitedForUpToSevenSeconds) {
  GuidePackage p;
  p.rows = lastPages(0, 1);
  p.rows[0].window = "Other.pakx";
  p.rows[0].windowScene = 1;
  write(p);
  writeOther(dir);
  // Shown after it appears, below the root screen's children.
  StudioWindow root;
  root.setSize(kPageW, kPageH);
  SystemManager::show(&root);
  GuideScene* g = open(0);
  EXPECT_FALSE(g->isReady());
  run(2000);
  EXPECT_FALSE(g->isReady());
  StudioWindow other;
  other.setProject(ResManager::sharedInstance()->loadRes("Other.pakx"));
  other.loadMapScene(0);  // not yet the scene it waits for
  root.append(&other);
  run(200);
  EXPECT_FALSE(g->isReady());
  other.loadMapScene(1);
  run(20);
  EXPECT_TRUE(g->isReady());
  tapHole();
  EXPECT_EQ(listener.ended, std::vector<int>{0});

  // Never shown: the page removes itself after 7 s without its end callback.
  listener.ended.clear();
  root.remove(&other);
  GuideScene* h = open(0);
  uint32_t serial = h->getSerial();
  run(6900);
  EXPECT_NE(GuideScene::findLive(serial), nullptr);
  run(200);
  EXPECT_EQ(GuideScene::findLive(serial), nullptr);
  EXPECT_TRUE(pages().empty());
  EXPECT_TRUE(listener.ended.empty());
  SystemManager::show(&screen);
  other.setProject(nullptr);
  ResManager::sharedInstance()->releaseRes("Other.pakx");
}

TEST_F(GuideSceneTest, TheSearchGoesOnlyThroughStudioWindows) {
  writeOther(dir);
  StudioWindow root, inner;
  Component plain;
  StudioWindow hidden;
  hidden.setProject(ResManager::sharedInstance()->loadRes("Other.pakx"));
  hidden.loadMapScene(1);
  root.append(&plain);
  plain.append(&hidden);  // below a plain component: not found
  EXPECT_FALSE(GuideScene::isGuidedSceneShowed(&root, "Other.pakx", 1));
  root.addPopComponent(&inner);
  inner.append(&hidden);  // in a pop-up's window: found
  plain.remove(&hidden);
  EXPECT_TRUE(GuideScene::isGuidedSceneShowed(&root, "Other.pakx", 1));
  EXPECT_FALSE(GuideScene::isGuidedSceneShowed(&root, "Other.pakx", 0));
  EXPECT_FALSE(GuideScene::isGuidedSceneShowed(&plain, "Other.pakx", 1));
  inner.remove(&hidden);
  root.removePopComponent(&inner);
  root.remove(&plain);
  hidden.setProject(nullptr);
  ResManager::sharedInstance()->releaseRes("Other.pakx");
}

TEST_F(GuideSceneTest, AFrameSpriteIsDrawnOverItsItem) {
  GuidePackage p;
  p.frameSprite = 3;
  write(p);
  GuideScene* g = open(0);
  // The page window, the mask panel and one frame.
  EXPECT_EQ(g->getComponentsCount(), 3);
  g->destroySelf();
  SystemManager::gc();
  GuidePackage q;
  q.frameSprite = 40;  // no such sprite: no frame
  write(q);
  GuideScene* h = open(0);
  EXPECT_EQ(h->getComponentsCount(), 2);
}

// The mend: a page whose scene the package lacks never blocks the game; the
// sequence goes on at the next update as if it had been tapped.
TEST_F(GuideSceneTest, APageMissingFromItsPackageGoesOnAfterAWarning) {
  GuidePackage p;
  p.pages = 3;
  p.rows = lastPages(0, 9);
  p.rows[2].next = 7;  // page 7 is not in the package either
  p.rows[7].next = 1;
  write(p);
  open(7);
  EXPECT_EQ(pages().size(), 1u);
  run(20);
  EXPECT_EQ(pageIndices(), std::vector<int>{1});
  EXPECT_EQ(listener.asked, (std::vector<std::vector<int>>{{7, 1, 1}}));
  tapHole();
  EXPECT_EQ(listener.ended, std::vector<int>{1});
  // A missing last page ends its sequence with the end callback.
  listener.ended.clear();
  open(9);
  run(20);
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(listener.ended, std::vector<int>{9});
}

class GuideSceneScriptTest : public GuideSceneTest {
 protected:
  GuideSceneScriptTest() : previous(ZCScriptEngineManager::sharedManager()->getScriptEngine()) {
    engine = VarnokLuaEngine::defaultEngine();
    ZCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaState();
    tolua_open(L);
    tolua_usertype(L, "GuideScene");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "GuideScene", "GuideScene", "Component", nullptr);
    tolua_endmodule(L);
  }
  ~GuideSceneScriptTest() override {
    for (GuideScene* g : pages()) g->destroySelf();
    SystemManager::gc();
    ZCScriptEngineManager::sharedManager()->setScriptEngine(previous);
    delete engine;
  }
  void lua(const std::string& code) { ASSERT_EQ(engine->executeString(code.c_str()), 0) << code; }
  int handler(const char* global) { return zeltest::globalFunctionRef(engine->getLuaState(), global); }
  int number(const char* global) { return zeltest::globalInteger(engine->getLuaState(), global); }
  ZCScriptEngineProtocol* previous;
  VarnokLuaEngine* engine;
};

TEST_F(GuideSceneScriptTest, TheScriptHandlerDecidesAndTravelsWithTheSequence) {
  GuidePackage p;
  p.rows = lastPages(0, 9);
  p.rows[1].next = 2;
  write(p);
  lua("answer = 0 asked = 0 ended = -1\n"
      "function next(page, i, n, ni) asked = asked + 1 return answer end\n"
      "function fin(page, i) ended = i return 1 end");
  GuideScene* g = open(1);
  g->setShouldShowNextGuideSceneScriptHandler(handler("next"));
  g->setOnGuideSceneEndScriptHandler(handler("fin"));
  tapHole();  // the native callback says yes, the script no
  EXPECT_EQ(number("asked"), 1);
  EXPECT_EQ(pageIndices(), std::vector<int>{1});
  lua("answer = 1");
  tapHole();
  ASSERT_EQ(pageIndices(), std::vector<int>{2});
  GuideScene* next = pages()[0];
  EXPECT_EQ(next->getShouldShowNextGuideSceneScriptHandler(), g->getShouldShowNextGuideSceneScriptHandler());
  EXPECT_FALSE(g->ownsScriptHandlers());
  EXPECT_TRUE(next->ownsScriptHandlers());
  SystemManager::gc();  // the first page goes; the handlers stay
  tapHole();
  EXPECT_EQ(number("ended"), 2);
  EXPECT_EQ(listener.ended, std::vector<int>{2});
}

TEST_F(GuideSceneScriptTest, ASetterReplacesAndARemoverClears) {
  write(GuidePackage());
  lua("function a() return 1 end function b() return 1 end");
  GuideScene* g = open(0);
  g->setOnGuideSceneEndScriptHandler(handler("a"));
  int first = g->getOnGuideSceneEndScriptHandler();
  EXPECT_GT(first, 0);
  g->setOnGuideSceneEndScriptHandler(handler("b"));
  EXPECT_NE(g->getOnGuideSceneEndScriptHandler(), 0);
  g->setOnGuideSceneEndScriptHandler(0);
  EXPECT_EQ(g->getOnGuideSceneEndScriptHandler(), 0);
  g->setShouldShowNextGuideSceneScriptHandler(handler("a"));
  g->removeShouldShowNextGuideSceneScriptHandler();
  EXPECT_EQ(g->getShouldShowNextGuideSceneScriptHandler(), 0);
}

class GuideScenePixels : public zeltest::GLTest {
 protected:
  // After the GL context: the system, page 0 of a guide whose mask is black
  // and the screen under it.
  void startPage() {
    sys.reset(new SystemManager());
    sys->setPhysicalWidth(kPageW);
    sys->setPhysicalHeight(kPageH);
    sys->setSize(kPageW, kPageH);
    sys->setResPath(kResPath);
    sys->handle(0);
    GuidePackage p;
    p.rows = lastPages(0, 1);
    p.rows[0].shadow = 0xFF000000u;
    writeGuidePackage(dir, "NewerGuide.pakx", p);
    SystemManager::show(&screen);
    studiohost::setTouchIndexForTest(0);
    page = new GuideScene(sys.get(), 0);
    sys->append(page);
    sys->setFocusItem(page);
    page->showNotify();
  }
  void TearDown() override {
    if (sys) {
      Toast::destroyInstance();
      SystemManager::gc();
      sys->remove(&screen);
      studiohost::setTouchIndexForTest(-1);
      sys.reset();
    }
    zeltest::GLTest::TearDown();
  }
  std::vector<uint8_t> frame() {
    clear();
    sys->draw();
    return readPixels();
  }

  zeltest::FakeClock clock;
  zeltest::PackageDir dir;
  Screen screen;
  std::unique_ptr<SystemManager> sys;
  GuideScene* page = nullptr;
};

// Dark outside the hole, the screen's own colour inside it, and a tap in
// the hole reaching the screen.
TEST_F(GuideScenePixels, TheMaskDarkensAllButTheHole) {
  ZEL_START_GL(kPageW, kPageH);
  screen.setBackColor(static_cast<int>(0xFFFFFFFFu));
  startPage();
  sys->handle(0);
  std::vector<uint8_t> px = frame();
  auto white = [](zeltest::Pixel q) { return q.r > 220 && q.g > 220 && q.b > 220; };
  auto dark = [](zeltest::Pixel q) { return q.r < 30 && q.g < 30 && q.b < 30; };
  EXPECT_TRUE(white(atIn(px, kHoleX + kHoleW / 2, kHoleY + kHoleH / 2)));
  EXPECT_TRUE(white(atIn(px, kHoleX + 3, kHoleY + 3)));
  EXPECT_TRUE(dark(atIn(px, kHoleX - 5, kHoleY + kHoleH / 2)));
  EXPECT_TRUE(dark(atIn(px, 10, 1000)));
  EXPECT_TRUE(dark(atIn(px, kHoleX + kHoleW / 2, kHoleY + kHoleH + 5)));
  sys->touchEventDown(kHoleX + 20, kHoleY + 20);
  sys->touchEventUp(kHoleX + 20, kHoleY + 20);
  EXPECT_EQ(screen.ups, (std::vector<std::pair<int, int>>{{kHoleX + 20, kHoleY + 20}}));
  SystemManager::gc();
  frame();
  EXPECT_TRUE(white(at(10, 1000)));
}

// A tap beside the lit control of a page that waits for it: the word that
// says so is read above the page's mask, which darkens all else.
TEST_F(GuideScenePixels, ATapBesideTheLitControlIsAnsweredAboveTheMask) {
  ZEL_START_GL(kPageW, kPageH);
  dialogtest::writeCommonScene(dir);  // the toast's background
  startPage();
  sys->touchEventDown(10, 1000);
  sys->touchEventUp(10, 1000);
  EXPECT_TRUE(screen.ups.empty());
  EXPECT_FALSE(page->isDestroyed());
  Toast* t = Toast::getInstance();
  ASSERT_NE(t->getTextItem(), nullptr);
  EXPECT_EQ(ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString()), "请点击亮处的按钮继续");
  for (int ms = 0; ms < 600; ms += 50) {  // faded in
    clock.advance(50);
    sys->handle(0);
  }
  const std::vector<uint8_t> px = frame();
  StringItem* item = t->getTextItem();
  const int x0 = t->getX() + item->getX(), y0 = t->getY() + item->getY();
  int lit = 0;
  for (int y = y0; y < y0 + item->getHeight(); ++y)
    for (int x = x0; x < x0 + item->getWidth(); ++x) {
      zeltest::Pixel q = atIn(px, x, y);
      lit += std::abs(q.r - 0xFF) < 24 && std::abs(q.g - 0xF7) < 24 && std::abs(q.b - 0x99) < 24;
    }
  EXPECT_GT(lit, 20);
  page->destroySelf();
}

}  // namespace

namespace {

// The panel alone: one hole per rectangle with the rectangle's colour and
// its alpha, shades in the shadow colour over the rest; a new shadow colour
// waits for the next build.
TEST(MaskPanelTest, HolesAndShadesCoverThePanelOnce) {
  MaskPanel panel;
  panel.setSize(400, 300);
  MaskRect tinted, clear;
  tinted.rect = orect(0, 0, 100, 100);
  tinted.color = static_cast<int>(0x80FF0000u);
  clear.rect = orect(250, 150, 350, 250);
  panel.setMaskRects({tinted, clear});
  panel.setShadowColor(static_cast<int>(0xC0000000u));
  panel.initDisplay();
  ASSERT_EQ(panel.getHoles().size(), 2u);
  EXPECT_NEAR(panel.getHoles()[0]->getAlpha(), 128 / 255.0f, 1e-4);
  EXPECT_EQ(panel.getHoles()[0]->getBackColor(), static_cast<int>(0x80FF0000u));
  EXPECT_EQ(panel.getHoles()[1]->getAlpha(), 0.0f);
  EXPECT_EQ(panel.getHoles()[1]->getX(), 250);
  EXPECT_EQ(panel.getHoles()[1]->getWidth(), 100);
  long area = 0;
  for (Component* s : panel.getShades()) {
    EXPECT_EQ(s->getBackColor(), static_cast<int>(0xC0000000u));
    area += long(s->getWidth()) * s->getHeight();
  }
  EXPECT_EQ(area, 400L * 300 - 2 * 100 * 100);
  EXPECT_EQ(panel.getComponentsCount(), int(panel.getHoles().size() + panel.getShades().size()));
  panel.setShadowColor(0);
  EXPECT_EQ(panel.getShades()[0]->getBackColor(), static_cast<int>(0xC0000000u));
  panel.initDisplay();
  EXPECT_EQ(panel.getShades()[0]->getBackColor(), 0);
  // No rectangles: one shade over everything.
  panel.setMaskRects({});
  panel.initDisplay();
  EXPECT_TRUE(panel.getHoles().empty());
  long whole = 0;
  for (Component* s : panel.getShades()) whole += long(s->getWidth()) * s->getHeight();
  EXPECT_EQ(whole, 400L * 300);
}

// A hole calls its callback only for a tap it holds the touch of.
struct HoleTarget : ZelObject {
  std::vector<std::pair<int, int>> taps;
  bool onTap(Component*, int x, int y) {
    taps.push_back({x, y});
    return true;
  }
};

TEST(MaskComponentTest, TheCallbackAnswersForATouchedHole) {
  HoleTarget target;
  MaskRect r;
  r.rect = orect(10, 10, 60, 40);
  r.target = &target;
  r.callback = static_cast<SEL_MaskAction>(&HoleTarget::onTap);
  MaskComponent hole(r);
  EXPECT_FALSE(hole.touchEventUp(5, 5));  // no touch held
  hole.setHavaTouchFocus(true);
  EXPECT_TRUE(hole.touchEventUp(5, 6));
  EXPECT_EQ(target.taps, (std::vector<std::pair<int, int>>{{5, 6}}));
  MaskRect plain = r;
  plain.callback = nullptr;
  MaskComponent still(plain);
  still.setHavaTouchFocus(true);
  EXPECT_FALSE(still.touchEventUp(5, 5));
}

}  // namespace
