// The root scene's navigation: pages built once and kept in the pool, the
// places and function-bar indexes of the entries, pages that show when they
// have loaded, the secondary-page stack, the back key, tabs, placeholders,
// story tips, the broadcast band and the end of a root scene.
#include "client/Scene/MainScene/RootScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "base/system/zelFileSystem.h"
#include "ZEL_Platform/platform/zelLogout.h"
#include "ZEL_Platform/platform/zelApp.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/MsgMgr/MsgHandle.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/NewerGuide/GuideScene.h"
#include "client/Scene/Util/ScrollText.h"
#include "client/Utils/GameRandom.h"
#include "support/net/NetTestUtil.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"

namespace roottest {
namespace {

struct GotoCase {
  const char* name;
  std::function<bool(RootScene*)> go;
  EntryFromMainScene entry;
  int x, y;  // where the page goes
  int funcIndex;
};

const GotoCase kGotoCases[] = {
    {"heroes", [](RootScene* r) { return r->gotoHero(); }, ENTRY_HERO, kPageItemX, kPageItemY, -1},
    {"equipment", [](RootScene* r) { return r->gotoEquip(); }, ENTRY_EQUIP, kPageItemX, kPageItemY, -1},
    {"skills", [](RootScene* r) { return r->gotoSkill(); }, ENTRY_SKILL, kPageItemX, kPageItemY, -1},
    {"lord", [](RootScene* r) { return r->gotoSelf(LORD_TAB_INFO); }, ENTRY_SELF, kPageItemX, kPageItemY, -1},
    {"bag", [](RootScene* r) { return r->gotoBag(STORE_TAB_ITEMS); }, ENTRY_BAG, kPageItemX, kPageItemY, -1},
    {"friends", [](RootScene* r) { return r->gotoFriend(); }, ENTRY_FRIEND, kPageItemX, kPageItemY, -1},
    {"ladder", [](RootScene* r) { return r->gotoAlliance(); }, ENTRY_ALLIENCE, kPageItemX, 0, 3},
    {"shop", [](RootScene* r) { return r->gotoShop(SHOP_TAB_GOODS); }, ENTRY_SHOP, kPageItemX, 0, 5},
};

TEST_F(RootSceneTest, StartsOnTheMainCityWithTheBandOutsideUntilShown) {
  makeRoot();
  EXPECT_EQ(RootScene::shareRootScene(), root_);
  EXPECT_TRUE(RootScene::isInitialized());
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_MAINSCENE);
  EXPECT_EQ(root_->getFuncSelIndex(), 0);
  ASSERT_NE(dynamic_cast<MainCityScene*>(root_->getMainUI()), nullptr);
  EXPECT_TRUE(isChild(root_->getMainUI()));
  EXPECT_EQ(root_->getMainUI()->getX(), 0);
  EXPECT_EQ(root_->getMainUI()->getY(), 0);
  EXPECT_EQ(ComponentPool::sharedInstance()->getComponent("ENTRY_MAINSCENE"), root_->getMainUI());
  ScrollText* band = root_->getRollMsgBar();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->getWidth(), kRollW);
  EXPECT_EQ(band->getHeight(), kRollH);
  EXPECT_FALSE(band->isFocusable());
  EXPECT_FALSE(isChild(band));
  root_->showNotify();
  EXPECT_TRUE(isChild(band));
  EXPECT_EQ(band->getShowPriority(), RootScene::kRollShowPriority);
  root_->showNotify();
  int bands = 0;
  for (Component* c : root_->getChildren()) bands += c == band;
  EXPECT_EQ(bands, 1);
}

