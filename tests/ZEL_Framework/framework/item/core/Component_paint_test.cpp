// Painting read back from real GL ES pixels: fills, clip, alpha, transforms,
// focus frame and the pop stack.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "support/clock/FakeClock.h"
#include "ZEL_Platform/platform/zelRender.h"
#include "support/gl/GLFixture.h"

using zelframe::Component;

namespace {

const int kRed = (int)0xFFFF0000;
const int kGreen = (int)0xFF00FF00;
const int kBlue = (int)0xFF0000FF;

bool near(int a, int b, int tol = 3) { return std::abs(a - b) <= tol; }

#define EXPECT_RGB(p, r_, g_, b_)                                                                          \
  EXPECT_TRUE(near((p).r, (r_)) && near((p).g, (g_)) && near((p).b, (b_)))                                 \
      << "got " << int((p).r) << "," << int((p).g) << "," << int((p).b) << " want " << (r_) << "," << (g_) \
      << "," << (b_)

class ComponentPaint : public zeltest::GLTest {
 protected:
  void paint(Component& root) {
    zelGlLoadIdentity();
    root.draw();
  }
};

}  // namespace

TEST_F(ComponentPaint, BackColourChildrenAndParentClip) {
  ZEL_START_GL(64, 64);
  Component parent, child;
  parent.initBound(10, 10, 20, 20);
  parent.setBackColor(kBlue);
  child.initBound(5, 5, 100, 100);  // reaches far outside the parent
  child.setBackColor(kRed);
  parent.append(&child);

  paint(parent);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 12, 12), 0, 0, 255);  // parent only
  EXPECT_RGB(atIn(px, 20, 20), 255, 0, 0);  // child over parent
  EXPECT_RGB(atIn(px, 50, 50), 255, 0, 0);  // child outside parent: not clipped
  EXPECT_RGB(atIn(px, 5, 5), 0, 0, 0);

  clear();
  parent.setClipRectSetting(true);
  paint(parent);
  px = readPixels();
  EXPECT_RGB(atIn(px, 20, 20), 255, 0, 0);
  EXPECT_RGB(atIn(px, 29, 29), 255, 0, 0);
  EXPECT_RGB(atIn(px, 31, 31), 0, 0, 0);  // clipped to the parent
  EXPECT_RGB(atIn(px, 50, 50), 0, 0, 0);

  // The clip ends with the parent: a sibling drawn later is not clipped.
  Component sibling;
  sibling.initBound(40, 40, 10, 10);
  sibling.setBackColor(kGreen);
  Component root;
  root.setSize(64, 64);
  root.append(&parent);
  root.append(&sibling);
  clear();
  paint(root);
  px = readPixels();
  EXPECT_RGB(atIn(px, 45, 45), 0, 255, 0);
  EXPECT_RGB(atIn(px, 35, 35), 0, 0, 0);
  root.removeAll();
  parent.removeAll();
}

TEST_F(ComponentPaint, AlphaMultipliesDownTheTree) {
  ZEL_START_GL(32, 32);
  Component outer, inner;
  outer.setSize(32, 32);
  outer.setAlpha(0.5f);
  inner.initBound(0, 0, 16, 32);
  inner.setBackColor((int)0xFFFFFFFF);
  inner.setAlpha(0.5f);
  outer.append(&inner);
  Component solid;
  solid.initBound(16, 0, 16, 32);
  solid.setBackColor((int)0xFFFFFFFF);
  outer.append(&solid);
  paint(outer);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 4, 4), 64, 64, 64);      // 0.5 x 0.5
  EXPECT_RGB(atIn(px, 20, 4), 128, 128, 128);  // 0.5
  outer.removeAll();
  // Drawing left the global alpha as it was.
  EXPECT_FLOAT_EQ(zelGetCurrentAlpha(), 1.0f);
}

TEST_F(ComponentPaint, ScaleAndRotateAroundTheirCentres) {
  ZEL_START_GL(64, 64);
  Component c;
  c.initBound(10, 10, 10, 10);
  c.setBackColor(kRed);
  c.setScale(2.0f);  // about (0, 0): covers 10..30
  paint(c);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 11, 11), 255, 0, 0);
  EXPECT_RGB(atIn(px, 28, 28), 255, 0, 0);
  EXPECT_RGB(atIn(px, 32, 32), 0, 0, 0);

  clear();
  c.setScale(1.0f);
  c.initBound(20, 30, 20, 4);  // a flat bar
  c.setRotate(90, 10, 2);      // stood upright about its centre
  paint(c);
  px = readPixels();
  EXPECT_RGB(atIn(px, 30, 25), 255, 0, 0);  // above the bar's original place
  EXPECT_RGB(atIn(px, 30, 40), 255, 0, 0);  // below it
  EXPECT_RGB(atIn(px, 22, 31), 0, 0, 0);    // its original left end is empty
}

