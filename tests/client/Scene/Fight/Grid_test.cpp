// The board and its cards: cell geometry, the live card of a cell, the
// damage rule, attack positions, places off the board, and the card
// pictures built from the demo character package.
#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Fight/Card/CardItem.h"
#include "client/Scene/Fight/Card/HeroCard.h"
#include "client/Scene/Fight/Grid/GridItem.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

class BoardTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    character = package("Character.pakx");
    grid = GridManager::shareInstance();
    grid->setAppendWin(window);
    grid->initCreateGrids(5, 5, 0, 100, 59);
  }
  void TearDown() override {
    cards.clear();
    FightTest::TearDown();
  }
  HeroCard* card(int row, int col, bool isMe = true, int icon = 2, int soldiers = 1000) {
    cards.emplace_back(new HeroCard(window, character, row, col, icon, 1, 0, E_PROFESSION_1, isMe,
                                    PVE_FIGHT_TYPE, isMe, E_ADDITIONAL_BUFF_NONE));
    HeroCard* c = cards.back().get();
    c->maxSoldiers = c->soldiers = soldiers;
    grid->bindCardToGrid(c, row, col);
    return c;
  }

  CProject* character = nullptr;
  GridManager* grid = nullptr;
  std::vector<std::unique_ptr<HeroCard>> cards;
};

TEST_F(BoardTest, CellsCoverTheViewBelowTheTopBand) {
  ASSERT_EQ(grid->getGrids().size(), 25u);
  // 640 / 5 wide, (1024 - 100 - 59) / 5 high, from y 100.
  struct Case {
    int row, col;
    orect rect;
  } cases[] = {{0, 0, orect(0, 100, 128, 273)},
               {2, 3, orect(384, 446, 512, 619)},
               {4, 4, orect(512, 792, 640, 965)},
               {5, 0, orect()},
               {0, -1, orect()}};
  for (const Case& c : cases) {
    orect r = grid->getRectAtRowCol(c.row, c.col);
    EXPECT_EQ(r.iax, c.rect.iax) << c.row << "," << c.col;
    EXPECT_EQ(r.iay, c.rect.iay);
    EXPECT_EQ(r.ibx, c.rect.ibx);
    EXPECT_EQ(r.iby, c.rect.iby);
  }
  // Row-major, each cell appended to the window.
  EXPECT_EQ(grid->getGrids()[13]->getRow(), 2);
  EXPECT_EQ(grid->getGrids()[13]->getCol(), 3);
  EXPECT_GE(window->getComponentIndexOf(grid->getGrids()[24]), 0);
  // A gap pushes the rows from the fourth on down.
  grid->initCreateGrids(5, 5, 20, 100, 59);
  EXPECT_EQ(grid->getRectAtRowCol(2, 0).iay, 100 + 2 * 169);
  EXPECT_EQ(grid->getRectAtRowCol(3, 0).iay, 100 + 3 * 169 + 20);
}

TEST_F(BoardTest, ACardStandsCentredAndTheLastLiveOneAnswers) {
  HeroCard* dead = card(1, 2);
  HeroCard* live = card(1, 2);
  HeroCard* later = card(1, 2);
  later->setCardAlive(false);
  dead->setCardAlive(false);
  // 110 x 150 pictures centred in the 128 x 173 cell at (256, 273).
  EXPECT_EQ(live->cardItem->getWidth(), 110);
  EXPECT_EQ(live->cardItem->getX(), 256 + 9);
  EXPECT_EQ(live->cardItem->getY(), 273 + 11);
  EXPECT_EQ(live->row, 1);
  EXPECT_EQ(live->col, 2);
  EXPECT_EQ(grid->getLiveCardAtRowCol(1, 2), live);
  live->setCardAlive(false);
  EXPECT_EQ(grid->getLiveCardAtRowCol(1, 2), nullptr);
  std::vector<HeroCard*> all;
  grid->getCardsAtRowCol(all, 1, 2);
  EXPECT_EQ(all, (std::vector<HeroCard*>{dead, live, later}));
  // Detaching keeps the others in order.
  grid->getGrids()[7]->detachCard(live);
  all.clear();
  grid->getAllCards(all);
  EXPECT_EQ(all, (std::vector<HeroCard*>{dead, later}));
}

