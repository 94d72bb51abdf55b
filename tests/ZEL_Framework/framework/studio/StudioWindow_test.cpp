// Studio windows built from a package scene: look-ups, hit tests with slop,
// sprite clicks by the first finger, resources following visibility, and the
// class script.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "support/package/PackageDir.h"
#include "support/script/RecordingScriptEngine.h"

using namespace zelframe;
using namespace zeltest;

namespace {

const char* kWindowPkg = "/res/Win/w.pakx";

// Records the clicks the window hands to its listener.
struct ClickListener : Component {
  std::vector<std::pair<Component*, Component*>> clicks;
  bool answer = true;
  bool itemAction(Component* source, Component* sub) override {
    clicks.emplace_back(source, sub);
    return answer;
  }
};

// Two sprites of 20 x 20 (a normal and a pressed look each) on layer 1 at
// (10, 10) and (40, 10); a 4 x 4 grid of 16-pixel tiles on layer 0.
void writeScenePackage(const PackageDir& dir) {
  PackageWriter w(4, 2);
  w.fps = 25;
  FileRec f;
  f.name = "tiles.png";
  w.addFile(f);
  ClipRec c;
  c.w = 20;
  c.h = 20;
  w.addClip(c);
  ClipRec tile;
  tile.w = 16;
  tile.h = 16;
  w.addClip(tile);
  FrameRec fr;
  fr.entries = {{0, 0, 0, false}};
  w.addFrame(fr);
  ActionRec normal, pressed;
  normal.layers[0].keys = {{1, 0, false, false}};
  pressed.layers[0].keys = {{1, 0, false, false}, {1, 0, false, false}};
  w.addAction(normal);
  w.addAction(pressed);
  SpriteRec s;
  s.actions = {0, 1};
  w.addSprite(s);
  w.addSprite(s);
  SceneRec sc;
  MapRec grid;
  grid.chips = {PackageWriter::mapChip(1)};
  grid.tileW = 16;
  grid.tileH = 16;
  grid.rows = 4;
  grid.cols = 4;
  grid.tiles.assign(16, 0);
  MapRec sprites;
  sprites.layout = true;
  sprites.chips = {PackageWriter::spriteChip(0), PackageWriter::spriteChip(1)};
  sprites.entries = {{0, 10, 10}, {1, 40, 10}};
  MapRec events;
  events.layout = true;
  sc.layers = {grid, sprites, events};
  w.addScene(sc);
  ASSERT_TRUE(dir.put(w, kWindowPkg));
}

// Counts the touch sounds it is asked to play.
struct SoundWindow : StudioWindow {
  int sounds = 0;
  void playTouchSound() override { ++sounds; }
};

class StudioWindowTest : public ::testing::Test {
 protected:
  StudioWindowTest() {
    sys.setPhysicalWidth(640);
    sys.setPhysicalHeight(1024);
    writeScenePackage(dir);
    win.setProject(new CProject(kWindowPkg, 0));
    studiohost::setTouchIndexForTest(0);
  }
  ~StudioWindowTest() override {
    studiohost::setTouchIndexForTest(-1);
    StudioWindow::setScriptResolver(nullptr);
  }
  CSprite* sprite(int id) { return dynamic_cast<CSprite*>(win.getBaseInLayout(1, id)); }
  CResFile* file() { return dynamic_cast<CResFile*>(win.getProject()->GetObject(0, ATYPE_FILE)); }