TEST_F(RootSceneTest, EachEntryShowsItsPageAtItsPlaceOnceAndRefusesASecondVisit) {
  makeRoot();
  for (const GotoCase& c : kGotoCases) {
    SCOPED_TRACE(c.name);
    Component* city = ComponentPool::sharedInstance()->getComponent("ENTRY_MAINSCENE");
    ASSERT_TRUE(c.go(root_));
    EXPECT_EQ(root_->getCurrEntry(), c.entry);
    EXPECT_EQ(root_->getFuncSelIndex(), c.funcIndex);
    EXPECT_EQ(currentName(), Component_Cache[c.entry]);
    EXPECT_EQ(root_->getMainUI()->getX(), c.x);
    EXPECT_EQ(root_->getMainUI()->getY(), c.y);
    EXPECT_TRUE(root_->getMainUI()->isVisible());
    EXPECT_TRUE(isChild(root_->getMainUI()));
    EXPECT_FALSE(isChild(city));
    EXPECT_EQ(root_->getFocusItem(), root_->getMainUI());
    EXPECT_FALSE(c.go(root_));
    EXPECT_EQ(made_[c.entry], 1);
    ASSERT_TRUE(root_->gotoMainScene());
    EXPECT_EQ(root_->getMainUI(), city);
  }
}

TEST_F(RootSceneTest, ReturningToAFeatureShowsTheSamePageAgain) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  Component* heroes = root_->getMainUI();
  ASSERT_TRUE(root_->gotoEquip());
  EXPECT_FALSE(isChild(heroes));
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_EQ(root_->getMainUI(), heroes);
  EXPECT_EQ(made_[ENTRY_HERO], 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_HERO shown", "ENTRY_HERO hidden", "ENTRY_EQUIP shown",
                                            "ENTRY_EQUIP hidden", "ENTRY_HERO shown"}));
}

TEST_F(RootSceneTest, CampaignAndTerritoryShowWhenTheyReportTheirLoading) {
  struct Case {
    const char* name;
    std::function<bool(RootScene*)> go;
    EntryFromMainScene entry;
    int funcIndex;
  };
  const Case cases[] = {
      {"campaign", [](RootScene* r) { return r->gotoBattle(); }, ENTRY_BATTLE, 1},
      {"territory", [](RootScene* r) { return r->gotoTerritory(); }, ENTRY_TERRITORY, 2},
  };
  makeRoot();
  Component* city = root_->getMainUI();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.go(root_));
    EXPECT_EQ(root_->getCurrEntry(), c.entry);
    EXPECT_EQ(root_->getFuncSelIndex(), c.funcIndex);
    EXPECT_EQ(root_->getMainUI(), city);
    EXPECT_TRUE(isChild(city));
    ASSERT_NE(root_->getPreparedPage(), nullptr);
    EXPECT_FALSE(root_->getPreparedPage()->isVisible());
    EXPECT_EQ(root_->getPreparedPage()->getX(), 0);
    EXPECT_EQ(root_->getPreparedPage()->getY(), 0);
    root_->sceneLoadedNotify();
    EXPECT_EQ(currentName(), Component_Cache[c.entry]);
    EXPECT_EQ(root_->getPreparedPage(), nullptr);
    ASSERT_TRUE(root_->gotoMainScene());
    // Pooled now: a second visit shows the page at once.
    ASSERT_TRUE(c.go(root_));
    EXPECT_EQ(currentName(), Component_Cache[c.entry]);
    ASSERT_TRUE(root_->gotoMainScene());
  }
}

TEST_F(RootSceneTest, ALaterSwitchWinsOverAPageStillLoading) {
  makeRoot();
  ASSERT_TRUE(root_->gotoBattle());
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_EQ(currentName(), "ENTRY_HERO");
  root_->sceneLoadedNotify();
  EXPECT_EQ(currentName(), "ENTRY_HERO");
  root_->sceneLoadedNotify();  // nothing prepared: nothing happens
  EXPECT_EQ(currentName(), "ENTRY_HERO");
}

