// The item strip through the engine's input queue on a set clock: a finger
// resting on an item is forwarded to it, a quick drag scrolls and settles on
// an item, a pull past the start is damped, and the index operations.
#include "client/Scene/Util/ScrollBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using namespace zelframe;

namespace {

class Item : public Component {
 public:
  explicit Item(int* deaths = nullptr) : m_deaths(deaths) {}
  ~Item() override {
    if (m_deaths) ++*m_deaths;
  }
  bool touchEventDown(int x, int y) override {
    downs++;
    Component::touchEventDown(x, y);
    return true;
  }
  bool touchEventUp(int x, int y) override {
    ups++;
    Component::touchEventUp(x, y);
    return true;
  }
  int downs = 0, ups = 0;

 private:
  int* m_deaths;
};

class Screen : public Component {
 public:
  void onMoveEnd(ScrollBar* b) { moveEnds.push_back(b->getCurrentItemIndex()); }
  std::vector<int> moveEnds;
};

// A 200 x 50 strip at the screen's origin, 8 items of 50 x 50 without gaps, 4
// visible.
struct StripInput : ::testing::Test {
  StripInput() {
    setViewWidth(640);
    setViewHeight(1024);
    initGUIEnv(640, 1024, 0, 0);
    clock.sleepAdvances(false);
    sys = new SystemManager();
    zelInit(sys);
    screen.setSize(640, 1024);
    bar = new ScrollBar(LEFTRIGHT, orect(0, 0, 200, 50));
    bar->setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
    bar->setLRAndTBDis(0, 0);
    bar->setLineNum(4);
    bar->setCallBackTargetComponent(&screen, static_cast<ScrollBar::MoveEndCallback>(&Screen::onMoveEnd));
    for (auto*& it : items) bar->addComponent(it = new Item(), -1);
    screen.append(bar);
    SystemManager::show(&screen);
  }
  ~StripInput() override {
    sys->removeAll();
    screen.removeAll();
    delete bar;  // destroys the items
    zelFinish();
  }
  void frame(int ms = 16) {
    clock.advance(ms);
    zelRender();
  }
  void settle() {
    for (int i = 0; i < 100 && bar->getState() == Page::kSettling; i++) frame();
  }

  zeltest::FakeClock clock;
  SystemManager* sys;
  Screen screen;
  ScrollBar* bar;
  Item* items[8];
};

}  // namespace

TEST_F(StripInput, FingerRestingOnAnItemIsForwardedToIt) {
  zelOnTouchDown(60, 10, 0);  // item 1
  frame();
  for (int i = 0; i < 6; i++) frame();  // 96 ms on the item
  EXPECT_EQ(items[1]->downs, 0);        // not yet known to be for the item
  frame();                              // 112 ms: the held down goes out
  EXPECT_EQ(items[1]->downs, 1);
  EXPECT_EQ(bar->getState(), Page::kForwarding);
  zelOnTouchUp(60, 10, 0);
  frame();
  frame();
  EXPECT_EQ(items[1]->downs, 1);  // queued once
  EXPECT_EQ(items[1]->ups, 1);
  EXPECT_EQ(bar->getScrollOffset(), 0);
}

TEST_F(StripInput, QuickDragScrollsAndSettlesOnTheNearestItem) {
  zelOnTouchDown(160, 10, 0);
  frame(5);
  zelOnTouchMove(90, 10, 0);  // 70 pixels within 100 ms
  frame(5);
  EXPECT_EQ(bar->getState(), Page::kDragging);
  EXPECT_EQ(bar->getScrollOffset(), -70);
  EXPECT_EQ(bar->getCurrentItemIndex(), 1);  // trunc((25 + 70) / 50)
  zelOnTouchUp(90, 10, 0);
  frame();
  settle();
  EXPECT_EQ(bar->getScrollOffset(), -50);
  EXPECT_EQ(screen.moveEnds, std::vector<int>{1});
  for (Item* it : items) EXPECT_EQ(it->downs, 0);
}

TEST_F(StripInput, PullPastTheStartIsDamped) {
  zelOnTouchDown(10, 10, 0);
  frame(5);
  zelOnTouchMove(80, 10, 0);  // no overshoot yet: the whole 70
  frame(5);
  EXPECT_EQ(bar->getScrollOffset(), 70);
  zelOnTouchMove(144, 10, 0);  // r = 10: 64 pixels move 1
  frame(5);
  EXPECT_EQ(bar->getScrollOffset(), 71);
  zelOnTouchUp(144, 10, 0);
  frame();
  settle();
  EXPECT_EQ(bar->getScrollOffset(), 0);
  EXPECT_EQ(bar->getCurrentItemIndex(), 0);
}

TEST_F(StripInput, JumpWithoutAnimationStopsAtTheLastFullView) {
  bar->tableListTo(5, false);
  frame();
  EXPECT_EQ(bar->getCurrentItemIndex(), 4);
  EXPECT_EQ(bar->getScrollOffset(), -200);
  EXPECT_EQ(bar->getState(), Page::kIdle);
  EXPECT_EQ(items[4]->getX(), 0);
  bar->tableListNext(true);  // 4 + 4 visible is the end already
  EXPECT_EQ(bar->getState(), Page::kIdle);
  bar->tableListPre(true);
  settle();
  EXPECT_EQ(bar->getCurrentItemIndex(), 3);
  EXPECT_EQ(screen.moveEnds, (std::vector<int>{4, 3}));
}

TEST(ScrollBarItems, DeletingBeforeTheCurrentItemKeepsItInView) {
  int deaths = 0;
  {
    ScrollBar bar(UPDOWN, orect(0, 0, 50, 200));
    bar.setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
    bar.setLineNum(2);
    Item* items[6];
    for (auto*& it : items) bar.addComponent(it = new Item(&deaths), -1);
    bar.tableListTo(3, false);
    bar.handle(0.016f);
    ASSERT_EQ(bar.getCurrentItemIndex(), 3);
    bar.deleteScrollBarItemtByIndex(0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(bar.getCurrentItemIndex(), 2);
    EXPECT_EQ(bar.getItemByIndex(2), items[3]);
    bar.deleteScrollBarItemtByIndex(9);  // ignored
    EXPECT_EQ(bar.getItemCount(), 5);
    EXPECT_EQ(bar.getItemByIndex(5), nullptr);
  }
  EXPECT_EQ(deaths, 6);  // the strip owns its items
}