  PackageDir dir;
  SystemManager sys;
  SoundWindow win;
};

TEST_F(StudioWindowTest, ShowsACopyOfTheSceneAndFindsItsParts) {
  win.loadMapScene(-1);
  EXPECT_EQ(win.getScene(), nullptr);
  win.loadMapScene(0, true);
  ASSERT_NE(win.getScene(), nullptr);
  EXPECT_NE(win.getScene(), win.getProject()->GetObject(0, ATYPE_SCENE));
  EXPECT_EQ(win.getFPS(), 25);
  EXPECT_EQ(win.getWidth(), 64);  // smaller than the screen: the scene's size
  EXPECT_EQ(win.getHeight(), 64);
  orect v = win.getViewWindow();
  EXPECT_EQ(v.ibx, 640);
  EXPECT_EQ(v.iby, 1024);
  EXPECT_EQ(win.getPath(), kWindowPkg);

  ASSERT_NE(sprite(0), nullptr);
  EXPECT_EQ(sprite(0)->getX(), 10);
  EXPECT_EQ(win.getBaseInChipSet(1, 1), win.getProject()->GetObject(1, ATYPE_SPRITE));
  EXPECT_EQ(win.getBaseInChipSet(1, 2), nullptr);
  EXPECT_EQ(win.getBaseInChipSet(7, 0), nullptr);
  EXPECT_EQ(win.getBaseListInLayout(1, 1).size(), 1u);
  EXPECT_TRUE(win.getBaseListInLayout(1, 5).empty());
  EXPECT_EQ(win.getBaseInRect(0, 20, 20, 1, 1), nullptr);  // a tile grid has no entries
  opoint cell = win.ToLogicPosition(40, 20);
  EXPECT_EQ(cell.ix, 2);
  EXPECT_EQ(cell.iy, 1);

  std::unique_ptr<CABase> copy(win.GetBaseActionChipSetCopyed(1, 1));
  ASSERT_NE(dynamic_cast<CSprite*>(copy.get()), nullptr);
  EXPECT_EQ(win.GetBaseActionChipSetCopyed(2, 0), nullptr);

  // Without a copy the window shows the package's own scene.
  win.loadMapScene(0);
  EXPECT_EQ(win.getScene(), win.getProject()->GetObject(0, ATYPE_SCENE));
  win.loadMapScene(5);
  EXPECT_EQ(win.getScene(), nullptr);
}

TEST_F(StudioWindowTest, HitTestsGrowWithTheSlop) {
  win.loadMapScene(0, true);
  win.setSlop(0);
  EXPECT_EQ(win.getBaseInRect(1, 15, 15), sprite(0));
  EXPECT_EQ(win.getBaseInRect(1, 35, 15), nullptr);
  win.setSlop(12);  // rectangles of half-size 0, 5 and 10
  EXPECT_EQ(win.getBaseInRect(1, 35, 15), sprite(1));
  EXPECT_EQ(win.getBaseInRect(1, 15, 40), nullptr);  // 10 below the sprite, beyond 12 - 2 steps
  win.setSlop(-1);
  EXPECT_EQ(win.getBaseInRect(1, 15, 15), nullptr);
  EXPECT_EQ(win.getBaseInRect(-1, 15, 15), nullptr);
}

TEST_F(StudioWindowTest, FirstFingerClicksSprites) {
  ClickListener listener;
  win.setActionListener(&listener);
  win.loadMapScene(0, true);
  win.setSlop(0);
  CSprite* s = sprite(0);
  ASSERT_NE(s, nullptr);

  ASSERT_TRUE(win.touchEventDown(15, 15));
  EXPECT_EQ(win.getSelectSprite(), s);
  EXPECT_EQ(s->GetSubIndex(), 1);  // pressed look
  EXPECT_TRUE(s->haveFocus());
  EXPECT_EQ(win.sounds, 1);
  win.touchEventUp(15, 15);
  EXPECT_FALSE(s->haveFocus());
  ASSERT_EQ(listener.clicks.size(), 1u);
  EXPECT_EQ(listener.clicks[0].first, s);
  EXPECT_EQ(listener.clicks[0].second, &win);
  EXPECT_EQ(s->GetSubIndex(), 0);
  EXPECT_EQ(win.getSelectSprite(), nullptr);

  // Off and back on before release still clicks; releasing off does not.
  win.touchEventDown(15, 15);
  win.touchEventMoved(300, 300);
  EXPECT_FALSE(s->haveTouchFocus());
  win.touchEventMoved(16, 16);
  win.touchEventUp(16, 16);
  EXPECT_EQ(listener.clicks.size(), 2u);
  win.touchEventDown(15, 15);
  win.touchEventMoved(300, 300);
  win.touchEventUp(300, 300);
  EXPECT_EQ(listener.clicks.size(), 2u);

  // A second finger never selects or clicks.
  studiohost::setTouchIndexForTest(1);
  EXPECT_FALSE(win.touchEventDown(15, 15));
  win.touchEventUp(15, 15);
  EXPECT_EQ(listener.clicks.size(), 2u);
  studiohost::setTouchIndexForTest(0);

  // Without a click action the sprite still shows its pressed look.
  s->setClickAction(false);
  win.touchEventDown(15, 15);
  EXPECT_EQ(s->GetSubIndex(), 1);
  win.touchEventUp(15, 15);
  EXPECT_EQ(listener.clicks.size(), 2u);

  win.setActionListener(nullptr);
}

// A sprite whose clicks were disabled is still hit and takes the focus, but
// neither sounds, changes its look nor clicks.
TEST_F(StudioWindowTest, SpritesWithClicksDisabledNeitherSoundAnimateNorClick) {
  struct Case {
    const char* name;
    bool all;
  };
  for (const Case& k : {Case{"by id", false}, Case{"all", true}}) {
    ClickListener listener;
    win.setActionListener(&listener);
    win.loadMapScene(0, true);
    win.setSlop(0);
    win.sounds = 0;
    if (k.all)
      win.disableAllSpriteClickInLayout();
    else
      win.disableSpriteClickInLayout(1);
    CSprite* t = sprite(1);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->haveClickAni());
    EXPECT_FALSE(t->havaTouchSound());
    EXPECT_FALSE(t->haveClickAction());
    EXPECT_EQ(win.getBaseInRect(1, 45, 15), t) << k.name;  // still hit
    win.touchEventDown(45, 15);
    EXPECT_EQ(win.getSelectSprite(), t) << k.name;
    EXPECT_TRUE(t->haveFocus()) << k.name;
    EXPECT_EQ(t->GetSubIndex(), 0) << k.name << ": the look stays";
    EXPECT_EQ(win.sounds, 0) << k.name;
    win.touchEventUp(45, 15);
    EXPECT_EQ(t->GetSubIndex(), 0) << k.name;
    EXPECT_FALSE(t->haveFocus()) << k.name;
    EXPECT_TRUE(listener.clicks.empty()) << k.name;
    // The other sprite is untouched by a disable by id.
    win.touchEventDown(15, 15);
    EXPECT_EQ(sprite(0)->GetSubIndex(), k.all ? 0 : 1) << k.name;
    win.touchEventUp(15, 15);
    EXPECT_EQ(listener.clicks.size(), k.all ? 0u : 1u) << k.name;
    win.setActionListener(nullptr);
  }
}

