// Feature pages of the main screen and its bars in a real root scene: the
// bars put on top of each page that wants them and taken off when it hides;
// the function bar's six buttons reaching the root scene's entries; the
// player bar opening the formation screen and, through the root scene, the
// player detail.
#include "client/Scene/MainScene/SceneBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Scene/MainScene/FuncSelScene.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/MainParts.h"
#include "client/Scene/MainScene/PlayInfoDetailScene.h"
#include "client/Scene/MainScene/PlayerInfo.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentPool.h"
#include "client/Scene/Util/GuideCenter.h"
#include "tests/client/Scene/MainScene/BarsFixture.h"

using namespace zelframe;
using namespace barstest;

namespace {

// A feature page that wants the bars it is told to.
class Page : public SceneBase {
 public:
  Page(bool info, bool funcBar) {
    initBound(0, 0, 100, 100);
    setHasPlayerInfo(info);
    sethasFuncBar(funcBar);
  }
};

class SceneBaseTest : public BarsTest {
 protected:
  Options options() override {
    Options o;
    o.root = true;
    return o;
  }
  void SetUp() override {
    BarsTest::SetUp();
    studiohost::setTouchIndexForTest(0);
    MainPages::registerPage(ENTRY_HERO, [] { return new Page(true, false); });
    MainPages::registerPage(ENTRY_EQUIP, [] { return new Page(true, true); });
    MainPages::registerPage(ENTRY_SKILL, [] { return new Page(false, false); });
    for (EntryFromMainScene e : {ENTRY_BATTLE, ENTRY_TERRITORY, ENTRY_ALLIENCE, ENTRY_SHOP})
      MainPages::registerPage(e, [] { return new Page(true, true); });
    root = new RootScene();
    game->append(root);
    root->showNotify();
  }
  void TearDown() override {
    game->remove(root);
    delete root;
    SystemManager::gc();
    MainPages::clear();
    GuideCenter::destroyInstance();
    studiohost::setTouchIndexForTest(-1);
    BarsTest::TearDown();
  }
  Component* info() { return root->getPlayerInfo(); }
  Component* funcBar() { return root->getFuncSelScene(); }
  bool isChild(Component* c) { return root->getComponentIndexOf(c) >= 0; }
  // Whether the bars that are children stand above the current page.
  bool barsOnTop() {
    int page = root->getComponentIndexOf(root->getMainUI());
    for (Component* bar : {info(), funcBar()}) {
      int i = root->getComponentIndexOf(bar);
      if (i >= 0 && i < page) return false;
    }
    return true;
  }
  void tapFuncItem(int index) {
    FunctionItem* item = root->getFuncSelScene()->getFunctionItem(index);
    ASSERT_NE(item, nullptr);
    int x = funcBar()->getX() + kFuncScroll.x + item->getX() + kFuncItemW / 2;
    int y = funcBar()->getY() + kFuncScroll.y + item->getY() + kFuncItemH / 2;
    game->touchEventDown(x, y);
    game->touchEventUp(x, y);
    for (int f = 0; f < 4; ++f) game->handle(0.016f);
  }
  int selected() {
    FuncSelScene* bar = root->getFuncSelScene();
    for (int i = 0; i < kFuncItemCount; ++i)
      if (bar->getFunctionItemSprite(i)->GetSubIndex() == kFunctionItemSelected) return i;
    return -1;
  }

