// Touch dispatch and capture, long press, focus chain, keys and messages.
#include <gtest/gtest.h>

#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using zelframe::Component;
using zelframe::SEL_ComponentAction;
using zelframe::ZelNode;

namespace {

// A widget that records what reaches it.
class Button : public Component {
 public:
  Button(int x, int y, int w, int h) { initBound(x, y, w, h); }
  bool touchEventDown(int x, int y) override {
    downs.push_back({x, y});
    return Component::touchEventDown(x, y);
  }
  bool touchEventMoved(int x, int y) override {
    moves++;
    Component::touchEventMoved(x, y);
    return true;
  }
  bool touchEventUp(int x, int y) override {
    ups++;
    return Component::touchEventUp(x, y);
  }
  bool keyPressed(int key) override {
    keys.push_back(key);
    return Component::keyPressed(key);
  }
  struct P {
    int x, y;
  };
  std::vector<P> downs;
  int moves = 0, ups = 0;
  std::vector<int> keys;
};

// A screen that learns about taps through the item-action callback.
class Screen : public Component {
 public:
  bool onClick(ZelNode* source, ZelNode*) {
    clicks.push_back(static_cast<Component*>(source));
    return true;
  }
  bool onKey(ZelNode* source, ZelNode* target) {
    keyCalls.push_back({static_cast<Component*>(source), target, 1});
    return keyResult;
  }
  bool onKey2(ZelNode* source, ZelNode* target) {
    keyCalls.push_back({static_cast<Component*>(source), target, 2});
    return true;
  }
  bool onLongPressed(Component* a, Component*) override {
    longPressAsks.push_back(a);
    return longPressAnswer;
  }
  bool itemAction(Component* source, Component*) override {
    actions.push_back(source);
    return true;
  }
  void itemFocusChangedListener(Component* o, Component* n) override { focusChanges.push_back({o, n}); }
  struct K {
    Component* src;
    ZelNode* target;
    int which;
  };
  struct F {
    Component *o, *n;
  };
  std::vector<Component*> clicks, longPressAsks, actions;
  std::vector<K> keyCalls;
  std::vector<F> focusChanges;
  bool keyResult = true;
  bool longPressAnswer = false;
};

SEL_ComponentAction clickSel() { return static_cast<SEL_ComponentAction>(&Screen::onClick); }

// A screen with one button wired to it.
struct TapFixture : ::testing::Test {
  TapFixture() : button(100, 100, 50, 50) {
    screen.setSize(640, 1024);
    screen.append(&button);
    button.registerItemActionCallback(&screen, clickSel());
  }
  ~TapFixture() override { screen.removeAll(); }
  Screen screen;
  Button button;
};

}  // namespace

TEST_F(TapFixture, HitTestWithThreeTolerancePasses) {
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {149, 120, true},   // inside, first pass
      {153, 120, true},   // 3 px outside: second pass (tolerance 5)
      {158, 120, true},   // third pass (tolerance 10)
      {162, 120, false},  // 12 px outside
      {120, 88, false},  {120, 91, true},
  };
  for (const Case& k : cases) {
    button.downs.clear();
    EXPECT_EQ(screen.touchEventDown(k.x, k.y), false) << k.x << "," << k.y;
    EXPECT_EQ(!button.downs.empty(), k.hit) << k.x << "," << k.y;
    if (k.hit) {
      EXPECT_EQ(button.downs[0].x, k.x - 100);
      EXPECT_EQ(button.downs[0].y, k.y - 100);
      EXPECT_EQ(screen.getTouchSelectedComponent(), &button);
      EXPECT_TRUE(button.haveTouchFocus());
      EXPECT_TRUE(button.haveFocus());
    }
    screen.touchEventUp(k.x, k.y);
    EXPECT_EQ(screen.getTouchSelectedComponent(), nullptr);
    EXPECT_FALSE(button.haveTouchFocus());
  }
  // Invisible or unfocusable children are never hit.
  button.setVisible(false);
  button.downs.clear();
  screen.touchEventDown(120, 120);
  EXPECT_TRUE(button.downs.empty());
}

