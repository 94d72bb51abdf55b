// The dragon-defence screen and its pages without their package: the page
// chain by previous and current ids, the start page's kinds, a chapter of
// two enemies; the reward slots' star prices, the truncated percentages
// and the result's star combiner.
#include "client/Scene/DefendDragon/DefendDragonScene.h"

#include <gtest/gtest.h>

#include <limits>

#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DefendDragon/DefendDragonPages.h"
#include "client/Scene/DefendDragon/DragonParts.h"
#include "client/Scene/DefendDragon/DragonResultScenes.h"
#include "client/Scene/DefendDragon/model/DefendDragonModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "support/heros/RequestFixture.h"
#include "support/table/TableWriter.h"

namespace zelframe {
namespace {

namespace bc = BloodyBattleComm;

TEST(DragonParts, TheWinRewardSlotsCostThirtyFifteenAndThreeStars) {
  const struct {
    int stars;
    bool slots[3];
  } cases[] = {{30, {true, true, true}},   {29, {false, true, true}}, {15, {false, true, true}},
               {14, {false, false, true}}, {3, {false, false, true}}, {2, {false, false, false}}};
  for (const auto& c : cases)
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(dragonparts::affordable(slot, c.stars), c.slots[slot]) << c.stars << " " << slot;
  EXPECT_FALSE(dragonparts::affordable(3, 100));
  EXPECT_FALSE(dragonparts::affordable(-1, 100));
}

TEST(DragonParts, PercentagesAreTruncatedInSinglePrecision) {
  const struct {
    float fraction;
    int percent;
  } cases[] = {{0.055f, 5},
               {0.05f, 5},
               {0.08f, 8},
               {0.999f, 99},
               {0.0f, 0},
               {-0.055f, -5},
               {1.0f, 100},
               // A reply's value beyond int is held to its range.
               {2e7f, 2000000000},
               {21474836.0f, std::numeric_limits<int>::max()},
               {1e30f, std::numeric_limits<int>::max()},
               {-1e30f, std::numeric_limits<int>::min()},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
               {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
               {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(dragonparts::percentOf(c.fraction), c.percent) << c.fraction;
}

TEST(DragonResult, TheStarCombinerIsTwentyFivePlusThreeStarsPlusTheMultiple) {
  const struct {
    int stars, multiple, combiner;
  } cases[] = {{1, 1, 29}, {3, 2, 36}, {3, 3, 37}, {2, 1, 32},
               {0, 1, -1}, {4, 1, -1}, {1, 0, -1}, {1, 4, -1}};
  for (const auto& c : cases) EXPECT_EQ(dragonStarCombiner(c.stars, c.multiple), c.combiner);
  // iStars 6 at multiple 2 is three stars: frame 0.
  EXPECT_EQ(dragonStarFrame(6 / 2), 0);
  EXPECT_EQ(dragonStarFrame(1), 2);
  EXPECT_EQ(dragonStarFrame(0), -1);
  // Row 2 of the shared table also holds the battle's font height (22).
  const struct {
    int cell, colour;
  } names[] = {{22, -1},
               {0, -1},
               {0x00FFFFFF, -1},
               {-16777216, -16777216},
               {static_cast<int>(0x80102030u), static_cast<int>(0x80102030u)}};
  for (const auto& n : names) EXPECT_EQ(dragonNameColour(n.cell), n.colour) << n.cell;
}

TEST(DragonPages, BonusAndItemIcons) {
  EXPECT_EQ(dragonBonusIcon(3), 0);
  EXPECT_EQ(dragonBonusIcon(1), 1);
  EXPECT_EQ(dragonBonusIcon(2), 2);
  EXPECT_EQ(dragonBonusIcon(4), -1);
  EXPECT_EQ(dragonItemIcon(60212), 3);
  EXPECT_EQ(dragonItemIcon(60210), 5);
  EXPECT_EQ(dragonItemIcon(61000), 61000);
}

struct PagesWorld {
  PagesWorld() { ModelManager::sharedInstance(); }
  ~PagesWorld() {
    ModelManager::destroyInstance();
    DataCenter::destroy();
  }
  zeltest::TableRoot tables;
};

class DragonScreenTest : public zeltest::RequestFixture<PagesWorld> {
 protected:
  void SetUp() override {
    model = DefendDragonModel::sharedModel();
    ASSERT_NE(model, nullptr);
    screen.reset(new DefendDragonScene());
  }
  void TearDown() override {
    screen.reset();
    RequestFixture::TearDown();
  }
  void note(int id) {
    ObserverParam p;
    p.id = id;
    screen->updateSelf(&p);
  }
  std::unique_ptr<DefendDragonScene> screen;
  DefendDragonModel* model = nullptr;
};

// Without the package's transitions each one ends at once, so the chain
// runs to its end within the notice.
TEST_F(DragonScreenTest, ThePageChainFollowsThePreviousAndCurrentIds) {
  const struct {
    int status, page;
  } opened[] = {{0, DefendDragonScene::PAGE_START},
                {1, DefendDragonScene::PAGE_START_REWARD},
                {2, DefendDragonScene::PAGE_ENEMY_SELECT},
                {3, DefendDragonScene::PAGE_WIN_REWARD}};
  for (const auto& o : opened) {
    model->iClientPageStatus = o.status;
    note(Blood_Battle_Init_Update);
    EXPECT_EQ(screen->currentPageId(), o.page) << o.status;
  }
  // Start page, yesterday's offer: the start reward after its entry.
  model->iClientPageStatus = 0;
  note(Blood_Battle_Init_Update);
  note(Blood_YD_Special_Reward_Page_Update);
  EXPECT_EQ(screen->currentPageId(), DefendDragonScene::PAGE_START_REWARD);
  EXPECT_EQ(screen->previousPage(), DefendDragonScene::PAGE_START_REWARD);
  EXPECT_EQ(screen->currentPage(), screen->startRewardPage());
  // The chosen bonus: out of the start reward, into the enemies.
  note(Blood_Chapter_Info_Update);
  EXPECT_EQ(screen->currentPageId(), DefendDragonScene::PAGE_ENEMY_SELECT);
  EXPECT_EQ(screen->currentPage(), screen->enemyPage());
  EXPECT_TRUE(screen->enemyPage()->isFocusable());
  // A new chapter while the enemies show refreshes them at once.
  note(Blood_Chapter_Info_Update);
  EXPECT_EQ(screen->previousPage(), DefendDragonScene::PAGE_ENEMY_SELECT);
  EXPECT_EQ(screen->currentPage(), screen->enemyPage());
  // The goods reward changes no page.
  note(Blood_TD_Get_Goods_Reward_Update);
  EXPECT_EQ(screen->currentPageId(), DefendDragonScene::PAGE_ENEMY_SELECT);
}

TEST_F(DragonScreenTest, AChapterOfTwoEnemiesKeepsTheLabelsAndAMissingOneSendsNothing) {
  EnemySelectScene page;
  bc::TBoodyBattleChildChapterInfo easy, hard;
  easy.iChildChapterID = 11;
  easy.iStarMultiple = 1;
  hard.iChildChapterID = 13;
  hard.iStarMultiple = 3;
  bc::TGeneralBrief g;
  hard.vecGeneralBrief = {g, g, g, g};  // a fourth general is left out
  model->stChapterPageInfo.stBloodyBattleChapterInfo.iChapterID = 1;
  model->stChapterPageInfo.stBloodyBattleChapterInfo.vecChildChapterInfo = {easy, hard};
  page.initDisplay();
  EXPECT_EQ(page.chapterId(), 1);
  EXPECT_EQ(page.enemy(1).iChildChapterID, 11);
  EXPECT_EQ(page.enemy(2).iChildChapterID, 0);
  EXPECT_EQ(page.iconCount(), 3);
  EXPECT_EQ(page.hpLabel(), nullptr);
  // A later chapter without a middle enemy clears the one held before.
  bc::TBoodyBattleChildChapterInfo middle = easy;
  middle.iChildChapterID = 22;
  middle.iStarMultiple = 2;
  model->stChapterPageInfo.stBloodyBattleChapterInfo.vecChildChapterInfo = {middle};
  page.initDisplay();
  EXPECT_EQ(page.enemy(2).iChildChapterID, 22);
  model->stChapterPageInfo.stBloodyBattleChapterInfo.vecChildChapterInfo = {easy};
  page.initDisplay();
  EXPECT_EQ(page.enemy(2).iChildChapterID, 0);
}

TEST_F(DragonScreenTest, TheStartPageHidesTheRunsWithNoneLeft) {
  DefendDragonStartScene page;
  const struct {
    int runs, date;
    eShowStartPage kind;
  } cases[] = {{0, 0, START_PAGE_NO_RUNS},
               {2, 0, START_PAGE_OPEN},
               {1, 2, START_PAGE_OPEN_TODAY},
               {1, 3, START_PAGE_OPEN_TODAY}};
  for (const auto& c : cases) {
    model->stIndexPageInfo.iLeftBattleCount = c.runs;
    model->stIndexPageInfo.stBattleReportInfo.iBattleReportDate = c.date;
    page.initDisplay();
    EXPECT_EQ(page.shownKind(), c.kind) << c.runs;
    if (page.runsLabel()) {
      EXPECT_EQ(page.runsLabel()->isVisible(), c.kind != START_PAGE_NO_RUNS);
    }
  }
}

}  // namespace
}  // namespace zelframe
