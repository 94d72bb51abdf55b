// Tree, bounds, dirty rectangles, value slots and per-frame update.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/object/ZCAssert.h"
#include "base/util/Geometry.h"

using zelframe::Component;

namespace {

// Owns a set of components for one test.
struct Pool {
  std::vector<std::unique_ptr<Component>> all;
  Component* make(int x = 0, int y = 0, int w = 10, int h = 10, int prio = 0) {
    all.emplace_back(new Component());
    Component* c = all.back().get();
    c->setPosition(x, y);
    c->setSize(w, h);
    c->clearFreshRect();
    c->setShowPriority(prio);
    return c;
  }
};

struct Rect {
  int sx, sy, ex, ey;
};

Rect fresh(Component& c) { return {c.getFreshSX(), c.getFreshSY(), c.getFreshEX(), c.getFreshEY()}; }

#define EXPECT_FRESH(c, a, b, d, e) \
  do {                              \
    Rect r_ = fresh(c);             \
    EXPECT_EQ(r_.sx, (a));          \
    EXPECT_EQ(r_.sy, (b));          \
    EXPECT_EQ(r_.ex, (d));          \
    EXPECT_EQ(r_.ey, (e));          \
  } while (0)

}  // namespace

TEST(ComponentTree, AppendOrdersByPriorityKeepingAppendOrderForEqualOnes) {
  Pool p;
  Component root;
  Component* a1 = p.make(0, 0, 1, 1, 1);
  Component* b0 = p.make(0, 0, 1, 1, 0);
  Component* c1 = p.make(0, 0, 1, 1, 1);
  Component* d0 = p.make(0, 0, 1, 1, 0);
  for (Component* c : {a1, b0, c1, d0}) root.append(c);
  ASSERT_EQ(root.getComponentsCount(), 4);
  EXPECT_EQ(root.getComponent(0), b0);
  EXPECT_EQ(root.getComponent(1), d0);
  EXPECT_EQ(root.getComponent(2), a1);
  EXPECT_EQ(root.getComponent(3), c1);
  EXPECT_EQ(root.getLastComponent(), c1);
}

TEST(ComponentTree, SortSubComponentIsStable) {
  Pool p;
  Component root;
  Component* a = p.make(0, 0, 1, 1, 2);
  Component* b = p.make(0, 0, 1, 1, 1);
  Component* c = p.make(0, 0, 1, 1, 2);
  Component* d = p.make(0, 0, 1, 1, 0);
  for (Component* x : {a, b, c, d}) root.insert(x, 99);
  root.sortSubComponent();
  EXPECT_EQ(root.getComponent(0), d);
  EXPECT_EQ(root.getComponent(1), b);
  EXPECT_EQ(root.getComponent(2), a);
  EXPECT_EQ(root.getComponent(3), c);
}

TEST(ComponentTree, InsertSetRemoveAndLookups) {
  Pool p;
  Component root;
  EXPECT_EQ(root.getComponentsCount(), 0);
  EXPECT_EQ(root.getComponent(0), nullptr);
  EXPECT_EQ(root.getLastComponent(), nullptr);
  Component* a = p.make(0, 0);
  Component* b = p.make(20, 0);
  Component* c = p.make(40, 0);
  root.insert(nullptr, 0);
  root.insert(a, 0);
  root.insert(b, 0);   // before a
  root.insert(c, -3);  // negative goes to the bottom
  EXPECT_EQ(root.getComponent(0), c);
  EXPECT_EQ(root.getComponent(1), b);
  EXPECT_EQ(root.getComponent(2), a);
  EXPECT_EQ(root.getComponentIndexOf(a), 2);
  EXPECT_EQ(root.getComponentIndexOf(nullptr), -1);
  EXPECT_EQ(root.getComponentAtPosition(20, 0), b);
  EXPECT_EQ(root.getComponentAtPosition(21, 0), nullptr);

  // setComponent past the end appends, inside it replaces.
  Component root2;
  Component* x = p.make();
  Component* y = p.make();
  Component* z = p.make();
  root2.append(x);
  root2.append(y);
  root2.setComponent(z, 5);
  EXPECT_EQ(root2.getComponentsCount(), 3);
  EXPECT_EQ(root2.getComponent(2), z);
  Component* w = p.make();
  root2.setComponent(w, 0);
  EXPECT_EQ(root2.getComponent(0), w);
  EXPECT_EQ(root2.getComponentsCount(), 3);

  root.remove(b);
  EXPECT_EQ(root.getComponentsCount(), 2);
  EXPECT_EQ(root.getComponentIndexOf(b), -1);
  root.remove(5);  // out of range: nothing
  root.removeAll();
  EXPECT_EQ(root.getComponentsCount(), 0);
}