TEST_F(TapFixture, TapFiresCallbackOnceAndOverlapGoesToTopChild) {
  screen.touchEventDown(120, 120);
  EXPECT_TRUE(screen.touchEventUp(120, 120));
  ASSERT_EQ(screen.clicks.size(), 1u);
  EXPECT_EQ(screen.clicks[0], &button);

  Button over(120, 120, 50, 50);
  screen.append(&over);
  screen.touchEventDown(130, 130);
  EXPECT_EQ(screen.getTouchSelectedComponent(), &over);
  EXPECT_TRUE(button.downs.size() == 1u);  // only the first tap
  EXPECT_EQ(over.downs.size(), 1u);
  screen.touchEventUp(130, 130);
  screen.remove(&over);
}

TEST_F(TapFixture, DragOutsideSlopUnpressesAndReleaseOutsideDoesNotClick) {
  screen.touchEventDown(120, 120);
  ASSERT_TRUE(button.haveTouchFocus());
  // Within slop (20) of the padded bounds: still pressed.
  screen.touchEventMoved(165, 120);
  EXPECT_TRUE(button.haveTouchFocus());
  screen.touchEventMoved(171, 120);
  EXPECT_FALSE(button.haveTouchFocus());
  EXPECT_EQ(screen.getTouchSelectedComponent(), &button);  // capture kept
  screen.touchEventMoved(130, 120);
  EXPECT_TRUE(button.haveTouchFocus());  // dragged back in
  screen.touchEventMoved(300, 300);
  screen.touchEventUp(300, 300);
  EXPECT_TRUE(screen.clicks.empty());
  EXPECT_EQ(button.ups, 1);  // the up still reaches the captured child
  EXPECT_EQ(screen.getTouchSelectedComponent(), nullptr);
}

TEST_F(TapFixture, RemovedSelectedChildIsDroppedAtNextMove) {
  screen.touchEventDown(120, 120);
  ASSERT_EQ(screen.getTouchSelectedComponent(), &button);
  screen.remove(&button);
  EXPECT_EQ(screen.getTouchSelectedComponent(), nullptr);

  // Taken out behind the selection's back (setComponent replaces it).
  screen.append(&button);
  screen.touchEventDown(120, 120);
  Button other(0, 0, 10, 10);
  screen.setComponent(&other, 0);
  const int moves = button.moves;
  EXPECT_TRUE(screen.touchEventMoved(125, 125));
  EXPECT_EQ(screen.getTouchSelectedComponent(), nullptr);
  EXPECT_EQ(button.moves, moves);
  EXPECT_FALSE(screen.touchEventUp(125, 125));
  EXPECT_TRUE(screen.clicks.empty());
  screen.remove(&other);
}

TEST_F(TapFixture, PopComponentTakesEveryTouch) {
  Screen dialog;
  dialog.initBound(200, 300, 200, 200);
  Button ok(10, 10, 50, 50);
  dialog.append(&ok);
  ok.registerItemActionCallback(&dialog, clickSel());
  screen.addPopComponent(&dialog);

  EXPECT_TRUE(screen.touchEventDown(120, 120));  // on the screen's button
  EXPECT_TRUE(screen.touchEventUp(120, 120));
  EXPECT_TRUE(button.downs.empty());
  EXPECT_TRUE(screen.clicks.empty());

  screen.touchEventDown(220, 320);  // on the dialog's button
  screen.touchEventUp(220, 320);
  ASSERT_EQ(ok.downs.size(), 1u);
  EXPECT_EQ(ok.downs[0].x, 10);
  EXPECT_EQ(ok.downs[0].y, 10);
  ASSERT_EQ(dialog.clicks.size(), 1u);
  EXPECT_TRUE(screen.clicks.empty());

  // A press that began before the dialog opened is released without a click.
  screen.removePopComponent(&dialog);
  screen.touchEventDown(120, 120);
  screen.addPopComponent(&dialog);
  screen.touchEventUp(120, 120);
  EXPECT_FALSE(button.haveTouchFocus());
  EXPECT_TRUE(screen.clicks.empty());
  screen.removePopComponent(&dialog);
  dialog.removeAll();
}