TEST_F(RootSceneTest, SecondaryPagesStackOverTheCurrentPageAndPopOneByOne) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  FakePage* heroes = current();
  auto* first = new FakePage("first", log_);
  auto* second = new FakePage("second", log_);
  log_.clear();
  root_->replaceMainUI(first, POS_IN_MIDDLE);
  EXPECT_EQ(root_->getMainUI(), first);
  EXPECT_EQ(first->getBackUI(), heroes);
  EXPECT_EQ(first->getX(), kPageItemX);
  EXPECT_EQ(first->getY(), kPageItemY);
  EXPECT_FALSE(isChild(heroes));
  root_->replaceMainUI(second, POS_SELF_MAKE, opoint(7, 9), false, false);
  EXPECT_EQ(second->getX(), 7);
  EXPECT_EQ(second->getY(), 9);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"ENTRY_HERO hidden", "first shown", "first hidden", "second shown"}));
  log_.clear();
  root_->returnMainUI();
  EXPECT_EQ(root_->getMainUI(), first);
  EXPECT_TRUE(isChild(first));
  EXPECT_FALSE(isChild(second));
  // The popped page gets no hideNotify and goes at the end of the frame.
  EXPECT_EQ(log_, std::vector<std::string>{"first shown"});
  SystemManager::gc();
  EXPECT_EQ(log_, (std::vector<std::string>{"first shown", "second deleted"}));
  log_.clear();
  root_->returnMainUI();
  EXPECT_EQ(root_->getMainUI(), heroes);
  root_->returnMainUI();  // a feature page has no back UI
  EXPECT_EQ(root_->getMainUI(), heroes);
  SystemManager::gc();
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_HERO shown", "first deleted"}));
}

TEST_F(RootSceneTest, PositionsOfSecondaryPages) {
  struct Case {
    PosMainUI pos;
    int x, y;
  };
  const Case cases[] = {{POS_FROM_HEAD, 0, 0},
                        {POS_IN_MIDDLE, kPageItemX, kPageItemY},
                        {POS_FULL_SCREEN, 0, 0},
                        {POS_SELF_MAKE, 3, 4}};
  makeRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pos));
    auto* page = new FakePage("page", log_);
    page->setPosition(99, 99);
    root_->replaceMainUI(page, c.pos, opoint(3, 4), false, false);
    EXPECT_EQ(page->getX(), c.x);
    EXPECT_EQ(page->getY(), c.y);
    root_->returnMainUI();
  }
}

TEST_F(RootSceneTest, AFeatureSwitchDeletesTheStackAndKeepsTheFeaturePage) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  FakePage* heroes = current();
  root_->replaceMainUI(new FakePage("first", log_), POS_FROM_HEAD);
  root_->replaceMainUI(new FakePage("second", log_), POS_FROM_HEAD);
  log_.clear();
  ASSERT_TRUE(root_->gotoEquip());
  SystemManager::gc();
  EXPECT_EQ(log_, (std::vector<std::string>{"second hidden", "ENTRY_EQUIP shown", "second deleted",
                                            "first deleted"}));
  EXPECT_EQ(heroes->getBackUI(), nullptr);
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_EQ(root_->getMainUI(), heroes);
}

TEST_F(RootSceneTest, SetMainUIReplacesThePageWithoutTheEntry) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  Component* heroes = root_->getMainUI();
  root_->setMainUI(nullptr);
  EXPECT_EQ(root_->getMainUI(), heroes);
  Component plain;
  root_->setMainUI(&plain);
  EXPECT_EQ(root_->getMainUI(), heroes);
  EXPECT_FALSE(isChild(&plain));
  auto* adventure = new FakePage("adventure", log_);
  adventure->setVisible(false);
  root_->setMainUI(adventure);
  EXPECT_EQ(root_->getMainUI(), adventure);
  EXPECT_TRUE(adventure->isVisible());
  EXPECT_TRUE(isChild(adventure));
  EXPECT_FALSE(isChild(heroes));
  EXPECT_EQ(root_->getFocusItem(), adventure);
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_HERO);
  // A page set so is not pooled: a switch takes it away, its maker deletes it.
  ASSERT_TRUE(root_->gotoEquip());
  EXPECT_FALSE(isChild(adventure));
  delete adventure;
}

TEST_F(RootSceneTest, BackKey) {
  makeRoot();
  // The main city with nothing over it: left to the system object.
  EXPECT_FALSE(root_->keyPressed(kBackKey));
  EXPECT_FALSE(root_->keyPressed(82));
  ASSERT_TRUE(root_->gotoHero());
  FakePage* heroes = current();
  auto* sub = new FakePage("sub", log_);
  root_->replaceMainUI(sub, POS_FROM_HEAD);
  log_.clear();
  EXPECT_TRUE(root_->keyPressed(kBackKey));
  EXPECT_EQ(root_->getMainUI(), heroes);
  EXPECT_EQ(log_, std::vector<std::string>{"ENTRY_HERO shown"});
  SystemManager::gc();
  EXPECT_TRUE(root_->keyPressed(kBackKey));
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_MAINSCENE);
  EXPECT_NE(dynamic_cast<MainCityScene*>(root_->getMainUI()), nullptr);
}

