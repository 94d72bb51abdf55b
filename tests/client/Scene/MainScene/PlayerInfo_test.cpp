// The player-information bar: its numbers placed by the layout, the
// experience bar, the head from the character package, and its redraw
// whenever the main model changes, read back as pixels.
#include "client/Scene/MainScene/PlayerInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Scene/Util/ImageNumber.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "tests/client/Scene/MainScene/BarsFixture.h"
#include "tests/support/screens/DeletingObserver.h"

using namespace zelframe;
using namespace barstest;

namespace {

class PlayerInfoTest : public BarsTest {
 protected:
  void TearDown() override {
    if (bar) game->remove(bar.get());
    bar.reset();
    BarsTest::TearDown();
  }
  void show() {
    bar.reset(new PlayerInfo());
    game->append(bar.get());
    bar->showNotify();
  }

  std::unique_ptr<PlayerInfo> bar;
};

TEST_F(PlayerInfoTest, NumbersStandWhereTheLayoutSays) {
  show();
  ASSERT_EQ(bar->getMainParam(), model()->getMainParam());
  // Level 5 right-aligned in item 6, centred on its height.
  ImageNumber* level = bar->getLevelNumber();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getWidth(), digitWidth(5));
  EXPECT_EQ(level->getX(), 20 + 60 - digitWidth(5));
  EXPECT_EQ(level->getY(), 60 + (30 - kDigitH) / 2);
  // VIP 2 centred on item 5.
  EXPECT_EQ(bar->getVipNumber()->getX(), 100 - (digitWidth(2) - 40) / 2);
  // Ingots 500 and silver 7000 at their items.
  EXPECT_EQ(bar->getIngotNumber()->getWidth(), digitWidth(5) + 2 * digitWidth(0));
  EXPECT_EQ(bar->getIngotNumber()->getX(), 480);
  EXPECT_EQ(bar->getSilverNumber()->getWidth(), digitWidth(7) + 3 * digitWidth(0));
  // Orders 7 / 40 and forage 3 / 25: number, separator, cap in a row.
  EXPECT_EQ(bar->getOrdersNumber()->getX(), 340);
  EXPECT_EQ(bar->getOrdersSeparator()->getX(), 340 + digitWidth(7));
  EXPECT_EQ(bar->getMaxOrdersNumber()->getX(), 340 + digitWidth(7) + kSeparatorW);
  EXPECT_EQ(bar->getMaxOrdersNumber()->getNumber(), 40);
  EXPECT_EQ(bar->getForageNumber()->getY(), 50);
  EXPECT_EQ(bar->getMaxForageNumber()->getNumber(), 25);
  // The head of icon 7 at item 12.
  ASSERT_NE(bar->getHead(), nullptr);
  EXPECT_EQ(bar->getHead()->getX(), 10);
  EXPECT_EQ(bar->getHead()->getY(), 5);
}

TEST_F(PlayerInfoTest, TheExperienceBarFillsByTheLevelRow) {
  struct Case {
    int level, exp;
    bool shown;
    int filled;
  } cases[] = {
      {5, 40, true, 80},    // 40 of 100 over 200 pixels
      {5, 150, true, 200},  // capped at full
      {12, 0, true, 0},
      {7, 50, false, 0},  // no row: no bar
  };
  show();
  for (const Case& c : cases) {
    fillMainRecord(c.level, 7, 3);
    mainRecord().iExperienceValue = c.exp;
    notifyMain();
    Progress* exp = bar->getExpBar();
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(bar->getComponentIndexOf(exp) >= 0, c.shown) << c.level;
    if (c.shown) {
      EXPECT_EQ(exp->getProgress(), c.filled) << c.exp;
    }
    EXPECT_EQ(exp->getX(), 100);
    EXPECT_EQ(exp->getWidth(), 200);
  }
}

TEST_F(PlayerInfoTest, NoBalanceYetShowsNoIngots) {
  mainRecord().iIngotLeftAmount = -1;
  notifyMain();
  show();
  EXPECT_EQ(bar->getIngotNumber(), nullptr);
  mainRecord().iIngotLeftAmount = 9;
  notifyMain();
  ASSERT_NE(bar->getIngotNumber(), nullptr);
  EXPECT_EQ(bar->getIngotNumber()->getNumber(), 9);
  mainRecord().iIngotLeftAmount = -1;
  notifyMain();
  EXPECT_EQ(bar->getIngotNumber(), nullptr);
}