TEST_F(TapFixture, MapFireToActionAndFireKey) {
  Screen listener;
  Button plain(300, 300, 40, 40);
  screen.append(&plain);
  plain.setMapFireToAction(true);
  plain.setActionListener(&listener);
  screen.touchEventDown(310, 310);
  screen.touchEventUp(310, 310);
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_EQ(listener.actions[0], &plain);

  plain.setFireKey(KEY_DPAD_CENTER);
  EXPECT_TRUE(plain.keyPressed(KEY_DPAD_CENTER));
  EXPECT_EQ(listener.actions.size(), 2u);
  EXPECT_FALSE(plain.keyPressed(KEY_DPAD_RIGHT));
  screen.remove(&plain);
}

namespace {

struct LongPressFixture : TapFixture {
  LongPressFixture() {
    button.setLongPressed(true);
    button.setLongPressThreshold(800);
    button.setLongPressListener(&screen);
  }
  zeltest::FakeClock clock;
};

}  // namespace

TEST_F(LongPressFixture, RefusedLongPressIsAskedEveryFrameUntilLifted) {
  screen.touchEventDown(120, 120);
  screen.handle(0.1f);
  clock.advance(799);
  screen.handle(0.1f);
  EXPECT_TRUE(screen.longPressAsks.empty());
  clock.advance(1);
  screen.handle(0.1f);
  ASSERT_EQ(screen.longPressAsks.size(), 1u);
  EXPECT_EQ(screen.longPressAsks[0], &button);
  clock.advance(100);
  screen.handle(0.1f);
  screen.handle(0.1f);
  EXPECT_EQ(screen.longPressAsks.size(), 3u);
  EXPECT_TRUE(button.haveTouchFocus());

  screen.touchEventUp(120, 120);
  EXPECT_EQ(screen.clicks.size(), 1u);  // refused long press: the tap still counts
  clock.advance(1000);
  screen.handle(0.1f);
  EXPECT_EQ(screen.longPressAsks.size(), 3u);
}

TEST_F(LongPressFixture, AcceptedLongPressCancelsCaptureAndClick) {
  screen.longPressAnswer = true;
  screen.touchEventDown(120, 120);
  clock.advance(1000);
  screen.handle(0.1f);
  ASSERT_EQ(screen.longPressAsks.size(), 1u);
  EXPECT_FALSE(button.haveTouchFocus());
  screen.handle(0.1f);
  EXPECT_EQ(screen.longPressAsks.size(), 1u);
  screen.touchEventUp(120, 120);
  EXPECT_TRUE(screen.clicks.empty());
}

TEST_F(LongPressFixture, MovingOutOfALongPressParentCancelsTheCapture) {
  Screen parent;
  parent.setSize(640, 1024);
  parent.setLongPressed(true);
  screen.setSize(600, 600);
  parent.append(&screen);
  parent.touchEventDown(120, 120);
  ASSERT_EQ(parent.getTouchSelectedComponent(), &screen);
  ASSERT_EQ(screen.getTouchSelectedComponent(), &button);
  EXPECT_TRUE(parent.touchEventMoved(630, 900));  // outside the screen by more than slop
  EXPECT_EQ(parent.getTouchSelectedComponent(), nullptr);
  EXPECT_EQ(screen.getTouchSelectedComponent(), nullptr);  // the chain below is cancelled too
  EXPECT_FALSE(button.haveTouchFocus());
  EXPECT_FALSE(screen.haveTouchFocus());
  parent.removeAll();
}

// ---- focus and keys ---------------------------------------------------------