TEST_F(RootSceneTest, BackKeyUnderAStoryOnTopIsTakenAndChangesNothing) {
  struct Story : Component, StoryTip {
    int getContentCount(int) override { return 1; }
    bool initDisplay(int, int) override { return true; }
    void setShouldShowNextContentCallback(NextContent) override {}
  };
  makeRoot();
  ASSERT_TRUE(root_->gotoEquip());
  Story story;
  sys_->append(&story);
  EXPECT_TRUE(isShowingGuideOrStory());
  EXPECT_TRUE(root_->keyPressed(kBackKey));
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_EQUIP);
  sys_->remove(&story);
  EXPECT_FALSE(isShowingGuideOrStory());
}

TEST_F(RootSceneTest, BackKeyUnderATutorialPageKeepsTheSecondaryPage) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  auto* sub = new FakePage("sub", log_);
  root_->replaceMainUI(sub, POS_FROM_HEAD);
  GuideScene* page = new GuideScene(sys_.get(), 0, "NoSuchGuide.pakx");
  sys_->append(page);
  ASSERT_TRUE(isShowingGuideOrStory());
  EXPECT_TRUE(root_->keyPressed(kBackKey));
  EXPECT_EQ(root_->getMainUI(), sub);
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_HERO);
  delete page;
  EXPECT_FALSE(isShowingGuideOrStory());
  EXPECT_TRUE(root_->keyPressed(kBackKey));
  EXPECT_EQ(currentName(), "ENTRY_HERO");
}

TEST_F(RootSceneTest, PooledTabbedPagesOpenTheirTabBeforeTheyShowNewOnesAfter) {
  makeRoot();
  ASSERT_TRUE(root_->gotoSelf(LORD_TAB_PALACE));
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_SELF shown", "ENTRY_SELF tab 3"}));
  ASSERT_TRUE(root_->gotoMainScene());
  log_.clear();
  ASSERT_TRUE(root_->gotoSelf(LORD_TAB_SKILL));
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_SELF tab 1", "ENTRY_SELF shown"}));
  log_.clear();
  EXPECT_FALSE(root_->gotoSelf(LORD_TAB_INFO));
  EXPECT_TRUE(log_.empty());
  ASSERT_TRUE(root_->gotoBag(STORE_TAB_GIFTS));
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_SELF hidden", "ENTRY_BAG shown", "ENTRY_BAG tab 1"}));
  log_.clear();
  ASSERT_TRUE(root_->gotoShop(SHOP_TAB_VIP));
  EXPECT_EQ(log_,
            (std::vector<std::string>{"ENTRY_BAG hidden", "ENTRY_SHOP shown", "ENTRY_SHOP shop tab 3"}));
}

TEST_F(RootSceneTest, AnUnfilledEntryShowsAPlaceholderNamingItAndLogsItOnce) {
  std::vector<std::string> logged;
  setLogHook([&](int, const char*, const char* text) {
    if (std::string(text).find("ENTRY_HERO") != std::string::npos) logged.push_back(text);
  });
  makeRoot(false);
  ASSERT_TRUE(root_->gotoHero());
  ASSERT_TRUE(root_->gotoMainScene());
  ComponentPool::sharedInstance()->releaseComponent("ENTRY_HERO");
  ASSERT_TRUE(root_->gotoHero());  // built again, not said again
  setLogHook(nullptr);
  EXPECT_EQ(logged.size(), 1u);
  auto* page = dynamic_cast<PlaceholderPage*>(root_->getMainUI());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getName(), "武将");  // the feature's own name, not the pool's key
  EXPECT_EQ(page->getX(), kPageItemX);
  EXPECT_TRUE(isChild(page));
  ASSERT_TRUE(root_->gotoMainScene());
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_EQ(root_->getMainUI(), page);
}

