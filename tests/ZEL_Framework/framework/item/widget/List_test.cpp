// Lists and tables: choice types, taps turned into item actions, focus moves
// by key, removal, layout in view coordinates, grid gaps and cell sizes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/Table.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/clock/FakeClock.h"

using namespace zelframe;

namespace {

class Listener : public Component {
 public:
  std::vector<std::pair<Component*, Component*>> actions;
  bool itemAction(Component* source, Component* sub) override {
    actions.push_back({source, sub});
    return true;
  }
};

// Rows of three 100 x 80 cells, owned by `own`.
std::vector<std::vector<Component*>> cellGrid(std::vector<std::unique_ptr<Component>>& own, int rows) {
  std::vector<std::vector<Component*>> grid(static_cast<size_t>(rows));
  for (auto& row : grid)
    for (int c = 0; c < 3; c++) {
      own.emplace_back(new Component());
      own.back()->setSize(100, 80);
      row.push_back(own.back().get());
    }
  return grid;
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setViewWidth(640);
    setViewHeight(1024);
    list.setSize(300, 200);
    for (int i = 0; i < 10; i++) {
      rows.emplace_back(new Component());
      rows.back()->setSize(280, 50);
      raw.push_back(rows.back().get());
    }
    list.setSelectedListener(&listener);
  }
  void tap(int x, int y) {
    list.touchEventDown(x, y);
    clock.advance(10);
    list.touchEventUp(x, y);
    for (int i = 0; i < 3; i++) ZelNode::sharedScheduler()->update(0.016f);
  }

  zeltest::FakeClock clock;
  List list;
  Listener listener;
  std::vector<std::unique_ptr<Component>> rows;
  std::vector<Component*> raw;
};

}  // namespace

TEST_F(ListTest, ChoiceTypesSelectionAndIndent) {
  list.setList(List::EXCLUSIVE, raw);
  EXPECT_EQ(list.getChoiceType(), List::EXCLUSIVE);
  EXPECT_TRUE(list.getSelectedFlags(0));
  EXPECT_EQ(list.getFirstSelectedIndex(), 0);
  EXPECT_EQ(raw[3]->getX(), 26);
  EXPECT_EQ(list.getScrollStepY(), 50);
  EXPECT_EQ(list.getScrollBarTotalHeight(), 500);

  list.setList(List::NONE, raw);  // keeps the choice type
  EXPECT_EQ(list.getChoiceType(), List::EXCLUSIVE);

  list.setList(List::MULTIPLE, raw);
  list.setSelectedFlag(1, true);
  list.setSelectedFlag(4, true);
  EXPECT_TRUE(list.getSelectedFlags(1));
  EXPECT_TRUE(list.getSelectedFlags(4));
  list.setSelectedFlag(1, false);
  EXPECT_FALSE(list.getSelectedFlags(1));
  EXPECT_TRUE(list.getSelectedFlags(4));
  list.setSelectedFlag(99, true);  // ignored
  EXPECT_FALSE(list.getSelectedFlags(99));

  list.setList(List::IMPLICIT, raw);
  list.setSelectedFlag(1, true);
  list.setSelectedFlag(4, true);
  EXPECT_FALSE(list.getSelectedFlags(1));
  EXPECT_EQ(list.getMarkIndent(), 0);
}

TEST_F(ListTest, TapOnARowSelectsItAndSendsTheItemAction) {
  list.setList(List::IMPLICIT, raw);
  list.setSelectedFlag(0, true);
  tap(10, 125);  // row 2
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_EQ(listener.actions[0].first, raw[2]);
  EXPECT_EQ(listener.actions[0].second, &list);
  EXPECT_EQ(list.getSelectedFocus(), 2);
  EXPECT_TRUE(list.getSelectedFlags(2));
  EXPECT_FALSE(list.getSelectedFlags(0));
  EXPECT_FALSE(raw[2]->haveTouchFocus());
}