namespace {

struct FocusFixture : ::testing::Test {
  FocusFixture() : a(0, 0, 10, 10), b(0, 20, 10, 10), c(0, 40, 10, 10) {
    list.append(&a);
    list.append(&b);
    list.append(&c);
    list.setFocusChgAction(KEY_DPAD_UP, KEY_DPAD_DOWN);
    list.setFocusChangedListener(&observer);
    list.setFocus(true);
  }
  ~FocusFixture() override { list.removeAll(); }
  Screen observer;
  Component list;
  Button a, b, c;
};

}  // namespace

TEST_F(FocusFixture, SetFocusItemClampsAndRefusesUnfocusable) {
  EXPECT_EQ(list.getFocusIndex(), 0);
  EXPECT_EQ(list.getFocusItem(), &a);
  list.setFocusItem(99);
  EXPECT_EQ(list.getFocusIndex(), 2);
  EXPECT_EQ(list.getFocusItem(), &c);
  EXPECT_FALSE(a.haveFocus());
  list.setFocusItem(-5);
  EXPECT_EQ(list.getFocusItem(), &a);
  EXPECT_FALSE(c.haveFocus());
  ASSERT_GE(observer.focusChanges.size(), 2u);
  EXPECT_EQ(observer.focusChanges.back().o, &c);
  EXPECT_EQ(observer.focusChanges.back().n, &a);

  b.setFocusable(false);
  list.setFocusItem(1);
  EXPECT_EQ(list.getFocusIndex(), 0);
  EXPECT_EQ(list.getNextFocusIndex(), 2);
  EXPECT_EQ(list.getPreFocusIndex(), -1);
}

TEST_F(FocusFixture, ArrowKeysMoveFocusSkippingUnfocusable) {
  b.setFocusable(false);
  EXPECT_TRUE(list.keyPressed(KEY_DPAD_DOWN));
  EXPECT_EQ(list.getFocusItem(), &c);
  EXPECT_FALSE(list.keyPressed(KEY_DPAD_DOWN));  // no further child
  EXPECT_EQ(list.getFocusItem(), &c);
  EXPECT_TRUE(list.keyPressed(KEY_DPAD_UP));
  EXPECT_EQ(list.getFocusItem(), &a);
  // The focused child saw each key first.
  EXPECT_EQ(a.keys.size(), 1u);
  EXPECT_EQ(c.keys.size(), 2u);

  // Removing the focused child moves the focus on.
  list.remove(&a);
  EXPECT_EQ(list.getFocusItem(), &c);
}

TEST_F(FocusFixture, OnlyTheFirstKeyHandlerForAKeyIsCalled) {
  Screen target;
  list.registerKeyEventHandler(&target, static_cast<SEL_ComponentAction>(&Screen::onKey), KEY_BACK);
  list.registerKeyEventHandler(&target, static_cast<SEL_ComponentAction>(&Screen::onKey2), KEY_BACK);
  EXPECT_TRUE(list.keyPressed(KEY_BACK));
  ASSERT_EQ(target.keyCalls.size(), 1u);
  EXPECT_EQ(target.keyCalls[0].which, 1);
  EXPECT_EQ(target.keyCalls[0].src, &list);
  EXPECT_EQ(target.keyCalls[0].target, &target);

  target.keyResult = false;
  EXPECT_FALSE(list.keyPressed(KEY_BACK));  // the second one is never tried
  EXPECT_EQ(target.keyCalls.size(), 2u);
  EXPECT_EQ(target.keyCalls[1].which, 1);
  EXPECT_EQ(list.getKeyEventTarget(1), &target);
  EXPECT_EQ(list.getKeyEventTarget(2), nullptr);
  EXPECT_EQ(list.getKeyEventHandler(-1), nullptr);
}