  RootScene* root = nullptr;
};

TEST_F(SceneBaseTest, EachPageShowsTheBarsItWantsOnTop) {
  // The main city wants both.
  EXPECT_TRUE(isChild(info()));
  EXPECT_TRUE(isChild(funcBar()));
  EXPECT_TRUE(barsOnTop());
  struct Step {
    const char* page;
    bool (*go)(RootScene*);
    bool info, funcBar;
  } steps[] = {
      {"both", [](RootScene* r) { return r->gotoEquip(); }, true, true},
      {"no function bar", [](RootScene* r) { return r->gotoHero(); }, true, false},
      {"none", [](RootScene* r) { return r->gotoSkill(); }, false, false},
      {"both again", [](RootScene* r) { return r->gotoEquip(); }, true, true},
      {"the main city", [](RootScene* r) { return r->gotoMainScene(); }, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.page);
    ASSERT_TRUE(s.go(root));
    EXPECT_EQ(isChild(info()), s.info);
    EXPECT_EQ(isChild(funcBar()), s.funcBar);
    EXPECT_TRUE(barsOnTop());
  }
}

TEST_F(SceneBaseTest, AShownPageRaisesTheBarsAboveLaterChildren) {
  Page* page = static_cast<Page*>(MainPages::makePage(ENTRY_EQUIP));
  root->append(page);
  int pageAt = root->getComponentIndexOf(page);
  EXPECT_GT(pageAt, root->getComponentIndexOf(funcBar()));
  page->showNotify();
  pageAt = root->getComponentIndexOf(page);
  EXPECT_GT(root->getComponentIndexOf(info()), pageAt);
  EXPECT_GT(root->getComponentIndexOf(funcBar()), root->getComponentIndexOf(info()));
  page->hideNotify();
  EXPECT_FALSE(isChild(info()));
  EXPECT_FALSE(isChild(funcBar()));
  root->remove(page);
  delete page;
}

TEST_F(SceneBaseTest, TheFunctionBarReachesTheRootScenesEntries) {
  struct Case {
    int index;
    EntryFromMainScene entry;
    mainparts::Feature lock;  // the feature that may be locked; -1 none
    bool lockable;
  } cases[] = {
      {kFuncBattle, ENTRY_BATTLE, mainparts::FEATURE_SHOP, false},
      {kFuncMainCity, ENTRY_MAINSCENE, mainparts::FEATURE_SHOP, false},
      {kFuncShop, ENTRY_SHOP, mainparts::FEATURE_SHOP, true},
      {kFuncPvpLadder, ENTRY_ALLIENCE, mainparts::FEATURE_PVP, true},
      {kFuncTerritory, ENTRY_TERRITORY, mainparts::FEATURE_TERRITORY, true},
      {kFuncAdventure, ENTRY_ADVENTURE, mainparts::FEATURE_ADVENTURE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EntryFromMainScene before = root->getCurrEntry();
    int highlighted = selected();
    tapFuncItem(c.index);
    if (c.lockable && !mainparts::isEnabled(c.lock)) {
      // Refused: the entry and the highlight stay.
      EXPECT_EQ(root->getCurrEntry(), before);
      EXPECT_EQ(selected(), highlighted);
    } else {
      EXPECT_EQ(root->getCurrEntry(), c.entry);
      EXPECT_EQ(selected(), c.index);
    }
  }
}

TEST_F(SceneBaseTest, TheLadderButtonBuildsAFreshLadderPage) {
  if (!mainparts::isEnabled(mainparts::FEATURE_PVP)) GTEST_SKIP() << "the ladder is locked at this level";
  tapFuncItem(kFuncPvpLadder);
  Component* first = root->getMainUI();
  ASSERT_NE(first, nullptr);
  tapFuncItem(kFuncMainCity);
  tapFuncItem(kFuncPvpLadder);
  EXPECT_NE(root->getMainUI(), first);
}

TEST_F(SceneBaseTest, ThePlayerBarOpensTheDetailAndTheFormation) {
  // Anywhere on the bar but its button: the detail dialog over the root scene.
  int x = info()->getX() + 200, y = info()->getY() + 60;
  game->touchEventDown(x, y);
  game->touchEventUp(x, y);
  ASSERT_GT(root->getPopComponentsCount(), 0);
  PlayInfoDetailScene* detail = dynamic_cast<PlayInfoDetailScene*>(root->getPopComponent());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getX(), root->getWidth() / 2 - detail->getWidth() / 2);
  EXPECT_EQ(detail->getY(), root->getHeight() / 2 - detail->getHeight() / 2);
  detail->dispose();
  SystemManager::gc();
  // The formation button: the formation screen becomes the shown screen.
  int lineUps = 0;
  std::unique_ptr<Page> lineUp;
  MainPages::registerScreen(MainPages::SCREEN_LINEUP, [&]() -> Component* {
    ++lineUps;
    lineUp.reset(new Page(false, false));
    return lineUp.get();
  });
  x = info()->getX() + kFormationButton.x + 5;
  y = info()->getY() + kFormationButton.y + 5;
  game->touchEventDown(x, y);
  game->touchEventUp(x, y);
  EXPECT_EQ(lineUps, 1);
  EXPECT_EQ(root->getPopComponentsCount(), 0);
  // The shown screen is the test's own.
  if (lineUp) game->remove(lineUp.get());
}

}  // namespace
