// The paged list driven through the engine's input queue on a set clock:
// taps held back and replayed one event per frame, drags past the slop
// moving the content, flings settling on pages, and the window of children.
#include "client/Scene/Util/Page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "client/Scene/Util/WidgetScriptHooks.h"
#include "support/clock/FakeClock.h"
#include "support/gl/GLFixture.h"

using namespace zelframe;

namespace {

int g_frame = 0;

class Item : public Component {
 public:
  bool touchEventDown(int x, int y) override {
    downFrames.push_back(g_frame);
    Component::touchEventDown(x, y);
    return true;
  }
  bool touchEventUp(int x, int y) override {
    upFrames.push_back(g_frame);
    Component::touchEventUp(x, y);
    return true;
  }
  std::vector<int> downFrames, upFrames;
};

class Screen : public Component {
 public:
  void onSelected(Component* c) { selected.push_back(c); }
  void onMoveEnd(Page* p) { moveEnds.push_back(p->getCurPageIndex()); }
  std::vector<Component*> selected;
  std::vector<int> moveEnds;
};

// A 200 x 100 page at (20, 30) with three 50 x 50 items per page in one line.
constexpr int kPageX = 20, kPageY = 30, kPageW = 200, kPageH = 100;

struct PageInput : ::testing::Test {
  PageInput() {
    setViewWidth(640);
    setViewHeight(1024);
    initGUIEnv(640, 1024, 0, 0);
    clock.sleepAdvances(false);
    sys = new SystemManager();
    zelInit(sys);
    screen.setSize(640, 1024);
    page.setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
    page.setLineNumAndPageMaxSHowNum(3, 3);
    page.setItemSelectedCallBack(&screen, static_cast<Page::ItemSelectedCallback>(&Screen::onSelected));
    page.setMoveEndCallBack(&screen, static_cast<Page::MoveEndCallback>(&Screen::onMoveEnd));
    for (auto& it : items) page.addComponent(&it, -1);
    screen.append(&page);
    SystemManager::show(&screen);
    g_frame = 0;
  }
  ~PageInput() override {
    sys->removeAll();
    screen.removeAll();
    page.removeAllPageItem();
    zelFinish();
  }
  void frame(int ms = 16) {
    clock.advance(ms);
    g_frame++;
    zelRender();
  }
  // Screen coordinates of a point inside the page.
  static int sx(int x) { return kPageX + x; }
  static int sy(int y) { return kPageY + y; }
  void settle() {
    for (int i = 0; i < 100 && page.getState() != Page::kIdle; i++) frame();
  }

  zeltest::FakeClock clock;
  SystemManager* sys;
  Screen screen;
  Page page{LEFTORRIGHT, orect(kPageX, kPageY, kPageX + kPageW, kPageY + kPageH)};
  Item items[9];
};

}  // namespace

TEST_F(PageInput, TapIsHeldBackThenReplayedDownAndUpOneFrameApart) {
  zelOnTouchDown(sx(60), sy(10), 0);  // on item 1
  frame();
  ASSERT_EQ(screen.selected.size(), 1u);
  EXPECT_EQ(screen.selected[0], &items[1]);  // selected at once
  EXPECT_TRUE(items[1].downFrames.empty());  // but the down is held back
  zelOnTouchMove(sx(70), sy(15), 0);         // within the slop
  frame();
  EXPECT_TRUE(items[1].downFrames.empty());
  EXPECT_EQ(page.getScrollOffset(), 0);
  zelOnTouchUp(sx(70), sy(15), 0);
  const int upFrame = g_frame + 1;
  for (int i = 0; i < 4; i++) frame();
  ASSERT_EQ(items[1].downFrames.size(), 1u);
  ASSERT_EQ(items[1].upFrames.size(), 1u);
  EXPECT_EQ(items[1].downFrames[0], upFrame);
  EXPECT_EQ(items[1].upFrames[0], upFrame + 1);
  EXPECT_TRUE(items[0].downFrames.empty());
  EXPECT_EQ(page.pendingTouchCount(), 0u);
}