TEST_F(ListTest, TapUsesTheScrolledPosition) {
  list.setList(List::IMPLICIT, raw);
  list.setViewPortY(100);
  EXPECT_EQ(raw[2]->getY(), 0);  // rows sit in view coordinates
  tap(10, 25);
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_EQ(listener.actions[0].first, raw[2]);
}

TEST_F(ListTest, TapOnASelectedRowOfAMultipleListDeselectsIt) {
  list.setList(List::MULTIPLE, raw);
  tap(10, 25);
  tap(10, 75);
  EXPECT_TRUE(list.getSelectedFlags(0));
  EXPECT_TRUE(list.getSelectedFlags(1));
  tap(10, 25);
  EXPECT_FALSE(list.getSelectedFlags(0));
  EXPECT_TRUE(list.getSelectedFlags(1));
  EXPECT_EQ(listener.actions.size(), 3u);
}

TEST_F(ListTest, DragIsNoTap) {
  list.setList(List::IMPLICIT, raw);
  list.touchEventDown(10, 150);
  list.touchEventMoved(10, 100);
  list.handle(0.016f);
  list.touchEventUp(10, 100);
  for (int i = 0; i < 3; i++) ZelNode::sharedScheduler()->update(0.016f);
  EXPECT_TRUE(listener.actions.empty());
  EXPECT_EQ(list.getViewPortY(), 0);  // slop not applied; the next move would scroll
}

TEST_F(ListTest, KeysMoveTheFocusAndTheViewFollows) {
  list.setList(List::IMPLICIT, raw);
  EXPECT_EQ(list.getSelectedFocus(), 0);
  EXPECT_TRUE(raw[0]->haveFocus());
  for (int i = 0; i < 3; i++) EXPECT_EQ(list.scrollAction(KEY_DPAD_DOWN), 1);
  EXPECT_EQ(list.getSelectedFocus(), 3);
  EXPECT_FALSE(raw[0]->haveFocus());
  EXPECT_TRUE(raw[3]->haveFocus());
  EXPECT_EQ(list.getViewPortY(), 0);  // row 3 ends at 200: still inside
  list.scrollAction(KEY_DPAD_DOWN);
  EXPECT_EQ(list.getSelectedFocus(), 4);
  EXPECT_EQ(list.getViewPortY(), 50);
  EXPECT_EQ(raw[4]->getY() + 50, 200);
  list.scrollAction(KEY_DPAD_UP);
  EXPECT_EQ(list.getSelectedFocus(), 3);
  // Unfocusable rows are skipped.
  raw[5]->setFocusable(false);
  list.scrollAction(KEY_DPAD_DOWN);
  list.scrollAction(KEY_DPAD_DOWN);
  EXPECT_EQ(list.getSelectedFocus(), 6);
  EXPECT_EQ(list.scrollAction(KEY_DPAD_CENTER), 1);
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_EQ(listener.actions[0].first, raw[6]);
}

TEST_F(ListTest, ArrowAndCentreKeysReachTheList) {
  list.setList(List::EXCLUSIVE, raw);
  EXPECT_TRUE(list.keyPressed(KEY_DPAD_DOWN));
  EXPECT_EQ(list.getSelectedFocus(), 1);
  EXPECT_TRUE(list.keyPressed(KEY_DPAD_CENTER));
  EXPECT_TRUE(list.getSelectedFlags(1));
  EXPECT_FALSE(list.getSelectedFlags(0));
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_FALSE(list.keyPressed(KEY_BACK));  // not a list key
}