TEST_F(BoardTest, PlacesOffTheBoardAreLeftOut) {
  HeroCard* c = card(0, 0);
  for (auto rc : {std::make_pair(5, 0), std::make_pair(-1, 2), std::make_pair(2, 5), std::make_pair(0, -7)}) {
    EXPECT_FALSE(grid->bindCardToGrid(c, rc.first, rc.second));
    EXPECT_EQ(grid->getLiveCardAtRowCol(rc.first, rc.second), nullptr);
    std::vector<HeroCard*> none;
    grid->getCardsAtRowCol(none, rc.first, rc.second);
    EXPECT_TRUE(none.empty());
  }
  // The card keeps its place.
  EXPECT_EQ(c->row, 0);
  EXPECT_EQ(c->col, 0);
}

TEST_F(BoardTest, DamageIsClampedBetweenNoneAndTheStart) {
  struct Case {
    int max, now, damage, left;
  } cases[] = {{1000, 800, 300, 500},  {1000, 800, 800, 0},     {1000, 800, 900, 0},
               {1000, 800, -150, 950}, {1000, 800, -500, 1000}, {1000, 0, -1, 1}};
  HeroCard* c = card(3, 3);
  for (const Case& k : cases) {
    c->maxSoldiers = k.max;
    c->soldiers = k.now;
    c->setCardDamage(k.damage);
    EXPECT_EQ(c->soldiers, k.left) << k.now << " - " << k.damage;
    EXPECT_EQ(c->lastDamage, k.damage);
  }
}

TEST_F(BoardTest, TheAttackerStrikesFromTheCellNextToItsTarget) {
  HeroCard* below = card(3, 1);
  HeroCard* above = card(1, 4, false);
  HeroCard* beside = card(3, 4);
  HeroCard* top = card(0, 0, false);
  // From below: the cell under the target; from above: the one over it.
  opoint p = grid->getAttackPos(below, above);
  EXPECT_EQ(p.ix, grid->getGrids()[2 * 5 + 4]->toCardPosition(below).ix);
  EXPECT_EQ(p.iy, grid->getGrids()[2 * 5 + 4]->toCardPosition(below).iy);
  p = grid->getAttackPos(above, below);
  EXPECT_EQ(p.iy, grid->getGrids()[2 * 5 + 1]->toCardPosition(above).iy);
  // The same screen row: no distance, the target's own cell.
  p = grid->getAttackPos(below, beside);
  EXPECT_EQ(p.ix, beside->cardItem->getX());
  EXPECT_EQ(p.iy, beside->cardItem->getY());
  // A target on the top row struck from... above cannot happen; from below
  // the row above it stays on the board.
  p = grid->getAttackPos(below, top);
  EXPECT_EQ(p.iy, grid->getGrids()[1 * 5]->toCardPosition(below).iy);
}

TEST_F(BoardTest, CardPicturesTakeTheirArtByQualityRankAndSide) {
  struct Case {
    int quality, rank, level;
  } levels[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {2, 3, 3}, {3, 1, 3}, {3, 0, 3}};
  for (const Case& c : levels) EXPECT_EQ(CardItem::borderLevel(c.quality, c.rank), c.level);
  // A monster of the other side without a lord: the monster table; a hero
  // of a ladder fight: the hero table.
  CardItem monster(window, character, 101, 0, 0, E_PROFESSION_2, false, PVE_FIGHT_TYPE, false,
                   E_ADDITIONAL_BUFF_NONE);
  CardItem ladder(window, character, 101, 0, 0, E_PROFESSION_2, false, PVP_FIGHT_TYPE, false,
                  E_ADDITIONAL_BUFF_NONE);
  CardItem own(window, character, 3, 2, 1, E_PROFESSION_0, true, PVE_FIGHT_TYPE, true,
               E_ADDITIONAL_BUFF_NONE);
  EXPECT_NE(monster.getPortrait(), nullptr);
  EXPECT_EQ(ladder.getPortrait(), nullptr);  // icon 101 is no hero
  ASSERT_NE(own.getPortrait(), nullptr);
  // The portrait sits 2 left of centre and 10 above the bottom.
  EXPECT_EQ(own.getPortrait()->getX(), (110 - 90) / 2 - 2);
  EXPECT_EQ(own.getPortrait()->getY(), 150 - 110 - 10);
  EXPECT_EQ(own.getBorderLevel(), 3);
  // Parts in their order: border, portrait, mask, bar frame, front, third, badge.
  ASSERT_EQ(own.getComponentsCount(), 7);
  EXPECT_EQ(own.getComponent(0), own.getBorder());
  EXPECT_EQ(own.getComponent(4), own.getBloodFront());
  EXPECT_FALSE(own.getBloodThird()->isVisible());
  EXPECT_EQ(own.getBadge()->GetSubIndex(), 0);
  // The hurt light goes right above the border, once.
  own.insertHurtLight();
  own.insertHurtLight();
  EXPECT_EQ(own.getComponent(1), own.getHurtLight());
  EXPECT_EQ(own.getComponentsCount(), 8);
  own.removeHurtLight();
  EXPECT_EQ(own.getComponentIndexOf(own.getHurtLight()), -1);
  // Without a buff: no buff border, no blink.
  EXPECT_EQ(own.getBuffBorder(), nullptr);
  own.startCardBlink(0);
  frames(3);
  EXPECT_EQ(own.getBlink(), nullptr);
}

