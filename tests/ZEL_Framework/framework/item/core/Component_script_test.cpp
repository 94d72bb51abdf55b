// Which script bridge a component calls, when, and with what; and that a
// component without an installed engine calls nothing.
#include <gtest/gtest.h>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "support/script/RecordingScriptEngine.h"

using zelframe::Component;
using zeltest::RecordingScriptEngine;

TEST(ComponentScript, HandlersAreReplacedRemovedAndGivenBackOnDestruction) {
  RecordingScriptEngine engine;
  {
    Component c;
    c.setScriptHandlerComponentEvent(11);
    c.setScriptHandlerComponentEvent(12);  // gives 11 back
    ASSERT_EQ(engine.removedHandlers.size(), 1u);
    EXPECT_EQ(engine.removedHandlers[0], 11);
    c.setScriptHandlerPaint(13);
    c.removeScriptHandlerPaint();
    EXPECT_EQ(c.getScriptHandlerPaint(), 0);
    EXPECT_EQ(engine.removedHandlers.back(), 13);
    c.setScriptHandlerHandle(14);
    engine.removedHandlers.clear();
  }
  // Destroyed: event 0 first, then every handler back.
  const zeltest::ScriptCall* ev = engine.last("executeComponentEvent");
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->event, 0);
  ASSERT_EQ(engine.removedHandlers.size(), 2u);
  EXPECT_EQ(engine.removedHandlers[0], 12);
  EXPECT_EQ(engine.removedHandlers[1], 14);
}

TEST(ComponentScript, UnhandledInputGoesToTheEventHandler) {
  RecordingScriptEngine engine;
  Component c;
  c.setSize(100, 100);
  EXPECT_FALSE(c.touchEventDown(5, 6));  // no handler: not asked
  EXPECT_EQ(engine.count("executeComponentEvent"), 0);

  c.setScriptHandlerComponentEvent(20);
  engine.result = 1;
  EXPECT_TRUE(c.touchEventDown(5, 6));
  EXPECT_TRUE(c.touchEventMoved(7, 8));
  EXPECT_TRUE(c.touchEventUp(9, 10));
  EXPECT_TRUE(c.keyPressed(4));
  EXPECT_TRUE(c.keyReleased(4));
  c.showNotify();
  c.hideNotify();
  struct Want {
    int event, a, b;
  } want[] = {{3, 5, 6}, {4, 7, 8}, {5, 9, 10}, {1, 4, 0}, {2, 4, 0}, {6, 0, 0}, {7, 0, 0}};
  std::vector<const zeltest::ScriptCall*> events;
  for (const auto& call : engine.calls)
    if (call.op == "executeComponentEvent") events.push_back(&call);
  ASSERT_EQ(events.size(), 7u);
  for (size_t i = 0; i < 7; i++) {
    EXPECT_EQ(events[i]->first, &c);
    EXPECT_EQ(events[i]->event, want[i].event);
    EXPECT_EQ(events[i]->a, want[i].a);
    EXPECT_EQ(events[i]->b, want[i].b);
  }
  engine.result = 0;
  EXPECT_FALSE(c.keyPressed(4));
}

TEST(ComponentScript, ItemActionHandleExecuteAndPaintBridges) {
  RecordingScriptEngine engine;
  engine.result = 1;
  Component c, sub;
  EXPECT_FALSE(c.itemAction(&c, &sub));
  c.setScriptHandlerItemAction(30);
  EXPECT_TRUE(c.itemAction(&c, &sub));
  const zeltest::ScriptCall* ia = engine.last("executeComponentItemAction");
  ASSERT_NE(ia, nullptr);
  EXPECT_EQ(ia->handler, 30);
  EXPECT_EQ(ia->second, &sub);

  c.setScriptHandlerHandle(31);
  c.handle(0.1f);
  c.setVisible(false);
  c.handle(0.1f);  // invisible: not run
  c.setVisible(true);
  EXPECT_EQ(engine.count("executeComponentHandle"), 1);

  EXPECT_FALSE(c.execute(9, nullptr));
  c.setScriptHandlerExecute(32);
  int msg = 0;
  EXPECT_TRUE(c.execute(9, &msg));
  EXPECT_EQ(engine.last("executeComponentExecute")->a, 9);

  // A pressed component with the fire mapping asks the callback handler,
  // whose answer replaces the listener's.
  c.setMapFireToAction(true);
  c.setScriptHandlerItemActionCallback(33);
  c.setHavaTouchFocus(true);
  EXPECT_TRUE(c.touchEventUp(1, 1));
  EXPECT_EQ(engine.count("executeItemActionCallback"), 1);
}

TEST(ComponentScript, NoEngineMeansNoCalls) {
  // Handlers set while no engine is installed are stored and then ignored.
  Component c;
  c.setSize(10, 10);
  c.setScriptHandlerComponentEvent(1);
  c.setScriptHandlerHandle(2);
  c.setScriptHandlerItemAction(3);
  c.setScriptHandlerExecute(4);
  EXPECT_FALSE(c.touchEventDown(1, 1));
  EXPECT_FALSE(c.keyPressed(4));
  EXPECT_FALSE(c.itemAction(&c, nullptr));
  EXPECT_FALSE(c.execute(1, nullptr));
  c.handle(0.1f);
  c.showNotify();
}