TEST_F(ListTest, RemovingTheFocusedLastRowFocusesTheNewLast) {
  list.setList(List::IMPLICIT, raw);
  list.setSelectedFocus(9);
  list.setViewPortY(300);
  list.removeListItem(9);
  EXPECT_EQ(list.getSelectedFocus(), 8);
  EXPECT_TRUE(raw[8]->haveFocus());
  EXPECT_EQ(list.getViewPortY(), 250);
  EXPECT_EQ(list.getScrollBarTotalHeight(), 450);
  list.removeListItem(42);  // ignored
  EXPECT_EQ(list.getList().size(), 9u);
  EXPECT_EQ(list.removeListItem(raw[9]), -1);
  EXPECT_EQ(list.getListItemIndex(nullptr), -1);
  list.insertListItem(raw[9], 100);
  EXPECT_EQ(list.getListItemIndex(raw[9]), 9);
  EXPECT_EQ(list.getSelectedFocus(), 8);
  list.removeAllListItem();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.getSelectedFocus(), -1);
  EXPECT_EQ(list.getFocusItem(), nullptr);
}

// Both overloads reach the list through a List or a Component pointer: an
// index names a row as a row pointer does (clamped as Component clamps).
TEST_F(ListTest, FocusItemByIndexOrByRow) {
  list.setList(List::IMPLICIT, raw);
  List* asList = &list;
  Component* asComponent = &list;
  struct Case {
    int start;
    std::function<void()> call;
    int want;
  } cases[] = {
      {3, [&] { asList->setFocusItem(0); }, 0},           {3, [&] { asComponent->setFocusItem(0); }, 0},
      {0, [&] { asList->setFocusItem(4); }, 4},           {0, [&] { asList->setFocusItem(raw[6]); }, 6},
      {0, [&] { asComponent->setFocusItem(raw[7]); }, 7}, {3, [&] { asList->setFocusItem(-5); }, 0},
      {3, [&] { asList->setFocusItem(99); }, 9},
  };
  for (const Case& c : cases) {
    list.setSelectedFocus(c.start);
    c.call();
    EXPECT_EQ(list.getSelectedFocus(), c.want) << "from " << c.start;
    EXPECT_EQ(list.getFocusItem(), raw[c.want]);
    EXPECT_TRUE(raw[c.want]->haveFocus());
    if (c.want != c.start) {
      EXPECT_FALSE(raw[c.start]->haveFocus());
    }
  }
}

TEST_F(ListTest, InvisibleRowsTakeNoSpaceAndViewCounts) {
  raw[1]->setVisible(false);
  list.setList(List::IMPLICIT, raw);
  EXPECT_EQ(raw[2]->getY(), 50);
  EXPECT_EQ(list.getScrollBarTotalHeight(), 450);
  std::unique_ptr<std::vector<Component*>> inView(list.getCurrentViewItems());
  EXPECT_EQ(inView->size(), 4u);  // tops at 0, 50, 100, 150
}

TEST(TableTest, GapsSpreadColumnsAndCellsKeepTheirLargestSize) {
  setViewWidth(640);
  setViewHeight(1024);
  Table t;
  t.setSize(400, 300);
  std::vector<std::unique_ptr<Component>> own;
  auto make = [&](int w, int h) {
    own.emplace_back(new Component());
    own.back()->setSize(w, h);
    return own.back().get();
  };
  std::vector<std::vector<Component*>> grid = {{make(100, 80), make(100, 80), make(100, 80)},
                                               {make(100, 80), make(60, 40)}};
  t.setTable(grid);
  EXPECT_EQ(t.getGap(), 24);  // (400 - 1 - 300) / 4
  EXPECT_EQ(grid[0][1]->getX(), 24 * 2 + 100);
  EXPECT_EQ(grid[1][1]->getX(), 24 * 2 + 100 + 20);  // centred in its cell
  EXPECT_EQ(grid[1][0]->getY(), 80);
  EXPECT_EQ(t.getScrollBarTotalHeight(), 160);
  EXPECT_EQ(t.getComponentsCount(), 5);
  EXPECT_EQ(t.getLineCount(), 3);
  EXPECT_EQ(t.getRowCount(), 2);

  std::vector<std::vector<Component*>> small = {{make(50, 30), make(50, 30)}};
  t.setTable(small);
  EXPECT_EQ(t.getCellWidth(), 100);
  EXPECT_EQ(t.getCellHeight(), 80);
  EXPECT_EQ(t.getComponentsCount(), 2);
}