TEST_F(BoardTest, ABuffCardBlinksAfterItsDelay) {
  CardItem c(window, character, 2, 1, 0, E_PROFESSION_3, true, PVE_FIGHT_TYPE, true, E_ADDITIONAL_BUFF_2);
  ASSERT_NE(c.getBuffBorder(), nullptr);
  EXPECT_EQ(c.getComponent(0), c.getBuffBorder());
  EXPECT_FALSE(c.getBuffBorder()->isVisible());
  c.startCardBlink(0.5f);
  frames(5);
  EXPECT_EQ(c.getBlink(), nullptr);
  frames(20);
  ASSERT_NE(c.getBlink(), nullptr);
  EXPECT_TRUE(c.getBuffBorder()->isVisible());
  EXPECT_EQ(c.getLastComponent(), c.getBlink());
  c.remvoveAllActions();
}

class DeathRecorder : public ZelObject {
 public:
  void died(Component*, void* d) {
    ++calls;
    data = d;
  }
  int calls = 0;
  void* data = reinterpret_cast<void*>(1);
};

TEST_F(BoardTest, ADyingCardPlaysItsDeathOnceAndCallsBack) {
  HeroCard* c = card(2, 2);
  DeathRecorder r;
  c->die(&r, static_cast<SEL_CardCallback>(&DeathRecorder::died));
  // The death starts on the next action step.
  EXPECT_GT(c->cardItem->getComponentsCount(), 1);
  frames(1);
  EXPECT_EQ(c->cardItem->getComponentsCount(), 1);
  EXPECT_EQ(c->cardItem->getComponent(0), c->cardItem->getDeathAnim());
  c->die(&r, static_cast<SEL_CardCallback>(&DeathRecorder::died));
  frames(60);
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(r.data, nullptr);
  EXPECT_EQ(c->cardItem->getComponentsCount(), 0);
}

TEST_F(BoardTest, TheTrailFollowsBehindThePicture) {
  HeroCard* c = card(3, 2);
  int x = c->cardItem->getX(), y = c->cardItem->getY();
  struct Case {
    opoint target;
    int dx1, dy1;  // the first afterimage
  } cases[] = {
      {opoint(x, y - 300), 0, 35},   // straight up: below
      {opoint(x + 300, y), -35, 0},  // to the right: on the left
      {opoint(x - 300, y), 35, 0},   // to the left: on the right
      {opoint(x, y + 300), 0, -35},  // down: above
      {opoint(x, y), 0, 35},         // on itself: as if up
  };
  for (const Case& k : cases) {
    c->startTrailAction(nullptr, c->keepTrailPoint(k.target));
    std::vector<CardItem::TrailImage> t = c->cardItem->trailImages();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[0].offset.ix, k.dx1, 1) << k.target.ix << "," << k.target.iy;
    EXPECT_NEAR(t[0].offset.iy, k.dy1, 1);
    EXPECT_NEAR(t[3].offset.ix, 4 * k.dx1, 1);
    EXPECT_FLOAT_EQ(t[0].alpha, 0.4f);
    EXPECT_FLOAT_EQ(t[3].alpha, 0.1f);
  }
  c->clearTrailEffect();
  EXPECT_TRUE(c->cardItem->trailImages().empty());
}

}  // namespace
