// Scroll panel on a set clock with synthetic touches: taps and press delay,
// drags past the ends, bounce-back, flings, keys and the scroll bar state.
#include <gtest/gtest.h>

#include <cmath>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using namespace zelframe;

namespace {

class Probe : public Component {
 public:
  int downs = 0, ups = 0, lastX = -1, lastY = -1;
  bool touchEventDown(int x, int y) override {
    downs++, lastX = x, lastY = y;
    return true;
  }
  bool touchEventUp(int x, int y) override {
    ups++, lastX = x, lastY = y;
    return true;
  }
};

class ScrollPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setViewWidth(640);
    setViewHeight(1024);
    panel.setSize(200, 200);
    panel.setScrollBarTotalHeight(1000);
    child.initBound(0, 100, 200, 50);
    panel.append(&child);
  }
  void TearDown() override { panel.removeAll(); }
  void frame(int ms = 16) {
    clock.advance(ms);
    panel.handle(0.016f);
  }
  void schedulerStep() { ZelNode::sharedScheduler()->update(0.016f); }

  zeltest::FakeClock clock;
  ScrollPanel panel;
  Probe child;
};

}  // namespace

TEST_F(ScrollPanelTest, ShortTapPressesTheChildAndReleasesItOneStepLater) {
  panel.touchEventDown(20, 110);
  clock.advance(10);
  panel.touchEventUp(20, 110);
  EXPECT_EQ(child.downs, 1);
  EXPECT_EQ(child.ups, 0);
  EXPECT_EQ(child.lastY, 10);  // relative to the child
  // The scheduler's first step after scheduling only starts the timer.
  for (int i = 0; i < 2 && child.ups == 0; i++) schedulerStep();
  EXPECT_EQ(child.ups, 1);
  EXPECT_EQ(child.lastX, 20);
  EXPECT_FALSE(panel.isTouchPassedDown());
  schedulerStep();
  EXPECT_EQ(child.ups, 1);  // one-shot
}

TEST_F(ScrollPanelTest, TapUsesContentCoordinates) {
  panel.setViewPortY(60);
  panel.touchEventDown(20, 50);  // content y 110
  panel.touchEventUp(20, 50);
  EXPECT_EQ(child.downs, 1);
  EXPECT_EQ(child.lastY, 10);
}

TEST_F(ScrollPanelTest, HeldPressReachesChildThenDragCancelsIt) {
  panel.touchEventDown(20, 110);
  frame(30);
  EXPECT_EQ(child.downs, 0);
  frame(30);  // past 50 ms
  EXPECT_EQ(child.downs, 1);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_TAP);
  EXPECT_TRUE(child.haveTouchFocus());
  panel.touchEventMoved(20, 105);  // within the slop
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_TAP);
  panel.touchEventMoved(20, 80);  // 30 > 25
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_SCROLL);
  EXPECT_FALSE(child.haveTouchFocus());
  EXPECT_EQ(panel.getTouchSelectedComponent(), nullptr);
  frame();
  EXPECT_EQ(panel.getViewPortY(), 0);  // the slop distance itself is not applied
  panel.touchEventMoved(20, 70);
  frame();
  EXPECT_EQ(panel.getViewPortY(), 40);  // whole distance from the press point
  panel.touchEventUp(20, 70);
  EXPECT_EQ(child.ups, 0);
}

TEST_F(ScrollPanelTest, DragPastTopFollowsAtAThirdAndBouncesBackIn400ms) {
  panel.touchEventDown(20, 100);
  panel.touchEventMoved(20, 130);  // starts the drag: (100 - 130) / 3
  frame();
  EXPECT_EQ(panel.getViewPortY(), -10);
  panel.touchEventMoved(20, 160);
  frame();
  EXPECT_EQ(panel.getViewPortY(), -30);
  panel.touchEventUp(20, 160);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_OVERSCROLL);
  frame(100);
  const int mid = panel.getViewPortY();
  EXPECT_GT(mid, -30);
  EXPECT_LT(mid, 0);
  frame(300);  // 400 ms in: the last stretch
  EXPECT_EQ(panel.getViewPortY(), 0);
  frame();
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_REST);
  EXPECT_EQ(panel.getViewPortY(), 0);
}

TEST_F(ScrollPanelTest, WithoutOverSlipDragStopsAtTheEnds) {
  panel.setOverSlip(false);
  panel.touchEventDown(20, 100);
  panel.touchEventMoved(20, 130);
  panel.touchEventMoved(20, 160);
  frame();
  EXPECT_EQ(panel.getViewPortY(), 0);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_REST);
}