TEST(ComponentTree, CollidesWithRectHonoursPaddingAndStrictEdges) {
  Component c;
  c.setPosition(100, 100);
  c.setSize(50, 20);
  struct Case {
    int x, y, w, h;
    bool hit;
  } cases[] = {
      {120, 110, 1, 1, true},                            // inside
      {150, 110, 1, 1, false},                           // right edge is outside
      {99, 110, 1, 1, false},                            // ends exactly at the left edge
      {99, 110, 2, 1, true},   {159, 110, 1, 1, false},  // 9 right of the edge, no padding
  };
  for (const Case& k : cases) EXPECT_EQ(c.collidesWithRect(k.x, k.y, k.w, k.h), k.hit) << k.x << "," << k.y;
  c.setPadding(0, 10, 0, 0);
  EXPECT_TRUE(c.collidesWithRect(159, 110, 1, 1));  // padding right 10
  EXPECT_FALSE(c.collidesWithRect(160, 110, 1, 1));
  EXPECT_TRUE(Component::collidesWithRect(0, 0, 10, 10, 9, 9, 5, 5));
  EXPECT_FALSE(Component::collidesWithRect(0, 0, 10, 10, 10, 0, 5, 5));

  Component root;
  Component low, high;
  low.initBound(0, 0, 100, 100);
  high.initBound(50, 50, 100, 100);
  root.append(&low);
  root.append(&high);
  EXPECT_EQ(root.getComponentInRect(60, 60), &high);
  EXPECT_EQ(root.getComponentInRect(10, 10), &low);
  EXPECT_EQ(root.getComponentInRect(500, 10), nullptr);
  root.removeAll();
}

TEST(ComponentDirty, AddToFreshRectUnionAndEmptyInputs) {
  Component c;
  c.clearFreshRect();
  c.addToFreshRect(0, 0, 0, 10);
  c.addToFreshRect(0, 0, 10, -1);
  EXPECT_FRESH(c, 0, 0, 0, 0);
  c.addToFreshRect(10, 10, 5, 5);
  EXPECT_FRESH(c, 10, 10, 15, 15);
  c.addToFreshRect(30, 2, 10, 3);
  EXPECT_FRESH(c, 10, 2, 40, 15);
  c.addToFreshRect(zelframe::orect(-5, -5, 0, 0));
  EXPECT_FRESH(c, -5, -5, 40, 15);
  c.clearFreshRect();
  EXPECT_FRESH(c, 0, 0, 0, 0);
}

TEST(ComponentDirty, MoveResizeAndMergeIntoParent) {
  Component c;
  c.setPosition(100, 50);
  c.setSize(20, 10);
  c.clearFreshRect();
  c.moveTo(110, 40);
  // Old area in the new frame (-10, 10, 20, 10) plus (0, 0, 20, 10).
  EXPECT_FRESH(c, -10, 0, 20, 20);
  EXPECT_EQ(c.getX(), 110);
  EXPECT_EQ(c.getY(), 40);

  c.clearFreshRect();
  c.setSize(30, 5);
  EXPECT_FRESH(c, 0, 0, 30, 10);

  Component parent;
  parent.clearFreshRect();
  parent.append(&c);
  parent.clearFreshRect();
  c.clearFreshRect();
  c.addToFreshRect(2, 3, 4, 5);
  parent.mergerSubFreshRect(&c);
  EXPECT_FRESH(parent, 112, 43, 116, 48);
  EXPECT_FRESH(c, 0, 0, 0, 0);

  // An invisible child is not merged.
  parent.clearFreshRect();
  c.addToFreshRect(0, 0, 4, 4);
  c.setVisible(false);
  parent.mergerSubFreshRect(&c);
  EXPECT_FRESH(parent, 0, 0, 0, 0);
  parent.removeAll();
}

