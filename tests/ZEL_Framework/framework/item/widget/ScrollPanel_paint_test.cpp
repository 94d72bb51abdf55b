// Scroll panel and list drawing read back from GL pixels: the view port
// moves the content, the work area clips it, only visible rows are drawn,
// and the scroll bar is built from its three sprite pieces and fades.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"

using namespace zelframe;

namespace {

class PanelPaint : public zeltest::GLTest {
 protected:
  void paint(Component& c) {
    clear();
    zelGlLoadIdentity();
    c.draw();
  }
};

const int kPanelRed = (int)0xFFFF0000, kPanelGreen = (int)0xFF00FF00, kPanelBlue = (int)0xFF0000FF;

}  // namespace

TEST_F(PanelPaint, ViewPortMovesChildrenAndTheWorkAreaClips) {
  ZEL_START_GL(100, 100);
  setViewWidth(100);
  setViewHeight(100);
  ScrollPanel p;
  p.setSize(60, 60);
  p.setBorder(0, 10);  // work area y 10 .. 50
  p.setScrollBarTotalHeight(200);
  Component a, b;
  a.initBound(0, 10, 60, 30);
  a.setBackColor(kPanelRed);
  b.initBound(0, 40, 60, 30);
  b.setBackColor(kPanelGreen);
  p.append(&a);
  p.append(&b);
  paint(p);
  auto px = readPixels();
  EXPECT_GT(atIn(px, 30, 20).r, 200);
  EXPECT_GT(atIn(px, 30, 45).g, 200);
  EXPECT_LT(atIn(px, 30, 55).g, 30);  // below the work area: clipped
  EXPECT_LT(atIn(px, 30, 5).r, 30);   // above it too

  p.setViewPortY(25);
  paint(p);
  px = readPixels();
  EXPECT_GT(atIn(px, 30, 12).r, 200);  // a's last 5 rows
  EXPECT_GT(atIn(px, 30, 20).g, 200);  // b moved up by 25
  EXPECT_LT(atIn(px, 30, 5).g, 30);
  p.removeAll();
}

TEST_F(PanelPaint, ListDrawsOnlyRowsInView) {
  ZEL_START_GL(100, 100);
  setViewWidth(100);
  setViewHeight(100);
  List list;
  list.setSize(80, 80);
  std::vector<std::unique_ptr<Component>> rows;
  std::vector<Component*> raw;
  for (int i = 0; i < 20; i++) {
    rows.emplace_back(new Component());
    rows.back()->setSize(80, 20);
    rows.back()->setBackColor(i % 2 ? kPanelBlue : kPanelRed);
    raw.push_back(rows.back().get());
  }
  list.setList(List::IMPLICIT, raw);
  list.setViewPortY(30);
  zelResetDrawCount();
  paint(list);
  // Rows 1 to 5 meet the 80-pixel view when scrolled by 30 (row 1 from -10).
  EXPECT_EQ(zelGetDrawCount(), 5);
  auto px = readPixels();
  EXPECT_GT(atIn(px, 40, 5).b, 200);   // row 1
  EXPECT_GT(atIn(px, 40, 15).r, 200);  // row 2
  EXPECT_LT(atIn(px, 40, 85).r + atIn(px, 40, 85).b, 30);
}

TEST_F(PanelPaint, ScrollBarFromThreePiecesFadesOut) {
  ZEL_START_GL(100, 100);
  setViewWidth(100);
  setViewHeight(100);
  CSprite bar(nullptr);
  bar.InitBaseActionSize(3);
  std::vector<std::unique_ptr<CAction>> parts;
  const int colours[3] = {kPanelRed, kPanelGreen, kPanelBlue};
  for (int i = 0; i < 3; i++) {
    parts.emplace_back(new CAction(nullptr));
    parts.back()->setSize(4, i == 1 ? 2 : 3);
    parts.back()->setBackColor(colours[i]);
    bar.SetAction(parts.back().get(), i);
  }
  ScrollBarRender render(&bar);
  ScrollPanel::scrollBarRender = &render;
  ScrollPanel p;
  p.setScrollBarWidth(4);
  p.setSize(50, 80);
  p.setScrollBarTotalHeight(320);  // the bar is a quarter: 20 pixels
  p.setViewPortY(160);             // half way: top at 40
  p.setScrollBarAutoHideDeylay(20);
  paint(p);
  auto px = readPixels();
  EXPECT_GT(atIn(px, 47, 41).r, 200);  // top cap at 40..42
  EXPECT_GT(atIn(px, 47, 44).g, 200);  // middle pieces
  EXPECT_LT(atIn(px, 47, 38).r + atIn(px, 47, 38).g + atIn(px, 47, 38).b, 30);
  EXPECT_LT(atIn(px, 40, 44).g, 30);  // only the bar's column

  for (int i = 0; i < 15; i++) p.handle(0.016f);  // 5 frames left: half alpha
  paint(p);
  px = readPixels();
  const int r = atIn(px, 47, 41).r;
  EXPECT_GT(r, 90);
  EXPECT_LT(r, 170);
  for (int i = 0; i < 5; i++) p.handle(0.016f);
  paint(p);
  px = readPixels();
  EXPECT_LT(atIn(px, 47, 41).r, 10);
  ScrollPanel::scrollBarRender = nullptr;
}

TEST_F(PanelPaint, LinesOutsideTheViewAreNotDrawn) {
  ZEL_START_GL(100, 100);
  setViewWidth(100);
  setViewHeight(100);
  ScrollPanel p;
  p.setSize(100, 60);
  StringItem s;
  s.setViewScrollRect(&p);
  s.setSize(100, 0);
  std::string text;
  for (int i = 0; i < 30; i++) text += "x\n";
  s.setString(text.c_str());
  p.append(&s);
  p.setScrollBarTotalHeight(s.getHeight());
  paint(p);  // renders what is visible
  zelResetDrawCount();
  paint(p);
  const int drawn = zelGetDrawCount();
  EXPECT_GE(drawn, 2);
  EXPECT_LE(drawn, 4);  // 24-pixel pitch in a 60-pixel view
  p.removeAll();
}