TEST_F(PageInput, DragMovesOnlyWhenMoreThanTheSlopFromTheLastActedOnPoint) {
  zelOnTouchDown(sx(150), sy(10), 0);
  frame();
  // Six 10-pixel moves towards the next page: only the third and sixth act.
  const int expected[6] = {0, 0, -30, -30, -30, -60};
  for (int i = 0; i < 6; i++) {
    clock.advance(200);  // slowly: no fling
    zelOnTouchMove(sx(150 - 10 * (i + 1)), sy(10), 0);
    frame();
    EXPECT_EQ(page.getScrollOffset(), expected[i]) << "move " << i + 1;
    // The page turns once the finger is more than a fifth of the width away.
    EXPECT_EQ(page.getCurPageIndex(), i < 5 ? 0 : 1) << "move " << i + 1;
  }
  EXPECT_EQ(page.getState(), Page::kDragging);
  clock.advance(500);
  zelOnTouchUp(sx(90), sy(10), 0);
  frame();
  settle();
  EXPECT_EQ(page.getCurPageIndex(), 1);
  EXPECT_EQ(page.getScrollOffset(), -(kPageW + 10));
  EXPECT_EQ(screen.moveEnds, std::vector<int>{1});
  // The drag forgot the touched item: nothing was replayed to it.
  for (auto& it : items) EXPECT_TRUE(it.downFrames.empty());
}

TEST_F(PageInput, FastFlingTurnsOnePageAndSettlesOnIt) {
  zelOnTouchDown(sx(150), sy(10), 0);
  frame(5);
  zelOnTouchMove(sx(120), sy(10), 0);  // 30 pixels in 5 ms
  frame(5);
  zelOnTouchUp(sx(115), sy(10), 0);
  frame(5);
  EXPECT_EQ(page.getState(), Page::kSettling);
  EXPECT_EQ(page.getCurPageIndex(), 1);
  int frames = 0;
  while (page.getState() == Page::kSettling && frames < 100) frame(), frames++;
  EXPECT_EQ(page.getScrollOffset(), -(kPageW + 10));
  // 180 pixels left at 30 per frame, the first step in the release's frame.
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(screen.moveEnds, std::vector<int>{1});
  EXPECT_EQ(items[3].getX(), 0);  // first item of page 1 at the view's left
}

TEST_F(PageInput, SlowShortDragSpringsBack) {
  zelOnTouchDown(sx(150), sy(10), 0);
  frame();
  clock.advance(300);
  zelOnTouchMove(sx(120), sy(10), 0);  // 30: past the slop, short of a fifth
  frame();
  EXPECT_EQ(page.getScrollOffset(), -30);
  clock.advance(1000);
  zelOnTouchUp(sx(120), sy(10), 0);
  frame();
  settle();
  EXPECT_EQ(page.getCurPageIndex(), 0);
  EXPECT_EQ(page.getScrollOffset(), 0);
  EXPECT_EQ(screen.moveEnds, std::vector<int>{0});
}

TEST_F(PageInput, DragPastAFifthTurnsThePageWhateverTheSpeed) {
  zelOnTouchDown(sx(190), sy(10), 0);
  frame();
  for (int x = 160; x >= 130; x -= 30) {
    clock.advance(400);
    zelOnTouchMove(sx(x), sy(10), 0);
    frame();
  }
  EXPECT_EQ(page.getCurPageIndex(), 1);  // 60 > 200 / 5
  clock.advance(400);
  zelOnTouchMove(sx(60), sy(10), 0);  // a second fifth: still one page per drag
  frame();
  EXPECT_EQ(page.getCurPageIndex(), 1);
  clock.advance(1000);
  zelOnTouchUp(sx(60), sy(10), 0);
  frame();
  settle();
  EXPECT_EQ(page.getCurPageIndex(), 1);
  EXPECT_EQ(page.getScrollOffset(), -(kPageW + 10));
}

TEST_F(PageInput, NextAndPreviousSettleAndReportTheMoveEndToScripts) {
  std::vector<Page*> scripted;
  widgetScriptHooks().pageMoveEnd = [&](Page* p) { scripted.push_back(p); };
  page.setScriptHandlerMoveEnd(7);
  page.pageNext();
  page.pageNext();  // ignored while settling
  settle();
  EXPECT_EQ(page.getCurPageIndex(), 1);
  page.pagePre();
  settle();
  EXPECT_EQ(page.getCurPageIndex(), 0);
  EXPECT_EQ(screen.moveEnds, (std::vector<int>{1, 0}));
  EXPECT_EQ(scripted.size(), 2u);
  widgetScriptHooks().pageMoveEnd = nullptr;
  page.removeScriptHandlerMoveEnd();
}

namespace {

struct WindowCase {
  int page;
  int first, last;
};

class PageWindow : public ::testing::TestWithParam<WindowCase> {};

}  // namespace