TEST(ComponentValues, IntLongStringAndPointerSlots) {
  Component c;
  EXPECT_EQ(c.getIntValue(3), 0);
  c.setIntValue(3, 7);
  EXPECT_EQ(c.getIntValue(3), 7);
  EXPECT_EQ(c.getIntValue(0), 0);
  EXPECT_EQ(c.getIntValue(-1), 0);
  c.setIntValue(-1, 9);  // ignored

  const long long big = 0x123456789ABCDEF0LL;
  c.setLongValue(0, big);
  EXPECT_EQ(c.getLongValue(0), big);
  EXPECT_EQ(c.getLongValue(3), 0);  // slot 4 is absent
  c.setLongValue(5, -2);
  EXPECT_EQ(c.getLongValue(5), -2);

  EXPECT_EQ(c.getObjectValue(2), "");
  c.setObjectValue(2, std::string("abc"));
  EXPECT_EQ(c.getObjectValue(2), "abc");
  EXPECT_EQ(c.getObjectValue(0), "");

  int key = 4;
  int value = 0;
  EXPECT_EQ(c.getObjectValue(&key), nullptr);
  c.setObjectValue(&key, &value);
  EXPECT_EQ(c.getObjectValue(&key), &value);
  int other = 1;
  EXPECT_EQ(c.getObjectValue(&other), nullptr);

  c.cleanAllValue();
  EXPECT_EQ(c.getIntValue(3), 0);
  EXPECT_EQ(c.getObjectValue(2), "");
  EXPECT_EQ(c.getObjectValue(&key), nullptr);
}

TEST(ComponentValues, PropArrayAdoptsTheGivenIntsInPlaceOfTheOldOnes) {
  Component c;
  c.setIntValue(5, 9);
  c.setPropArray(new std::vector<int>{1, 2, 3});
  EXPECT_EQ(c.getPropArray(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.getIntValue(1), 2);
  EXPECT_EQ(c.getIntValue(5), 0);  // the old slots are gone
  c.setIntValue(4, 7);             // and the adopted ones grow as before
  EXPECT_EQ(c.getPropArray(), (std::vector<int>{1, 2, 3, 0, 7}));
  c.setPropArray(nullptr);
  EXPECT_TRUE(c.getPropArray().empty());
  EXPECT_EQ(c.getIntValue(0), 0);
}

TEST(ComponentValues, AlphaOutsideRangeIsRefusedAndReported) {
  std::vector<std::string> reports;
  zelframe::zcSetAssertHandler([&](const char*, const char* text) { reports.push_back(text); });
  Component c;
  c.setAlpha(0.5f);
  c.setAlpha(1.5f);
  c.setAlpha(-0.1f);
  zelframe::zcSetAssertHandler(nullptr);
  EXPECT_FLOAT_EQ(c.getAlpha(), 0.5f);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "vAlpha >= 0.0f && vAlpha <= 1.0f");
}

namespace {

// Records the order of handle calls.
class Probe : public Component {
 public:
  explicit Probe(std::vector<Probe*>* log) : log_(log) {}
  void handle(float dt) override {
    if (log_) log_->push_back(this);
    lastDt = dt;
    Component::handle(dt);
  }
  float lastDt = -1;

 private:
  std::vector<Probe*>* log_;
};

}  // namespace

