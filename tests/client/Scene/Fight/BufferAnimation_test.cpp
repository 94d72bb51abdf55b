// The beauty-buff dialog on the demo effect package: the beauty's figure
// and description carried by the side's combiner, and the dialog closing
// once, after the own side, with its mark on the board.
#include "client/Scene/Fight/ActionFactory/BufferAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "tests/client/Scene/Fight/FightFixture.h"

using namespace zelframe;
using namespace fighttest;

namespace {

class RecordingArt : public BeautyArt {
 public:
  void setBeautySprite(CSprite* sprite, int beautyId) override {
    sprites.push_back(sprite);
    ids.push_back(beautyId);
  }
  Component* createBeautyBufferDesc(int beautyId, bool, float) override {
    descs.push_back(beautyId);
    Component* c = new Component();
    c->setSize(100, 30);
    made.push_back(c);
    return c;
  }
  std::vector<CSprite*> sprites;
  std::vector<int> ids, descs;
  std::vector<Component*> made;
};

class BeautyTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    if (HasFatalFailure() || !haveGL()) return;
    effects = package("FightEffect.pakx");
    GridManager* grid = GridManager::shareInstance();
    grid->setAppendWin(window);
    grid->initCreateGrids(5, 5, 0, 100, 59);
    BufferAnimation::setBeautyArt(&art);
  }
  void TearDown() override {
    BufferAnimation::setBeautyArt(nullptr);
    SystemManager::gc();
    FightTest::TearDown();
  }
  BufferAnimationPara para(bool own, bool enemy) {
    BufferAnimationPara p;
    p.delay = 0.1f;
    p.showOwn = own;
    p.ownBeautyId = 11;
    p.showEnemy = enemy;
    p.enemyBeautyId = 22;
    return p;
  }
  bool anyChildIsCopyOf(Component* holder, Component* figure) {
    for (Component* c : holder->getChildren())
      if (c != figure && c->getWidth() == figure->getWidth() && c->getHeight() == figure->getHeight())
        return true;
    return false;
  }

  CProject* effects = nullptr;
  RecordingArt art;
};

TEST_F(BeautyTest, BothSidesShowTheirBeautyAndTheOwnSideCloses) {
  BufferAnimationPara p = para(true, true);
  BufferAnimation* dialog = new BufferAnimation(&p);
  dialog->show(window);
  // Sprites 27 and 28 become the two beauties; each side gets a description.
  ASSERT_EQ(art.ids, (std::vector<int>{11, 22}));
  EXPECT_EQ(art.sprites[0], effects->GetObject(27, ATYPE_SPRITE));
  EXPECT_EQ(art.sprites[1], effects->GetObject(28, ATYPE_SPRITE));
  EXPECT_EQ(art.descs, (std::vector<int>{11, 22}));
  EXPECT_EQ(dialog->getWidth(), kViewW);
  EXPECT_EQ(dialog->getOwnHolder()->getShowPriority(), 4);
  // The own side centres 60 pixels under the middle cell of row 3.
  orect cell = GridManager::shareInstance()->getRectAtRowCol(3, 2);
  EXPECT_EQ(dialog->getOwnHolder()->getY(), (cell.iay + cell.iby) / 2 + 60 - 5);
  window->setIntValue(BufferAnimation::kFinishedSlot, 0);
  frames(10);
  EXPECT_TRUE(anyChildIsCopyOf(dialog->getOwnHolder(), art.sprites[0]));
  EXPECT_TRUE(window->hasPopComponent(dialog));
  frames(40);
  // Closed once, with the board told.
  EXPECT_FALSE(window->hasPopComponent(dialog));
  EXPECT_EQ(window->getIntValue(BufferAnimation::kFinishedSlot), 1);
}

TEST_F(BeautyTest, TheEnemyAloneClosesAndWithoutArtNothingIsFilled) {
  BufferAnimation::setBeautyArt(nullptr);
  BufferAnimationPara p = para(false, true);
  BufferAnimation* dialog = new BufferAnimation(&p);
  dialog->show(window);
  EXPECT_TRUE(art.ids.empty());
  frames(50);
  EXPECT_FALSE(window->hasPopComponent(dialog));
  EXPECT_EQ(window->getIntValue(BufferAnimation::kFinishedSlot), 1);
}

}  // namespace