TEST_P(PageWindow, ChildrenAreThePagesAroundTheCurrentOne) {
  const WindowCase c = GetParam();
  Page page(LEFTORRIGHT, orect(0, 0, 100, 100));
  page.setLineNumAndPageMaxSHowNum(2, 2);
  page.setStartPointAndItemSize(opoint(0, 0), osize(40, 40));
  Component items[10];  // five pages
  for (auto& it : items) page.addComponent(&it, -1);
  page.setCurPageIndex(c.page);
  EXPECT_EQ(page.getFirstChildIndex(), c.first);
  EXPECT_EQ(page.getLastChildIndex(), c.last);
  ASSERT_EQ(page.getComponentsCount(), c.last - c.first + 1);
  EXPECT_EQ(page.getComponent(0), &items[c.first]);
  page.removeAllPageItem();
}

INSTANTIATE_TEST_SUITE_P(FivePages, PageWindow,
                         ::testing::Values(WindowCase{0, 0, 5}, WindowCase{2, 2, 7}, WindowCase{4, 6, 9}));

TEST(PageItems, RemovingFromTheLastPageMovesTheCurrentPageBack) {
  Page page(LEFTORRIGHT, orect(0, 0, 100, 100));
  EXPECT_EQ(page.getPageCount(), -1);
  EXPECT_EQ(page.getCurPageIndex(), -1);
  page.setLineNumAndPageMaxSHowNum(3, 3);
  Component* items[7];
  for (auto& it : items) page.addComponent(it = new Component(), -1);
  EXPECT_EQ(page.getPageCount(), 3);
  page.setCurPageIndex(2);
  page.removePageItemtByIndex(6);
  EXPECT_EQ(page.getPageCount(), 2);
  EXPECT_EQ(page.getCurPageIndex(), 1);
  EXPECT_EQ(page.getItemCount(), 6);
  EXPECT_EQ(page.getComponentIndexOf(items[6]), -1);
  page.removePageItemtByIndex(6);  // out of range: ignored
  page.removePageItem(items[6]);   // not in the list: ignored
  EXPECT_EQ(page.getItemCount(), 6);
  delete items[6];
  Component* front = new Component();
  page.addComponent(front, 0);
  EXPECT_EQ(page.getItemByIndex(0), front);
  EXPECT_EQ(page.getItemByIndex(7), nullptr);
  page.deleteAllPageItem();
  EXPECT_EQ(page.getItemCount(), 0);
  EXPECT_EQ(page.getComponentsCount(), 0);
}

namespace {

class Painted : public Component {
 public:
  void paint() override { painted = true; }
  bool painted = false;
};

struct PaintCase {
  const char* name;
  int dragTo;  // x the finger moves to from 100; 100 for no drag
  std::vector<int> painted;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class PagePaint : public zeltest::GLTest, public ::testing::WithParamInterface<PaintCase> {};

}  // namespace

// The window holds the pages on both sides of the current one; only rows
// that reach into the view are drawn, including those cut by its edges.
TEST_P(PagePaint, OnlyRowsReachingIntoTheViewAreDrawn) {
  ZEL_START_GL(200, 100);
  const PaintCase c = GetParam();
  // Pages 210 px apart; three 50 px items 53 px apart per page.
  Page page(LEFTORRIGHT, orect(0, 0, 200, 100));
  page.setStartPointAndItemSize(opoint(0, 0), osize(50, 50));
  page.setLineNumAndPageMaxSHowNum(3, 3);
  Painted items[12];
  for (auto& it : items) page.addComponent(&it, -1);
  page.setCurPageIndex(1);
  if (c.dragTo != 100) {
    page.touchEventDown(100, 20);
    page.touchEventMoved(c.dragTo, 20);
  }
  zelGlLoadIdentity();
  page.draw();
  std::vector<int> painted;
  for (int i = 0; i < 12; i++)
    if (items[i].painted) painted.push_back(i);
  EXPECT_EQ(painted, c.painted);
  page.removeAllPageItem();
}

INSTANTIATE_TEST_SUITE_P(Drags, PagePaint,
                         ::testing::Values(PaintCase{"at rest", 100, {3, 4, 5}},
                                           // -40: item 3 spans -40..10 and item 6 170..220.
                                           PaintCase{"dragged left", 60, {3, 4, 5, 6}},
                                           // +60: item 1 spans -97..-47 (out), item 2 -44..6 and
                                           // item 5 166..216.
                                           PaintCase{"dragged right", 160, {2, 3, 4, 5}}),
                         [](const ::testing::TestParamInfo<PaintCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });
