// Features opened by the lord's level: a locked one is refused with its
// lock text from the package's table, the level put in by hand (the text's
// other percent signs stay text); the adventure page is the scripts'.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/MainScene/AdventurePage.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/MainScene/PlaceholderPage.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "support/script/LuaEngineFixture.h"
#include "tests/client/Scene/MainScene/RootSceneFixture.h"

namespace roottest {
namespace {

std::string gbkOf(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// Says that the root screen has its function bar, so that the tutorial
// controller locks the features the lord's level has not reached.
struct BarHost : GuideHost {
  bool hasFunctionBar() override { return true; }
};

class RootLockTest : public RootSceneTest {
 protected:
  void SetUp() override {
    lordLevel_ = 0;
    makeRoot();
    guide_ = GuideCenter::shareInstance();
    guide_->setHost(&host_);
    Toast::clearToast();
  }
  void TearDown() override {
    guide_->setHost(nullptr);
    destroyRoot();
  }
  void lockAll() {
    guide_->updateShopButtonEnabled();
    guide_->updatePVPButtonEnabled();
    guide_->updateAdventureButtonEnabled();
    guide_->updateTerritoryButtonEnabled();
  }
  std::string toastText() {
    Toast* t = Toast::getInstance();
    const char* s = t && t->getTextItem() ? t->getTextItem()->getString() : nullptr;
    return s ? s : "";
  }

  BarHost host_;
  GuideCenter* guide_ = nullptr;
};

struct LockCase {
  const char* name;
  std::function<bool(RootScene*)> go;
  EntryFromMainScene entry;
  const char* text;  // UTF-8, with the opening level of the controller's defaults
  int level;
  std::function<int(GuideCenter*)> openingLevel;
};

const LockCase kLockCases[] = {
    {"shop", [](RootScene* r) { return r->gotoShop(SHOP_TAB_VIP); }, ENTRY_SHOP, "商店4级开放", 4,
     [](GuideCenter* g) { return g->getShopEnabledLevel(); }},
    {"adventure", [](RootScene* r) { return r->gotoAdventure(2); }, ENTRY_ADVENTURE, "奇遇4级开放", 4,
     [](GuideCenter* g) { return g->getAdventureEnabledLevel(); }},
    {"ladder", [](RootScene* r) { return r->gotoAlliance(); }, ENTRY_ALLIENCE, "天梯9级开放", 9,
     [](GuideCenter* g) { return g->getPVPEnabledLevel(); }},
    {"territory", [](RootScene* r) { return r->gotoTerritory(); }, ENTRY_TERRITORY, "领地21级开放", 21,
     [](GuideCenter* g) { return g->getTerritoryEnabledLevel(); }},
};

TEST_F(RootLockTest, ALockedFeatureIsRefusedWithItsTextAndNothingMoves) {
  lockAll();
  for (const LockCase& c : kLockCases) {
    SCOPED_TRACE(c.name);
    Toast::clearToast();
    Component* city = root_->getMainUI();
    EXPECT_FALSE(c.go(root_));
    EXPECT_EQ(toastText(), gbkOf(c.text));
    EXPECT_EQ(Toast::getInstance()->getDuration(), 1.0f);
    EXPECT_EQ(Toast::getInstance()->getDelay(), 0.0f);
    EXPECT_EQ(root_->getCurrEntry(), ENTRY_MAINSCENE);
    EXPECT_EQ(root_->getFuncSelIndex(), 0);
    EXPECT_EQ(root_->getMainUI(), city);
    EXPECT_EQ(root_->getPreparedPage(), nullptr);
    EXPECT_EQ(made_[c.entry], 0);
    EXPECT_EQ(c.openingLevel(guide_), c.level);
  }
}

TEST_F(RootLockTest, AnOpenFeatureIsNotRefused) {
  ASSERT_TRUE(root_->gotoShop(SHOP_TAB_HIRE));
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_SHOP);
}

TEST_F(RootLockTest, ReturningToTheMainCityTellsTheTutorialWhichLocksTheFeatures) {
  ASSERT_TRUE(root_->gotoHero());
  EXPECT_TRUE(guide_->isShopEnabled());
  ASSERT_TRUE(root_->gotoMainScene());
  EXPECT_FALSE(guide_->isShopEnabled());
  EXPECT_FALSE(root_->gotoShop(SHOP_TAB_HIRE));
}

// A lock text with percent signs of its own, and a package without the
// texts.
class RootLockTextTest : public RootLockTest {
 protected:
  LockTexts lockTexts() override {
    LockTexts t;
    t.rows = {"50%折扣！%s商店%d级开放%", "%d%%%d"};
    return t;
  }
};

TEST_F(RootLockTextTest, PercentSignsOfTheTextStayText) {
  lockAll();
  EXPECT_FALSE(root_->gotoShop(SHOP_TAB_HIRE));
  EXPECT_EQ(toastText(), gbkOf("50%折扣！%s商店4级开放%"));
  EXPECT_FALSE(root_->gotoAdventure(0));
  EXPECT_EQ(toastText(), "4%%d");
  // Row 2 is missing: an empty text.
  EXPECT_FALSE(root_->gotoAlliance());
  EXPECT_EQ(toastText(), "");
}

TEST_F(RootLockTest, TheAdventurePageIsMadeByTheScripts) {
  // Without the bar the controller keeps every feature open.
  guide_->setHost(nullptr);
  zeltest::LuaEngineFixture lua;
  lua.run(
      "calls = 0\n"
      "AdventureScene = {}\n"
      "function AdventureScene.showAdventureScene(a, b) calls = calls + 1; first = a; index = b; return 7 "
      "end\n");
  ASSERT_TRUE(root_->gotoAdventure(3));
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_ADVENTURE);
  EXPECT_EQ(root_->getFuncSelIndex(), 4);
  EXPECT_EQ(lua.number("calls"), 1);
  EXPECT_EQ(lua.number("first"), 0);
  EXPECT_EQ(lua.number("index"), 3);
  EXPECT_FALSE(root_->gotoAdventure(1));
  EXPECT_EQ(lua.number("calls"), 1);
  ASSERT_TRUE(root_->gotoMainScene());
  ASSERT_TRUE(root_->gotoAdventure(-1));
  EXPECT_EQ(lua.number("calls"), 2);
  EXPECT_EQ(lua.number("index"), -1);
}

// Scripts without the adventure's table: the entry still answers with a
// stand-in that names it, and a second visit finds the same one.
TEST_F(RootLockTest, WithoutTheScriptsPageTheAdventureShowsItsStandIn) {
  guide_->setHost(nullptr);
  zeltest::LuaEngineFixture lua;
  lua.run("calls = 0\n");
  ASSERT_TRUE(root_->gotoAdventure(-1));
  EXPECT_EQ(root_->getCurrEntry(), ENTRY_ADVENTURE);
  EXPECT_EQ(root_->getFuncSelIndex(), 4);
  auto* page = dynamic_cast<PlaceholderPage*>(root_->getMainUI());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getName(), "奇遇");
  ASSERT_TRUE(root_->gotoMainScene());
  ASSERT_TRUE(root_->gotoAdventure(-1));
  EXPECT_EQ(root_->getMainUI(), page);
}