TEST_F(ScrollPanelTest, FittingContentNeverScrolls) {
  panel.setScrollBarTotalHeight(150);
  EXPECT_FALSE(panel.isShowScrolBarV());
  EXPECT_EQ(panel.getScrollActualBarWidth(), 0);
  panel.touchEventDown(20, 190);
  panel.touchEventMoved(20, 100);
  panel.touchEventMoved(20, 20);
  frame();
  EXPECT_EQ(panel.getViewPortY(), 0);
  EXPECT_EQ(panel.getBarCountdown(), 0);
}

TEST_F(ScrollPanelTest, ScrollBarShownWhileTouchedThenCountsDown) {
  panel.touchEventDown(20, 100);
  EXPECT_EQ(panel.getBarCountdown(), 0xFFFFFF);
  panel.touchEventUp(20, 100);
  EXPECT_EQ(panel.getBarCountdown(), 30);
  frame();
  EXPECT_EQ(panel.getBarCountdown(), 29);
  panel.hideNotify();
  EXPECT_EQ(panel.getBarCountdown(), 0);
}

TEST_F(ScrollPanelTest, KeysMoveByStepAndStopAtTheEnds) {
  panel.setScrollStepY(300);
  EXPECT_EQ(panel.scrollAction(KEY_DPAD_UP), 0);
  EXPECT_EQ(panel.scrollAction(KEY_DPAD_DOWN), 1);
  EXPECT_EQ(panel.getViewPortY(), 300);
  panel.scrollAction(KEY_DPAD_DOWN);
  panel.scrollAction(KEY_DPAD_DOWN);
  EXPECT_EQ(panel.getViewPortY(), 800);  // 1000 - 200
  EXPECT_EQ(panel.scrollAction(KEY_DPAD_DOWN), 0);
  panel.scrollAction(KEY_DPAD_UP);
  EXPECT_EQ(panel.getViewPortY(), 500);
  EXPECT_EQ(panel.scrollAction(KEY_DPAD_LEFT), 0);  // not horizontally scrollable
  EXPECT_EQ(panel.scrollAction(7), 0);

  panel.setCanScrollH(true);
  panel.setScrollBarHTotalWidth(450);
  panel.setScrollStepX(100);
  // The vertical bar (1 px) narrows the field to 199.
  for (int i = 0; i < 3; i++) panel.scrollAction(KEY_DPAD_RIGHT);
  EXPECT_EQ(panel.getViewPortX(), 450 - 199);
  EXPECT_EQ(panel.scrollAction(KEY_DPAD_RIGHT), 0);
  panel.scrollAction(KEY_DPAD_LEFT);
  EXPECT_EQ(panel.getViewPortX(), 151);
}

TEST_F(ScrollPanelTest, ViewPortSettersIgnoreAnAxisThatCannotScroll) {
  panel.setViewPortX(50);
  EXPECT_EQ(panel.getViewPortX(), 0);
  panel.setOverSlip(false);
  panel.setViewPortY(-5);
  EXPECT_EQ(panel.getViewPortY(), 0);
}

TEST_F(ScrollPanelTest, SlideHorizontalRunsToItsDistance) {
  panel.setCanScrollH(true);
  panel.setScrollBarHTotalWidth(1000);
  panel.slideHorizontal(120, 200);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_SLIDE);
  frame(100);
  frame(100);
  frame();
  EXPECT_EQ(panel.getViewPortX(), 120);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_REST);
}

// Flings go through the system object's tracker, fed by its own touch entry.
class ScrollFlingTest : public ScrollPanelTest {
 protected:
  void SetUp() override {
    ScrollPanelTest::SetUp();
    sys = new SystemManager();
    sys->append(&panel);
  }
  void TearDown() override {
    sys->removeAll();
    delete sys;
    ScrollPanelTest::TearDown();
  }
  // A drag from y0 to y1 in `steps` moves of `ms` each, then release.
  void swipe(int y0, int y1, int steps, int ms) {
    sys->touchEventDown(20, y0);
    for (int i = 1; i <= steps; i++) {
      clock.advance(ms);
      sys->touchEventMoved(20, y0 + (y1 - y0) * i / steps);
      panel.handle(0.016f);
    }
    sys->touchEventUp(20, y1);
  }
  SystemManager* sys = nullptr;
};

TEST_F(ScrollFlingTest, FastReleaseFlingsOnAndSlows) {
  panel.setViewPortY(300);
  swipe(180, 60, 6, 10);  // 120 px in 60 ms
  ASSERT_EQ(panel.getTouchMode(), TOUCH_MODE_FLING);
  const int start = panel.getViewPortY();
  frame();
  const int a = panel.getViewPortY() - start;
  frame();
  frame();
  frame();
  frame();
  const int b = panel.getViewPortY();
  frame();
  const int c = panel.getViewPortY() - b;
  EXPECT_GT(a, 0);  // content keeps moving the way the finger went
  EXPECT_GT(c, 0);
  EXPECT_LE(c, a);
  for (int i = 0; i < 400 && panel.getTouchMode() != TOUCH_MODE_REST; i++) frame();
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_REST);
  EXPECT_GE(panel.getViewPortY(), 0);
  EXPECT_LE(panel.getViewPortY(), 800);
}