TEST_F(PlayerInfoTest, WithoutAHeadEntryTheBarHasNoHead) {
  DataCenter::sharedDataCenter()->lordDataSource.getData().customHeroInfo.iIconID = 99;
  DataCenter::sharedDataCenter()->lordDataSource.notifyObservers(nullptr);
  show();
  EXPECT_EQ(bar->getHead(), nullptr);
}

TEST_F(PlayerInfoTest, TheBarRedrawsWhenTheModelChanges) {
  ZEL_START_GL(640, 1024);
  show();
  std::vector<uint8_t> px = paint();
  // Level 5: one red digit ending at item 6's right edge.
  EXPECT_TRUE(is(atIn(px, 79, 74), kLevelDigit));
  EXPECT_FALSE(is(atIn(px, 63, 74), kLevelDigit));
  // Experience 40 of 100: the bar fills 80 of its 200 pixels, its middle
  // stretched between the end pieces.
  EXPECT_TRUE(is(atIn(px, 101, 78), kExpBar));
  EXPECT_TRUE(is(atIn(px, 140, 78), kExpBar));
  EXPECT_TRUE(anyIn(px, 172, 188, 78, kExpBar));
  EXPECT_FALSE(anyIn(px, 190, 300, 78, kExpBar));
  // Orders 7 (20 pixels), separator, cap 40.
  EXPECT_TRUE(is(atIn(px, 345, 15), kAmountDigit));
  EXPECT_TRUE(is(atIn(px, 362, 15), kSeparator));
  EXPECT_TRUE(is(atIn(px, 366, 15), kAmountDigit));
  EXPECT_TRUE(is(atIn(px, 30, 20), kHead));
  EXPECT_TRUE(is(atIn(px, 200, 40), kBarBack));

  // The server raises the level and experience: the bar follows.
  fillMainRecord(12, 7, 3);
  mainRecord().iExperienceValue = 150;
  notifyMain();
  px = paint();
  EXPECT_TRUE(is(atIn(px, 63, 74), kLevelDigit));  // "12" is 18 pixels wide
  // 150 of 300: half the bar.
  EXPECT_TRUE(anyIn(px, 192, 208, 78, kExpBar));
  EXPECT_TRUE(is(atIn(px, 185, 78), kExpBar));
  EXPECT_FALSE(anyIn(px, 210, 300, 78, kExpBar));
  // Spending orders: 7 becomes 1 (8 pixels), so the separator moves left.
  ASSERT_TRUE(model()->consumeMilitaryOrder(6));
  px = paint();
  EXPECT_TRUE(is(atIn(px, 349, 15), kSeparator));
  EXPECT_FALSE(is(atIn(px, 362, 15), kSeparator));
  // Adding them back moves it again.
  ASSERT_TRUE(model()->addMilitaryOrder(6));
  px = paint();
  EXPECT_TRUE(is(atIn(px, 362, 15), kSeparator));
}

TEST_F(PlayerInfoTest, TheBarLeavesTheModelItObserved) {
  show();
  EXPECT_TRUE(model()->isObserverExist(bar.get()));
  game->remove(bar.get());
  bar.reset();
  EXPECT_FALSE(model()->isObserverExist(reinterpret_cast<Observer*>(0x1)));
  EXPECT_TRUE(model()->observers().empty());
  // A bar that outlives the model forgets it quietly.
  show();
  ModelManager::destroyInstance();
  game->remove(bar.get());
  bar.reset();
}

using Remover = zeltest::DeletingObserver;

TEST_F(PlayerInfoTest, ABarDeletedInsideAModelNoticeLeavesTheModelAndThePackages) {
  Remover remover, after;
  model()->addObserver(&remover);
  auto* doomed = new PlayerInfo();
  model()->addObserver(&after);
  ASSERT_TRUE(model()->isObserverExist(doomed));
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Mainscene.pakx"), 1);
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Character.pakx"), 1);
  remover.victim = doomed;
  model()->notifyObservers(nullptr);
  EXPECT_EQ(remover.victim, nullptr);
  EXPECT_EQ(after.told, 1);
  EXPECT_FALSE(model()->isObserverExist(doomed));
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Mainscene.pakx"), 0);
  EXPECT_EQ(ResManager::sharedInstance()->countOf("Character.pakx"), 0);
  model()->removeObserver(&remover);
  model()->removeObserver(&after);
}

}  // namespace