TEST(TableTest, FocusMovesWrapAndTheCentreKeyActs) {
  setViewWidth(640);
  setViewHeight(1024);
  Table t;
  t.setSize(400, 300);
  Listener l;
  t.setActionListener(&l);
  std::vector<std::unique_ptr<Component>> own;
  std::vector<std::vector<Component*>> grid = cellGrid(own, 3);
  grid[1][1]->setFocusable(false);
  t.setTable(grid);
  t.setSelectedFocus(0, 1);
  EXPECT_EQ(t.getFocusIndexX(), 0);
  EXPECT_EQ(t.getFocusIndexY(), 1);
  EXPECT_TRUE(grid[1][0]->haveFocus());
  t.scrollAction(KEY_DPAD_RIGHT);  // skips the unfocusable middle cell
  EXPECT_EQ(t.getFocusIndexX(), 2);
  EXPECT_EQ(t.getFocusIndexY(), 1);
  t.scrollAction(KEY_DPAD_RIGHT);  // off the row's end into the next row
  EXPECT_EQ(t.getFocusIndexX(), 0);
  EXPECT_EQ(t.getFocusIndexY(), 2);
  EXPECT_EQ(t.getDownFocusableItemIndex(0, 2), 0);  // wraps to the top
  EXPECT_EQ(t.getUpFocusableItemIndex(1, 2), 0);    // row 1 column 1 is skipped
  EXPECT_EQ(t.getLeftFocusableItemIndex(0, 0), 8);  // wraps to the last cell
  t.scrollAction(KEY_DPAD_CENTER);
  ASSERT_EQ(l.actions.size(), 1u);
  EXPECT_EQ(l.actions[0].first, grid[2][0]);
  EXPECT_EQ(l.actions[0].second, &t);
  t.setSelectedFocus(5, 5);  // out of range: ignored
  EXPECT_EQ(t.getFocusIndexY(), 2);

  for (auto& r : grid)
    for (Component* c : r) c->setFocusable(false);
  EXPECT_EQ(t.getRightFocusableItemIndex(0, 0), -1);
  EXPECT_EQ(t.getDownFocusableItemIndex(0, 0), -1);
}

TEST(TableTest, FocusItemByCellOrByIndexTracksTheGridPosition) {
  setViewWidth(640);
  setViewHeight(1024);
  Table t;
  t.setSize(400, 300);
  std::vector<std::unique_ptr<Component>> own;
  std::vector<std::vector<Component*>> grid = cellGrid(own, 2);
  t.setTable(grid);
  t.setFocusItem(grid[1][2]);
  EXPECT_TRUE(grid[1][2]->haveFocus());
  EXPECT_EQ(t.getFocusIndexX(), 2);
  EXPECT_EQ(t.getFocusIndexY(), 1);
  Component* asComponent = &t;
  asComponent->setFocusItem(grid[0][1]);
  EXPECT_EQ(t.getFocusIndexX(), 1);
  EXPECT_EQ(t.getFocusIndexY(), 0);
  t.setFocusItem(t.getComponentIndexOf(grid[1][0]));
  EXPECT_EQ(t.getFocusIndexX(), 0);
  EXPECT_EQ(t.getFocusIndexY(), 1);
}

TEST(TableTest, TapOnACellFocusesItAndActs) {
  setViewWidth(640);
  setViewHeight(1024);
  zeltest::FakeClock clock;
  Table t;
  t.setSize(400, 300);
  Listener l;
  t.setActionListener(&l);
  std::vector<std::unique_ptr<Component>> own;
  std::vector<std::vector<Component*>> grid = cellGrid(own, 2);
  t.setTable(grid);
  t.setHavaTouchFocus(true);  // as its parent does when routing the press
  const int x = grid[1][2]->getX() + 50, y = grid[1][2]->getY() + 40;
  t.touchEventDown(x, y);
  EXPECT_TRUE(t.touchEventUp(x, y));
  EXPECT_EQ(t.getFocusIndexX(), 2);
  EXPECT_EQ(t.getFocusIndexY(), 1);
  ASSERT_EQ(l.actions.size(), 1u);
  EXPECT_EQ(l.actions[0].first, grid[1][2]);
  for (int i = 0; i < 3; i++) ZelNode::sharedScheduler()->update(0.016f);
}