TEST_F(ComponentPaint, ClipFollowsTheScaleCentre) {
  ZEL_START_GL(64, 64);
  Component parent, child;
  parent.initBound(16, 16, 16, 16);
  parent.setClipRectSetting(true);
  parent.setScaleCenter(8, 8);
  parent.setScale(2.0f);  // grows to 8..40 around its centre
  child.initBound(-20, -20, 100, 100);
  child.setBackColor(kGreen);
  parent.append(&child);
  paint(parent);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 10, 10), 0, 255, 0);
  EXPECT_RGB(atIn(px, 38, 38), 0, 255, 0);
  EXPECT_RGB(atIn(px, 42, 42), 0, 0, 0);
  EXPECT_RGB(atIn(px, 6, 6), 0, 0, 0);
  parent.removeAll();
}

TEST_F(ComponentPaint, PressedWithFocusUsesFocusColoursAndFrame) {
  ZEL_START_GL(32, 32);
  Component b;
  b.initBound(4, 4, 20, 20);
  b.setBackColor(kBlue);
  b.setFocusBackColor(kRed);
  b.setFocusBoundColor(kGreen);
  paint(b);
  EXPECT_RGB(at(10, 10), 0, 0, 255);
  clear();
  b.setFocus(true);
  b.setHavaTouchFocus(true);
  paint(b);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 10, 10), 255, 0, 0);
  EXPECT_RGB(atIn(px, 5, 10), 0, 255, 0);  // second outline at (1, 1)
}

TEST_F(ComponentPaint, OnlyTheTopPopComponentIsPainted) {
  ZEL_START_GL(32, 32);
  Component root, low, top;
  root.setSize(32, 32);
  low.initBound(0, 0, 16, 16);
  low.setBackColor(kRed);
  top.initBound(16, 16, 16, 16);
  top.setBackColor(kBlue);
  root.addPopComponent(&low);
  root.addPopComponent(&top);
  paint(root);
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 4, 4), 0, 0, 0);
  EXPECT_RGB(atIn(px, 20, 20), 0, 0, 255);
  root.removeAllPopComponent();
}

namespace {

// Notes the render alpha and tint its painting sees.
class AlphaProbe : public Component {
 public:
  void paint() override {
    seenAlpha = zelGetCurrentAlpha();
    seenTint = zelGetTexColor();
    Component::paint();
  }
  float seenAlpha = -1;
  int seenTint = 0;
};

}  // namespace

TEST_F(ComponentPaint, NearlyOpaqueAlphaAndUnchangedTintIssueNoStateChange) {
  ZEL_START_GL(8, 8);
  AlphaProbe c;
  c.setSize(8, 8);
  c.setAlpha(0.999995f);
  paint(c);
  EXPECT_EQ(c.seenAlpha, 1.0f);  // exactly untouched
  c.setAlpha(0.5f);
  paint(c);
  EXPECT_FLOAT_EQ(c.seenAlpha, 0.5f);
  c.setAlpha(1.0f);
  c.setTexColor((int)0xFF336699);
  paint(c);
  EXPECT_EQ((unsigned)c.seenTint, 0xFF336699u);
  EXPECT_EQ((unsigned)zelGetTexColor(), 0xFFFFFFFFu);  // restored after drawing
}

TEST_F(ComponentPaint, FramePaintsScreenAndTopDialogThroughTheEngine) {
  ZEL_START_GL(128, 256, 64, 128);  // zoom 2 on both axes
  zeltest::FakeClock clock;
  clock.sleepAdvances(false);
  auto* sys = new zelframe::SystemManager();
  zelInit(sys);
  Component screen, lowDialog, topDialog;
  screen.setSize(64, 128);
  screen.setBackColor(kBlue);
  lowDialog.initBound(0, 0, 64, 128);
  lowDialog.setBackColor(kGreen);
  topDialog.initBound(16, 16, 32, 32);
  topDialog.setBackColor(kRed);
  zelframe::SystemManager::show(&screen);
  sys->addPopComponent(&lowDialog);
  sys->addPopComponent(&topDialog);
  EXPECT_TRUE(zelRender());
  auto px = readPixels();
  EXPECT_RGB(atIn(px, 10, 10), 0, 0, 255);    // the screen, not the lower dialog
  EXPECT_RGB(atIn(px, 64, 64), 255, 0, 0);    // logical (32, 32): the top dialog
  EXPECT_RGB(atIn(px, 100, 250), 0, 0, 255);  // the screen fills the drawable
  sys->removeAllPopComponent();
  sys->removeAll();
  zelFinish();
}