// With adventure screens registered the stand-in has a labelled button for
// each, which opens its screen in the main area; the back key comes back.
TEST_F(RootLockTest, TheAdventureStandInOpensTheRegisteredScreens) {
  guide_->setHost(nullptr);
  zeltest::LuaEngineFixture lua;
  lua.run("calls = 0\n");
  int made = 0;
  MainPages::registerAdventureScreen("守护神龙", [&made]() -> Component* {
    ++made;
    return new StudioWindow();
  });
  MainPages::registerAdventureScreen("祭天", []() -> Component* { return nullptr; });
  MainPages::registerAdventureScreen("守护神龙", [&made]() -> Component* {
    made += 10;
    return new StudioWindow();
  });
  ASSERT_EQ(MainPages::adventureScreenCount(), 2);
  EXPECT_STREQ(MainPages::adventureScreenName(1), "祭天");
  EXPECT_STREQ(MainPages::adventureScreenName(2), "");
  ASSERT_TRUE(root_->gotoAdventure(-1));
  auto* page = dynamic_cast<AdventurePage*>(root_->getMainUI());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->buttonCount(), 2);
  // A screen that makes nothing leaves the stand-in where it is.
  page->onButton(page->getButton(1), nullptr);
  EXPECT_EQ(root_->getMainUI(), page);
  page->onButton(page->getButton(0), nullptr);
  EXPECT_EQ(made, 10);
  Component* screen = root_->getMainUI();
  EXPECT_NE(screen, page);
  EXPECT_EQ(dynamic_cast<StudioWindow*>(screen)->getBackUI(), page);
  root_->returnMainUI();
  EXPECT_EQ(root_->getMainUI(), page);
  // A screen of an earlier place goes first, however late it registers;
  // one of a later place goes after the rest.
  MainPages::registerAdventureScreen(
      "后", []() -> Component* { return nullptr; }, 2);
  MainPages::registerAdventureScreen(
      "先", []() -> Component* { return nullptr; }, -1);
  MainPages::registerAdventureScreen("中", []() -> Component* { return nullptr; });
  const char* const order[] = {"先", "守护神龙", "祭天", "中", "后"};
  ASSERT_EQ(MainPages::adventureScreenCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(MainPages::adventureScreenName(i), order[i]) << i;
  MainPages::clear();
}

}  // namespace
}  // namespace roottest