namespace {

// Rows that remember the record they show; the source counts what it made.
struct RecordRow : Component {
  int record = -1;
};

struct Records : List::RowSource {
  std::vector<int> values;
  int made = 0;
  Component* makeRow() override {
    ++made;
    auto* r = new RecordRow();
    r->setSize(280, 50);
    return r;
  }
  void bindRow(Component* row, int record) override {
    static_cast<RecordRow*>(row)->record = values[size_t(record)];
  }
};

// The values the record rows of the list show, in order, and whether each
// sits where its place in the run puts it.
std::vector<int> shown(List& list, int viewPortY) {
  std::vector<int> out;
  for (size_t i = 0; i < list.getList().size(); ++i) {
    if (list.recordOfRow(int(i)) < 0) continue;  // a tail row
    auto* r = static_cast<RecordRow*>(list.getList()[i]);
    EXPECT_EQ(r->getY(), list.recordOfRow(int(i)) * 50 - viewPortY);
    out.push_back(r->record);
  }
  return out;
}

}  // namespace

TEST_F(ListTest, ARowSourceMakesOnlyTheRowsInViewAndBindsThoseScrolledIn) {
  Records source;
  for (int i = 0; i < 100000; ++i) source.values.push_back(1000 + i);
  list.setRowSource(&source, int(source.values.size()), 50);
  struct Case {
    const char* what;
    int viewPortY;
    std::vector<int> values;
  } cases[] = {
      {"the top", 0, {1000, 1001, 1002, 1003, 1004}},
      {"half a row down", 25, {1000, 1001, 1002, 1003, 1004}},
      {"far down", 50 * 70000, {71000, 71001, 71002, 71003, 71004}},
      {"the end", 50 * 99996, {100996, 100997, 100998, 100999}},
      {"back up", 50 * 3, {1003, 1004, 1005, 1006, 1007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.setViewPortY(c.viewPortY);
    EXPECT_EQ(shown(list, c.viewPortY), c.values);
    // Scrolling recycles: never more rows than one view's and its edge.
    EXPECT_LE(source.made, 5);
  }
  // A tap reaches the row of the record under it.
  list.setViewPortY(50 * 70000);
  tap(10, 60);
  ASSERT_EQ(listener.actions.size(), 1u);
  EXPECT_EQ(static_cast<RecordRow*>(listener.actions[0].first)->record, 71001);
  list.clearRows();
}

TEST_F(ListTest, RecordsInsertedOrRemovedKeepTheRowsOnTheirRecords) {
  Records source;
  source.values = {10, 11, 12, 13, 14, 15, 16, 17};
  list.setRowSource(&source, int(source.values.size()), 50, {raw[0]});
  const std::vector<Component*> before = list.getList();
  source.values.insert(source.values.begin(), 9);
  list.insertRecord(0);
  EXPECT_EQ(shown(list, 0), (std::vector<int>{9, 10, 11, 12, 13}));
  // The row of 10 still shows 10.
  EXPECT_EQ(list.getList()[1], before[0]);
  source.values.erase(source.values.begin() + 2);
  list.removeRecord(2);
  EXPECT_EQ(shown(list, 0), (std::vector<int>{9, 10, 12, 13, 14}));
  EXPECT_EQ(list.getList()[2], before[2]);
  // The tail row follows the last record, wherever the view is.
  list.setViewPortY(50 * 5);
  EXPECT_EQ(list.getList().back(), raw[0]);
  EXPECT_EQ(raw[0]->getY(), 50 * 8 - 50 * 5);
  list.clearRows();
}
