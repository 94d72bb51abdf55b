// The function bar: six buttons laid out on its scroll bar from the
// package's layout, the highlight of one index, their locked and "new"
// looks read back as pixels, and a tap that selects its button.
#include "client/Scene/MainScene/FuncSelScene.h"

#include <gtest/gtest.h>

#include <memory>

#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/StudioHost.h"
#include "client/Scene/MainScene/FunctionItem.h"
#include "client/Scene/Util/ScrollBar.h"
#include "tests/client/Scene/MainScene/BarsFixture.h"

using namespace zelframe;
using namespace barstest;

namespace {

// Where button i lies on the screen with the bar at (0, kBarY).
const int kBarY = 900;
const int kGap = (kFuncW - 6 * kFuncItemW) / 7;
int buttonX(int i) { return kGap + i * (kFuncItemW + kGap); }
int buttonY() { return kBarY + kFuncScroll.y; }

class FuncSelSceneTest : public BarsTest {
 protected:
  void SetUp() override {
    BarsTest::SetUp();
    studiohost::setTouchIndexForTest(0);
    bar.reset(new FuncSelScene());
    bar->setPosition(0, kBarY);
    game->append(bar.get());
    bar->showNotify();
  }
  void TearDown() override {
    game->remove(bar.get());
    bar.reset();
    studiohost::setTouchIndexForTest(-1);
    BarsTest::TearDown();
  }
  int state(int i) { return bar->getFunctionItemSprite(i)->GetSubIndex(); }
  // A tap on button i; the bar hands touches to its buttons one per frame.
  void tap(int i) {
    int x = buttonX(i) + kFuncItemW / 2, y = buttonY() + kFuncItemH / 2;
    game->touchEventDown(x, y);
    game->touchEventUp(x, y);
    for (int f = 0; f < 4; ++f) game->handle(0.016f);
  }
  uint32_t colourOf(const std::vector<uint8_t>& px, int i) {
    zeltest::Pixel p = atIn(px, buttonX(i) + kFuncItemW / 2, buttonY() + kFuncItemH / 2);
    for (uint32_t c : kStateColour)
      if (is(p, c)) return c;
    return 0;
  }

  std::unique_ptr<FuncSelScene> bar;
};

TEST_F(FuncSelSceneTest, SixButtonsOnTheScrollBarOfTheLayout) {
  ScrollBar* scroll = bar->getScrollBar();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->getX(), kFuncScroll.x);
  EXPECT_EQ(scroll->getY(), kFuncScroll.y);
  EXPECT_EQ(scroll->getWidth(), kFuncScroll.w);
  ASSERT_EQ(scroll->getItemCount(), kFuncItemCount);
  for (int i = 0; i < kFuncItemCount; ++i) {
    FunctionItem* item = bar->getFunctionItem(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemIndex(), i);
    EXPECT_EQ(item->getX(), buttonX(i)) << i;
    EXPECT_EQ(item->getWidth(), kFuncItemW);
    EXPECT_EQ(bar->getFunctionItemSprite(i)->GetActionCount(), 4);
  }
  EXPECT_EQ(bar->getFunctionItem(6), nullptr);
  EXPECT_EQ(bar->getFunctionItemSprite(-1), nullptr);
  bar->setFunctionItemEnabled(7, false);  // no such item: nothing happens
}

TEST_F(FuncSelSceneTest, OneIndexIsHighlightedAtATime) {
  bar->updateScrollBar(2);
  for (int i = 0; i < kFuncItemCount; ++i) {
    EXPECT_EQ(state(i), i == 2 ? kFunctionItemSelected : kFunctionItemNormal) << i;
    EXPECT_EQ(bar->getFunctionItem(i)->isFocusable(), i != 2);
  }
  bar->setFunctionItemNewFlag(4, true);
  bar->updateScrollBar(-1);
  for (int i = 0; i < kFuncItemCount; ++i) {
    EXPECT_EQ(state(i), i == 4 ? kFunctionItemNew : kFunctionItemNormal) << i;
    EXPECT_TRUE(bar->getFunctionItem(i)->isFocusable());
  }
}

TEST_F(FuncSelSceneTest, LockedSelectedAndNewButtonsLookApart) {
  ZEL_START_GL(640, 1024);
  bar->updateScrollBar(0);
  bar->setFunctionItemEnabled(5, false);
  bar->setFunctionItemNewFlag(3, true);
  std::vector<uint8_t> px = paint();
  EXPECT_EQ(colourOf(px, 0), kStateColour[kFunctionItemSelected]);
  EXPECT_EQ(colourOf(px, 1), kStateColour[kFunctionItemNormal]);
  EXPECT_EQ(colourOf(px, 3), kStateColour[kFunctionItemNew]);
  EXPECT_EQ(colourOf(px, 5), kStateColour[kFunctionItemDisabled]);
  EXPECT_TRUE(is(atIn(px, kGap / 2, kBarY + 5), kFuncBack));
  // Unlocked again: the normal look.
  bar->setFunctionItemEnabled(5, true);
  bar->setFunctionItemNewFlag(3, false);
  px = paint();
  EXPECT_EQ(colourOf(px, 5), kStateColour[kFunctionItemNormal]);
  EXPECT_EQ(colourOf(px, 3), kStateColour[kFunctionItemNormal]);
}

TEST_F(FuncSelSceneTest, ATapSelectsItsButtonAndALockedOneIgnoresIt) {
  tap(1);
  EXPECT_EQ(state(1), kFunctionItemSelected);
  EXPECT_EQ(state(0), kFunctionItemNormal);
  tap(4);
  EXPECT_EQ(state(4), kFunctionItemSelected);
  EXPECT_EQ(state(1), kFunctionItemNormal);
  // The selected button takes no touches; a locked one gives no action.
  tap(4);
  EXPECT_EQ(state(4), kFunctionItemSelected);
  bar->setFunctionItemEnabled(2, false);
  tap(2);
  EXPECT_EQ(state(2), kFunctionItemDisabled);
  EXPECT_EQ(state(4), kFunctionItemSelected);
}

}  // namespace
