// The main city inside the root scene: each building, NPC and button leads
// to its feature through the root scene's goto operations, or, while the
// feature is not built, to a stand-in that names it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityScene.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/Toast.h"
#include "tests/client/Scene/MainScene/MainCityPackage.h"

using namespace zelframe;
namespace citytest {
namespace {

// A feature page or dialog that records the tab it is opened on.
class TabPage : public StudioWindow, public TabbedPage {
 public:
  TabPage(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {
    initBound(0, 0, 100, 100);
  }
  void initDisplay(int tab) override { m_log.push_back(m_name + " tab " + std::to_string(tab)); }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// The story tip the NPCs open; records the story asked for.
class Story : public Component, public StoryTip {
 public:
  explicit Story(std::vector<std::string>& log) : m_log(log) {}
  int getContentCount(int) override { return 1; }
  bool initDisplay(int storyId, int) override {
    m_log.push_back("story " + std::to_string(storyId));
    return false;  // not shown: the root scene deletes it
  }
  void setShouldShowNextContentCallback(NextContent) override {}

 private:
  std::vector<std::string>& m_log;
};

class MainCityTapTest : public ::testing::Test {
 protected:
  virtual bool withFeatures() { return true; }
  void SetUp() override {
    sys.reset(new LumoGameSystem());
    sys->setPhysicalWidth(kScreenW);
    sys->setPhysicalHeight(kScreenH);
    sys->setSize(kScreenW, kScreenH);
    sys->setResPath(kResPath);
    writeMainScene(dir);
    if (withFeatures()) registerFeatures();
    studiohost::setTouchIndexForTest(0);
    root = new RootScene();
    city = dynamic_cast<MainCityScene*>(root->getMainUI());
  }
  void registerFeatures() {
    for (EntryFromMainScene e : {ENTRY_HERO, ENTRY_EQUIP, ENTRY_SKILL, ENTRY_SELF, ENTRY_BAG, ENTRY_FRIEND})
      MainPages::registerPage(e,
                              [this, e]() -> StudioWindow* { return new TabPage(Component_Cache[e], log); });
    MainPages::registerScreen(MainPages::SCREEN_ACTIVITY_LIST,
                              [this]() -> Component* { return new TabPage("activities", log); });
    MainPages::registerStory([this](Component*, const char*) -> Component* { return new Story(log); });
  }
  void TearDown() override {
    studiohost::setTouchIndexForTest(-1);
    // The pages shown over the root are the test's own.
    while (Component* top = root->getPopComponent()) {
      root->removePopComponent(top);
      if (dynamic_cast<TabPage*>(top)) delete top;
    }
    delete root;
    SystemManager::gc();
    MainPages::clear();
    GuideCenter::destroyInstance();
    Toast::destroyInstance();
    DataCenter::destroy();
    SystemManager::gc();
    sys.reset();
  }
  void tapAt(Point p) {
    city->touchEventDown(p.x + 5, p.y + 5);
    city->touchEventUp(p.x + 5, p.y + 5);
  }

  zeltest::PackageDir dir;
  std::unique_ptr<LumoGameSystem> sys;
  RootScene* root = nullptr;
  MainCityScene* city = nullptr;
  std::vector<std::string> log;
};

struct TapCase {
  const char* name;
  int sprite;  // on the map, or -1 for a button at `item`
  int item;
  EntryFromMainScene entry;
  std::vector<std::string> log;
};

TEST_F(MainCityTapTest, EachBuildingAndButtonLeadsToItsFeature) {
  ASSERT_NE(city, nullptr);
  const TapCase cases[] = {
      {"palace", 2, -1, ENTRY_SELF, {"ENTRY_SELF tab 0"}},
      {"heroes", 3, -1, ENTRY_HERO, {}},
      {"equipment", 4, -1, ENTRY_EQUIP, {}},
      {"skills", 5, -1, ENTRY_SKILL, {}},
      {"friends", 6, -1, ENTRY_FRIEND, {}},
      {"bag", 7, -1, ENTRY_BAG, {"ENTRY_BAG tab 0"}},
      {"inbox icon", -1, 4, ENTRY_BAG, {"ENTRY_BAG tab 1"}},
  };
  for (const TapCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    ASSERT_TRUE(root->gotoMainScene() || root->getCurrEntry() == ENTRY_MAINSCENE);
    if (tc.sprite < 0) city->setInboxRewardIconVisible(true);
    log.clear();
    tapAt(tc.sprite >= 0 ? spriteAt(tc.sprite) : itemAt(tc.item));
    EXPECT_EQ(root->getCurrEntry(), tc.entry);
    EXPECT_EQ(log, tc.log);
  }
}

TEST_F(MainCityTapTest, NpcsOpenTheirStoriesAndTheActivityButtonItsList) {
  ASSERT_NE(city, nullptr);
  for (int id : {8, 9, 10}) tapAt(spriteAt(id));
  tapAt(itemAt(5));
  EXPECT_EQ(log, (std::vector<std::string>{"story 87", "story 88", "story 89", "activities tab 1"}));
  EXPECT_EQ(root->getCurrEntry(), ENTRY_MAINSCENE);
}

TEST_F(MainCityTapTest, TheFriendsBuildingHidesTheMarkBeforeTheFriendsPageOpens) {
  ASSERT_NE(city, nullptr);
  FriendData& f = DataCenter::sharedDataCenter()->friendDataSource.getData();
  f.friendNotifyFlag = 1;
  city->updateCityFriendState();
  CABase* mark = city->getScene()->GetSprite(0);
  ASSERT_TRUE(mark->isVisible());
  bool hiddenFirst = false;
  MainPages::registerPage(ENTRY_FRIEND, [&]() -> StudioWindow* {
    hiddenFirst = !mark->isVisible();
    return new TabPage("friends", log);
  });
  tapAt(spriteAt(6));
  EXPECT_EQ(root->getCurrEntry(), ENTRY_FRIEND);
  EXPECT_TRUE(hiddenFirst);
  f.friendNotifyFlag = 0;
}

// Nothing above the main screen is built: every entry still answers.
class MainCityStandInTest : public MainCityTapTest {
 protected:
  bool withFeatures() override { return false; }
};

struct StandInCase {
  const char* name;
  int sprite;  // on the map, or -1 for a button at `item`
  int item;
  bool page;          // a page of the main screen, else a screen over it
  const char* shown;  // UTF-8: the feature's own name
};

TEST_F(MainCityStandInTest, EachEntryOpensAStandInWithTheFeaturesOwnName) {
  ASSERT_NE(city, nullptr);
  SystemManager::show(root);
  const StandInCase cases[] = {
      {"palace", 2, -1, true, "主公府"},         {"heroes", 3, -1, true, "武将"},
      {"equipment", 4, -1, true, "装备"},        {"skills", 5, -1, true, "技能"},
      {"friends", 6, -1, true, "好友"},          {"bag", 7, -1, true, "背包"},
      {"inbox icon", -1, 4, true, "背包"},       {"activities", -1, 5, false, "活动"},
      {"daily tasks", -1, 2, false, "每日任务"}, {"gift bags", -1, 3, false, "礼包"},
  };
  for (const StandInCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(root->gotoMainScene() || root->getCurrEntry() == ENTRY_MAINSCENE);
    city->setLoginRewardIconVisible(true);
    city->setInboxRewardIconVisible(true);
    tapAt(c.sprite >= 0 ? spriteAt(c.sprite) : itemAt(c.item));
    if (c.page) {
      auto* page = dynamic_cast<PlaceholderPage*>(root->getMainUI());
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->getName(), c.shown);
      EXPECT_EQ(SystemManager::getRoot(), root);
    } else {
      EXPECT_EQ(root->getCurrEntry(), ENTRY_MAINSCENE);
      auto* screen = dynamic_cast<PlaceholderPage*>(SystemManager::getRoot());
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(screen->getName(), c.shown);
      ASSERT_NE(screen->getHint(), nullptr);  // and says how to leave it
      // A tap closes it and the main screen is back.
      screen->touchEventUp(10, 10);
      EXPECT_EQ(SystemManager::getRoot(), root);
      SystemManager::gc();
    }
  }
}

// The login's own showing of the activity list is for a list that exists:
// no stand-in greets the player.
TEST_F(MainCityStandInTest, TheLoginShowsNoStandInForTheActivityList) {
  SystemManager::show(root);
  root->showActivityLogined();
  EXPECT_EQ(SystemManager::getRoot(), root);
}

}  // namespace
}  // namespace citytest