TEST_F(FocusFixture, PopComponentTakesKeysAndMessages) {
  class Dialog : public Button {
   public:
    Dialog() : Button(0, 0, 10, 10) {}
    bool execute(int id, void*) override {
      ids.push_back(id);
      return id == 1;
    }
    bool executeMSF(int id, void*) override {
      ids.push_back(-id);
      return true;
    }
    std::vector<int> ids;
  } d1, d2;
  list.addPopComponent(&d1);
  list.addPopComponent(&d2);
  EXPECT_TRUE(list.keyPressed(KEY_DPAD_DOWN));
  EXPECT_EQ(d2.keys.size(), 1u);
  EXPECT_TRUE(d1.keys.empty());
  EXPECT_EQ(list.getFocusItem(), &a);  // focus did not move

  EXPECT_FALSE(list.execute(1, nullptr));  // neither takes messages as pop yet
  d1.setCanHandleMessageAsPop(true);
  d2.setCanHandleMessageAsPop(true);
  EXPECT_TRUE(list.execute(1, nullptr));
  EXPECT_EQ(d2.ids.size(), 1u);
  EXPECT_TRUE(d1.ids.empty());  // the top one answered first
  EXPECT_FALSE(list.execute(2, nullptr));
  EXPECT_EQ(d1.ids.size(), 1u);
  EXPECT_FALSE(list.executeMSF(3, nullptr));
  EXPECT_EQ(d1.ids.back(), -3);
  EXPECT_EQ(d2.ids.back(), -3);
  list.removeAllPopComponent();
}

// ---- through the engine's input queue --------------------------------------

namespace {

struct EngineInput : ::testing::Test {
  EngineInput() {
    setViewWidth(640);
    setViewHeight(1024);
    initGUIEnv(640, 1024, 0, 0);  // zoom 1, whatever the case before left
    clock.sleepAdvances(false);
    sys = new zelframe::SystemManager();
    zelInit(sys);
    screen.setSize(640, 1024);
    screen.append(&left);
    screen.append(&right);
    left.registerItemActionCallback(&screen, clickSel());
    right.registerItemActionCallback(&screen, clickSel());
    zelframe::SystemManager::show(&screen);
  }
  ~EngineInput() override {
    sys->removeAll();
    screen.removeAll();
    zelFinish();
  }
  void frame() { zelRender(); }
  zeltest::FakeClock clock;
  zelframe::SystemManager* sys;
  Screen screen;
  Button left{0, 0, 100, 100};
  Button right{300, 0, 100, 100};
};

}  // namespace

TEST_F(EngineInput, SecondFingerReachesChildButNeitherSelectsNorPresses) {
  zelOnTouchDown(50, 50, 0);
  frame();
  ASSERT_EQ(screen.getTouchSelectedComponent(), &left);
  zelOnTouchDown(350, 50, 1);
  frame();
  EXPECT_EQ(right.downs.size(), 1u);
  EXPECT_FALSE(right.haveTouchFocus());
  EXPECT_EQ(screen.getTouchSelectedComponent(), &left);
  EXPECT_TRUE(left.haveTouchFocus());  // the first finger keeps its press
  zelOnTouchUp(50, 50, 0);
  frame();
  ASSERT_EQ(screen.clicks.size(), 1u);
  EXPECT_EQ(screen.clicks[0], &left);
  // The second finger's up, with nothing selected, goes to the focused
  // child, which is no longer pressed: no second click.
  zelOnTouchUp(350, 50, 1);
  frame();
  EXPECT_EQ(left.ups, 2);
  EXPECT_EQ(screen.clicks.size(), 1u);
}

TEST_F(EngineInput, TouchesStampTheLastTouchTime) {
  clock.advance(5000);
  zelOnTouchDown(50, 50, 0);
  const uint64_t at = clock.now();
  frame();
  EXPECT_EQ(sys->getLastTouchTime(), at);
  clock.advance(10);
  frame();
  EXPECT_EQ(sys->getLastTouchTime(), at);  // frames without touches leave it
  zelOnTouchUp(50, 50, 0);
  frame();
  EXPECT_EQ(sys->getLastTouchTime(), at + 10);
  EXPECT_EQ(screen.clicks.size(), 1u);
}