TEST(ComponentHandle, ShowDelayAndUpdateOrder) {
  Component c;
  c.setSize(10, 10);
  c.setVisible(false);
  c.setShowDelay(3);
  c.handle(0.1f);
  c.handle(0.1f);
  EXPECT_FALSE(c.isVisible());
  c.clearFreshRect();
  c.handle(0.1f);
  EXPECT_TRUE(c.isVisible());
  EXPECT_FRESH(c, 0, 0, 10, 10);

  std::vector<Probe*> log;
  Probe a(&log), b(&log), pop1(&log), pop2(&log);
  Component root;
  root.append(&a);
  root.append(&b);
  root.insertPopComponent(&pop1, 0);
  root.insertPopComponent(&pop2, 1);
  root.handle(0.25f);
  // Pop components top first, then children from the top down.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], &pop2);
  EXPECT_EQ(log[1], &pop1);
  EXPECT_EQ(log[2], &b);
  EXPECT_EQ(log[3], &a);
  EXPECT_FLOAT_EQ(a.lastDt, 0.25f);

  log.clear();
  root.setHandleSeq(true);
  root.handle(0.25f);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], &a);
  EXPECT_EQ(log[3], &b);

  // An invisible component updates no children.
  log.clear();
  root.setVisible(false);
  root.handle(0.25f);
  EXPECT_TRUE(log.empty());
  root.removeAll();
  root.removeAllPopComponent();
}

namespace {

class NotifyProbe : public Component {
 public:
  void showNotify() override {
    shown++;
    Component::showNotify();
  }
  void hideNotify() override {
    hidden++;
    Component::hideNotify();
  }
  void notifyPopComponentRemoved(Component* p) override { removed.push_back(p); }
  int shown = 0, hidden = 0;
  std::vector<Component*> removed;
};

}  // namespace

TEST(ComponentPop, StackNotificationsAndPriority) {
  NotifyProbe root, d1, d2, d3;
  root.addPopComponent(&d1);
  EXPECT_EQ(d1.shown, 1);
  EXPECT_TRUE(d1.haveFocus());
  root.addPopComponent(&d2);
  EXPECT_EQ(d1.hidden, 1);
  EXPECT_EQ(d2.shown, 1);
  EXPECT_EQ(root.getPopComponent(), &d2);

  // A lower priority is slotted below without notifications.
  d3.setShowPriority(-1);
  root.addPopComponent(&d3);
  EXPECT_EQ(root.getPopComponent(0), &d3);
  EXPECT_EQ(d3.shown, 0);
  EXPECT_EQ(root.getPopComponentsCount(), 3);
  EXPECT_TRUE(root.hasPopComponent(&d3));
  EXPECT_EQ(root.getPopComponentIndexOf(&d2), 2);

  root.removePopComponent(&d2);
  EXPECT_EQ(d2.hidden, 1);
  EXPECT_EQ(d1.shown, 2);  // new top shown again
  ASSERT_EQ(root.removed.size(), 1u);
  EXPECT_EQ(root.removed[0], &d2);

  root.removePopComponent(&d3);  // not the top: the top is not re-shown
  EXPECT_EQ(d1.shown, 2);
  root.removeAllPopComponent();
  EXPECT_EQ(root.getPopComponentsCount(), 0);
  EXPECT_EQ(root.getPopComponent(), nullptr);
  root.removePopComponent(&d1);  // absent: nothing
  EXPECT_EQ(root.removed.size(), 3u);
}

TEST(ComponentCopy, CopyFromTakesTreeAndStateButNotHandlers) {
  Component child;
  Component src;
  src.initBound(1, 2, 3, 4);
  src.setBackColor((int)0xFF112233);
  src.append(&child);
  src.setIntValue(1, 5);
  src.setObjectValue(0, std::string("s"));
  src.setAlpha(0.5f);
  src.setTexColor((int)0xFF00FF00);
  src.setSlop(7);

  Component dst;
  dst.CopyFrom(&src);
  EXPECT_EQ(dst.getX(), 1);
  EXPECT_EQ(dst.getHeight(), 4);
  EXPECT_EQ(dst.getBackColor(), (int)0xFF112233);
  EXPECT_EQ(dst.getComponent(0), &child);
  EXPECT_EQ(dst.getIntValue(1), 5);
  EXPECT_EQ(dst.getObjectValue(0), "s");
  EXPECT_FLOAT_EQ(dst.getAlpha(), 0.5f);
  EXPECT_EQ(dst.getTexColor(), (int)0xFF00FF00);
  EXPECT_FALSE(dst.isTexColorEnabled());  // the tint flag is not copied
  EXPECT_EQ(dst.getSlop(), 7);
  // The value vectors are copies, not shared.
  src.setIntValue(1, 6);
  EXPECT_EQ(dst.getIntValue(1), 5);
  src.removeAll();
  dst.removeAll();
}