TEST_F(StudioWindowTest, ClickReachesTheScriptCallbackAndRegisteredHandler) {
  RecordingScriptEngine engine;
  ClickListener target;
  win.setActionListener(&target);
  win.loadMapScene(0, true);
  win.setSlop(0);
  CSprite* s = sprite(0);
  s->setScriptHandlerItemActionCallback(7);
  win.touchEventDown(15, 15);
  win.touchEventUp(15, 15);
  ASSERT_EQ(engine.count("executeItemActionCallback"), 1);
  EXPECT_EQ(engine.last("executeItemActionCallback")->first, s);
  EXPECT_EQ(engine.last("executeItemActionCallback")->second, &win);
  EXPECT_EQ(target.clicks.size(), 1u);  // no registered callback: the listener
  win.setActionListener(nullptr);
}

TEST_F(StudioWindowTest, ResourcesFollowVisibility) {
  win.loadMapScene(0, true);
  EXPECT_TRUE(win.isResLoaded());
  int loaded = file()->getUsedTime();
  EXPECT_GT(loaded, 0);
  win.setSlop(0);
  win.touchEventDown(15, 15);
  win.hideNotify();
  EXPECT_EQ(win.getSelectSprite(), nullptr);
  EXPECT_FALSE(win.isResLoaded());
  EXPECT_EQ(file()->getUsedTime(), 0);
  win.showNotify();
  EXPECT_EQ(file()->getUsedTime(), loaded);
  win.showNotify();  // once only
  EXPECT_EQ(file()->getUsedTime(), loaded);
  // Loading another scene frees the first one's resources.
  win.loadMapScene(0, true);
  EXPECT_EQ(file()->getUsedTime(), loaded);
}

TEST_F(StudioWindowTest, ReplacingPlacedObjects) {
  win.loadMapScene(0, true);
  CABase* old = sprite(0);
  win.replaceBaseInLayout(1, 0, 1);
  EXPECT_EQ(win.getBaseInLayout(1, 0), nullptr);
  std::vector<CABase*> ones = win.getBaseListInLayout(1, 1);
  ASSERT_EQ(ones.size(), 2u);
  EXPECT_EQ(ones[1]->getX(), 10);  // the replacement sits where the old entry was
  EXPECT_NE(ones[1], old);
}

TEST_F(StudioWindowTest, ClassScriptRunsThroughTheScriptEngine) {
  RecordingScriptEngine engine;
  StudioWindow::setScriptResolver([](StudioWindow*) { return std::string("TestWindow"); });
  win.loadMapScene(0, true);
  const ScriptCall* c = engine.last("executeStudioWindowMethod");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first, &win);
  EXPECT_EQ(c->text1, "TestWindow");
  EXPECT_EQ(c->text2, "loadMapScene");

  engine.clear();
  StudioWindow::setScriptResolver([](StudioWindow*) { return std::string(); });
  win.loadMapScene(0, true);
  EXPECT_EQ(engine.count("executeStudioWindowMethod"), 0);
}

TEST_F(StudioWindowTest, ShadeMarksTheWholeWindow) {
  win.loadMapScene(0, true);
  win.setNeedShadow(true);
  Component pop;
  win.clearFreshRect();
  win.addPopComponent(&pop);
  EXPECT_EQ(win.getFreshEX() - win.getFreshSX(), win.getWidth());
  win.clearFreshRect();
  win.removePopComponent(&pop);
  EXPECT_EQ(win.getFreshEY() - win.getFreshSY(), win.getHeight());
}

TEST(StudioWindowEmpty, QueriesWithoutAScene) {
  StudioWindow w;
  EXPECT_EQ(w.getScene(), nullptr);
  EXPECT_EQ(w.getPath(), "");
  EXPECT_EQ(w.getBaseInRect(1, 0, 0), nullptr);
  EXPECT_TRUE(w.getBaseListInLayout(1, 0).empty());
  EXPECT_EQ(w.ToGraphicsPosition(1, 1).ix, 0);
  w.loadMapScene(0, true);  // no project: nothing
  EXPECT_EQ(w.getScene(), nullptr);
  orect r = w.getViewWindow();
  EXPECT_EQ(r.ibx, 0);
}

}  // namespace