// A stand-in has nothing to load and never reports: the campaign's and the
// territory's show at once instead of leaving the main city on screen.
TEST_F(RootSceneTest, UnfilledCampaignAndTerritoryStandInsShowAtOnce) {
  makeRoot(false);
  Component* city = root_->getMainUI();
  for (EntryFromMainScene entry : {ENTRY_BATTLE, ENTRY_TERRITORY}) {
    SCOPED_TRACE(Component_Cache[entry]);
    ASSERT_TRUE(entry == ENTRY_BATTLE ? root_->gotoBattle() : root_->gotoTerritory());
    auto* page = dynamic_cast<PlaceholderPage*>(root_->getMainUI());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getName(), MainPages::entryName(entry));
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(isChild(page));
    EXPECT_FALSE(isChild(city));
    EXPECT_EQ(root_->getPreparedPage(), nullptr);
    ASSERT_TRUE(root_->gotoMainScene());
    EXPECT_EQ(root_->getMainUI(), city);
  }
}

// The main screen in the system object as the client makes and starts it:
// nothing filled by the test but the resource path, and the system
// object's end takes the root scene with it.
class StartedClientRootSceneTest : public RootSceneTest {
 protected:
  StartedClientRootSceneTest() {
    sys_.reset();  // the fixture's own goes first: one system object at a time
    sys_.reset(static_cast<LumoGameSystem*>(ZEL()));
    sys_->setFirstSceneFactory(nullptr);
    sys_->setPhysicalWidth(kRootW);
    sys_->setPhysicalHeight(kRootH);
    sys_->setSize(kRootW, kRootH);
    sys_->setResPath(kResPath);
    sys_->start();
  }
};

TEST_F(StartedClientRootSceneTest, FeaturesStandInAtOnceAndTheSystemsEndEndsTheRootScene) {
  makeRoot(false);
  for (EntryFromMainScene entry : {ENTRY_HERO, ENTRY_BATTLE, ENTRY_TERRITORY, ENTRY_SHOP, ENTRY_ALLIENCE}) {
    SCOPED_TRACE(Component_Cache[entry]);
    switch (entry) {
      case ENTRY_HERO: ASSERT_TRUE(root_->gotoHero()); break;
      case ENTRY_BATTLE: ASSERT_TRUE(root_->gotoBattle()); break;
      case ENTRY_TERRITORY: ASSERT_TRUE(root_->gotoTerritory()); break;
      case ENTRY_SHOP: ASSERT_TRUE(root_->gotoShop(SHOP_TAB_GOODS)); break;
      default: ASSERT_TRUE(root_->gotoAlliance()); break;
    }
    auto* page = dynamic_cast<PlaceholderPage*>(root_->getMainUI());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getName(), MainPages::entryName(entry));
  }
  ASSERT_TRUE(root_->gotoMainScene());
  sys_.reset();
  EXPECT_EQ(RootScene::shareRootScene(), nullptr);
  root_ = nullptr;
}

TEST_F(RootSceneTest, AnUnfilledFormationScreenStandsInAndReturnsOnTheBackKey) {
  makeRoot(false);
  SystemManager::show(root_);
  ASSERT_TRUE(root_->gotoLineUp());
  auto* screen = dynamic_cast<PlaceholderPage*>(SystemManager::getRoot());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getBackUI(), root_);
  EXPECT_EQ(screen->getName(), "布阵");
  EXPECT_TRUE(screen->keyPressed(kBackKey));
  EXPECT_EQ(SystemManager::getRoot(), root_);
  SystemManager::gc();
}

TEST_F(RootSceneTest, FilledScreensOpenOverTheRootScene) {
  struct List : StudioWindow, TabbedPage {
    explicit List(std::vector<int>& t) : tabs(t) { initBound(0, 0, 200, 100); }
    void initDisplay(int tab) override { tabs.push_back(tab); }
    std::vector<int>& tabs;
  };
  std::vector<int> tabs;
  List* made = nullptr;
  MainPages::registerScreen(MainPages::SCREEN_ACTIVITY_LIST, [&] { return made = new List(tabs); });
  makeRoot();
  ASSERT_TRUE(root_->gotoActivityList());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(tabs, std::vector<int>{1});
  EXPECT_EQ(made->getX(), (kRootW - 200) / 2);
  EXPECT_EQ(made->getY(), (kRootH - 100) / 2);
  EXPECT_TRUE(root_->hasPopComponent(made));
  root_->removePopComponent(made);
  delete made;
  made = nullptr;
  root_->showActivityLogined();
  ASSERT_NE(made, nullptr);  // the first time for this root scene
  root_->removePopComponent(made);
  delete made;
  made = nullptr;
  root_->showActivityLogined();
  EXPECT_EQ(made, nullptr);
}

// A story tip that records what the root scene asks of it.
struct FakeStory : Component, StoryTip {
  FakeStory(int c, bool s, std::vector<std::string>& l) : count(c), shows(s), log(l) {}
  ~FakeStory() override { log.push_back("story deleted"); }
  int getContentCount(int id) override {
    log.push_back("count " + std::to_string(id));
    return count;
  }
  bool initDisplay(int id, int index) override {
    log.push_back("display " + std::to_string(id) + " " + std::to_string(index));
    return shows;
  }
  void setShouldShowNextContentCallback(NextContent n) override { next = n; }
  int count;
  bool shows;
  std::vector<std::string>& log;
  NextContent next;
};

TEST_F(RootSceneTest, StoryTipsDrawOneContentAndEndAfterIt) {
  struct Case {
    const char* name;
    int count;
    bool shows;
    unsigned draw;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"no content", 0, true, 5, {"count 87", "display 87 0"}},
      {"three contents", 3, true, 7, {"count 88", "display 88 1"}},
      {"fails to show", 2, false, 0, {"count 89", "display 89 0", "story deleted"}},
  };
  makeRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    FakeStory* made = nullptr;
    Component* parent = nullptr;
    std::string package;
    MainPages::registerStory([&](Component* p, const char* pkg) {
      parent = p;
      package = pkg;
      return made = new FakeStory(c.count, c.shows, log_);
    });
    GameRandom::setDraws([&] { return c.draw; });
    int id = 87 + static_cast<int>(&c - cases);
    EXPECT_TRUE(root_->gotoNpcTip(id));
    EXPECT_EQ(parent, sys_.get());
    EXPECT_EQ(package, "Story.pakx");
    EXPECT_EQ(log_, c.log);
    if (!c.shows) {
      EXPECT_FALSE(root_->isNpcTipShowing());
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(sys_->getLastComponent(), made);
    EXPECT_TRUE(root_->isNpcTipShowing());
    ASSERT_TRUE(static_cast<bool>(made->next));
    EXPECT_FALSE(made->next(id, 1));
    EXPECT_EQ(sys_->getComponentIndexOf(made), -1);
    EXPECT_FALSE(root_->isNpcTipShowing());
    SystemManager::gc();
    EXPECT_EQ(log_.back(), "story deleted");
  }
  GameRandom::reset();
}

TEST_F(RootSceneTest, BroadcastLinesGoToTheBandAndAnEmptyListKeepsIt) {
  makeRoot();
  ScrollText* band = root_->getRollMsgBar();
  std::vector<std::string> none;
  root_->showBroadCast(none);
  EXPECT_FALSE(band->isActive());
  std::vector<std::string> lines = {"line one", "line two"};
  root_->showBroadCast(lines);
  EXPECT_TRUE(band->isActive());
  EXPECT_EQ(band->lineIndex(), 0);
  root_->showBroadCast(none);
  EXPECT_TRUE(band->isActive());
  EXPECT_EQ(band->lineIndex(), 0);
}

// The broadcast push reaches the band through the fallback handler; with
// no root scene its lines are dropped.
TEST_F(RootSceneTest, TheServersBroadcastPushRollsOnTheBand) {
  GameSvrClientProto::TNotifyBroadCast push;
  push.vecBroadCastMsg = {"line one", "line two"};
  makeRoot();
  ScrollText* band = root_->getRollMsgBar();
  EXPECT_FALSE(band->isActive());
  EXPECT_EQ(MsgHandle::execute(msg::Broadcast::kId, &push), 1);
  EXPECT_TRUE(band->isActive());
  destroyRoot();
  EXPECT_EQ(MsgHandle::execute(msg::Broadcast::kId, &push), 1);
}