TEST_F(ScrollFlingTest, SlowReleaseDoesNotFling) {
  panel.setViewPortY(300);
  swipe(180, 140, 8, 200);  // 40 px over 1.6 s
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_REST);
}

TEST_F(ScrollFlingTest, PressDuringFlingStopsItAndDragsWithoutTheChild) {
  panel.setViewPortY(300);
  swipe(180, 60, 6, 10);
  ASSERT_EQ(panel.getTouchMode(), TOUCH_MODE_FLING);
  frame();
  const int y = panel.getViewPortY();
  sys->touchEventDown(20, 110);
  EXPECT_EQ(panel.getTouchMode(), TOUCH_MODE_SCROLL);
  frame(100);
  EXPECT_EQ(panel.getViewPortY(), y);
  EXPECT_EQ(child.downs, 0);
  sys->touchEventUp(20, 110);
  EXPECT_EQ(child.downs, 0);
}

TEST_F(ScrollFlingTest, FlingIntoTheEndBouncesBack) {
  panel.setViewPortY(500);
  swipe(190, 10, 6, 10);
  ASSERT_EQ(panel.getTouchMode(), TOUCH_MODE_FLING);
  bool overscrolled = false;
  for (int i = 0; i < 400 && panel.getTouchMode() != TOUCH_MODE_REST; i++) {
    frame();
    if (panel.getTouchMode() == TOUCH_MODE_OVERSCROLL) overscrolled = true;
    EXPECT_LE(panel.getViewPortY(), 800 + 200 / 4);
  }
  EXPECT_TRUE(overscrolled);
  EXPECT_EQ(panel.getViewPortY(), 800);
}

TEST(Scroller, ScrollReachesItsEndOnTheViscousCurve) {
  zeltest::FakeClock clock;
  Scroller s;
  s.startScroll(0, 0, 0, 100, 400);
  EXPECT_TRUE(s.computeScrollOffset());
  EXPECT_EQ(s.getCurrY(), 0);
  clock.advance(200);
  s.computeScrollOffset();
  EXPECT_GT(s.getCurrY(), 50);  // the curve front-loads the travel
  EXPECT_LT(s.getCurrY(), 100);
  clock.advance(200);
  EXPECT_TRUE(s.computeScrollOffset());
  EXPECT_EQ(s.getCurrY(), 100);
  EXPECT_TRUE(s.isFinished());
  EXPECT_FALSE(s.computeScrollOffset());
}

TEST(Scroller, FlingDurationAndDistanceFromTheDeceleration) {
  zeltest::FakeClock clock;
  Scroller s;
  s.fling(0, 0, 0, 1000, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF);
  // 1000 / 925.9823 s; 1000^2 / (2 x 925.9823) px.
  EXPECT_EQ(s.getDuration(), 1079);
  EXPECT_EQ(s.getFinalY(), 539);
  EXPECT_EQ(s.getFinalX(), 0);
  // A start near the top of the range flinging back down towards 0.
  Scroller back;
  back.fling(0, 0x7FFFFFFF, 0, -1000, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF);
  EXPECT_EQ(back.getFinalY(), 0x7FFFFFFF - 539);
  clock.advance(5000);
  EXPECT_TRUE(back.computeScrollOffset());
  EXPECT_EQ(back.getCurrY(), 0x7FFFFFFF - 539);
}

TEST(VelocityTrackerTest, VelocityFromRecentSamples) {
  VelocityTracker t;
  t.clear();
  t.computeCurrentVelocity(1000);
  EXPECT_EQ(t.getYVelocity(), 0.0f);
  t.addPoint(0, 0, 1000);
  t.addPoint(0, 10, 1010);
  t.addPoint(0, 20, 1020);
  t.computeCurrentVelocity(1000);
  // (1000 + 1000) / 2 px per second.
  EXPECT_FLOAT_EQ(t.getYVelocity(), 1000.0f);
  EXPECT_FLOAT_EQ(t.getXVelocity(), 0.0f);
  // Samples older than 200 ms are dropped.
  t.addPoint(0, 100, 1500);
  EXPECT_EQ(t.sampleCount(), 1);
  for (int i = 1; i <= 12; i++) t.addPoint(0, 100 + i, 1500 + i);
  EXPECT_EQ(t.sampleCount(), 10);
}