TEST_F(RootSceneTest, DestroyingReleasesThePoolAndTheNextRootInitialisesFully) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  ASSERT_TRUE(root_->gotoEquip());
  root_->replaceMainUI(new FakePage("sub", log_), POS_FROM_HEAD);
  log_.clear();
  RootScene::destroy();
  SystemManager::gc();
  root_ = nullptr;
  SystemManager::gc();
  EXPECT_EQ(RootScene::shareRootScene(), nullptr);
  EXPECT_FALSE(RootScene::isInitialized());
  EXPECT_EQ(ComponentPool::sharedInstance()->count(), 0);
  std::sort(log_.begin(), log_.end());
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_EQUIP deleted", "ENTRY_HERO deleted", "sub deleted",
                                            "sub hidden"}));
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Mainscene.pakx"), 0);
  root_ = new RootScene();
  EXPECT_TRUE(RootScene::isInitialized());
  EXPECT_NE(root_->getRollMsgBar(), nullptr);
  EXPECT_NE(dynamic_cast<MainCityScene*>(root_->getMainUI()), nullptr);
  EXPECT_EQ(made_[ENTRY_HERO], 1);
}

TEST_F(RootSceneTest, TheSystemObjectEndsTheRootSceneWhenItGoes) {
  makeRoot();
  ASSERT_TRUE(root_->gotoHero());
  root_ = nullptr;  // the system object's now
  log_.clear();
  sys_.reset();
  EXPECT_EQ(RootScene::shareRootScene(), nullptr);
  EXPECT_FALSE(RootScene::isInitialized());
  EXPECT_EQ(log_, (std::vector<std::string>{"ENTRY_HERO hidden", "ENTRY_HERO deleted"}));
}

TEST_F(RootSceneTest, ReleasingTheLadderBuildsANewPageOnTheNextVisit) {
  makeRoot();
  ASSERT_TRUE(root_->gotoAlliance());
  ASSERT_TRUE(root_->gotoMainScene());
  log_.clear();
  root_->releaseAlliance(true);
  SystemManager::gc();
  EXPECT_EQ(log_, std::vector<std::string>{"ENTRY_ALLIENCE deleted"});
  ASSERT_TRUE(root_->gotoAlliance());
  EXPECT_EQ(made_[ENTRY_ALLIENCE], 2);
}

TEST_F(RootSceneTest, TheDownloadFolderIsEmptiedOnTheWorker) {
  std::string folder = RootScene::getDownloadFolder();
  ASSERT_TRUE(zeltest::makeDirs(folder + "/inner"));
  ASSERT_TRUE(zeltest::writeFile(folder + "/inner/file", zeltest::Bytes{1, 2, 3}));
  makeRoot();
  EXPECT_TRUE(zeltest::waitFor([&] { return !zelCheckFolderExist(folder.c_str()); }));
}

// The lock text is formatted by hand: other percent signs are text.
struct LockTextCase {
  const char* format;
  int level;
  const char* text;
};

TEST(RootSceneLockText, OneIntegerConversionTakesTheLevel) {
  const LockTextCase cases[] = {
      {"%d", 13, "13"},
      {"lv %d open", 13, "lv 13 open"},
      {"50% off %d", 13, "50% off 13"},
      {"%s at %d", 13, "%s at 13"},
      {"%n%d", 13, "%n13"},
      {"%d and %d", 13, "13 and %d"},
      {"100%% from %d", 20, "100% from 20"},
      {"%03d", 7, "007"},
      {"%-3d|", 7, "7  |"},
      {"%ld %i", 9, "9 %i"},
      {"%u", -1, "4294967295"},
      {"no number", 5, "no number"},
      {"trailing %", 5, "trailing %"},
      {"", 5, ""},
  };
  for (const LockTextCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(RootScene::formatLockText(c.format, c.level), c.text);
  }
}

TEST(RootSceneLockText, CutTo63Bytes) {
  std::string longText(70, 'x');
  EXPECT_EQ(RootScene::formatLockText(longText, 1), std::string(63, 'x'));
  EXPECT_EQ(RootScene::formatLockText(std::string(60, 'y') + "%d", 12345), std::string(60, 'y') + "123");
  // A huge width cannot run past the cut.
  std::string wide = RootScene::formatLockText("%999999999999d", 5);
  EXPECT_EQ(wide.size(), 63u);
  EXPECT_EQ(wide.back(), '5');
}

}  // namespace
}  // namespace roottest
